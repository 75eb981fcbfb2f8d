// The History window on a 1024 x 768 screen once the program is on-line: the commands sent fill its
// rows, and its columns stay whole in the window as those of the other list windows do.
#include "DownloadsDriveFixture.h"

#include "app/ColumnsFit.h"
#include "comm/HistoryDlg.h"
#include "comm/InfoDlg.h"
#include "controls/GridModel.h"
#include "controls/VSFlexGrid.h"
#include "fw/MiniFrame.h"
#include "fw/WindowTag.h"

#include <QApplication>
#include <QMdiArea>

namespace {

class HistoryWindowDrive : public DownloadsDrive
{
protected:
    // The main window takes the whole of a 1024 x 768 screen; a new project lays out its windows, the
    // History window among them; then on-line.
    void startOnScreen(const QStringList& driveArguments = {})
    {
        startWith(QStringList{"--database", folder->filePath("Quintaver_300.mdb")} + driveArguments);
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
        // Nothing covers it or is covered by it: the windows beside it keep their places.
        const QWidget* placed = fw::PlacedWidget(&history);
        for (const QObject* child : client->children()) {
            const auto* window = qobject_cast<const QWidget*>(child);
            if (window && window != placed && window->isVisible() && !window->geometry().isEmpty()) {
                EXPECT_FALSE(window->geometry().intersects(placed->geometry()))
                    << "the History over " << fw::GetWindowTag(window).toStdString() << " "
                    << window->metaObject()->className();
            }
        }
    }

    // The servo commands the drive has received.
    qsizetype servoCommands() const
    {
        const QStringList requests = ReceivedRequests(drive->transcript());
        return std::count_if(requests.begin(), requests.end(),
                             [](const QString& request) { return request.mid(5, 2) == u"45"; });
    }

    // The row of the History's newest entry lies whole in the grid's view.
    void expectNewestRowInSight(const std::string& after)
    {
        CHistoryDlg& history = frame->HistoryDlg();
        CVSFlexGrid& grid = *history.Grid();
        QApplication::processEvents();
        const QRect row =
            grid.visualRect(grid.model()->index(history.m_nEntryIndex, CHistoryDlg::COL_COMMAND));
        EXPECT_TRUE(grid.viewport()->rect().contains(row))
            << "after " << after << ": row " << history.m_nEntryIndex << " from " << row.top() << " to "
            << row.bottom() << " px, the view to " << grid.viewport()->rect().bottom();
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

// Each command the user sends shows its row in the History at once, in sight, whatever the drive's
// program capacity makes the first rows of other commands (rows 101, 181 or 1025).
TEST_F(HistoryWindowDrive, TheNewestEntryIsInSightAfterEachCommand)
{
    const struct
    {
        const char* drive;
        QStringList arguments;
    } drives[] = {{"180 program lines", {"--caps", "02200000"}}, {"1024 program lines", {}}};
    for (const auto& d : drives) {
        SCOPED_TRACE(d.drive);
        startOnScreen(d.arguments);
        command(res::ID_RUN_IMMEDIATE_MODE);
        ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bReady; }));
        // More than the window shows.
        for (int i = 0; i < 40; ++i) {
            const auto sent = servoCommands();
            command(i % 2 ? res::ID_RUN_SERVO_OFF : res::ID_RUN_SERVO_ON);
            ASSERT_TRUE(waitFor(
                [&] { return servoCommands() > sent && frame->Session().State().m_nRequestTag == 0; }));
            expectNewestRowInSight(i % 2 ? "Servo Off" : "Servo On");
        }
        stop();
    }
}

// After a program download on a drive of 1024 lines the commands take rows of their own above the
// program's, each with its own ID: the drive's refusal of one marks that command's row, not a program line.
TEST_F(HistoryWindowDrive, ARefusedCommandAfterAProgramDownloadMarksItsOwnRow)
{
    startOnScreen();
    ASSERT_EQ(frame->Session().State().m_nProgramLineLimit, 1024);
    program()->m_lines << lineOf(66, {}) << lineOf(65, {"-1000", "500", "100"}) << lineOf(66, {});
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored());
    command(res::ID_RUN_IMMEDIATE_MODE);
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bReady; }));
    for (const int id : {res::ID_RUN_SERVO_ON, res::ID_RUN_SERVO_OFF}) {
        const auto sent = servoCommands();
        command(id);
        ASSERT_TRUE(waitFor([&] { return servoCommands() > sent; }));
        ASSERT_TRUE(lineIdle());
    }
    control("error for 45 5");
    command(res::ID_RUN_SERVO_ON);
    ASSERT_TRUE(waitFor([this] { return frame->m_infoMessages.Count() == 1; }));
    ASSERT_TRUE(morePolls()) << "polling goes on";

    struct Row
    {
        int row;
        QString command;
        QString id;
        bool refused;
    };
    QList<Row> shown;
    CVSFlexGrid& grid = *frame->HistoryDlg().Grid();
    for (int row = 1; row < grid.GetRows(); ++row) {
        if (!grid.GetRowHidden(row))
            shown.push_back({row, grid.GetCellText(row, CHistoryDlg::COL_COMMAND),
                             grid.GetCellText(row, CHistoryDlg::COL_ID),
                             grid.gridModel().cell(row, 0).backColor == CHistoryDlg::kRefusedColor});
    }
    ASSERT_EQ(shown.size(), 6);
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(shown[line].row, line + 1);
        EXPECT_FALSE(shown[line].refused) << "program line " << line + 1;
    }
    const QStringList commands{"Servo  On", "Servo  Off", "Servo  On"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[3 + i].row, 1025 + i) << "each command its own row";
        EXPECT_EQ(shown[3 + i].command, commands[i]);
        EXPECT_EQ(shown[3 + i].refused, i == 2) << shown[3 + i].command.toStdString();
    }
    const QString told = frame->m_infoMessages.Windows().front()->Text();
    EXPECT_TRUE(told.startsWith("ID [" + shown[5].id + "]")) << told.toStdString();
    EXPECT_TRUE(frame->HistoryDlg().isVisible());
    EXPECT_EQ(drive->dumped("program.lines"), "3");
}

} // namespace
