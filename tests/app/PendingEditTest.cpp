// A value typed into a cell whose editor is still open when the user saves, closes the project or
// closes the program: the project file gets it, and a close asks to save it. A value the grid refuses
// holds the command back: its check is shown once and the editor stays open.
#include "app/StartupFixture.h"

#include "app/MainFrame.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/CommandRouter.h"
#include "fw/PropertySheet.h"
#include "parameters/ParametersView.h"
#include "platform/PrivateProfile.h"
#include "res/ResourceIds.h"
#include "support/GridInput.h"
#include "support/ShortcutKey.h"
#include "trace/ChartsView.h"
#include "trace/TraceEntryCheck.h"

#include <QAction>
#include <QFile>
#include <QPointer>

#include <functional>

namespace {

class PendingEdit : public StartupFixture
{
protected:
    // A new project, the parameters window shown.
    void startProject()
    {
        ASSERT_TRUE(start(choose(320)));
        frame = app->GetMainFrame();
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_NEW));
        frame->show();
        auto* view = qobject_cast<CParametersView*>(frame->m_pParametersFrame->GetActiveView());
        ASSERT_NE(view, nullptr);
        grid = view->GetGrid();
    }

    // A new project in a fresh folder, saved once as Pending.VUZ; the file's path, empty when the save
    // did not run.
    QString startSavedProject()
    {
        freshFolder();
        startProject();
        const QString path = folder->filePath("Pending.VUZ");
        chooseFile(path);
        return frame && frame->commandRouter().Execute(res::ID_FILE_SAVE_PROJECT) ? path : QString();
    }

    // Opens the editor of the parameter's value with Enter and types the text, without ending the edit.
    void typeWithoutEnter(const QString& key, const QString& text)
    {
        long row = 1;
        while (row < grid->GetRows() && grid->GetCellText(row, CParametersView::ColId) != key)
            ++row;
        ASSERT_LT(row, grid->GetRows());
        gridinput::clickCell(*grid, row, CParametersView::ColId);
        gridinput::key(grid, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(grid->isEditing());
        editor = gridinput::keyTarget(*grid);
        gridinput::key(editor, Qt::Key_Backspace);
        for (const QChar c : text)
            gridinput::key(editor, Qt::Key_0 + c.digitValue(), QString(c));
    }

    // Opens the charts window and types the text into its trigger level, without ending the edit.
    CVSFlexGrid* typeTriggerLevelWithoutEnter(const QString& text)
    {
        frame->commandRouter().UpdateAllCommands();
        frame->commandRouter().action(res::ID_VIEW_CHART)->trigger();
        auto* view = qobject_cast<CChartsView*>(frame->m_pChartView.data());
        if (!view)
            return nullptr;
        CVSFlexGrid* trigger = view->TriggerGrid();
        gridinput::clickCell(*trigger, trace::TriggerLevelRow, 1);
        for (const QChar c : text)
            gridinput::key(gridinput::keyTarget(*trigger),
                           c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.toUpper().unicode()), QString(c));
        QApplication::processEvents();
        return trigger;
    }

    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CMainFrame* frame = nullptr;
    CVSFlexGrid* grid = nullptr;
    QWidget* editor = nullptr; // the parameter's value editor typed into last
};

TEST_F(PendingEdit, TheValueInAnOpenCellEditorIsSavedWithTheProject)
{
    const struct
    {
        const char* name;
        std::function<void(CMainFrame&)> leave;
        bool asked; // "Save changes in ..." is shown and answered Yes
    } cases[] = {
        {"Save Project", [](CMainFrame& f) { f.commandRouter().Execute(res::ID_FILE_SAVE_PROJECT); }, false},
        {"Close Project", [](CMainFrame& f) { f.commandRouter().Execute(res::ID_FILE_CLOSE_PROJECT); }, true},
        {"Exit", [](CMainFrame& f) { f.commandRouter().Execute(res::ID_APP_EXIT); }, true},
        {"the main window's close", [](CMainFrame& f) { f.close(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = startSavedProject();
        ASSERT_FALSE(path.isEmpty());
        ASSERT_EQ(GetPrivateProfileString("Parameters", "Pn103", "", 16, path), "100");
        fw::interaction().reset();

        typeWithoutEnter("Pn103", "40");
        if (c.asked)
            fw::interaction().answerNextMessageBox(fw::IDYES);
        c.leave(*frame);
        EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn103", "", 16, path), "40");
        EXPECT_EQ(fw::interaction().shownTexts().size(), c.asked ? 1 : 0)
            << fw::interaction().shownTexts().join('\n').toStdString();
        stop();
    }
}

TEST_F(PendingEdit, ARefusedValueInAnOpenCellEditorHoldsTheCommandBack)
{
    // The menu item, as a click on it; the key on the open editor, as typed.
    const auto menu = [](int id) {
        return [id](CMainFrame& f, QWidget*) {
            f.commandRouter().UpdateAllCommands();
            QAction* action = f.commandRouter().action(id);
            EXPECT_TRUE(action->isEnabled());
            action->trigger();
        };
    };
    const auto ctrlKey = [](int key) {
        return [key](CMainFrame& f, QWidget* editor) {
            f.commandRouter().UpdateAllCommands();
            userinput::shortcutKey(editor, key, Qt::ControlModifier);
        };
    };
    const struct
    {
        const char* name;
        std::function<void(CMainFrame&, QWidget*)> leave;
    } cases[] = {
        {"Save Project", menu(res::ID_FILE_SAVE_PROJECT)},
        {"Print Chart", menu(res::ID_CHART_PRINT)},
        {"Close Project", menu(res::ID_FILE_CLOSE_PROJECT)},
        {"Exit", menu(res::ID_APP_EXIT)},
        {"Ctrl+N (New Project)", ctrlKey(Qt::Key_N)},
        {"Ctrl+O (Open Project)", ctrlKey(Qt::Key_O)},
        {"the main window's close", [](CMainFrame& f, QWidget*) { f.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = startSavedProject();
        ASSERT_FALSE(path.isEmpty());
        // A change of the project that a save would write.
        typeWithoutEnter("Pn103", "40");
        gridinput::key(editor, Qt::Key_Return);
        QApplication::processEvents(); // the editor commits after the key
        ASSERT_TRUE(frame->IsModified());
        const QByteArray saved = fileBytes(path);
        fw::interaction().reset();

        const QPointer<CVSFlexGrid> trigger = typeTriggerLevelWithoutEnter(QStringLiteral("7q"));
        ASSERT_TRUE(trigger && trigger->isEditing());
        c.leave(*frame, gridinput::keyTarget(*trigger));
        QApplication::processEvents();

        EXPECT_EQ(fw::interaction().shownTexts(),
                  QStringList{QString::fromLatin1(trace::kNotNumericalMessage)});
        EXPECT_EQ(fw::interaction().modalRunCount(), 0); // no print or file dialog
        EXPECT_EQ(fileBytes(path), saved);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->GetProjectPath(), path);
        EXPECT_TRUE(frame->IsModified());
        ASSERT_TRUE(trigger && trigger->isEditing());
        EXPECT_EQ(trigger->GetEditText(), "7q");

        gridinput::pressEscape(*trigger);
        frame->SetModified(false);
        stop();
    }

    // Stop (F9) alone goes on without the check.
    freshFolder();
    startProject();
    frame->Session().StateForTests().m_bOnLine = true;
    int stops = 0;
    frame->RegisterCommand(res::ID_RUN_STOP, [&stops] { ++stops; });
    const QPointer<CVSFlexGrid> trigger = typeTriggerLevelWithoutEnter(QStringLiteral("7q"));
    ASSERT_TRUE(trigger && trigger->isEditing());
    fw::interaction().reset();
    gridinput::key(gridinput::keyTarget(*trigger), Qt::Key_F9);
    QApplication::processEvents(); // the key posts the command
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{});
    ASSERT_TRUE(trigger && trigger->isEditing());
    EXPECT_EQ(trigger->GetEditText(), "7q");
    gridinput::pressEscape(*trigger);
}

} // namespace
