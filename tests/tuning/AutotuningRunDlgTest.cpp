// The auto-tuning run window: its grid and row states, the tuning commands of its buttons, the tuning
// states of the status word, the evaluation with the catalogue's limits and the pending cancel.
#include "TuningFixture.h"

#include "controls/GridModel.h"
#include "controls/PictureEx.h"
#include "controls/TextLabel.h"
#include "controls/VSFlexGrid.h"
#include "fw/Messages.h"
#include "res/ResourceIds.h"
#include "tuning/AutotuningRunDlg.h"

#include <QApplication>

namespace {

using tuning::CAutotuningRunDlg;

// Runs the window against a sequence whose replies and timer ticks are supplied by hand, so
// nothing waits for a drive or for real time.
class AutotuningRunDlgTest : public TuningFixture
{
protected:
    void open(bool fast, bool userParameters = false)
    {
        openDatabase();
        // The choices go in before the window is built and initialised, because they decide its
        // title, the first row states and the buttons it shows.
        sequence->Choices().m_bFastTuning = fast;
        sequence->Choices().m_bUserParameters = userParameters;
        sequence->Choices().m_nInertiaRatio = 100;
        dialog = std::make_unique<CAutotuningRunDlg>(*sequence, host.state, tuningHost);
        sequence->SetRunWindow(dialog.get(), dialog.get());
        // Puts the sequence and the request tag in the state of a started tuning. The tag of 8 is
        // the number behind the slash in the requests the tests expect.
        sequence->m_bTuningStart = true;
        state().m_nRequestTag = 8;
        dialog->OnInitDialog();
        dialog->show();
    }
    QString cell(int row, int col) const { return dialog->Grid()->GetCellText(row, col); }
    qint64 statusColor(int row) const
    {
        return dialog->Grid()->gridModel().cell(row, CAutotuningRunDlg::ColStatus).backColor;
    }
    QWidget* item(int id) const { return dialog->GetDlgItem(id); }
    bool enabled(int id) const { return item(id)->isEnabled(); }
    QString status() const { return dialog->StatusLabel()->text(); }
    // The five tuning reads answered: rated torque a, motor inertia b.
    void answerTuningReads(int a, int b)
    {
        // Feeds the replies in the order of the reads. The sequence has one read queued on opening
        // and five at the end, so each reply brings the next. The two parameters become four
        // upper-case hexadecimal digits: 100 gives 0064 and 1000 gives 03E8. They must fit in 16
        // bits, or the reply grows too long.
        for (const QString& reply :
             {QStringLiteral("W1001900102"), QStringLiteral("W1085161200"),
              QStringLiteral("W100F07") + QStringLiteral("%1").arg(a, 4, 16, QLatin1Char('0')).toUpper(),
              QStringLiteral("W100F0C") + QStringLiteral("%1").arg(b, 4, 16, QLatin1Char('0')).toUpper(),
              QStringLiteral("W100F15012C")})
            sequence->OnRequestOutcome(Replied(reply, fw::WM_APP + 6));
    }
    // Renders the computed registers as address=data, in the order in which they are kept, so that
    // a test can compare them as plain text.
    QStringList tunedData() const
    {
        QStringList data;
        for (const comm::TunedRegister& value : dialog->TunedValues())
            data << value.address + "=" + value.data;
        return data;
    }

    std::unique_ptr<CAutotuningRunDlg> dialog;
};

TEST_F(AutotuningRunDlgTest, FineTuningOpensWithTheEightRowsAndReadsTheFirstInput)
{
    open(false);
    CVSFlexGrid* grid = dialog->Grid();
    // Ten rows are the heading in row 0, the eight parameters in rows 1 to 8 and the detail row
    // below them.
    EXPECT_EQ(grid->GetRows(), 10);
    EXPECT_EQ(grid->GetCols(), 5);
    EXPECT_EQ(dialog->windowTitle(), "Fine-Tuning");
    const QStringList keys = {"Pn1A4", "Pn1A5", "Pn1A9", "Pn1AA", "Pn1AB", "Pn1AC", "Pn1BB", "Pn1BD"};
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(cell(row, CAutotuningRunDlg::ColParameter), keys.at(row - 1));
        // Fine tuning starts with Pn1A4 and Pn1AC, rows 1 and 6, already in progress. The other
        // rows wait for the drive's reports.
        const bool inProgress = row == 1 || row == 6;
        EXPECT_EQ(cell(row, CAutotuningRunDlg::ColStatus), inProgress ? "In Progress" : "Not Tuned") << row;
        EXPECT_EQ(statusColor(row), inProgress ? 0x00FFFF : 0x0000FF) << row;
    }
    EXPECT_EQ(cell(1, CAutotuningRunDlg::ColName), "Torque Filter 1") << "the description's part in brackets";
    EXPECT_EQ(cell(6, CAutotuningRunDlg::ColName), "Speed Loop Gain");
    // The detail row starts with the full description of row 1, of which the name column shows
    // just the part in brackets.
    EXPECT_EQ(cell(CAutotuningRunDlg::kDetailRow, 0), cell(1, CAutotuningRunDlg::ColDescription));
    EXPECT_TRUE(cell(1, CAutotuningRunDlg::ColDescription).startsWith("First torque reference filter"));
    EXPECT_EQ(queued(), QStringList{"W1001900000/8"});
    // Polling is held back while the tuning runs; the tests that finish, cancel or refuse it check
    // that it is permitted again.
    EXPECT_FALSE(state().m_bPollPermit);
    for (const int id : {int(fw::IDOK), res::IDC_TUNING_CONTINUE, res::IDC_TUNING_ONE_MOVEMENT})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(res::IDC_TUNING_PAUSE));
    EXPECT_TRUE(dialog->Animation()->IsPlaying());
    EXPECT_EQ(status(), "Autotuning already in progress");
}

TEST_F(AutotuningRunDlgTest, FastTuningHidesTheDrivesButtonsAndEvaluatesTheReads)
{
    open(true);
    EXPECT_EQ(dialog->windowTitle(), "Fast-Tuning");
    // Fast tuning is calculated here from the values read, so there is no movement of the drive to
    // pause, continue or stop.
    for (const int id : {res::IDC_TUNING_PAUSE, res::IDC_TUNING_CONTINUE, res::IDC_TUNING_ONE_MOVEMENT,
                         res::IDC_TUNING_STOP})
        EXPECT_TRUE(item(id)->isHidden()) << id;
    EXPECT_EQ(cell(1, CAutotuningRunDlg::ColStatus), "Not Tuned");

    // The limits are keyed by register address and hold minimum and maximum. They are chosen so
    // that one value lies inside (01B5), one is too large (01A4) and one would be too large but is
    // exempt (01BF).
    tuningHost.limits = {{0x01B5, {10, 3000}}, {0x01A4, {0, 500}}, {0x02C9, {0, 100}}, {0x01BF, {0, 1}}};
    answerTuningReads(100, 1000);
    EXPECT_EQ(status(), "Autotuning process ended. Click OK to download parameters");
    EXPECT_TRUE(enabled(fw::IDOK));
    EXPECT_FALSE(dialog->Animation()->IsPlaying());
    for (int row = 1; row <= 8; ++row)
        EXPECT_EQ(cell(row, CAutotuningRunDlg::ColStatus), "Tuned") << row;
    // Row 1 is Pn1A4, whose range ends at 500. The grid shows the clamped value, not the
    // calculated 910.
    EXPECT_EQ(cell(1, CAutotuningRunDlg::ColValue), "500") << "910 clamped to the catalogue's maximum";
    EXPECT_EQ(cell(6, CAutotuningRunDlg::ColValue), "7");
    const QStringList data = tunedData();
    EXPECT_EQ(data.size(), 29);
    EXPECT_EQ(data.front(), "01BB=07D0");
    EXPECT_TRUE(data.contains("01B5=012C")) << "300 is inside 10..3000";
    // The value 3 stays although the range given above is 0 to 1.
    EXPECT_TRUE(data.contains("01BF=0003")) << "01BF is never clamped";
    EXPECT_TRUE(data.contains("02C9=0019"));
    // 0x0064 is 100, the inertia ratio set in open().
    EXPECT_TRUE(data.contains("0103=0064"));
    EXPECT_TRUE(state().m_bPollPermit);
    // The five requests are the five reads. The results stay in the window until the user accepts
    // them.
    EXPECT_EQ(queued().size(), 5) << "nothing is written before OK";

    click(item(fw::IDOK));
    EXPECT_EQ(tuningHost.stops, 1);
    // OK queues the first register of the list, 01BB with 07D0. The rest follows with the echoes,
    // so the window has to stay open for now.
    EXPECT_EQ(queued().last(), "W1101BB07D0/8");
    EXPECT_TRUE(dialog->isVisible()) << "the last echo ends the window";
}

// A rated torque of 0 can't be used for the calculation. The evaluation stops with one message and
// no values, OK stays disabled so nothing can be written, and polling is released again.
TEST_F(AutotuningRunDlgTest, MotorDataOfZeroRefuseTheEvaluation)
{
    open(false);
    answerTuningReads(0, 1000);
    EXPECT_EQ(fw::interaction().shownMessages().size(), 1u);
    EXPECT_TRUE(dialog->TunedValues().empty());
    EXPECT_EQ(queued().size(), 5) << "nothing is written";
    EXPECT_TRUE(state().m_bPollPermit);
    EXPECT_FALSE(enabled(fw::IDOK));
}

// The drive reports each parameter twice, first while it works on it and then when it is done.
// Status text, colour and value of the row change together.
TEST_F(AutotuningRunDlgTest, ProgressTurnsRowsInProgressAndThenTuned)
{
    open(false);
    const struct
    {
        const char* reply;
        int row;
        const char* status;
        qint64 color;
        const char* value;
    } steps[] = {
        {"N16005C11A50005xx", 2, "In Progress", 0x00FFFF, "5"},
        {"N16005C21A50009xx", 2, "Tuned", 0x00FF00, "9"},
        {"N16005C11BD0BB8xx", 8, "In Progress", 0x00FFFF, "3000"},
    };
    for (const auto& step : steps) {
        // The read step comes before each reply, so that the outcome belongs to a grid read of the
        // sequence.
        sequence->ReadGridValuesStep(0);
        sequence->OnRequestOutcome(Replied(QString::fromLatin1(step.reply), fw::WM_APP + 8));
        EXPECT_EQ(cell(step.row, CAutotuningRunDlg::ColStatus), step.status) << step.reply;
        EXPECT_EQ(statusColor(step.row), step.color) << step.reply;
        EXPECT_EQ(cell(step.row, CAutotuningRunDlg::ColValue), step.value) << step.reply;
        // Only the status cell takes the new colour. The first cell of the row must keep its own.
        EXPECT_EQ(dialog->Grid()->gridModel().cell(step.row, 0).backColor, 0x80000018)
            << "the row's own colour";
    }
}

TEST_F(AutotuningRunDlgTest, TheButtonsSendTheTuningCommands)
{
    open(false);
    // Leaves the read made on opening out of the comparison below.
    const int before = int(queued().size());
    click(item(res::IDC_TUNING_STOP));
    EXPECT_TRUE(dialog->m_bStopped);
    click(item(res::IDC_TUNING_PAUSE));
    EXPECT_TRUE(dialog->m_bPaused);
    // Both buttons are disabled in a running tuning and a disabled button ignores clicks, so the
    // test enables them itself instead of playing through a pause.
    item(res::IDC_TUNING_CONTINUE)->setEnabled(true);
    item(res::IDC_TUNING_ONE_MOVEMENT)->setEnabled(true);
    // One Movement is clicked first and must leave Continue usable, since the command of Continue
    // is expected after it. Once both were clicked, both are disabled.
    click(item(res::IDC_TUNING_ONE_MOVEMENT));
    click(item(res::IDC_TUNING_CONTINUE));
    EXPECT_FALSE(enabled(res::IDC_TUNING_CONTINUE));
    EXPECT_FALSE(enabled(res::IDC_TUNING_ONE_MOVEMENT));
    EXPECT_TRUE(dialog->Stop()) << "Run > Stop stops the fine tuning";
    // In order: Stop sends 05, Pause 03, One Movement 07 and Continue 04. The second 05 comes from
    // Stop(), which takes the same way as the button.
    EXPECT_EQ(queued().mid(before),
              (QStringList{"N16005B05/8", "N16005B03/8", "N16005B07/8", "N16005B04/8", "N16005B05/8"}))
        << "request outstanding (work mode 6), tag 8";

    // OK stores; the drive's store state B4 (the dispatcher's call) ends the window.
    item(fw::IDOK)->setEnabled(true);
    click(item(fw::IDOK));
    EXPECT_EQ(queued().last(), "N16005B06/8");
    EXPECT_TRUE(dialog->isVisible());
    // OK is locked while the store is pending, so that it can't be sent twice. The window stays
    // until the drive has confirmed.
    EXPECT_FALSE(enabled(fw::IDOK));
    EXPECT_TRUE(sequence->StorePending());
    dialog->EndRunWindow();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_FALSE(sequence->RunWindowOpen());
    EXPECT_TRUE(state().m_bPollPermit) << "polling goes on";
}

// The wait for the confirmation is counted in timer ticks. When it runs out the window must not
// report success: it stays open with OK enabled, and the store is no longer pending.
TEST_F(AutotuningRunDlgTest, AStoreTheDriveDoesNotReportIsNotTakenAsDone)
{
    open(false);
    item(fw::IDOK)->setEnabled(true);
    click(item(fw::IDOK));
    // After exactly kStoreConfirmTicks ticks nothing has happened yet; the message comes with the
    // next one.
    for (int tick = 0; tick < CAutotuningRunDlg::kStoreConfirmTicks; ++tick)
        dialog->OnTimer(CAutotuningRunDlg::kTimerId);
    EXPECT_TRUE(fw::interaction().shownMessages().empty());
    EXPECT_FALSE(enabled(fw::IDOK));
    dialog->OnTimer(CAutotuningRunDlg::kTimerId);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The drive did not confirm that the tuned values were stored."});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(enabled(fw::IDOK)) << "OK stores again";
    EXPECT_FALSE(sequence->StorePending());
    EXPECT_TRUE(sequence->RunWindowOpen());
}

// Stop() returns false to tell the caller that it did nothing. The single request in the queue is
// the read made on opening.
TEST_F(AutotuningRunDlgTest, FastTuningHasNothingToStop)
{
    open(true);
    EXPECT_FALSE(dialog->Stop());
    EXPECT_EQ(queued().size(), 1);
}

// Cancel only asks the drive to end. The window stays open, marked as cancelled, until the drive
// answers.
TEST_F(AutotuningRunDlgTest, CancelWaitsForTheDriveAndAsksEverySecond)
{
    open(false);
    click(item(fw::IDCANCEL));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->RunWindowCancelled());
    EXPECT_EQ(queued().last(), "N16005B08/8");
    dialog->OnTimer(CAutotuningRunDlg::kTimerId);
    dialog->OnTimer(CAutotuningRunDlg::kTimerId);
    // Each tick asks for the drive's state once more, so two ticks give two requests.
    EXPECT_EQ(queued().count("N16004817/8"), 2);
    // The drive's answer ends it (the dispatcher's call).
    dialog->EndRunWindow();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_FALSE(sequence->RunWindowOpen());
    EXPECT_TRUE(state().m_bPollPermit) << "polling goes on";
}

// A drive that never answers must not hold the window open for good. Unlike an unconfirmed store,
// this timeout closes the window, and polling is permitted again.
TEST_F(AutotuningRunDlgTest, ACancelTheDriveKeepsPendingEndsAfterABoundedTime)
{
    open(false);
    click(item(fw::IDCANCEL));
    for (int tick = 0; tick < CAutotuningRunDlg::kCancelConfirmTicks; ++tick)
        dialog->OnTimer(CAutotuningRunDlg::kTimerId);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(fw::interaction().shownMessages().empty());
    dialog->OnTimer(CAutotuningRunDlg::kTimerId);
    EXPECT_FALSE(dialog->isVisible());
    // The result is IDCANCEL here, whereas a cancel the drive confirms ends with 1.
    EXPECT_EQ(dialog->result(), fw::IDCANCEL);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The drive did not confirm the end of the auto-tuning."});
    EXPECT_FALSE(sequence->RunWindowOpen());
    EXPECT_TRUE(state().m_bPollPermit);
}

// Without a connection there is nobody to confirm a cancel, so the window closes at once and the
// cancel command is not sent.
TEST_F(AutotuningRunDlgTest, OffLineTheTimerShowsTheErrorAndCancelCloses)
{
    open(false);
    state().m_bOnLine = false;
    dialog->OnTimer(CAutotuningRunDlg::kTimerId);
    EXPECT_EQ(status(), "Communication error");
    EXPECT_EQ(dialog->StatusLabel()->currentTextColor(), QColor(Qt::red)) << "an error, not a success";
    EXPECT_FALSE(dialog->Animation()->IsPlaying());
    click(item(fw::IDCANCEL));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(queued().contains("N16005B08/8"));
}

// One reported tuning state with the situation it meets, followed by what the window must look
// like afterwards.
struct StateCase
{
    const char* name;
    const char* state;
    bool wasActive;
    bool stopRequested;
    bool animationBefore;
    const char* status; // nullptr: unchanged
    // The first five tell which buttons are enabled, the last one whether the animation plays.
    bool ok, pause, stop, cont, movement, animationAfter;
};

class AutotuningRunStates : public AutotuningRunDlgTest, public ::testing::WithParamInterface<StateCase>
{};

TEST_P(AutotuningRunStates, TheTuningStateDrivesButtonsLabelAndAnimation)
{
    open(false);
    const StateCase& c = GetParam();
    dialog->m_bStopped = c.stopRequested;
    // Set beforehand so that the check at the end can see it being cleared.
    dialog->m_bPaused = true;
    if (!c.animationBefore)
        dialog->Animation()->Stop();
    const QString before = status();
    dialog->ShowTuningState(QString::fromLatin1(c.state), c.wasActive);
    EXPECT_EQ(status(), c.status ? QString::fromLatin1(c.status) : before);
    EXPECT_EQ(enabled(fw::IDOK), c.ok);
    EXPECT_EQ(enabled(res::IDC_TUNING_PAUSE), c.pause);
    EXPECT_EQ(enabled(res::IDC_TUNING_STOP), c.stop);
    EXPECT_EQ(enabled(res::IDC_TUNING_CONTINUE), c.cont);
    EXPECT_EQ(enabled(res::IDC_TUNING_ONE_MOVEMENT), c.movement);
    EXPECT_EQ(dialog->Animation()->IsPlaying(), c.animationAfter);
    // Both flags are cleared only when an active tuning has ended. They belong to that run and
    // would otherwise affect the next one.
    if (QString::fromLatin1(c.state) == "00" && c.wasActive) {
        EXPECT_FALSE(dialog->m_bPaused);
        EXPECT_FALSE(dialog->m_bStopped);
    }
}

// State 00 has three meanings. After an active tuning it is a success, or a stop if one was
// requested; before the start it merely leaves the drive idle and the label unchanged. In states
// 01 and 11 the label is rewritten when the animation had been standing still; with the animation
// already running, the text stays. Vibration in state 10 locks OK and Pause but offers Continue.
INSTANTIATE_TEST_SUITE_P(
    States, AutotuningRunStates,
    ::testing::Values(StateCase{"EndedSuccessfully", "00", true, false, true,
                                "Autotuning process ended successfully. Click OK to save values", true, false,
                                false, false, true, false},
                      StateCase{"Stopped", "00", true, true, true, "Autotuning process has been stopped",
                                true, true, true, true, true, false},
                      StateCase{"IdleBeforeTheStart", "00", false, false, true, nullptr, false, true, true,
                                false, false, false},
                      StateCase{"InProgressAnimationPlaying", "01", true, false, true, nullptr, false, true,
                                true, false, false, true},
                      StateCase{"InProgressStarts", "01", false, false, false, "Autotuning in progress",
                                false, true, true, false, false, true},
                      StateCase{"Vibration", "10", true, false, true,
                                "Vibrations detected. autotuning stopped. Click Continue to start again.",
                                false, false, true, true, true, false},
                      StateCase{"ProgressAvailable", "11", true, false, false, "Autotuning in progress",
                                false, true, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutotuningRunDlgTest, StoreErrorShowsInTheLabelAndEnablesOk)
{
    open(false);
    item(fw::IDOK)->setEnabled(true);
    // The click makes the store pending and locks OK. The error must undo both, so that the user
    // can try again in the same window.
    click(item(fw::IDOK));
    dialog->ShowParametersStoreError();
    EXPECT_EQ(status(), "PARAMETERS_STORE_ERROR");
    EXPECT_EQ(dialog->StatusLabel()->currentTextColor(), QColor(Qt::red)) << "an error, not a success";
    EXPECT_TRUE(enabled(fw::IDOK));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(sequence->StorePending());
}

} // namespace

TEST_F(AutotuningRunDlgTest, TheAnimationAndTheStatusLineAreShown)
{
    open(false);
    // Layout and painting happen in posted events, and handling them can post more, so a few
    // passes are made before sizes are read.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    ASSERT_FALSE(status().isEmpty());
    // The label needs room for at least one full line of its font, or the text would be cut off.
    EXPECT_GE(dialog->StatusLabel()->contentsRect().height(), dialog->StatusLabel()->fontMetrics().height());
    const QSize picture = dialog->Animation()->pictureSize();
    ASSERT_FALSE(picture.isEmpty());
    // The height must match the picture exactly; the width may be larger, as the layout can
    // stretch it.
    EXPECT_EQ(dialog->Animation()->height(), picture.height());
    EXPECT_GE(dialog->Animation()->width(), picture.width());
}

// Looks at the grid as it is laid out, in both modes, since a text can be correct in the model and
// still be cut off on the screen.
TEST_F(AutotuningRunDlgTest, EveryCellOfTheGridIsShownWhole)
{
    for (const bool fast : {true, false}) {
        open(fast);
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        const CVSFlexGrid& grid = *dialog->Grid();
        for (int row = 0; row < grid.model()->rowCount(); ++row) {
            for (int col = 0; col < grid.model()->columnCount(); ++col) {
                if (grid.isColumnHidden(col) || grid.isRowHidden(row))
                    continue;
                const QRect cell = grid.visualRect(grid.model()->index(row, col));
                // The whole cell has to lie in the visible area, so no row or column may need
                // scrolling.
                EXPECT_TRUE(grid.viewport()->rect().contains(cell)) << fast << " cell " << row << "," << col;
                const QString text = grid.GetCellText(row, col);
                // The detail row is left out of the width check because its long text is wrapped;
                // its height is checked below instead.
                if (row < CAutotuningRunDlg::kDetailRow) {
                    EXPECT_GE(cell.width(), grid.fontMetrics().horizontalAdvance(text)) << text.toStdString();
                }
            }
        }
        // The detail row shows the description wrapped onto its lines, not cut to one.
        const QRect detail = grid.visualRect(grid.model()->index(CAutotuningRunDlg::kDetailRow, 0));
        const QString description = grid.GetCellText(CAutotuningRunDlg::kDetailRow, 0);
        ASSERT_FALSE(description.isEmpty());
        EXPECT_TRUE(grid.wordWrap());
        // Measures the description wrapped to the row's width and compares the height this needs
        // with the height the row has.
        EXPECT_LE(grid.fontMetrics().boundingRect(detail, Qt::TextWordWrap, description).height(),
                  detail.height());
        // The columns fill the grid's width: no blank band right of Status.
        const QRect status = grid.visualRect(grid.model()->index(0, CAutotuningRunDlg::ColStatus));
        // Two pixels are allowed for rounding when the width is shared among the columns.
        EXPECT_GE(status.right(), grid.viewport()->width() - 2) << fast;
        // Closes this window before the next pass builds its own, so that two run windows never
        // exist side by side.
        dialog.reset();
    }
}
