/*
 * Runs the real parameters document, frame and view inside a fake application and a fake main
 * frame, so that tests can drive the window with clicks and keys. SetUp creates the application on
 * a temporary folder and gives it the main frame; openProject then writes a project file and opens
 * it through the application's template, which fills doc, frame, view and grid. The cell helpers
 * find their row by key in that grid, so they need a successful openProject first. What the window
 * asks of the drive ends up in the fields of FakeDrive, where the test reads it.
 */
#pragma once

#include "controls/GridDelegate.h"
#include "controls/VSFlexGrid.h"
#include "fw/Application.h"
#include "fw/DocTemplate.h"
#include "fw/Interaction.h"
#include "fw/MDIFrame.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParameterMap.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersFrame.h"
#include "parameters/ParametersHost.h"
#include "parameters/ParametersView.h"
#include "platform/Database.h"
#include "res/DatabaseKey.h"
#include "support/QStringPrinter.h"
#include "support/TestAppFolder.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <memory>

// The main frame as the parameters window sees it: the drive state set by the test, what the window
// asked of it recorded.
class FakeDrive : public fw::MDIFrame, public parameters::ParametersHost, public ParamEditDriveLink
{
public:
    bool onLine = false;
    bool unlocked = false;
    bool modified = false;
    // Addresses in the order they were asked for, duplicates included. Nothing here empties the
    // list, so a test that looks at one step alone has to clear it first.
    QStringList reads;

    bool IsOnLine() const override { return onLine; }
    bool IsWritingUnlocked() const override { return unlocked; }
    void RequestParameterRead(const QString& address) override { reads << address; }
    void SetModified(bool on) override { modified = on; }
    void SetParametersFrame(fw::ChildFrame* frame) override { m_pParametersFrame = frame; }
    parameters::ParameterMap& GetParameterMap() override { return m_parameterMap; }
    void SetParameterGroup(const QString& group) override { m_strParameterGroup = group; }
    void SetParamEditDlg(CParamEditDlg* dialog) override { m_pParamEditDlg = dialog; }
    CParamEditDlg* GetParamEditDlg() const override { return m_pParamEditDlg; }
    // The frame is its own link, so requests sent through it end in the two empty overrides below:
    // they are neither recorded nor answered.
    ParamEditDriveLink& EditDriveLink() override { return *this; }
    void ShowStatusText(const QString& text) override { statusBar()->showMessage(text); }
    void SendDriveRequest(int, const QString&, const QString&, int) override {}
    void RequestStatus() override {}

    // A QPointer turns null when the frame is deleted, so closing the window leaves no dangling
    // pointer here.
    QPointer<fw::ChildFrame> m_pParametersFrame;
    parameters::ParameterMap m_parameterMap;
    QString m_strParameterGroup = QStringLiteral("ALL");
    QPointer<CParamEditDlg> m_pParamEditDlg;
};

// The application object as the parameters window sees it: the database of build 320 in a temporary
// application folder, and the parameters template.
class FakeParametersApp : public fw::Application, public parameters::ParametersApp
{
public:
    // Takes the folder without a trailing slash and adds one, because file names are appended
    // directly: "/tmp/a" gives "/tmp/a/Quintaver.mdb".
    explicit FakeParametersApp(const QString& folder)
        : m_folder(folder + QLatin1Char('/'))
    {
        m_db.Open(m_folder + QStringLiteral("Quintaver.mdb"), false, true,
                  QString::fromLatin1(res::kDatabaseConnect));
        AddDocTemplate(std::make_unique<fw::DocTemplate>(
            0, QStringLiteral("\nPar\nPar"), [] { return std::make_unique<CParametersDoc>(); },
            [] { return std::make_unique<CParametersFrame>(); },
            [] { return std::make_unique<CParametersView>(); }));
    }

    // Relies on the constructor's template being first in the list; one registered ahead of it
    // would be returned instead.
    fw::DocTemplate* GetParametersTemplate() const { return GetDocTemplates().front(); }

    // The interface wants a modifiable pointer from a const method, hence the cast. The database
    // stays a member of the application and ends with it.
    platform::Database* ParameterDatabase() const override { return const_cast<platform::Database*>(&m_db); }
    int ListCap() const override { return 200; }
    QString AppFolder() const override { return m_folder; }
    int MotorFilePending() const override { return m_bMotorFilePending; }
    void SetMotorFilePending(int pending) override { m_bMotorFilePending = pending; }

    // Keeps whatever int was last set, not just 0 or 1.
    int m_bMotorFilePending = 0;

private:
    QString m_folder;
    platform::Database m_db;
};

// The parameters window with a project open, inside the fake application and main frame.
class ParametersWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fw::interaction().reset();
        app = std::make_unique<FakeParametersApp>(folder->path());
        auto window = std::make_unique<FakeDrive>();
        // Taken before the move, which leaves window empty; from then on the application owns the
        // frame and this pointer only observes it.
        mainFrame = window.get();
        app->SetMainWnd(std::move(window));
        // The mouse helpers aim at positions inside the grid's viewport, so the frame gets a fixed
        // size and is shown.
        mainFrame->resize(1000, 800);
        mainFrame->show();
    }

    void TearDown() override
    {
        // Destroys the main frame too, so the raw pointers of the fixture are dead from here on.
        // The reset follows so that anything recorded while closing is not left for the next test.
        app.reset();
        fw::interaction().reset();
    }

    // Opens the project file with the given contents in the parameters window.
    void openProject(const QByteArray& contents = "[Versions]\r\n")
    {
        folder->writeFile("Project.qpj", contents);
        // Reset just before opening, so the messages a test finds afterwards come from the opening
        // itself.
        fw::interaction().reset();
        doc = qobject_cast<CParametersDoc*>(app->GetParametersTemplate()->OpenDocumentFile(projectPath()));
        // A failed ASSERT leaves only openProject, not the calling test, which goes on with the
        // pointers as they were.
        ASSERT_NE(doc, nullptr);
        frame = qobject_cast<CParametersFrame*>(doc->GetFrames().front());
        ASSERT_NE(frame, nullptr);
        view = frame->GetParametersView();
        grid = view->GetGrid();
    }

    QString projectPath() const { return folder->filePath("Project.qpj"); }

    // Builds a keyed database in the application folder from the schema and the given rows.
    void buildDatabase(const QString& name, const QString& rows) const
    {
        folder->writeFile("rows.sql", rows.toUtf8());
        // The schema is passed ahead of the rows, whose inserts need its tables. The rows file has
        // a fixed name and is overwritten by each call.
        const QStringList arguments{"--out", folder->filePath(name),
                                    QStringLiteral(QUINTAVER_SQL_DIR "/schema.sql"),
                                    folder->filePath("rows.sql")};
        QProcess generator;
        generator.start(TestAppFolder::buildAppFolder() + "/qv_dbgen", arguments);
        // Also false when the generator could not be started, not only after the 30 seconds.
        ASSERT_TRUE(generator.waitForFinished(30000));
        ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    }

    // The search starts at row 1 and so passes over row 0. The row is looked up on every call, so
    // a key stays usable when rows move.
    long rowOf(const QString& key) const { return grid->FindRow(key, 1, CParametersView::ColId); }
    QString value(const QString& key) const
    {
        return grid->GetCellText(rowOf(key), CParametersView::ColValue);
    }
    QString cell(const QString& key, int col) const { return grid->GetCellText(rowOf(key), col); }

    // Opens the editor on the key's value, as a double click does; nullptr when it was refused.
    QWidget* openEditor(const QString& key)
    {
        // OnDblClick is given no position, so the current cell has to be set before it is called.
        grid->SetCurrentRow(rowOf(key));
        grid->SetCurrentCol(CParametersView::ColValue);
        view->OnDblClick();
        return grid->indexWidget(grid->model()->index(int(rowOf(key)), CParametersView::ColValue));
    }

    // Where the key's cell in the column is on the grid's viewport, scrolled into view.
    QPoint cellPoint(const QString& key, int col) const
    {
        const QModelIndex cellIndex = grid->model()->index(int(rowOf(key)), col);
        // Scrolling comes first because visualRect answers for the current scroll position; asked
        // earlier, it could give a point outside the visible part.
        grid->scrollTo(cellIndex);
        return grid->visualRect(cellIndex).center();
    }
    void clickCell(const QString& key, int col)
    {
        userinput::mouseClick(grid->viewport(), cellPoint(key, col));
    }
    void doubleClickCell(const QString& key, int col)
    {
        userinput::mouseDoubleClick(grid->viewport(), cellPoint(key, col));
    }
    // The editor open on the key's value cell, or nullptr.
    QWidget* valueEditor(const QString& key) const
    {
        // Only looks, unlike openEditor, so it can tell whether a real double click or key opened
        // an editor.
        return grid->indexWidget(grid->model()->index(int(rowOf(key)), CParametersView::ColValue));
    }

    void rightClick(const QString& key)
    {
        grid->scrollTo(grid->model()->index(int(rowOf(key)), 1));
        const QRect cellRect = grid->visualRect(grid->model()->index(int(rowOf(key)), 1));
        // The buttons argument is the state after the event: the right button is held at the press
        // and no longer at the release.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(
                type, cellRect.center(), grid->viewport()->mapToGlobal(cellRect.center()), Qt::RightButton,
                type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &event);
        }
    }

    // Types the text into the key's value cell and presses Enter; false when no editor opened.
    bool enter(const QString& key, const QString& text)
    {
        // True means only that an editor opened. Whether the text was accepted has to be checked
        // with value(key).
        QWidget* editor = openEditor(key);
        if (!editor)
            return false;
        controls::GridDelegate::setEditorText(editor, text);
        QKeyEvent key1(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &key1);
        // Lets work queued by the key press run before the editing state is examined.
        QApplication::processEvents();
        if (grid->isEditing()) { // refused: the editor stays open with the text; give up the edit
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // The editor is looked up again instead of reusing the pointer from before the events
            // ran.
            QApplication::sendEvent(
                grid->indexWidget(grid->model()->index(int(rowOf(key)), CParametersView::ColValue)), &escape);
            QApplication::processEvents();
        }
        return true;
    }

    // Declared before app and therefore destroyed after it, so the folder outlasts the database
    // opened in it.
    std::unique_ptr<TestAppFolder> folder = std::make_unique<TestAppFolder>();
    std::unique_ptr<FakeParametersApp> app;
    FakeDrive* mainFrame = nullptr;
    FakeDrive& drive() { return *mainFrame; }
    CParametersDoc* doc = nullptr;
    CParametersFrame* frame = nullptr;
    CParametersView* view = nullptr;
    CVSFlexGrid* grid = nullptr;
};
