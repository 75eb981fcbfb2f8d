// The auto-tuning's drive traffic, fed with replies as the dispatcher leaves them for the completion
// handlers, against a run window held in the test.
#include "SequenceFixture.h"

#include "comm/TuningSequence.h"
#include "fw/Messages.h"
#include "support/EventLoopWait.h"
#include "support/QStringPrinter.h"

#include <map>

namespace {

using comm::TuningSequence;

// The position sets the row number, counted from 1: Pn1A4 is row 1, Pn1AC row 6, Pn1BD row 8. The
// progress cases and the reads of the user parameters rely on this order.
const QStringList kRowKeys = {"Pn1A4", "Pn1A5", "Pn1A9", "Pn1AA", "Pn1AB", "Pn1AC", "Pn1BB", "Pn1BD"};

// The run window as the test sees it: its rows, what the sequence showed in it, and the tuned values
// its evaluation gives.
class FakeRunWindow : public QObject, public comm::TuningRunWindow
{
public:
    int ParameterRowCount() const override { return int(kRowKeys.size()); }
    QString RowKey(int row) const override { return kRowKeys.at(row - 1); }
    void SetRowValue(int row, int value) override { values[row] = value; }
    void SetRowStatus(int state, int row) override { states[row] = state; }
    void SetTuningInput(const QString& address, const QString& text) override { inputs[address] = text; }
    bool EvaluateResults() override
    {
        ++evaluations;
        return evaluates;
    }
    std::vector<comm::TunedRegister> TunedValues() const override { return tuned; }
    void EndTuningRun(int result) override { endedWith = result; }
    void ShowTuningState(const QString& state, bool wasActive) override
    {
        // The sign after the state records the activity flag passed with it, so "11-" is state 11
        // while the tuning was not yet active.
        shownStates << state + (wasActive ? "+" : "-");
    }

    std::map<int, int> values;
    std::map<int, int> states;
    std::map<QString, QString> inputs;
    // Address and data are hexadecimal digits as they go into a write: "01BB" and "07D0" become
    // W1101BB07D0. The writes are expected in this order, so the echo of 01AC is the last one.
    std::vector<comm::TunedRegister> tuned = {{"01BB", "07D0"}, {"0408", "0001"}, {"01AC", "0007"}};
    bool evaluates = true;
    int evaluations = 0;
    // The value -1 means the run has not been ended; an end gives 0 for success or IDCANCEL.
    int endedWith = -1;
    QStringList shownStates;
};

class FakeOptionsWindow : public QObject, public comm::TuningOptionsWindow
{
public:
    void ApplyChoices() override { ++applied; }
    void EndOptionsWindow() override { ended = true; }
    int applied = 0;
    bool ended = false;
};

class TuningSequenceTest : public SequenceFixture
{
protected:
    void SetUp() override
    {
        SequenceFixture::SetUp();
        // Three grid rows for the three tuned registers, with old values that differ from the
        // tuned ones so that a change shows. The row of Pn408 holds its value in hexadecimal form.
        transferHost.rows.rows = {{"Pn1BB", "100"}, {"Pn408", "0x0000", true}, {"Pn1AC", "80"}};
        tuning = std::make_unique<TuningSequence>(host.state, *engine, transferHost);
        state().m_nRequestTag = TuningSequence::kTuningTag;
        openRun(false, false);
    }
    // Opens a run with the given choices. Setting m_bTuningStart arms the start command, which
    // goes out once per opening, so a test that wants another start has to call this again.
    void openRun(bool fast, bool userParameters)
    {
        tuning->Choices().m_bFastTuning = fast;
        tuning->Choices().m_bUserParameters = userParameters;
        tuning->SetRunWindow(&run, &run);
        tuning->m_bTuningStart = true;
    }
    // The reply to the read of its register, handed to the sequence with its completion (WM_APP+6).
    void readReply(const QString& reply, bool error = false)
    {
        // The request is rebuilt from the reply, whose characters 3 to 6 are the register: for
        // W1001900102 they are 0190, which gives the request W1001900000. The sequence compares
        // the two, so a reply from another register needs its own Replied call with the request
        // spelled out.
        tuning->OnRequestOutcome(Replied(reply, fw::WM_APP + 6, error,
                                         QStringLiteral("W10") + reply.mid(3, 4) + QStringLiteral("0000")));
    }
    // The echo of a write (WM_APP+7).
    void writeEcho(const QString& echo, bool error = false)
    {
        // A write's echo repeats the request, so one text serves as both.
        tuning->OnRequestOutcome(Replied(echo, fw::WM_APP + 7, error, echo));
    }
    void readTuningInputs(const QString& torque = QStringLiteral("013E"))
    {
        // Only the first read is asked for here; each reply makes the sequence queue the next one.
        // The replies therefore have to come in the order of the reads: 0190, 8516, 0F07, 0F0C,
        // 0F15.
        tuning->ReadTuningValuesStep(0);
        for (const QString& reply : {QStringLiteral("W1001900102"), QStringLiteral("W1085161200"),
                                     QStringLiteral("W100F07") + torque, QStringLiteral("W100F0C010C"),
                                     QStringLiteral("W100F15012C")})
            readReply(reply);
    }
    const FakeRows::Row& gridRow(int r) const { return transferHost.rows.at(r); }

    FakeRunWindow run;
    std::unique_ptr<TuningSequence> tuning;
};

TEST_F(TuningSequenceTest, AutoSelectFineTuningReadsTheInputsWritesOneValuePerEchoAndThenStarts)
{
    readTuningInputs();
    // The number after the slash is the tag of the request. The queue keeps what was sent before,
    // so five reads and the first write stand in it together, and a second write here would mean
    // that the sequence did not wait for an echo.
    EXPECT_EQ(queued(), (QStringList{"W1001900000/8", "W1085160000/8", "W100F070000/8", "W100F0C0000/8",
                                     "W100F150000/8", "W1101BB07D0/8"}))
        << "one write at a time";
    // The first two inputs reach the window as the hexadecimal digits of the reply, the other
    // three as decimal numbers: 013E is 318, 010C is 268 and 012C is 300.
    EXPECT_EQ(run.inputs,
              (std::map<QString, QString>{
                  {"0190", "0102"}, {"8516", "1200"}, {"0F07", "318"}, {"0F0C", "268"}, {"0F15", "300"}}));
    EXPECT_EQ(run.evaluations, 1);
    EXPECT_FALSE(state().m_bPollPermit) << "no status poll between the reads and the writes";

    writeEcho("W1101BB07D0");
    writeEcho("W1104080001");
    EXPECT_FALSE(queued().contains("N16005B01/8")) << "the start waits for the last echo";
    writeEcho("W1101AC0007");
    // Skips the five reads and the first write. The start has to follow the echo of the third
    // write, since the drive would otherwise begin before it has the tuned values.
    EXPECT_EQ(queued().mid(6), (QStringList{"W1104080001/8", "W1101AC0007/8", "N16005B01/8"}));
    EXPECT_TRUE(state().m_bPollPermit);
    // The echo's data goes into the grid in the form of the row: 07D0 becomes 2000, while 0001 in
    // the hexadecimal row becomes 0x0001.
    EXPECT_EQ(gridRow(1).value, "2000");
    EXPECT_TRUE(gridRow(1).confirmed);
    EXPECT_EQ(gridRow(2).value, "0x0001") << "a hexadecimal parameter keeps its form";
    EXPECT_EQ(gridRow(3).value, "7");
}

TEST_F(TuningSequenceTest, AWriteThatFailsMarksItsParameter)
{
    readTuningInputs();
    // The refusal carries the register in the same place as an echo, 01BB at characters 3 to 6,
    // which leads to grid row 1. Its data 0000 must not reach the grid.
    writeEcho("W1501BB0000", true);
    EXPECT_EQ(gridRow(1).value, "100") << "the value the drive refused is not shown";
    EXPECT_FALSE(gridRow(1).confirmed);
}

TEST_F(TuningSequenceTest, WithUserParametersEveryRowIsReadAndTheTuningStartsOnce)
{
    openRun(false, true);
    tuning->ReadTuningValuesStep(0);
    // Row r is answered with r * 10 in four hexadecimal digits, so row 1 gets 000a and row 8 gets
    // 0050, read back below as 10 and 80. A value that landed in the wrong row would show.
    for (int row = 1; row <= 8; ++row)
        readReply(QStringLiteral("W100") + kRowKeys.at(row - 1).right(3) +
                  QStringLiteral("%1").arg(row * 10, 4, 16, QLatin1Char('0')));
    QStringList expected;
    for (const QString& key : kRowKeys)
        expected << QStringLiteral("W100") + key.right(3) + QStringLiteral("0000/8");
    expected << "N16005B01/8";
    EXPECT_EQ(queued(), expected);
    EXPECT_EQ(run.values.at(1), 10);
    EXPECT_EQ(run.values.at(8), 80);
    EXPECT_EQ(run.evaluations, 0);
    EXPECT_TRUE(state().m_bPollPermit);

    // A second pass through the same open window reads the rows afresh, as the new value 1 shows,
    // but the start was used up by the first pass.
    tuning->ReadTuningValuesStep(0);
    for (int row = 1; row <= 8; ++row)
        readReply(QStringLiteral("W100") + kRowKeys.at(row - 1).right(3) + QStringLiteral("0001"));
    EXPECT_EQ(run.values.at(1), 1);
    EXPECT_EQ(queued().count("N16005B01/8"), 1) << "the start command goes once per run window";
}

TEST_F(TuningSequenceTest, FastTuningEvaluatesWithoutWritingUntilOkAndTheLastEchoEndsTheWindow)
{
    openRun(true, true);
    readTuningInputs();
    EXPECT_EQ(queued().size(), 5) << "with user parameters chosen, fast tuning still reads the inputs";
    EXPECT_EQ(run.evaluations, 1);
    EXPECT_TRUE(state().m_bPollPermit);

    // Fast tuning stops after the evaluation and this call begins the writes. From there the chain
    // runs on echoes, but its last echo ends the window with 0 where the other mode sends the
    // start.
    tuning->WriteTunedParametersStep(0);
    for (const comm::TunedRegister& value : run.tuned)
        writeEcho(QStringLiteral("W11") + value.address + value.data);
    EXPECT_EQ(run.endedWith, 0);
    EXPECT_FALSE(tuning->RunWindowOpen());
    EXPECT_TRUE(state().m_bPollPermit) << "polling goes on";
    EXPECT_FALSE(queued().contains("N16005B01/8"));
}

TEST_F(TuningSequenceTest, InputsThatGiveNoValuesWriteNothingAndPollingGoesOn)
{
    run.evaluates = false;
    readTuningInputs();
    // Just the five reads are in the queue: with no values from the evaluation there is neither a
    // write nor a start.
    EXPECT_EQ(queued().size(), 5);
    EXPECT_TRUE(state().m_bPollPermit);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty()) << "the window has said why";
    EXPECT_EQ(run.evaluations, 1);
    EXPECT_TRUE(tuning->RunWindowOpen()) << "the user can only cancel";
}

// A failure in the chain of a run: what was sent before it, and the failed request's outcome.
struct ChainFailureCase
{
    const char* name;
    bool userParameters;
    // The answers given before the failure, in the order in which the sequence asks. The prefix
    // W11 makes the test hand one over as a write echo; the others go in as read replies.
    std::vector<const char*> replies; // read replies, then write echoes ("W11...")
    comm::RequestOutcome::Kind kind;
    const char* failedRequest;
    const char* failedReply;
    const char* message;
};

class TuningSequenceChainFailure : public TuningSequenceTest,
                                   public ::testing::WithParamInterface<ChainFailureCase>
{};

TEST_P(TuningSequenceChainFailure, EndsTheRunWithItsMessageAndPollingResumes)
{
    const ChainFailureCase& c = GetParam();
    openRun(false, c.userParameters);
    // With user parameters the inertia ratio is written before the run starts, so a refusal of
    // that write is a failure of the run too, although no row has been read yet.
    if (c.userParameters)
        tuning->WriteInertiaRatio();
    tuning->StartRun();
    EXPECT_EQ(engine->Queue().back().tag, TuningSequence::kTuningTag) << "the run's requests go under tag 8";
    for (const char* reply : c.replies) {
        const QString text = QString::fromLatin1(reply);
        if (text.startsWith("W11"))
            writeEcho(text);
        else
            readReply(text);
    }
    // The outcome is filled in by hand because its kind varies: an error reply carries the drive's
    // text, a data error has none. The sequence therefore has to recognise the failed step from
    // the request.
    comm::RequestOutcome failed;
    failed.kind = c.kind;
    failed.request = QString::fromLatin1(c.failedRequest);
    failed.reply = QString::fromLatin1(c.failedReply);
    tuning->OnRequestOutcome(failed);

    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{QString::fromLatin1(c.message)});
    EXPECT_EQ(run.endedWith, fw::IDCANCEL);
    EXPECT_FALSE(tuning->RunWindowOpen());
    // This covers what was already queued as well: ending the run takes its waiting requests,
    // known by tag 8, out of the queue.
    EXPECT_TRUE(queued().filter("/8").isEmpty()) << "nothing more of the run is sent";
    EXPECT_EQ(state().m_nRequestTag, 0);
    EXPECT_TRUE(state().m_bPollPermit);
    // A late answer takes no step.
    readReply("W100F150100");
    // These are the answers that would have completed the reads and the writes. With the run
    // ended, neither may lead to a start or to a second message.
    writeEcho("W1101AC0007");
    EXPECT_FALSE(queued().contains("N16005B01/8"));
    EXPECT_EQ(fw::interaction().shownTexts().size(), 1);
}

const std::vector<const char*> kAllInputs = {"W1001900102", "W1085161200", "W100F07013E", "W100F0C010C",
                                             "W100F15012C"};

// The cases fail at different links: the third input, the second user row, the ratio write before
// any reply, the first tuned write, and the start after five reads and three echoes. Reads share
// one message and writes another, whichever register fails.
INSTANTIATE_TEST_SUITE_P(
    Chains, TuningSequenceChainFailure,
    ::testing::Values(ChainFailureCase{"InputReadRefused",
                                       false,
                                       {"W1001900102", "W1085161200"},
                                       comm::RequestOutcome::ErrorReply,
                                       "W100F070000",
                                       "W130F070000",
                                       "The tuning values could not be read from the drive."},
                      ChainFailureCase{"UserRowReadDataError",
                                       true,
                                       {"W1001A40010"},
                                       comm::RequestOutcome::DataError,
                                       "W1001A50000",
                                       "",
                                       "The tuning values could not be read from the drive."},
                      ChainFailureCase{"RatioWriteRefused",
                                       true,
                                       {},
                                       comm::RequestOutcome::ErrorReply,
                                       "W11010300FA",
                                       "W15010300FA",
                                       "The tuned values could not be written to the drive."},
                      ChainFailureCase{"TunedWriteRefused", false, kAllInputs,
                                       comm::RequestOutcome::ErrorReply, "W1101BB07D0", "W1501BB0000",
                                       "The tuned values could not be written to the drive."},
                      ChainFailureCase{"StartRefused",
                                       false,
                                       {"W1001900102", "W1085161200", "W100F07013E", "W100F0C010C",
                                        "W100F15012C", "W1101BB07D0", "W1104080001", "W1101AC0007"},
                                       comm::RequestOutcome::ErrorReply,
                                       "N16005B01",
                                       "N1100000F",
                                       "The drive did not start the auto-tuning."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TuningSequenceTest, ACommandTheDriveRefusesWhileItTunesLeavesTheRunWindowForStopAndCancel)
{
    tuning->ReadGridValuesStep(0);
    ASSERT_FALSE(state().m_bPollPermit);
    // The reply is the same N1100000F that ends the run in the StartRefused case. The request
    // makes the difference: N16005C only asks for progress, so the window stays open and the tag
    // stays 8, while N16005B01 is the start itself.
    tuning->OnRequestOutcome(Replied("N1100000F", 0, true, "N16005C"));
    EXPECT_TRUE(state().m_bPollPermit);
    EXPECT_TRUE(tuning->RunWindowOpen());
    EXPECT_EQ(run.endedWith, -1);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty()) << "the drive's error has its window";
    EXPECT_EQ(state().m_nRequestTag, TuningSequence::kTuningTag);
}

TEST_F(TuningSequenceTest, GoingOffLineEndsTheOpenWindowsWithoutAMessage)
{
    FakeOptionsWindow options;
    // Both windows are open at once, so the outcome has to end each of them and not stop at the
    // first.
    tuning->SetOptionsWindow(&options, &options);
    tuning->ReadTuningValuesStep(0);
    ASSERT_FALSE(state().m_bPollPermit);
    comm::RequestOutcome offLine;
    offLine.kind = comm::RequestOutcome::OffLine;
    offLine.reason = QStringLiteral("The connection to the drive was closed.");
    tuning->OnRequestOutcome(offLine);
    EXPECT_TRUE(options.ended);
    EXPECT_EQ(run.endedWith, fw::IDCANCEL);
    EXPECT_FALSE(tuning->RunWindowOpen());
    EXPECT_TRUE(state().m_bPollPermit);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty()) << "the session says why";
}

TEST_F(TuningSequenceTest, ARepliedForeignRegisterIsReadAgainAFewTimesAndThenGivenUp)
{
    tuning->ReadTuningValuesStep(0);
    const comm::RequestOutcome foreign = Replied("W1000000000", fw::WM_APP + 6, false, "W1001900000");
    // Each foreign reply up to the limit queues the same read again, which gives the first read
    // plus kMaxUnexpectedReplies repeats. The next one gives up: no further read, the poll permit
    // back, and one message.
    for (int i = 0; i < TuningSequence::kMaxUnexpectedReplies; ++i)
        tuning->OnRequestOutcome(foreign);
    // The repeats have to name 0190, the register that was asked for. Building the read from the
    // reply would ask for 0000 instead.
    EXPECT_EQ(queued().count("W1001900000/8"), TuningSequence::kMaxUnexpectedReplies + 1);
    EXPECT_FALSE(state().m_bPollPermit);
    tuning->OnRequestOutcome(foreign);
    EXPECT_EQ(queued().size(), TuningSequence::kMaxUnexpectedReplies + 1) << "no read of 0000h";
    EXPECT_TRUE(state().m_bPollPermit);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"The drive did not answer the tuning reads."});
}

struct ProgressCase
{
    const char* reply;
    int row;   // 0: no row changes
    int state; // 0: the state stays
    int value;
};

class TuningSequenceProgress : public TuningSequenceTest, public ::testing::WithParamInterface<ProgressCase>
{};

TEST_P(TuningSequenceProgress, AProgressReplyUpdatesItsRowAndAllowsPollingAgain)
{
    tuning->ReadGridValuesStep(0);
    // Asking for progress takes the poll permit away, and each reply has to give it back, even one
    // that changes no row; otherwise the status polling would stay stopped.
    EXPECT_EQ(queued(), QStringList{"N16005C/8"});
    EXPECT_FALSE(state().m_bPollPermit);
    tuning->OnRequestOutcome(Replied(QString::fromLatin1(GetParam().reply), fw::WM_APP + 8));
    EXPECT_TRUE(state().m_bPollPermit);
    if (GetParam().row == 0) {
        EXPECT_TRUE(run.values.empty());
        EXPECT_TRUE(run.states.empty());
        return;
    }
    EXPECT_EQ(run.values.at(GetParam().row), GetParam().value);
    if (GetParam().state)
        EXPECT_EQ(run.states.at(GetParam().row), GetParam().state);
    else
        EXPECT_TRUE(run.states.empty());
}

// After N16005C come one digit of state, three of the parameter and four of the value: 1 1A4 0010
// is state 1 and value 16 for Pn1A4, row 1. State 0 updates the value alone. Pn216 has no row, and
// the last reply has no fields, so neither changes anything.
INSTANTIATE_TEST_SUITE_P(Replies, TuningSequenceProgress,
                         ::testing::Values(ProgressCase{"N16005C11A40010xx", 1, 1, 16},
                                           ProgressCase{"N16005C21AC0078xx", 6, 2, 120},
                                           ProgressCase{"N16005C01BD0BB8xx", 8, 0, 3000},
                                           ProgressCase{"N16005C22160010xx", 0, 0, 0},
                                           ProgressCase{"N16005Cxx", 0, 0, 0}));

struct TuningStateCase
{
    const char* state;
    bool activeAfter;
    bool asksProgress;
};

class TuningSequenceStates : public TuningSequenceTest, public ::testing::WithParamInterface<TuningStateCase>
{};

TEST_P(TuningSequenceStates, TheStatusWordsTuningStateGoesToTheRunWindow)
{
    for (const bool wasActive : {false, true}) {
        state().m_bTuningActive = wasActive;
        run.shownStates.clear();
        // The window is told the activity from before this state, so the sequence has to pass on
        // the old flag and not the one it sets here. The loop runs both starting values to show
        // the new flag depends on the state alone.
        tuning->OnTuningState(QString::fromLatin1(GetParam().state));
        EXPECT_EQ(state().m_bTuningActive, GetParam().activeAfter);
        EXPECT_EQ(run.shownStates,
                  QStringList{QString::fromLatin1(GetParam().state) + (wasActive ? "+" : "-")});
    }
    // Only state 11 asks for progress, once in each of the two passes.
    EXPECT_EQ(queued().count("N16005C/8"), GetParam().asksProgress ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(States, TuningSequenceStates,
                         ::testing::Values(TuningStateCase{"00", false, false},
                                           TuningStateCase{"01", true, false},
                                           TuningStateCase{"10", false, false},
                                           TuningStateCase{"11", true, true}));

TEST_F(TuningSequenceTest, WithTheRunWindowClosedTheStepsDoNothingButPollingGoesOn)
{
    tuning->ReadTuningValuesStep(0);
    tuning->RunWindowClosed();
    EXPECT_TRUE(state().m_bPollPermit) << "polling goes on";
    // The permit is taken away by hand after the close, so that the last expectation shows the
    // later calls giving it back, not the close.
    state().m_bPollPermit = false;
    readReply("W1001900102");
    tuning->OnGridValuesDone();
    tuning->OnTuningState("11");
    // With the window open, the reply would have queued the next read and state 11 a progress
    // request. The one read from before the close shows that neither happened.
    EXPECT_EQ(queued(), QStringList{"W1001900000/8"});
    EXPECT_TRUE(state().m_bPollPermit);
}

TEST_F(TuningSequenceTest, ThePollPermitComesBackWhenAReadIsNeverAnswered)
{
    // A request may be sent kMaxResends + 1 times, each with its full wait. A shorter limit would
    // let polling in while the engine is still repeating the read.
    EXPECT_GE(tuning->PollPermitTimeout(), (comm::TerminalEngine::kMaxResends + 1) *
                                               comm::TerminalEngine::kTimeoutTicks *
                                               comm::TerminalEngine::kTickMs)
        << "not before the engine has given the request up";
    // Set before the read so that the wait it starts uses the short limit; no reply is given, so
    // just the timer can bring the permit back.
    tuning->SetPollPermitTimeout(20);
    tuning->ReadTuningValuesStep(0);
    EXPECT_FALSE(state().m_bPollPermit);
    EXPECT_TRUE(waitFor([this] { return state().m_bPollPermit; }));
}

TEST_F(TuningSequenceTest, TheOptionsWindowsRequests)
{
    FakeOptionsWindow options;
    tuning->SetOptionsWindow(&options, &options);
    state().m_nRequestTag = 0;
    tuning->RequestInertiaRatio();
    tuning->WriteCommandFilter(50);
    // Both requests carry tag 8 although the request tag was set to 0. The filter value 50 goes
    // out as hexadecimal 0032.
    EXPECT_EQ(queued(), (QStringList{"W1001030000/8", "W1102160032/8"}));

    EXPECT_EQ(tuning->TakeInertiaRatioReply("W1001030064"), 100);
    // A reply is taken as the ratio only when it comes from register 0103, where 0064 gives 100;
    // register 0216 gives nothing.
    EXPECT_EQ(tuning->TakeInertiaRatioReply("W1002160032"), std::nullopt);

    // Without a run window the write echoes belong to the options window. The echo of 0216 leaves
    // the choices unapplied, and that of 0408 applies them.
    tuning->SetRunWindow(nullptr, nullptr);
    writeEcho("W1102160032");
    EXPECT_EQ(options.applied, 0);
    writeEcho("W1104080001");
    EXPECT_EQ(options.applied, 1);

    tuning->Choices().m_nInertiaRatio = 250;
    tuning->WriteInertiaRatio();
    // Unlike the two requests above, this write goes under the current request tag, here 0. The
    // ratio 250 is 00FA.
    EXPECT_EQ(queued().last(), "W11010300FA/0");
}

TEST_F(TuningSequenceTest, ARefusedInertiaRatioReadEndsTheOptionsWindowWithItsMessage)
{
    // The fixture opens a run window in SetUp; it is taken away so that the options window alone
    // receives the refusal.
    tuning->SetRunWindow(nullptr, nullptr);
    FakeOptionsWindow options;
    tuning->SetOptionsWindow(&options, &options);
    tuning->RequestInertiaRatio();
    tuning->OnRequestOutcome(Replied("W1601030000", fw::WM_APP + 6, true, "W1001030000"));
    EXPECT_TRUE(options.ended);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The tuning values could not be read from the drive."});
}

TEST_F(TuningSequenceTest, TheRunWindowsCommandsGoInWorkModeSix)
{
    state().m_nWorkMode = 2;
    tuning->SendTuningCommand(TuningSequence::kCancelTail);
    tuning->RequestPendingState();
    // The digit after N1 is the work mode: both commands carry 6 although the state holds 2. The
    // cancel tail gives the final 08.
    EXPECT_EQ(queued(), (QStringList{"N16005B08/8", "N16004817/8"}));
}

} // namespace
