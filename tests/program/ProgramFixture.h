/*
 * Runs the real program document, frame and view against recorded or preset answers instead of a
 * drive. SetUp() builds the application, which opens the database in the test folder, loads the
 * commands and registers the template, and then gives it the fake host as main window.
 * openProject() goes through that template and fills doc, frame, view and grid, so a test calls
 * it, or openLines(), before using them. Tests then act on the windows and read the results from
 * the document, the grid and the public fields of host and app.
 */
#pragma once

// The program editor's windows inside a fake application (the generated database of build 320 with its
// command catalogue, the Program template, the line clipboard) and a fake main frame that records what
// the windows ask of it.
#include "comm/CommandCatalogue.h"
#include "comm/ProgramLine.h"
#include "controls/VSFlexGrid.h"
#include "fw/Application.h"
#include "fw/DocTemplate.h"
#include "fw/Interaction.h"
#include "fw/MDIFrame.h"
#include "platform/Database.h"
#include "program/ProgramDoc.h"
#include "program/ProgramFrame.h"
#include "program/ProgramHost.h"
#include "program/ProgramView.h"
#include "res/DatabaseKey.h"
#include "support/QStringPrinter.h"
#include "support/TestAppFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class FakeProgramHost : public fw::MDIFrame, public program::ProgramHost
{
public:
    struct Request
    {
        int code;
        QString tail;
    };

    void SetProgramFrame(fw::ChildFrame* frame) override { programFrame = frame; }
    // Each mode asked for is logged, but just 2 to 4 become the user's mode: after SetMode(6) the
    // log ends in 6 while GetUserMode() still gives 4.
    void SetMode(int nMode) override
    {
        modes << nMode;
        if (nMode >= 2 && nMode <= 4)
            userMode = nMode;
    }
    int GetUserMode() const override { return userMode; }
    bool IsInsertMode() const override { return insert; }
    QString ToggleInsertMode() override
    {
        insert = !insert;
        ++insertToggles;
        return insert ? QStringLiteral("Insert") : QStringLiteral("OverWrite");
    }
    void SetModified(bool on) override { modified = on; }
    bool IsOnLine() const override { return onLine; }
    void ClearLastReply() override { lastReply.clear(); }
    // Code 0x62 with the tail "010001" leaves inFlight as "N060062010001": "N06", "00", the code
    // in two hexadecimal digits, the tail. A later request overwrites it, so a test that needs an
    // earlier one must save it first.
    void SendCommandRequest(int code, const QString& tail) override
    {
        requests.push_back({code, tail});
        // Request outstanding (work mode 6), as the main frame sends it.
        inFlight = QStringLiteral("N06%1%2%3").arg("00").arg(code, 2, 16, QLatin1Char('0')).arg(tail);
    }
    QString RequestInFlight() const override { return inFlight; }

    // Turns null by itself when the frame is destroyed, which lets a test tell a hidden window
    // from a deleted one.
    QPointer<fw::ChildFrame> programFrame;
    QList<int> modes;
    int userMode = 4;
    bool insert = true;
    int insertToggles = 0;
    bool modified = false;
    bool onLine = false;
    QString lastReply = QStringLiteral("N0000");
    std::vector<Request> requests;
    QString inFlight; // the last request sent, as the engine frames it (without checksum)
};

class FakeProgramApp : public fw::Application, public program::ProgramApp
{
public:
    explicit FakeProgramApp(const QString& folder)
    {
        // The database must be open before LoadCommands() reads the catalogue from it.
        m_db.Open(folder + QStringLiteral("/Quintaver.mdb"), false, true,
                  QString::fromLatin1(res::kDatabaseConnect));
        comm::LoadCommands(m_db, m_catalogue);
        AddDocTemplate(std::make_unique<fw::DocTemplate>(
            0, QStringLiteral("\nProgram\nProgram"), [] { return std::make_unique<CProgramDoc>(); },
            [] { return std::make_unique<CProgramFrame>(); },
            [] { return std::make_unique<CProgramView>(); }));
    }

    // Relies on the constructor having registered the program template first.
    fw::DocTemplate* GetProgramTemplate() const { return GetDocTemplates().front(); }

    // The interface is const but hands out a mutable database, hence the cast. The application
    // keeps ownership.
    platform::Database* ParameterDatabase() const override { return const_cast<platform::Database*>(&m_db); }
    int ListCap() const override { return 200; }
    const QList<comm::CommandDefinition>* CommandCatalogue() const override { return &m_catalogue; }
    // The line is copied before the callback runs, so editedLines shows it as it was handed over.
    // Without an existing line just the op-code and mode are recorded, and the lists can then
    // differ in length.
    void EditCommand(int opCode, CProgramLine* existing, std::optional<int> workMode = std::nullopt) override
    {
        edits << opCode;
        editModes << workMode;
        if (existing)
            editedLines << *existing;
        if (m_fnEditCommand)
            m_fnEditCommand(opCode, existing);
    }
    QList<CProgramLine>* ProgramClipboard() override { return &clipboard; }

    // The catalogue's command of the op-code as a program line with the values.
    CProgramLine Line(int opCode, const QStringList& values = {}) const
    {
        CProgramLine line;
        comm::FindCommand(m_catalogue, line.m_definition, opCode);
        line.m_nOpCode = std::int16_t(opCode);
        line.m_strName = line.m_definition.name;
        line.m_nArgumentCount = std::uint8_t(line.m_definition.argumentCount);
        for (int i = 0; i < values.size(); ++i)
            line.m_values[size_t(i)] = values[i];
        return line;
    }

    QList<comm::CommandDefinition> m_catalogue;
    QList<CProgramLine> clipboard;
    QList<int> edits;
    QList<std::optional<int>> editModes; // the work mode each edit was asked to send in, if any
    QList<CProgramLine> editedLines;
    std::function<void(int, CProgramLine*)> m_fnEditCommand;

private:
    platform::Database m_db;
};

class ProgramTest : public ::testing::Test
{
protected:
    static constexpr int kServo = 69;
    static constexpr int kHome = 130;
    static constexpr int kMoveAbsolute = 65;

    void SetUp() override
    {
        fw::interaction().reset();
        app = std::make_unique<FakeProgramApp>(folder->path());
        auto window = std::make_unique<FakeProgramHost>();
        // Borrowed pointer, taken before the move gives the window to the application.
        host = window.get();
        app->SetMainWnd(std::move(window));
        host->resize(900, 700);
        host->show();
    }
    // The application goes first, so whatever its windows report while closing is cleared too.
    // host is not to be used after this.
    void TearDown() override
    {
        app.reset();
        fw::interaction().reset();
    }

    // Opens a project file with the contents into the program window.
    void openProject(const QByteArray& contents)
    {
        folder->writeFile("Project.qpj", contents);
        doc = qobject_cast<CProgramDoc*>(
            app->GetProgramTemplate()->OpenDocumentFile(folder->filePath("Project.qpj")));
        ASSERT_NE(doc, nullptr);
        frame = qobject_cast<CProgramFrame*>(doc->GetFrames().front());
        ASSERT_NE(frame, nullptr);
        view = qobject_cast<CProgramView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        grid = view->GetGrid();
        fw::interaction().reset();
    }
    // A program of the lines, shown.
    void openLines(const QList<CProgramLine>& lines)
    {
        openProject("[Versions]\r\n");
        doc->m_lines = lines;
        doc->UpdateAllViews(nullptr);
    }

    // Each grid row as "number|text", including the empty row at the end, for example "4|".
    QStringList rowTexts() const
    {
        QStringList rows;
        for (long row = 0; row < grid->GetRows(); ++row)
            rows << grid->GetCellText(row, CProgramView::ColNumber) + QLatin1Char('|') +
                        grid->GetCellText(row, CProgramView::ColText);
        return rows;
    }
    // Reads the document, not the grid. A command without values ends in a blank: "Home ".
    QStringList lineNames() const
    {
        QStringList names;
        for (const CProgramLine& line : doc->m_lines)
            names << line.m_strName + QLatin1Char(' ') + line.m_values[0];
        return names;
    }
    void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }

    // Declared before app so that the folder with the opened database outlives it.
    std::unique_ptr<TestAppFolder> folder = std::make_unique<TestAppFolder>();
    std::unique_ptr<FakeProgramApp> app;
    FakeProgramHost* host = nullptr;
    CProgramDoc* doc = nullptr;
    CProgramFrame* frame = nullptr;
    CProgramView* view = nullptr;
    CVSFlexGrid* grid = nullptr;
};
