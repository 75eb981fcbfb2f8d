// The ways out of the auto-tuning windows against the simulated drive and its faults: what the user is
// left with afterwards (the polling, the windows, the drive).
#include "TuningDriveFixture.h"

#include "trace/ChartsView.h"
#include "trace/TraceAcquisition.h"

namespace {

using comm::TerminalEngine;
using tuning::CAutotuningDlg;
using tuning::CAutotuningRunDlg;

// How long the program may take to notice a drive that falls silent while it polls: the polling's own
// time-out for each sending, three times over for a loaded machine (as kGiveUpDeadline for the others).
constexpr std::chrono::milliseconds kIdleGiveUpDeadline{
    3 * (TerminalEngine::kMaxResends + 1) * TerminalEngine::kIdleTimeoutTicks * TerminalEngine::kTickMs};
// Polls sent under another request's time-out would take at least this long to give up.
static_assert(kIdleGiveUpDeadline.count() <
              (TerminalEngine::kMaxResends + 1) * TerminalEngine::kTimeoutTicks * TerminalEngine::kTickMs);

const QString kReadFailed = QStringLiteral("The tuning values could not be read from the drive.");
const QString kNoAnswer = QStringLiteral("The drive does not answer. The connection was closed.");
const QString kMoveWarning =
    QStringLiteral("WARNING: The motor is about to move.\n Do you want to continue ?");

// How the options window ends.
enum class OptionsEnding {
    RatioRefused, // the drive refuses the read of the inertia ratio
    Cancel,       // Cancel once the ratio is there
    CancelBeforeRatio,
    FilterThenCancel, // the command filter written, then Cancel
    SetParameters,
    FineAnsweredNo, // Start with Fine Tuning, No to the warning
    LineLost,       // the drive falls silent while the window waits for the ratio
};

struct OptionsEndingCase
{
    const char* name;
    OptionsEnding ending;
    QStringList shown; // the messages the user saw
};

class TuningOptionsEnding : public TuningDrive, public ::testing::WithParamInterface<OptionsEndingCase>
{
protected:
    bool startEnabled(QDialog& dialog)
    {
        return waitFor([&] { return static_cast<fw::Dialog&>(dialog).GetDlgItem(fw::IDOK)->isEnabled(); });
    }
    // What the user does in the window; true once it has closed.
    bool endOptions(OptionsEnding ending, QDialog& dialog)
    {
        const bool afterTheRatio =
            ending == OptionsEnding::Cancel || ending == OptionsEnding::SetParameters ||
            ending == OptionsEnding::FilterThenCancel || ending == OptionsEnding::FineAnsweredNo;
        if (afterTheRatio && !startEnabled(dialog))
            return false;
        switch (ending) {
        case OptionsEnding::Cancel:
            click(dialog, fw::IDCANCEL);
            break;
        case OptionsEnding::SetParameters:
            click(dialog, res::IDC_TUNING_SET_PARAMETERS);
            break;
        case OptionsEnding::CancelBeforeRatio:
            click(dialog, fw::IDCANCEL);
            control("delay 0");
            break;
        case OptionsEnding::FilterThenCancel:
            click(dialog, res::IDC_TUNING_COMMAND_FILTER);
            click(dialog, fw::IDCANCEL);
            break;
        case OptionsEnding::FineAnsweredNo:
            click(dialog, res::IDC_TUNING_FINE);
            click(dialog, fw::IDOK);
            break;
        case OptionsEnding::RatioRefused:
        case OptionsEnding::LineLost:
            break; // the drive ends it
        }
        return waitFor([&] { return !dialog.isVisible(); });
    }
    // The fault the drive has before the window opens.
    void armFault(OptionsEnding ending)
    {
        if (ending == OptionsEnding::RatioRefused)
            control("alarm refuse 0103 6");
        else if (ending == OptionsEnding::CancelBeforeRatio)
            control("delay 300");
        else if (ending == OptionsEnding::LineLost)
            control("drop 1000");
    }
};

// However the options window ends, the polling goes on under its own time-out: a drive that falls silent
// afterwards is noticed, and the polling stops, within that time-out's deadline.
TEST_P(TuningOptionsEnding, PollingGoesOnUnderItsOwnTimeout)
{
    const OptionsEndingCase& c = GetParam();
    startOnLine();
    armFault(c.ending);
    fw::interaction().answerNextMessageBox(fw::IDNO); // the warning, if it comes
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) { closed = endOptions(c.ending, dialog); });
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(closed);
    EXPECT_EQ(fw::interaction().shownTexts(), c.shown);
    EXPECT_EQ(fw::interaction().modalRunCount(), 1) << "no run window";
    if (c.ending == OptionsEnding::LineLost) {
        EXPECT_FALSE(frame->Session().State().m_bOnLine);
        control("drop 0");
        ASSERT_TRUE(goOnLine());
    }

    // What was still on its way has come; the polling runs.
    ASSERT_TRUE(lineIdle());
    ASSERT_TRUE(morePolls(1));
    fw::interaction().reset();
    control("drop 1000");
    EXPECT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }, kIdleGiveUpDeadline))
        << "the silent drive is noticed within the polling's own time-out";
    EXPECT_FALSE(frame->Session().PollTimer().isActive());
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{kNoAnswer});
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TuningOptionsEnding,
    ::testing::Values(OptionsEndingCase{"RatioRefused", OptionsEnding::RatioRefused, {kReadFailed}},
                      OptionsEndingCase{"Cancel", OptionsEnding::Cancel, {}},
                      OptionsEndingCase{"CancelBeforeRatio", OptionsEnding::CancelBeforeRatio, {}},
                      OptionsEndingCase{"FilterThenCancel", OptionsEnding::FilterThenCancel, {}},
                      OptionsEndingCase{"SetParameters", OptionsEnding::SetParameters, {}},
                      OptionsEndingCase{"FineAnsweredNo", OptionsEnding::FineAnsweredNo, {kMoveWarning}},
                      OptionsEndingCase{"LineLost", OptionsEnding::LineLost, {kNoAnswer}}),
    [](const auto& info) { return std::string(info.param.name); });

// The command filter checked just before Start: its echo comes once the run window is open, and the run
// goes on as without it (the echo is not taken for a tuned value written).
struct FilterBeforeStartCase
{
    const char* name;
    bool fine; // Fine Tuning with the drive's selection, else Fast Tuning
};

class TuningFilterBeforeStart : public TuningDrive,
                                public ::testing::WithParamInterface<FilterBeforeStartCase>
{};

TEST_P(TuningFilterBeforeStart, TheRunGoesOnAsWithoutIt)
{
    const FilterBeforeStartCase& c = GetParam();
    startOnLine();
    const qsizetype before = requests().size();
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        ASSERT_TRUE(
            waitFor([&] { return static_cast<fw::Dialog&>(dialog).GetDlgItem(fw::IDOK)->isEnabled(); }));
        click(dialog, res::IDC_TUNING_COMMAND_FILTER);
        if (c.fine) {
            click(dialog, res::IDC_TUNING_FINE);
            click(dialog, res::IDC_TUNING_AUTO_SELECT);
        }
        click(dialog, fw::IDOK);
    });
    fw::interaction().answerNextMessageBox(fw::IDYES); // the warning of the fine tuning
    bool tunedAndOpen = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& run = static_cast<CAutotuningRunDlg&>(dialog);
        tunedAndOpen =
            waitFor([&] { return !dialog.isVisible() || tuned(run); }, kTuningTimeout) && dialog.isVisible();
        if (!tunedAndOpen)
            return;
        click(dialog, fw::IDOK);
        waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    EXPECT_TRUE(tunedAndOpen) << "the run window waits for its values";
    const QStringList sent = requests().mid(before);
    const QStringList writes = tunedWrites(before);
    EXPECT_EQ(writes.size(), 1 + 29) << "the filter, then every tuned value";
    if (c.fine) {
        ASSERT_EQ(sent.count("N06005B01"), 1);
        EXPECT_GT(sent.indexOf("N06005B01"), sent.indexOf("W01" + writes.last()))
            << "the drive tunes once the values are written";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TuningFilterBeforeStart,
                         ::testing::Values(FilterBeforeStartCase{"Fast", false},
                                           FilterBeforeStartCase{"FineAutoSelect", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tools > Autotuning while Start Trace still arms the recorder: the trace ends there (the recorder is
// not started, nothing waits for a recording), so that it cannot take the request tag from the tuning.
TEST_F(TuningDrive, OpeningAutotuningWhileStartTraceArmsEndsTheTrace)
{
    startOnLine();
    command(res::ID_VIEW_CHART);
    auto* view = qobject_cast<CChartsView*>(frame->m_pChartView.data());
    ASSERT_NE(view, nullptr);
    const qsizetype before = requests().size();
    // Replies slow enough that the arming is still under way when the options window opens.
    control("delay 200");
    command(res::ID_TRACE_START);
    ASSERT_TRUE(view->Acquisition().IsArming());
    bool ratioShown = false;
    fw::interaction().answerNextModal([&](QDialog& options) {
        ratioShown =
            waitFor([&] { return static_cast<fw::Dialog&>(options).GetDlgItem(fw::IDOK)->isEnabled(); });
        control("delay 0");
        // What was on its way has come, and the polls go on.
        ASSERT_TRUE(lineIdle());
        ASSERT_TRUE(morePolls());
        click(options, fw::IDCANCEL);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    EXPECT_TRUE(ratioShown);
    const QStringList sent = requests().mid(before);
    EXPECT_FALSE(sent.contains("W0120010001"))
        << "the recorder is not started: " << sent.join(' ').toStdString();
    EXPECT_TRUE(sent.filter(readRequest(QStringLiteral("2000"))).isEmpty()) << "no poll reads the recorder";
    EXPECT_FALSE(view->Acquisition().IsRunning());
    frame->commandRouter().UpdateAllCommands();
    EXPECT_FALSE(frame->commandRouter().action(res::ID_TRACE_START)->isChecked());
    EXPECT_TRUE(frame->commandRouter().action(res::ID_TRACE_START)->isEnabled());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
}

// Tools > Autotuning while the recording of a trace is read back from the drive: the recording is the
// user's, so it comes onto the chart first (its upload window opens and closes as always), and only then
// does the options window open, with the drive to itself.
TEST_F(TuningDrive, OpeningAutotuningWhileATraceIsReadBackChartsItFirst)
{
    startOnLine();
    command(res::ID_VIEW_CHART);
    auto* view = qobject_cast<CChartsView*>(frame->m_pChartView.data());
    ASSERT_NE(view, nullptr);
    command(res::ID_TRACE_START);
    ASSERT_TRUE(waitFor([&] { return view->Acquisition().IsRecording(); }));
    // Replies slow enough that the read-back is still under way when Tools > Autotuning is chosen.
    control("delay 200");
    ASSERT_TRUE(waitFor([&] { return view->Acquisition().IsReadingBack(); }, kTuningTimeout));
    const qsizetype before = requests().size();
    QStringList order;
    bool chartedBeforeOptions = false;
    bool ratioShown = false;
    const auto shown = [&](QDialog& dialog) {
        order << dialog.metaObject()->className();
        if (!dynamic_cast<CAutotuningDlg*>(&dialog)) {
            control("delay 0");
            waitFor([&] { return !dialog.isVisible(); }, kTuningTimeout);
            return;
        }
        chartedBeforeOptions =
            view->SampleCount() == 1000 && !view->UploadDialog() && !view->Acquisition().IsRunning();
        ratioShown =
            waitFor([&] { return static_cast<fw::Dialog&>(dialog).GetDlgItem(fw::IDOK)->isEnabled(); });
        click(dialog, fw::IDCANCEL);
    };
    fw::interaction().answerNextModal(shown);
    fw::interaction().answerNextModal(shown);
    command(res::ID_TOOLS_AUTOTUNING);
    ASSERT_TRUE(
        waitFor([&] { return order.size() == 2 && fw::interaction().modalRunCount() == 2; }, kTuningTimeout))
        << order.join(' ').toStdString();
    EXPECT_EQ(order, QStringList({"CTraceUploadDlg", "tuning::CAutotuningDlg"}));
    EXPECT_TRUE(chartedBeforeOptions) << "the options window waits for the recording";
    EXPECT_TRUE(ratioShown);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
    const QStringList sent = requests().mid(before);
    const qsizetype ratioRead = sent.indexOf(readRequest(QStringLiteral("0103")));
    ASSERT_GE(ratioRead, 0);
    EXPECT_GT(ratioRead, sent.indexOf("W02380003E8")) << "the drive hands the recording over first";
    EXPECT_EQ(sent.count("W02380003E8"), 1);
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(morePolls());
}

// The drive refuses the command filter: the options window no longer shows it set, and the tuning can
// still be started.
TEST_F(TuningDrive, ACommandFilterTheDriveRefusedIsNotShownSet)
{
    startOnLine();
    const QString filterBefore = registers().value("0216");
    bool shownSet = true;
    bool labelShown = true;
    bool startEnabled = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& options = static_cast<CAutotuningDlg&>(dialog);
        ASSERT_TRUE(waitFor([&] { return options.GetDlgItem(fw::IDOK)->isEnabled(); }));
        control("alarm refuse 0216 6");
        click(dialog, res::IDC_TUNING_COMMAND_FILTER);
        // The refusal has come and been handed on before the polls that follow it.
        ASSERT_TRUE(waitFor([&] { return frame->m_infoMessages.Count() > 0; }));
        ASSERT_TRUE(morePolls(1));
        shownSet =
            qobject_cast<QAbstractButton*>(options.GetDlgItem(res::IDC_TUNING_COMMAND_FILTER))->isChecked();
        labelShown = options.GetDlgItem(res::IDC_TUNING_FILTER_LABEL)->isVisible();
        startEnabled = options.GetDlgItem(fw::IDOK)->isEnabled();
        click(dialog, fw::IDCANCEL);
    });
    command(res::ID_TOOLS_AUTOTUNING);
    EXPECT_TRUE(requests().contains("W0102160032")) << "the filter was written";
    EXPECT_EQ(registers().value("0216"), filterBefore) << "the drive kept its own";
    EXPECT_FALSE(shownSet) << "the box is not left checked";
    EXPECT_FALSE(labelShown) << "nor Pn216: 50 shown";
    EXPECT_TRUE(startEnabled);
}

} // namespace
