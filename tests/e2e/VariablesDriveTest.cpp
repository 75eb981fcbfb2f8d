// The variables window against the simulated drive: the watch's values request with the newest four
// variables' indexes, the values the polls bring, Set Variable from the watch, and the watch edited
// off-line.
#include "DownloadsDriveFixture.h"

#include "controls/VSFlexGrid.h"
#include "program/CommandArgumentsDlg.h"
#include "program/VariablesDlg.h"
#include "support/CommandTreeInput.h"
#include "support/GridInput.h"
#include "support/UserInput.h"

#include <QPushButton>

namespace {

// Drives the variables window through its own handlers and compares what the watch shows with what
// the drive was asked. The window pointer is null until startOnLine has run, so a test calls that
// before watch or watchColumn.
class VariablesDrive : public OnlineDrive
{
protected:
    // An ASSERT here ends only this helper, not the test that called it. The reset comes last, so
    // a message shown while connecting does not count in a test's later shownTexts checks.
    void startOnLine()
    {
        startWith({});
        ASSERT_TRUE(goOnLine());
        dialog = frame->m_pVariablesDlg;
        ASSERT_NE(dialog, nullptr);
        fw::interaction().reset();
    }
    // Adds a variable by selecting its row in the list and calling the Add To Watch handler
    // directly, without mouse input. The handler works on the current row, so the row has to be
    // set first.
    void watch(const QString& name)
    {
        CVSFlexGrid& list = *dialog->ListGrid();
        list.SetCurrentRow(list.FindRow(name, 1, CVariablesDlg::ListName));
        dialog->OnAddToWatch();
    }
    // Reads one column from the first row below the headers down, so the result follows the
    // watch's own order, newest variable first. It is empty when nothing is watched.
    QStringList watchColumn(int column) const
    {
        QStringList texts;
        CVSFlexGrid& grid = *dialog->WatchGrid();
        for (long row = CVariablesDlg::kWatchHeaderRows; row < grid.GetRows(); ++row)
            texts << grid.GetCellText(row, column);
        return texts;
    }
    // Matches a whole request, not a part of one, anywhere in the transcript so far. A request
    // sent before the step under test counts too.
    bool received(const QString& request) const
    {
        return ReceivedRequests(drive->transcript()).contains(request);
    }

    // Borrowed from the main frame; the fixture does not delete it.
    CVariablesDlg* dialog = nullptr;
};

// Five names are watched and four rows remain: User1, the oldest, drops out. In the expected
// request 04 is the number of variables, followed by the indexes in the watch's order: 0301 for
// LoopCounter, then 0004, 0003 and 0002 for User4, User3 and User2.
TEST_F(VariablesDrive, TheFourNewestWatchedVariablesAreAskedForByTheirIndexesAndShown)
{
    startOnLine();
    control("var User2 -77");
    control("var LoopCounter 12");
    for (const char* name : {"User1", "User2", "User3", "User4", "LoopCounter"})
        watch(name);
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchName), (QStringList{"LoopCounter", "User4", "User3", "User2"}));
    // Mode 6 (request outstanding), no ID, command 62h: four indexes, newest first.
    ASSERT_TRUE(waitFor([this] { return received("N060062040301000400030002"); }))
        << ReceivedRequests(drive->transcript()).join(' ').toStdString();
    // User3 and User4 were not set on the drive by this test and read 0; User2 checks that a
    // negative value keeps its sign.
    ASSERT_TRUE(waitFor([this] {
        return watchColumn(CVariablesDlg::WatchValue) == QStringList{"12", "0", "0", "-77"};
    })) << watchColumn(CVariablesDlg::WatchValue).join(' ').toStdString();

    // The next polls bring the drive's values again.
    control("var User4 4096");
    // Hex changes the value column only, so the wait looks at the decimal column, where index 1 is
    // User4, the second newest.
    dialog->ShowHex();
    ASSERT_TRUE(waitFor([this] { return watchColumn(CVariablesDlg::WatchDecValue).at(1) == "4096"; }));
    // Values are shown as eight hex digits, negatives in two's complement: 12 is 0000000C, 4096 is
    // 00001000 and -77 is FFFFFFB3.
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchValue),
              (QStringList{"0000000C", "00001000", "00000000", "FFFFFFB3"}));
}

TEST_F(VariablesDrive, SetVariableOnAWatchedWritableVariableWritesItAndTheNextPollShowsIt)
{
    startOnLine();
    control("var User1 5");
    watch("User1");
    // The value must have arrived before the dialog opens, because the dialog is expected to offer
    // it as its second argument.
    ASSERT_TRUE(waitFor([this] { return watchColumn(CVariablesDlg::WatchDecValue) == QStringList{"5"}; }));
    ASSERT_TRUE(waitFor([this] { return dialog->SetVariableButton()->isEnabled(); })) << "on-line";

    dialog->WatchGrid()->SetCurrentRow(CVariablesDlg::kWatchHeaderRows);
    dialog->OnWatchMouseUp(1);
    QStringList shown;
    // The answer is registered before OnSetVariable, which opens the modal window and returns once
    // it is closed. The cast to a reference throws if a different dialog appears.
    fw::interaction().answerNextModal([&shown](QDialog& window) {
        auto& arguments = dynamic_cast<CCommandArgumentsDlg&>(window);
        shown << arguments.windowTitle() << arguments.ArgumentText(0) << arguments.ArgumentText(1);
        arguments.SetArgumentText(1, "1234");
        arguments.OnOK();
    });
    dialog->OnSetVariable();
    EXPECT_EQ(shown, (QStringList{"SetVariable", "User1", "5"}));
    ASSERT_TRUE(waitFor([this] { return watchColumn(CVariablesDlg::WatchDecValue) == QStringList{"1234"}; }));
    // Immediate with the data byte (2 + 8), the History row's ID, command 51h: User1 and 1234.
    const QStringList requests = ReceivedRequests(drive->transcript());
    // The two ID digits at positions 3 and 4 are skipped because they vary. The rest ends in the
    // index 0001 and the value as eight hex digits: 000004D2 is 1234.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const QString& request) {
        return request.startsWith("N0A") && request.mid(5) == "51000001000004D2";
    })) << requests.join(' ').toStdString();
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('\n').toStdString();
}

// Off-line the watch is edited alone: Add To Watch and the Delete key queue nothing for the stopped line
// and leave the off-line work mode; On - Line then asks the drive for the watch as it stands, and only
// for that, and shows its values.
TEST_F(VariablesDrive, OffLineTheWatchIsEditedAloneAndOnLineAsksForItAsItStands)
{
    startOnLine();
    control("var User1 5");
    control("var User3 -3");
    command(res::ID_VIEW_VARIABLES);
    ASSERT_TRUE(dialog->isVisible());
    // Unlike the watch helper, this goes through real clicks on the list and the button, which is
    // why the window is opened first.
    const auto add = [this](const QString& name) {
        CVSFlexGrid& list = *dialog->ListGrid();
        gridinput::clickCell(list, list.FindRow(name, 1, CVariablesDlg::ListName), CVariablesDlg::ListName);
        userinput::click(dialog->AddToWatchButton());
    };
    add("User1");
    ASSERT_TRUE(waitFor([this] { return watchColumn(CVariablesDlg::WatchValue) == QStringList{"5"}; }));

    command(res::ID_COMM_OFFLINE);
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }));
    // Taken only after the line has stopped, so the earlier requests for User1 alone stay out of
    // the check at the end.
    const qsizetype before = ReceivedRequests(drive->transcript()).size();
    add("User2");
    add("User3");
    CVSFlexGrid& watched = *dialog->WatchGrid();
    gridinput::clickCell(watched,
                         watched.FindRow("User2", CVariablesDlg::kWatchHeaderRows, CVariablesDlg::WatchName),
                         CVariablesDlg::WatchName);
    // The watch holds User3, User2 and User1 at this point; deleting the middle one shows that the
    // order of the others is kept.
    userinput::key(&watched, Qt::Key_Delete);
    EXPECT_EQ(watchColumn(CVariablesDlg::WatchName), (QStringList{"User3", "User1"}));
    EXPECT_TRUE(frame->Session().Engine().Queue().empty()) << "nothing waits for the stopped line";
    EXPECT_EQ(frame->Session().State().m_nWorkMode, 4) << "the off-line work mode stays";
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());

    ASSERT_TRUE(goOnLine());
    ASSERT_TRUE(waitFor([this] {
        return watchColumn(CVariablesDlg::WatchValue) == QStringList({"-3", "5"});
    })) << watchColumn(CVariablesDlg::WatchValue).join(' ').toStdString();
    // Characters 5 and 6 of a request are its command. Polling repeats the same request, so
    // duplicates are removed, and a single entry left proves that no other set of variables, such
    // as one still holding User2, was asked for.
    QStringList watchRequests;
    for (const QString& request : ReceivedRequests(drive->transcript()).mid(before))
        if (request.mid(5, 2) == "62")
            watchRequests << request;
    ASSERT_FALSE(watchRequests.isEmpty());
    watchRequests.removeDuplicates();
    // Mode 6, command 62h: two variables, User3 (3) and User1 (1).
    EXPECT_EQ(watchRequests, QStringList{"N0600620200030001"});
}

// Set Variable goes to the drive at once, whatever the mode the user chose, and leaves that mode: in
// Program mode the next command chosen on the Command page goes into the program, not to the drive.
struct SetVariableCase
{
    // Becomes the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    bool confirmed;
    const char* driveValue; // User1 on the drive afterwards
};

class VariablesSetInProgramMode : public DownloadsDrive, public ::testing::WithParamInterface<SetVariableCase>
{};

TEST_P(VariablesSetInProgramMode, TheNextCommandChosenGoesIntoTheProgram)
{
    // In a request this command appears in hex: 65 is 41h, the value the last transcript check
    // looks for.
    constexpr int kMoveAbsolute = 65;
    const SetVariableCase& c = GetParam();
    startOnLine();
    control("var User1 5");
    command(res::ID_RUN_PROGRAM_MODE);
    command(res::ID_VIEW_VARIABLES);
    CVariablesDlg* variables = frame->m_pVariablesDlg;
    CVSFlexGrid& list = *variables->ListGrid();
    gridinput::clickCell(list, list.FindRow("User1", 1, CVariablesDlg::ListName), CVariablesDlg::ListName);
    userinput::click(variables->AddToWatchButton());
    CVSFlexGrid& watched = *variables->WatchGrid();
    ASSERT_TRUE(waitFor([&] {
        return watched.GetCellText(CVariablesDlg::kWatchHeaderRows, CVariablesDlg::WatchDecValue) == "5";
    }));
    // A click on a disabled button would do nothing, and the dialog would never open.
    ASSERT_TRUE(waitFor([&] { return variables->SetVariableButton()->isEnabled(); }));
    gridinput::clickCell(watched, CVariablesDlg::kWatchHeaderRows, CVariablesDlg::WatchName);
    QString setVariableTitle;
    // Both branches close the window; left open, it would block the click that opened it.
    fw::interaction().answerNextModal([&](QDialog& window) {
        auto& arguments = dynamic_cast<CCommandArgumentsDlg&>(window);
        setVariableTitle = arguments.windowTitle();
        arguments.SetArgumentText(1, "1234");
        if (c.confirmed)
            arguments.OnOK();
        else
            arguments.reject();
    });
    userinput::click(variables->SetVariableButton());
    ASSERT_EQ(setVariableTitle, "SetVariable");
    EXPECT_EQ(frame->GetUserMode(), 4) << "the user's mode stays";
    frame->commandRouter().UpdateAllCommands();
    EXPECT_TRUE(frame->commandRouter().action(res::ID_RUN_PROGRAM_MODE)->isChecked());
    // When cancelled, nothing changes that could be waited for, so further polls give a wrongly
    // sent write time to reach the drive before its value is read.
    ASSERT_TRUE(morePolls());
    EXPECT_EQ(drive->dumped("var.User1"), c.driveValue);

    // Counted after Set Variable is done, so only requests following the command's choice are
    // examined.
    const qsizetype before = ReceivedRequests(drive->transcript()).size();
    fw::interaction().answerNextModal([](QDialog& window) {
        auto& arguments = dynamic_cast<CCommandArgumentsDlg&>(window);
        for (int i = 0; i < 3; ++i)
            arguments.SetArgumentText(i, "10");
        arguments.OnOK();
    });
    commandtree::doubleClick(*frame, kMoveAbsolute);
    ASSERT_EQ(program()->m_lines.size(), 1);
    EXPECT_EQ(program()->m_lines.front().m_nOpCode, kMoveAbsolute);
    // Has to come before the transcript is read: without further polls, the absence of the command
    // could merely mean it had not been sent yet.
    ASSERT_TRUE(morePolls()) << "polling goes on";
    const QStringList after = ReceivedRequests(drive->transcript()).mid(before);
    EXPECT_FALSE(std::any_of(after.begin(), after.end(),
                             [](const QString& request) { return request.mid(5, 2) == u"41"; }))
        << "nothing of it went to the drive: " << after.join(' ').toStdString();
    EXPECT_TRUE(variables->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

// User1 starts at 5 in both cases: cancelling leaves it, confirming writes 1234.
INSTANTIATE_TEST_SUITE_P(Ends, VariablesSetInProgramMode,
                         ::testing::Values(SetVariableCase{"Cancelled", false, "5"},
                                           SetVariableCase{"Sent", true, "1234"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
