// The program window in the whole program: the Edit menu and File > Print Program routed to it, a
// command chosen in the workspace's tree, and the variables window as the dispatcher's receiver.
#include "app/StartupFixture.h"

#include "app/MainFrame.h"
#include "app/PropPageCmnd.h"
#include "app/WorkspaceFrame.h"
#include "comm/ReplyDispatcher.h"
#include "controls/VSFlexGrid.h"
#include "fw/CommandRouter.h"
#include "fw/DocTemplate.h"
#include "program/CommandArgumentsDlg.h"
#include "program/ProgramDoc.h"
#include "program/ProgramView.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

namespace {

constexpr int kServo = 69;
constexpr int kHome = 130;

class ProgramWindow : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(320)));
        frame = app->GetMainFrame();
        folder->writeFile("Project.qpj", "[Program]\r\n1=Servo,On\r\n2=Servo,Off\r\n");
        doc = qobject_cast<CProgramDoc*>(
            app->GetProgramTemplate()->OpenDocumentFile(folder->filePath("Project.qpj")));
        ASSERT_NE(doc, nullptr);
        view = qobject_cast<CProgramView*>(frame->m_pProgramFrame->GetActiveView());
        ASSERT_NE(view, nullptr);
        frame->m_pProgramFrame->ActivateFrame();
        fw::interaction().reset();
    }
    QStringList rows() const
    {
        QStringList texts;
        for (long row = 0; row < view->GetGrid()->GetRows(); ++row)
            texts << view->GetGrid()->GetCellText(row, CProgramView::ColText);
        return texts;
    }
    QTreeWidgetItem* commandItem(int opCode) const
    {
        QTreeWidget* tree = frame->m_pWorkspaceFrame->CommandPage()->Tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
                QTreeWidgetItem* item = tree->topLevelItem(i)->child(j);
                if (item->data(0, CPropPageCmnd::OpCodeRole).toInt() == opCode)
                    return item;
            }
        }
        return nullptr;
    }

    CMainFrame* frame = nullptr;
    CProgramDoc* doc = nullptr;
    CProgramView* view = nullptr;
};

TEST_F(ProgramWindow, TheEditMenuAndPrintProgramReachTheActiveProgramWindow)
{
    const QList<QAction*> menus = frame->menuBar()->actions();
    ASSERT_GE(menus.size(), 3);
    EXPECT_EQ(menus[1]->text(), "&Edit");
    QStringList edit;
    for (QAction* item : menus[1]->menu()->actions())
        edit << item->text();
    EXPECT_EQ(edit, (QStringList{"Cu&t", "&Copy", "&Paste"}));
    EXPECT_TRUE(
        menus[0]->menu()->actions().contains(frame->commandRouter().action(res::ID_FILE_PRINT_PROGRAM)));

    fw::CommandRouter& router = frame->commandRouter();
    EXPECT_TRUE(router.IsCommandEnabled(res::ID_FILE_PRINT_PROGRAM));
    EXPECT_FALSE(router.IsCommandEnabled(res::ID_EDIT_PASTE)) << "nothing copied yet";
    view->GetGrid()->SelectRange(1, 1);
    ASSERT_TRUE(router.Execute(res::ID_EDIT_COPY));
    ASSERT_EQ(app->m_pProgramClipboard->size(), 1);
    EXPECT_EQ(app->m_pProgramClipboard->front().m_values[0], "Off");
    EXPECT_TRUE(router.IsCommandEnabled(res::ID_EDIT_PASTE));
}

TEST_F(ProgramWindow, ACommandChosenInTheTreeGoesBeforeTheCurrentLine)
{
    EXPECT_TRUE(frame->m_bInsert) << "insert is on from start-up";
    frame->FillCommandTree();
    frame->SetMode(4);
    view->SelectLine(1);
    fw::interaction().answerNextModal(
        [](QDialog& dialog) { dynamic_cast<CCommandArgumentsDlg&>(dialog).OnOK(); });
    QTreeWidgetItem* home = commandItem(kHome);
    ASSERT_NE(home, nullptr);
    home->treeWidget()->setCurrentItem(home);
    frame->m_pWorkspaceFrame->CommandPage()->OnDblClickTree();
    EXPECT_EQ(rows(), (QStringList{"Servo  On", "Home", "Servo  Off", ""}));
    EXPECT_EQ(view->GetCurrentLine(), 2) << "the line that was current stays current";
    EXPECT_TRUE(frame->IsModified());

    // Editing the new line in place keeps it where it is, even with insert on.
    fw::interaction().answerNextModal([](QDialog& dialog) {
        auto& arguments = dynamic_cast<CCommandArgumentsDlg&>(dialog);
        arguments.SetArgumentText(0, "On");
        arguments.OnOK();
    });
    view->SelectLine(2);
    view->EditCurrentLine();
    EXPECT_EQ(rows(), (QStringList{"Servo  On", "Home", "Servo  On", ""}));
    EXPECT_TRUE(frame->m_bInsert);
    EXPECT_EQ(doc->m_lines[2].m_nOpCode, kServo);
}

TEST_F(ProgramWindow, TheVariablesWindowReceivesTheDrivesValues)
{
    EXPECT_EQ(frame->Session().Dispatcher().Handlers().variables.Get(), frame->m_pVariablesDlg);
}

} // namespace
