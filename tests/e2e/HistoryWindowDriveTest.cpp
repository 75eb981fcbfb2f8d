// The History window on a 1024 x 768 screen once the program is on-line: the commands sent fill its
// rows, and its columns stay whole in the window as those of the other list windows do.
#include "DownloadsDriveFixture.h"

#include "app/ColumnsFit.h"
#include "comm/HistoryDlg.h"
#include "controls/VSFlexGrid.h"

#include <QApplication>
#include <QMdiArea>

namespace {

class HistoryWindowDrive : public DownloadsDrive
{
protected:
    // The main window takes the whole of a 1024 x 768 screen; a new project lays out its windows, the
    // History window among them; then on-line.
    void startOnScreen()
    {
        startWith(QStringList{"--database", folder->filePath("Quintaver_300.mdb")});
        frame->showNormal();
        const QSize screen(1024, 768);
        frame->move(0, 0);
        frame->resize(screen);
        QApplication::processEvents();
        frame->resize(screen - (frame->frameGeometry().size() - frame->size())); // its frame included
        QApplication::processEvents();
        ASSERT_EQ(frame->frameGeometry().size(), screen);
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        command(res::ID_FILE_NEW);
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        fw::interaction().reset();
    }

    void expectHistoryWhole()
    {
        CHistoryDlg& history = frame->HistoryDlg();
        ASSERT_TRUE(history.isVisible());
        CVSFlexGrid& grid = *history.Grid();
        columnsfit::expectColumnsFit(grid);
        QWidget* client = frame->mdiArea()->viewport();
        EXPECT_TRUE(client->rect().contains(QRect(grid.mapTo(client, QPoint(0, 0)), grid.size())))
            << "the History window inside the client area";
    }
};

TEST_F(HistoryWindowDrive, LongCommandsOfADownloadedProgramShowWholeInTheWindow)
{
    startOnScreen();
    expectHistoryWhole();
    // Lines with many arguments and long variable names.
    program()->m_lines << lineOf(67, {"User1", "1000", "200", "300", "0", "Incremental"})
                       << lineOf(75, {"User3", "Greater", "-3", "2"}) << lineOf(65, {"-1000", "500", "100"})
                       << lineOf(89, {"User2", "ActualPosition"}) << lineOf(66, {});
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored());
    expectHistoryWhole();
}

} // namespace
