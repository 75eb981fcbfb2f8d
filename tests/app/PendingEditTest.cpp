// A value typed into a cell whose editor is still open when the user saves, closes the project or
// closes the program: the project file gets it, and a close asks to save it.
#include "app/StartupFixture.h"

#include "app/MainFrame.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/CommandRouter.h"
#include "parameters/ParametersView.h"
#include "platform/PrivateProfile.h"
#include "res/ResourceIds.h"
#include "support/GridInput.h"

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
        QWidget* editor = gridinput::keyTarget(*grid);
        gridinput::key(editor, Qt::Key_Backspace);
        for (const QChar c : text)
            gridinput::key(editor, Qt::Key_0 + c.digitValue(), QString(c));
    }

    CMainFrame* frame = nullptr;
    CVSFlexGrid* grid = nullptr;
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
        freshFolder();
        startProject();
        const QString path = folder->filePath("Pending.VUZ");
        chooseFile(path);
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_SAVE_PROJECT));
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

} // namespace
