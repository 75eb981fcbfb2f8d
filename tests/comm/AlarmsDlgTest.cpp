// The alarms window: the eleven reads, the current alarm and the traceback as alarm texts, Reset only
// for the two resettable alarms (the multi-turn one after its warning), Clear and Refresh.
#include "SequenceFixture.h"

#include "comm/AlarmsDlg.h"
#include "controls/VSFlexGrid.h"
#include "res/ResourceIds.h"
#include "support/QStringPrinter.h"

#include <QPushButton>

#include <QApplication>

namespace {

// Registers 8500 to 850A hexadecimal are eleven, each read by one request with tag 14. The digits
// are in upper case, as in the queued texts this list is compared with.
const QStringList kElevenReads = [] {
    QStringList reads;
    for (int reg = 0x8500; reg <= 0x850A; ++reg)
        reads << QStringLiteral("W10") + QString::number(reg, 16).toUpper() + QStringLiteral("0000/14");
    return reads;
}();

class AlarmsWindow : public SequenceFixture
{
protected:
    void SetUp() override
    {
        SequenceFixture::SetUp();
        alarms[0] = {QStringLiteral("Normal"), 0};
        // The table holds codes as plain numbers and the texts name them in hexadecimal: A.10 is
        // 16, A.CC is 204, A.E7 is 231. The cases below use these numbers.
        alarms[1] = {QStringLiteral("A.10 Overcurrent"), 0x10};
        alarms[2] = {QStringLiteral("A.CC Multi-turn limit disagreement"), 204};
        alarms[3] = {QStringLiteral("A.E7 Option board not detected"), 231};
        alarms[4] = {QString(), -1};
        dialog = std::make_unique<CAlarmsDlg>(*engine, alarms);
        // Called directly, without showing the window; it queues the eleven reads, so a test that
        // looks at later requests has to empty the queue first.
        dialog->OnInitDialog();
    }
    // The registers as the drive answers them: the traceback and the current alarm.
    void show(std::initializer_list<int> traceback, int current)
    {
        // Entries 0 to 9 are the traceback and entry 10 is the current alarm, so at most ten
        // traceback codes may be passed. Unused entries become "0000", which is shown as Normal.
        // Codes are written as four upper-case digits, 231 as "00E7".
        QString registers[11];
        int entry = 0;
        for (int code : traceback)
            registers[entry++] = QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
        for (; entry < 10; ++entry)
            registers[entry] = QStringLiteral("0000");
        registers[10] = QStringLiteral("%1").arg(current, 4, 16, QLatin1Char('0')).toUpper();
        dialog->ShowAlarms(registers);
    }
    QPushButton* resetButton() const { return dialog->GetDlgItemAs<QPushButton>(res::IDC_ALARMS_RESET); }
    // Stopping the engine drops what is queued, which is all the tests need from it here.
    void clearQueue() { engine->StopEngine(); }

    // Declared before the dialog that is built on it, so the dialog is destroyed first.
    comm::ErrorTable alarms{};
    std::unique_ptr<CAlarmsDlg> dialog;
};

TEST_F(AlarmsWindow, TheWholeTracebackIsShownWithoutScrolling)
{
    // The window has to be shown for real here, since the cell positions are meaningful only after
    // the layout.
    dialog->show();
    QApplication::processEvents();
    const CVSFlexGrid& grid = dialog->Grid();
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, 1));
        EXPECT_TRUE(grid.viewport()->rect().contains(cell)) << "row " << row;
    }
}

// Before any reply the ten traceback rows read Normal, the current alarm is blank and Reset is
// off, because no resettable alarm is known yet.
TEST_F(AlarmsWindow, OpeningReadsTheElevenRegistersAndShowsNormalUntilTheyCome)
{
    EXPECT_EQ(queued(), kElevenReads);
    EXPECT_EQ(state().m_nRequestTag, comm::kAlarmsTag) << "what runs";
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(dialog->Grid().GetCellText(row, 1), "Normal");
    EXPECT_TRUE(dialog->GetDlgItemText(res::IDC_ALARMS_CURRENT).isEmpty());
    EXPECT_FALSE(resetButton()->isEnabled());
}

TEST_F(AlarmsWindow, TheRegistersBecomeTextsRowByRow)
{
    // The code 55 hexadecimal has no entry in the table and gives an empty row, unlike the code 0
    // of the rows after it, which gives Normal.
    show({0x10, 231, 0x55}, 204);
    EXPECT_EQ(dialog->Grid().GetCellText(1, 1), "A.10 Overcurrent");
    EXPECT_EQ(dialog->Grid().GetCellText(2, 1), "A.E7 Option board not detected");
    EXPECT_EQ(dialog->Grid().GetCellText(3, 1), "") << "a code missing from the table";
    EXPECT_EQ(dialog->Grid().GetCellText(4, 1), "Normal");
    EXPECT_EQ(dialog->GetDlgItemText(res::IDC_ALARMS_CURRENT), "A.CC Multi-turn limit disagreement");
}

// The drive's answer to the write waiting in the queue: it goes to the window as its outcome, and the
// queue is emptied for what the window queues next. Returns the write without its checksum.
QString AnswerQueuedWrite(comm::TerminalEngine& engine, CAlarmsDlg& dialog, bool refused)
{
    // Anything but a single waiting request means the steps are out of order. The count is
    // returned as a text, so a failing comparison of the writes shows it.
    if (engine.Queue().size() != 1)
        return QStringLiteral("<%1 queued>").arg(engine.Queue().size());
    comm::RequestOutcome outcome;
    outcome.kind = refused ? comm::RequestOutcome::ErrorReply : comm::RequestOutcome::Reply;
    outcome.tag = engine.Queue().front().tag;
    outcome.request = engine.Queue().front().text;
    // Tag and text are copied before the queue is emptied, as the front entry is gone afterwards.
    // The outcome is delivered last, so that the window's next request stays in the queue for the
    // following call.
    engine.StopEngine();
    dialog.OnRequestOutcome(outcome);
    return outcome.request.chopped(3) + QLatin1Char('/') + QString::number(outcome.tag);
}

struct ResetCase
{
    const char* name;
    int current;
    bool enabled;
    int warningAnswer; // 0: no warning expected
    // The full sequence as it goes when the drive accepts each write; the test cuts it after the
    // refused one.
    QStringList writes;
    int refusedAt; // the write the drive refuses, -1: none
};

class AlarmsReset : public AlarmsWindow, public ::testing::WithParamInterface<ResetCase>
{};

TEST_P(AlarmsReset, EachWriteWaitsForTheOneBeforeThenTheWindowReadsAgainAndTellsOnlyASuccess)
{
    const ResetCase& c = GetParam();
    show({}, c.current);
    EXPECT_EQ(resetButton()->isEnabled(), c.enabled);
    // The reads from opening are still queued and would hide the single write that the loop below
    // waits for.
    clearQueue();
    // Registered before OnReset, which asks its question during the call.
    if (c.warningAnswer != 0)
        fw::interaction().answerNextMessageBox(c.warningAnswer);
    dialog->OnReset();
    QStringList written;
    // Each pass answers one write, and the window then queues the next. After a refusal it queues
    // the eleven reads instead, so the size is no longer 1 and the loop ends early.
    for (int step = 0; step < c.writes.size() && engine->Queue().size() == 1; ++step) {
        EXPECT_FALSE(resetButton()->isEnabled()) << "while the writes go";
        written << AnswerQueuedWrite(*engine, *dialog, step == c.refusedAt);
    }
    // The refused write itself was sent, hence the + 1: with refusedAt 0 one write is expected,
    // with 1 two.
    const int sent = c.refusedAt >= 0 ? c.refusedAt + 1 : int(c.writes.size());
    EXPECT_EQ(written, c.writes.mid(0, sent));
    // The registers are read again after success and refusal alike. Only when nothing was written,
    // after No or with an alarm that cannot be reset, does the queue stay empty.
    EXPECT_EQ(queued(), c.writes.isEmpty() ? QStringList() : kElevenReads);
    QStringList captions;
    for (const fw::ShownMessage& message : fw::interaction().shownMessages())
        captions << message.caption;
    QStringList expected;
    if (c.warningAnswer != 0)
        expected << "WARNING !!!";
    // The closing message is due only when all writes were accepted; a refusal ends without it.
    const bool informed = !c.writes.isEmpty() && c.refusedAt < 0;
    if (informed)
        expected << fw::interaction().defaultCaption();
    EXPECT_EQ(captions, expected);
    if (informed) {
        EXPECT_EQ(fw::interaction().shownTexts().last(),
                  "The alarm reset becomes active only after drive has been turned OFF and then ON.");
    }
    EXPECT_EQ(resetButton()->isEnabled(), c.enabled) << "until the registers read again say otherwise";
}

const QStringList kOptionBoardWrites{"W1120001014/14", "W1120010001/14"};
// One write more than for the option board: the second one, W112001 with 0002, must be accepted
// before the last goes out.
const QStringList kMultiTurnWrites{"W1120001013/14", "W1120010002/14", "W1120010001/14"};

// The last two cases use an alarm that is in the table but cannot be reset, and no alarm at all.
// Both leave the button off, and calling OnReset anyway must write nothing.
INSTANTIATE_TEST_SUITE_P(
    Alarms, AlarmsReset,
    ::testing::Values(ResetCase{"OptionBoard", 231, true, 0, kOptionBoardWrites, -1},
                      ResetCase{"OptionBoardFunctionRefused", 231, true, 0, kOptionBoardWrites, 0},
                      ResetCase{"OptionBoardExecuteRefused", 231, true, 0, kOptionBoardWrites, 1},
                      ResetCase{"MultiTurnYes", 204, true, fw::IDYES, kMultiTurnWrites, -1},
                      ResetCase{"MultiTurnFunctionRefused", 204, true, fw::IDYES, kMultiTurnWrites, 0},
                      ResetCase{"MultiTurnArmRefused", 204, true, fw::IDYES, kMultiTurnWrites, 1},
                      ResetCase{"MultiTurnNo", 204, true, fw::IDNO, {}, -1},
                      ResetCase{"Other", 0x10, false, 0, {}, -1}, ResetCase{"None", 0, false, 0, {}, -1}),
    [](const ::testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

TEST_F(AlarmsWindow, ClearEmptiesTheTracebackAndReadsAgainWithoutAMessage)
{
    clearQueue();
    QPushButton* clear = dialog->GetDlgItemAs<QPushButton>(res::IDC_ALARMS_CLEAR);
    clear->click();
    EXPECT_FALSE(clear->isEnabled()) << "while the writes go";
    QStringList written;
    // Clear takes two writes, each queued only after the reply to the one before, so each pass
    // finds exactly one.
    for (int step = 0; step < 2; ++step)
        written << AnswerQueuedWrite(*engine, *dialog, false);
    EXPECT_EQ(written, QStringList({"W1120001006/14", "W1120010001/14"}));
    EXPECT_EQ(queued(), kElevenReads);
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_TRUE(fw::interaction().shownMessages().empty());
    // Emptied first, so that the eleven reads found next can only come from Refresh.
    clearQueue();
    dialog->GetDlgItemAs<QPushButton>(res::IDC_ALARMS_REFRESH)->click();
    EXPECT_EQ(queued(), kElevenReads);
}

// The write ends with OffLine instead of a reply. There is no drive left to ask, so the window
// must not queue its reads, but the Clear button has to come back.
TEST_F(AlarmsWindow, TheConnectionEndingUnderAWriteEndsTheClearWithoutReading)
{
    clearQueue();
    dialog->GetDlgItemAs<QPushButton>(res::IDC_ALARMS_CLEAR)->click();
    comm::RequestOutcome outcome;
    outcome.kind = comm::RequestOutcome::OffLine;
    // Copied before clearQueue, which removes the entry they come from.
    outcome.tag = engine->Queue().front().tag;
    outcome.request = engine->Queue().front().text;
    clearQueue();
    dialog->OnRequestOutcome(outcome);
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_TRUE(dialog->GetDlgItem(res::IDC_ALARMS_CLEAR)->isEnabled());
    EXPECT_TRUE(fw::interaction().shownMessages().empty());
}

TEST_F(AlarmsWindow, CloseDestroysTheWindow)
{
    bool destroyed = false;
    QObject::connect(dialog.get(), &fw::Dialog::windowDestroyed, [&] { destroyed = true; });
    dialog->OnOK();
    // Only the window is gone; the test still owns the dialog object and releases it at the end.
    EXPECT_TRUE(destroyed);
}

} // namespace
