// The list windows on a 1024 x 768 screen at the default layout, in English and German: every shown
// column is as wide as its header and its widest cell in the grid's own font, and the columns fit the
// grid without a horizontal scroll bar.
#include "ColumnsFit.h"
#include "StartupFixture.h"

#include "app/MainFrame.h"
#include "cam/CamView.h"
#include "comm/HistoryDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/CommandRouter.h"
#include "fw/Document.h"
#include "fw/PropertySheet.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QApplication>
#include <QMdiArea>

#include <functional>
#include <vector>

namespace {

struct ListWindow
{
    const char* name;
    int command; // what opens it after the new project's default layout (0: that layout shows it)
    std::function<std::vector<CVSFlexGrid*>(CMainFrame&)> grids;
};

const ListWindow kWindows[] = {
    {"History", 0, [](CMainFrame& frame) { return std::vector<CVSFlexGrid*>{frame.HistoryDlg().Grid()}; }},
    {"Cam list", 0,
     [](CMainFrame& frame) {
         auto* view = qobject_cast<CCamView*>(frame.m_pCamFrame->GetActiveDocument()->GetFirstView());
         return std::vector<CVSFlexGrid*>{view ? view->GetGrid() : nullptr};
     }},
    {"Variables", res::ID_VIEW_VARIABLES,
     [](CMainFrame& frame) {
         return std::vector<CVSFlexGrid*>{frame.m_pVariablesDlg->WatchGrid(),
                                          frame.m_pVariablesDlg->ListGrid()};
     }},
};

class ColumnFit : public StartupFixture
{
protected:
    CMainFrame& frame() { return *app->GetMainFrame(); }

    // The main window takes the whole of a 1024 x 768 screen; a new project lays out its windows.
    void startWithProject(const char* language)
    {
        setIni("Language", language);
        ASSERT_TRUE(start(pressOK));
        frame().showNormal();
        const QSize screen(1024, 768);
        frame().move(0, 0);
        frame().resize(screen);
        QApplication::processEvents();
        frame().resize(screen - (frame().frameGeometry().size() - frame().size())); // its frame included
        QApplication::processEvents();
        ASSERT_EQ(frame().frameGeometry().size(), screen);
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        ASSERT_TRUE(frame().commandRouter().Execute(res::ID_FILE_NEW));
        fw::interaction().reset();
    }
};

TEST_F(ColumnFit, ListWindowsShowTheirColumnsWholeAtTheDefaultLayout)
{
    for (const char* language : {"ENG", "DEU"}) {
        SCOPED_TRACE(language);
        freshFolder();
        startWithProject(language);
        ASSERT_FALSE(HasFatalFailure());
        for (const ListWindow& window : kWindows) {
            SCOPED_TRACE(window.name);
            if (window.command) {
                ASSERT_TRUE(frame().commandRouter().Execute(window.command));
            }
            QApplication::processEvents();
            for (CVSFlexGrid* grid : window.grids(frame())) {
                ASSERT_NE(grid, nullptr);
                ASSERT_TRUE(grid->isVisible());
                QWidget* client = frame().mdiArea()->viewport();
                EXPECT_TRUE(client->rect().contains(QRect(grid->mapTo(client, QPoint(0, 0)), grid->size())));
                columnsfit::expectColumnsFit(*grid);
            }
        }
        stop();
    }
}

} // namespace
