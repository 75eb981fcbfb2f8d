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
        shownStates << state + (wasActive ? "+" : "-");
    }

    std::map<int, int> values;
    std::map<int, int> states;
    std::map<QString, QString> inputs;
    std::vector<comm::TunedRegister> tuned = {{"01BB", "07D0"}, {"0408", "0001"}, {"01AC", "0007"}};
    bool evaluates = true;
    int evaluations = 0;
    int endedWith = -1;
    QStringList shownStates;
};

class FakeOptionsWindow : public QObject, public comm::TuningOptionsWindow
{
public:
    void ApplyChoices() override { ++applied; }
    int applied = 0;
};

class TuningSequenceTest : public SequenceFixture
{
protected:
    void SetUp() override
    {
        SequenceFixture::SetUp();
        transferHost.rows.rows = {{"Pn1BB", "100"}, {"Pn408", "0x0000", true}, {"Pn1AC", "80"}};
        tuning = std::make_unique<TuningSequence>(host.state, *engine, transferHost);
        state().m_nRequestTag = TuningSequence::kTuningTag;
        openRun(false, false);
    }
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
        tuning->OnRequestOutcome(Replied(reply, fw::WM_APP + 6, error,
                                         QStringLiteral("W10") + reply.mid(3, 4) + QStringLiteral("0000")));
    }
    // The echo of a write (WM_APP+7).
    void writeEcho(const QString& echo, bool error = false)
    {
        tuning->OnRequestOutcome(Replied(echo, fw::WM_APP + 7, error, echo));
    }
    void readTuningInputs(const QString& torque = QStringLiteral("013E"))
    {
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
    EXPECT_EQ(queued(), (QStringList{"W1001900000/8", "W1085160000/8", "W100F070000/8", "W100F0C0000/8",
                                     "W100F150000/8", "W1101BB07D0/8"}))
        << "one write at a time";
    EXPECT_EQ(run.inputs,
              (std::map<QString, QString>{
                  {"0190", "0102"}, {"8516", "1200"}, {"0F07", "318"}, {"0F0C", "268"}, {"0F15", "300"}}));
    EXPECT_EQ(run.evaluations, 1);
    EXPECT_FALSE(state().m_bPollPermit) << "no status poll between the reads and the writes";
    EXPECT_EQ(state().m_nWorkMode, 6);

    writeEcho("W1101BB07D0");
    writeEcho("W1104080001");
    EXPECT_FALSE(queued().contains("N16005B01/8")) << "the start waits for the last echo";
    writeEcho("W1101AC0007");
    EXPECT_EQ(queued().mid(6), (QStringList{"W1104080001/8", "W1101AC0007/8", "N16005B01/8"}));
    EXPECT_TRUE(state().m_bPollPermit);
    EXPECT_EQ(gridRow(1).value, "2000");
    EXPECT_TRUE(gridRow(1).confirmed);
    EXPECT_EQ(gridRow(2).value, "0x0001") << "a hexadecimal parameter keeps its form";
    EXPECT_EQ(gridRow(3).value, "7");
}

TEST_F(TuningSequenceTest, AWriteThatFailsMarksItsParameterAndTheWritesGoOn)
{
    readTuningInputs();
    writeEcho("W1501BB0000", true);
    EXPECT_EQ(gridRow(1).value, "100") << "the value the drive refused is not shown";
    EXPECT_FALSE(gridRow(1).confirmed);
    EXPECT_EQ(queued().last(), "W1104080001/8");
}

TEST_F(TuningSequenceTest, WithUserParametersEveryRowIsReadAndTheTuningStartsOnce)
{
    openRun(false, true);
    tuning->ReadTuningValuesStep(0);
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

    tuning->ReadTuningValuesStep(0);
    readReply("W1301A40000", true);
    EXPECT_EQ(run.values.at(1), 10) << "an error reply carries no value";
    for (int row = 2; row <= 8; ++row)
        readReply(QStringLiteral("W100") + kRowKeys.at(row - 1).right(3) + QStringLiteral("0001"));
    EXPECT_EQ(queued().count("N16005B01/8"), 1) << "the start command goes once per run window";
}

TEST_F(TuningSequenceTest, FastTuningEvaluatesWithoutWritingUntilOkAndTheLastEchoEndsTheWindow)
{
    openRun(true, true);
    readTuningInputs();
    EXPECT_EQ(queued().size(), 5) << "with user parameters chosen, fast tuning still reads the inputs";
    EXPECT_EQ(run.evaluations, 1);
    EXPECT_TRUE(state().m_bPollPermit);

    tuning->WriteTunedParametersStep(0);
    for (const comm::TunedRegister& value : run.tuned)
        writeEcho(QStringLiteral("W11") + value.address + value.data);
    EXPECT_EQ(run.endedWith, 0);
    EXPECT_FALSE(tuning->RunWindowOpen());
    EXPECT_EQ(state().m_nRequestTag, 0);
    EXPECT_FALSE(queued().contains("N16005B01/8"));
}

struct RefusedInputsCase
{
    const char* name;
    bool evaluates;  // the window's evaluation accepts the inputs
    bool errorReply; // the motor inertia read comes back as a drive error
    const char* message;
};

class TuningSequenceRefused : public TuningSequenceTest,
                              public ::testing::WithParamInterface<RefusedInputsCase>
{};

TEST_P(TuningSequenceRefused, NothingIsWrittenAndPollingGoesOn)
{
    run.evaluates = GetParam().evaluates;
    tuning->ReadTuningValuesStep(0);
    readReply("W1001900102");
    readReply("W1085161200");
    readReply("W100F070000");
    readReply(GetParam().errorReply ? "W130F0C0000" : "W100F0C010C", GetParam().errorReply);
    readReply("W100F15012C");
    EXPECT_EQ(queued().size(), 5);
    EXPECT_TRUE(state().m_bPollPermit);
    EXPECT_EQ(fw::interaction().shownTexts(),
              GetParam().message ? QStringList{GetParam().message} : QStringList{});
    EXPECT_EQ(run.evaluations, GetParam().errorReply ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, TuningSequenceRefused,
                         ::testing::Values(RefusedInputsCase{"EvaluationRefused", false, false, nullptr},
                                           RefusedInputsCase{
                                               "ReadFailed", true, true,
                                               "The tuning values could not be read from the drive."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TuningSequenceTest, ARepliedForeignRegisterIsReadAgainAFewTimesAndThenGivenUp)
{
    tuning->ReadTuningValuesStep(0);
    const comm::RequestOutcome foreign = Replied("W1000000000", fw::WM_APP + 6, false, "W1001900000");
    for (int i = 0; i < TuningSequence::kMaxUnexpectedReplies; ++i)
        tuning->OnRequestOutcome(foreign);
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
        tuning->OnTuningState(QString::fromLatin1(GetParam().state));
        EXPECT_EQ(state().m_bTuningActive, GetParam().activeAfter);
        EXPECT_EQ(run.shownStates,
                  QStringList{QString::fromLatin1(GetParam().state) + (wasActive ? "+" : "-")});
    }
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
    EXPECT_EQ(state().m_nRequestTag, 0);
    state().m_bPollPermit = false;
    readReply("W1001900102");
    tuning->OnGridValuesDone();
    tuning->OnTuningState("11");
    EXPECT_EQ(queued(), QStringList{"W1001900000/8"});
    EXPECT_TRUE(state().m_bPollPermit);
}

TEST_F(TuningSequenceTest, ThePollPermitComesBackWhenAReadIsNeverAnswered)
{
    EXPECT_GE(tuning->PollPermitTimeout(), (comm::TerminalEngine::kMaxRetries + 1) *
                                               comm::TerminalEngine::kTimeoutTicks *
                                               comm::TerminalEngine::kTickMs)
        << "not before the engine has given the request up";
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
    EXPECT_EQ(queued(), (QStringList{"W1001030000/8", "W1102160032/8"}));

    EXPECT_EQ(tuning->TakeInertiaRatioReply("W1001030064"), 100);
    EXPECT_EQ(tuning->TakeInertiaRatioReply("W1002160032"), std::nullopt);

    tuning->SetRunWindow(nullptr, nullptr);
    writeEcho("W1102160032");
    EXPECT_EQ(options.applied, 0);
    writeEcho("W1104080001");
    EXPECT_EQ(options.applied, 1);

    tuning->Choices().m_nInertiaRatio = 250;
    tuning->WriteInertiaRatio();
    EXPECT_EQ(queued().last(), "W11010300FA/0");
}

TEST_F(TuningSequenceTest, TheRunWindowsCommandsGoInWorkModeSix)
{
    state().m_nWorkMode = 2;
    tuning->SendTuningCommand(TuningSequence::kCancelTail);
    tuning->RequestPendingState();
    EXPECT_EQ(queued(), (QStringList{"N16005B08/8", "N16004817/8"}));
}

} // namespace
