/*
 * Exercises AnalysisSession's connecting, limit reading, servo check and measurement against a
 * fake tuning library. The session calls the fake through a table of entry points, which log their
 * names in one list, and the tests judge the session largely by the order and number of those
 * names. Stops and failures are injected at the same place, by a hook that runs during a call or
 * by results and states set beforehand. Only one fake can be active at a time, because the entry
 * points find it through a static pointer. Measurements run without connecting first, so their
 * lists start at Begin.
 */
#include "loader/AnalysisSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

using uxquilo::AnalysisSession;
using RunOutcome = AnalysisSession::RunOutcome;

namespace {

// A tuning library whose answers the test sets; it records every call by name.
struct FakeLibrary
{
    // The entry points are lambdas without captures and reach the fake's state through this
    // pointer. It must be set whenever a session may call the library, its destructor included.
    static inline FakeLibrary* current = nullptr;

    QStringList calls;
    std::map<QString, int32_t> results; // result by entry point name; 1 when not set
    int32_t lastError = 7;
    int32_t servoOnState = 1;
    int32_t servoOffState = 0;
    int vibrationPolls = 2; // polls until an excitation is done
    int transferPolls = 3;  // polls until a transfer is done
    int arrays = 4;
    std::vector<double> real{1.0, 0.0, -1.0};
    std::vector<double> imaginary{0.0, 1.0, 0.0};
    uint16_t cycle = 125;
    std::function<void(const QString& call)> onCall; // e.g. a Stop at a certain call

    // Shared by excitations and transfers: each start reloads it, so only one operation can be
    // under way at a time. With 2 polls, the first leaves 1 and reports state 1, and the second
    // leaves 0 and reports state 2.
    int pollsLeft = 0;

    FakeLibrary() { current = this; }
    ~FakeLibrary() { current = nullptr; }

    // The order matters: the name is logged, then the hook runs, and the result is looked up last.
    // The hook therefore finds the current call already in the list and can still change what it
    // returns.
    static int32_t record(const char* name)
    {
        const QString call = QString::fromLatin1(name);
        current->calls << call;
        if (current->onCall)
            current->onCall(call);
        const auto it = current->results.find(call);
        return it == current->results.end() ? 1 : it->second;
    }

    uxquilo::UxQuiloApi api() const
    {
        uxquilo::UxQuiloApi a;
        a.UxConnectDetectServo = [](uint16_t, SERVO_INFO*) { return record("DetectServo"); };
        a.UxConnectReleaseServo = [] { return record("ReleaseServo"); };
        a.UxConnectRSOpenComm = [](uint16_t, int32_t) { return record("RSOpenComm"); };
        a.UxConnectRSCloseComm = [](uint16_t) { return record("RSCloseComm"); };
        a.UxConnectSelectServo = [](const SERVO_INFO* info) {
            // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile
            // in a function that has to return one.
            EXPECT_EQ(info->linkKind, uint32_t{UX_LINK_SERIAL});
            return record("SelectServo");
        };
        a.UxDLLInitialAPI = [](int32_t mode) {
            EXPECT_EQ(mode, 2);
            return record("InitialAPI");
        };
        a.UxDLLExitAPI = [] { return record("ExitAPI"); };
        // Not logged, so the session can ask for the code at any point without changing the call
        // lists that the tests compare.
        a.UxGetLastError = [](int32_t* code) {
            *code = current->lastError;
            return 1;
        };
        a.UxFFTBegin = [](uint16_t) { return record("Begin"); };
        a.UxFFTEnd = [](uint16_t) { return record("End"); };
        a.UxFFTMakeRefData = [](uint16_t, const FFT_REF_DATA*) { return record("MakeRefData"); };
        a.UxFFTSetCondition = [](uint16_t, const FFT_CONDITION*) { return record("SetCondition"); };
        a.UxFFTTransferRefData = [](uint16_t) {
            current->pollsLeft = current->transferPolls;
            return record("TransferRefData");
        };
        a.UxFFTTransferRefDataMonitor = [](uint16_t, TRANSFER_MONITOR* m) {
            return transferPoll("RefMonitor", m);
        };
        // The direction goes into the logged name so that the tests can count the two excitations
        // apart.
        a.UxFFTStartVibration = [](uint16_t, uint16_t direction) {
            current->pollsLeft = current->vibrationPolls;
            return record(direction == 1 ? "StartVibration1" : "StartVibration2");
        };
        a.UxFFTStartVibrationComplete = [](uint16_t, uint16_t* state) {
            *state = --current->pollsLeft > 0 ? 1 : 2;
            return record("VibrationComplete");
        };
        // The return value and the reported state are separate, so a test can let the call succeed
        // and still report a servo that is not on.
        a.UxFFTServoOn = [](uint16_t, int32_t* state) {
            *state = current->servoOnState;
            return record("ServoOn");
        };
        a.UxFFTServoOff = [](uint16_t, int32_t* state) {
            *state = current->servoOffState;
            return record("ServoOff");
        };
        a.UxFFTTransferTraceData = [](uint16_t) {
            current->pollsLeft = current->transferPolls;
            return record("TransferTraceData");
        };
        a.UxFFTTransferTraceDataMonitor = [](uint16_t, TRANSFER_MONITOR* m) {
            return transferPoll("TraceMonitor", m);
        };
        // Array 2 is the imaginary part; other numbers give the real part. A number above arrays
        // fails without being logged. The copy writes the whole source, so both vectors must have
        // the length that GetDataSize reports, which is taken from real.
        a.UxFFTGetFFTData = [](uint16_t, int32_t k, double* values) {
            if (k > current->arrays)
                return 0;
            const auto& source = k == 2 ? current->imaginary : current->real;
            std::copy(source.begin(), source.end(), values);
            return record("GetFFTData");
        };
        // With three points, a start of 2.0 and a step of 0.5 give the frequencies 2.0, 2.5 and
        // 3.0.
        a.UxFFTGetDataSize = [](uint16_t, float* minimum, float* resolution, uint16_t* count) {
            *minimum = 2.0f;
            *resolution = 0.5f;
            *count = static_cast<uint16_t>(current->real.size());
            return record("GetDataSize");
        };
        a.UxFFTGetPeriodRange = [](uint16_t, uint16_t* minimum, uint16_t* maximum) {
            *minimum = 3;
            *maximum = 9;
            return record("GetPeriodRange");
        };
        a.UxFFTGetSamplingCycle = [](uint16_t, uint16_t* cycle) {
            *cycle = current->cycle;
            return record("GetSamplingCycle");
        };
        // Fills two resonances, so the third place of the session's result has to show -1 for
        // unused.
        a.UxFFTGetResonancePoint = [](uint16_t, uint16_t* count, uint16_t* resonances, uint16_t* antiCount,
                                      uint16_t* anti) {
            *count = 2;
            resonances[0] = 276;
            resonances[1] = 700;
            *antiCount = 1;
            *anti = 159;
            return record("GetResonancePoint");
        };
        a.UxFFTGetAmplitudeData = [](uint16_t, int32_t, uint16_t* amplitude) {
            *amplitude = 250;
            return record("GetAmplitudeData");
        };
        return a;
    }

    // With transferPolls at 3, the polls report 50, 50 and 100 percent, and only the last has
    // state 2. The monitor is filled in even when the result for this name is set to 0.
    static int32_t transferPoll(const char* name, TRANSFER_MONITOR* m)
    {
        const int left = --current->pollsLeft;
        m->state = left > 0 ? 1 : 2;
        m->progress = left > 0 ? 50 : 100;
        return record(name);
    }

    qsizetype count(const QString& call) const { return calls.count(call); }
};

// Keeps captions and progress in the order received. stopRequested answers from a plain flag,
// which stays set once a test has set it.
class RecordingObserver : public uxquilo::MeasurementObserver
{
public:
    void setExecutionRange(int halfExecutions) override { range = halfExecutions; }
    void setExecutionPosition(int) override {}
    void setExecutionCaption(const QString& text) override { executionCaptions << text; }
    void markHalfExecutions(int count) override { marked = count; }
    void setPhaseCaption(const QString& text) override { phaseCaptions << text; }
    void setTransferProgress(int percent) override { progress << percent; }
    void pumpMessages() override {}
    bool stopRequested() const override { return stop; }

    int range = 0;
    int marked = 0;
    bool stop = false;
    QStringList executionCaptions, phaseCaptions;
    QList<int> progress;
};

class AnalysisSessionTest : public testing::Test
{
protected:
    // Measures without calling connect(). reserved starts at 20 so that a test can see it being
    // cleared, and the copy is taken after the run because runMeasurement fills in the reference
    // it is given.
    RunOutcome run(uint16_t executions = 1)
    {
        const FFT_CONDITION condition{2, executions, 1};
        FFT_REF_DATA reference{};
        reference.amplitude = 50;
        reference.samplingTime = 250;
        reference.reserved = 20;
        const RunOutcome outcome = session.runMeasurement(condition, reference, observer, &messages);
        sentReference = reference;
        return outcome;
    }

    // Declared before session and so destroyed after it: calls from the session's destructor still
    // find the fake.
    FakeLibrary library;
    uxquilo::UxQuiloApi api = library.api();
    AnalysisSession session{api, 3, 19200, 1};
    RecordingObserver observer;
    QStringList messages;
    FFT_REF_DATA sentReference{};
};

TEST_F(AnalysisSessionTest, RunsBothDirectionsOfEachExecutionAndLoadsTheResults)
{
    EXPECT_EQ(run(1), RunOutcome::Completed);
    EXPECT_EQ(library.calls.mid(0, 4),
              (QStringList{"Begin", "SetCondition", "MakeRefData", "TransferRefData"}));
    EXPECT_EQ(library.count("StartVibration1"), 1);
    EXPECT_EQ(library.count("StartVibration2"), 1);
    EXPECT_EQ(library.count("ServoOff"), 2);
    EXPECT_EQ(library.count("TransferTraceData"), 2);
    EXPECT_EQ(library.calls.last(), "End");
    EXPECT_TRUE(messages.isEmpty());
    // One execution counts as two halves, one for each direction, so both the range and the last
    // mark are 2.
    EXPECT_EQ(observer.range, 2);
    EXPECT_EQ(observer.marked, 2);
    // The first and last captions use whole numbers; the two written after the halves carry a
    // decimal.
    EXPECT_EQ(observer.executionCaptions, (QStringList{"0 From 1 Executions", "0.5 From 1 Executions",
                                                       "1.0 From 1 Executions", "1 From 1 Executions"}));
    EXPECT_EQ(sentReference.waveform, 1);
    EXPECT_EQ(sentReference.channel, 1);
    EXPECT_EQ(sentReference.reserved, 0);
    EXPECT_FLOAT_EQ(sentReference.scale, 1.0f);
    EXPECT_FLOAT_EQ(sentReference.measurementFrequency, 1600.0f);

    const auto& result = session.result();
    EXPECT_EQ(result.frequency, (std::vector<double>{2.0, 2.5, 3.0}));
    // The points 1, i and -1 all have magnitude 1, which is 0 dB, and lie at 0, 90 and 180
    // degrees.
    EXPECT_EQ(result.gainDb, (std::vector<double>{0.0, 0.0, 0.0}));
    // Degrees with the exact factor: a quarter turn is 90, half a turn 180.
    EXPECT_NEAR(result.phaseDeg[1], 90.0, 1e-9);
    EXPECT_NEAR(result.phaseDeg[2], 180.0, 1e-9);
    EXPECT_EQ(result.resonance, (std::array<int32_t, 3>{276, 700, -1}));
    EXPECT_EQ(result.antiResonance, 159);
}

// A Stop ends the run at the next check: no further excitation, the servo switched off, no record
// loaded, no results read, no message.
struct StopCase
{
    const char* name;
    const char* at; // the call during which Stop is pressed
    // Expected numbers of calls to StartVibration1, StartVibration2, ServoOff and
    // TransferTraceData, in that order.
    qsizetype forward, reverse, servoOff, traceTransfers;
};

class AnalysisSessionStopTest : public AnalysisSessionTest, public testing::WithParamInterface<StopCase>
{};

TEST_P(AnalysisSessionStopTest, EndsQuietly)
{
    const auto& c = GetParam();
    library.onCall = [&](const QString& call) {
        if (call == QLatin1String(c.at))
            observer.stop = true;
    };
    // Two executions, so that a run which carried on after the stop would push the counts past
    // those of the first execution.
    EXPECT_EQ(run(2), RunOutcome::Stopped);
    EXPECT_EQ(library.count("StartVibration1"), c.forward);
    EXPECT_EQ(library.count("StartVibration2"), c.reverse);
    EXPECT_EQ(library.count("ServoOff"), c.servoOff);
    EXPECT_EQ(library.count("TransferTraceData"), c.traceTransfers);
    EXPECT_EQ(library.count("GetDataSize"), 0);
    // A stopped run still closes with End, unlike a failed one, for which no End is expected.
    EXPECT_EQ(library.calls.last(), "End");
    EXPECT_TRUE(messages.isEmpty());
}

// The servoOff count follows the excitations started: none during the reference transfer, one
// after the first direction, two once the second has begun. In firstUpload the servo is already
// off, so the stop adds no further ServoOff. In secondDirection only the record of the first
// direction has been transferred.
INSTANTIATE_TEST_SUITE_P(Moments, AnalysisSessionStopTest,
                         testing::Values(StopCase{"referenceTransfer", "RefMonitor", 0, 0, 0, 0},
                                         StopCase{"firstDirection", "VibrationComplete", 1, 0, 1, 0},
                                         StopCase{"firstUpload", "TraceMonitor", 1, 0, 1, 1},
                                         StopCase{"secondDirection", "StartVibration2", 1, 1, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Failures end the run with the library's code and a link test; the servo does not stay on.
struct FailureCase
{
    const char* name;
    // Changes the fake before the run. Each test gets a new fixture and so a new fake, and nothing
    // carries over to the next row.
    std::function<void(FakeLibrary&)> arrange;
    QStringList messages;
    qsizetype reverse;
};

class AnalysisSessionFailureTest : public AnalysisSessionTest, public testing::WithParamInterface<FailureCase>
{};

TEST_P(AnalysisSessionFailureTest, Fails)
{
    const auto& c = GetParam();
    c.arrange(library);
    EXPECT_EQ(run(1), RunOutcome::Failed);
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(library.count("StartVibration2"), c.reverse);
    EXPECT_EQ(library.count("End"), 0);
    // A servo switched on is switched off again.
    if (const qsizetype on = library.calls.lastIndexOf("ServoOn"); on >= 0) {
        // The search starts at the last ServoOn, so a ServoOff from an earlier excitation does not
        // count. Runs that fail before any ServoOn skip the check.
        EXPECT_GE(library.calls.indexOf("ServoOff", on), 0);
    }
}

// 7 is the fake's default lastError. The rows that set another code spell out their own text.
const QString kOperation = QStringLiteral("7 - Error in process operation");

// reverse is 0 where the run fails before the second direction. It is 1 in onlyOneArray, because
// both excitations are over by the time array 2 turns out to be missing. In noCode the code is 0,
// so the run fails without any message.
INSTANTIATE_TEST_SUITE_P(
    Failures, AnalysisSessionFailureTest,
    testing::Values(
        FailureCase{"servoOnReportsOff", [](FakeLibrary& l) { l.servoOnState = 0; }, {kOperation}, 0},
        FailureCase{"servoOffReportsOn",
                    [](FakeLibrary& l) {
                        l.servoOffState = 1;
                        l.lastError = 9;
                    },
                    {QStringLiteral("9 - Error in process operation")},
                    0},
        FailureCase{"excitationFails",
                    [](FakeLibrary& l) {
                        // Here the poll itself returns failure, whatever state it reports.
                        l.results["VibrationComplete"] = 0;
                        l.lastError = 10;
                    },
                    {QStringLiteral("10 - Error in process operation")},
                    0},
        FailureCase{
            "linkLost",
            [](FakeLibrary& l) {
                // The failed upload gives the first message and the failed link test after it
                // gives the second. In the other rows DetectServo succeeds, so no link message
                // appears.
                l.results["TraceMonitor"] = 0;
                l.results["DetectServo"] = 0;
            },
            {kOperation, QStringLiteral("7 - A communication error occurred.\nCheck the communication "
                                        "cable and power supply.")},
            0},
        FailureCase{"noCode", [](FakeLibrary& l) { l.results["SetCondition"] = 0, l.lastError = 0; }, {}, 0},
        // without the imaginary part the response cannot be shown
        FailureCase{"onlyOneArray", [](FakeLibrary& l) { l.arrays = 1; }, {kOperation}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalysisSessionTest, ConnectsAndAlwaysDisconnectsWhenDestroyed)
{
    {
        // A session of its own, so that leaving the block runs its destructor while the fake still
        // exists.
        AnalysisSession connected(api, 3, 19200, 1);
        QString message;
        EXPECT_TRUE(connected.connect(&message));
        EXPECT_TRUE(message.isEmpty());
        EXPECT_EQ(library.calls, (QStringList{"InitialAPI", "RSOpenComm", "DetectServo", "SelectServo"}));
        // Once cleared, the list holds only what the destructor calls, which undoes the
        // connection: release the servo, close the port, then exit the library.
        library.calls.clear();
    }
    EXPECT_EQ(library.calls, (QStringList{"ReleaseServo", "RSCloseComm", "ExitAPI"}));
}

struct ConnectCase
{
    const char* name;
    // The entry point made to return 0, spelled as record() logs it. With any other spelling the
    // call would go on succeeding.
    const char* failing;
    int32_t code;
    QString message;
};

class AnalysisSessionConnectTest : public AnalysisSessionTest, public testing::WithParamInterface<ConnectCase>
{};

TEST_P(AnalysisSessionConnectTest, FailureDisconnects)
{
    const auto& c = GetParam();
    library.results[c.failing] = 0;
    library.lastError = c.code;
    QString message;
    EXPECT_FALSE(session.connect(&message));
    EXPECT_EQ(message, c.message);
    EXPECT_FALSE(session.isConnected());
    // The same three closing calls are expected whichever step failed, even when InitialAPI was
    // the one and no port had been opened.
    EXPECT_EQ(library.calls.mid(library.calls.size() - 3),
              (QStringList{"ReleaseServo", "RSCloseComm", "ExitAPI"}));
}

// The select row shows a code with no text of its own: the message is just the number and the
// separator, "4 - ". With code 0 the message stays empty, although connect still returns false.
INSTANTIATE_TEST_SUITE_P(
    Steps, AnalysisSessionConnectTest,
    testing::Values(
        ConnectCase{"initialise", "InitialAPI", 1, "1 - Error in process initialization.Go Off-line mode"},
        ConnectCase{"open", "RSOpenComm", 3, "3 - Error when establishing connection.Go Off-line mode"},
        ConnectCase{"detect", "DetectServo", 5, "5 - Error when establishing connection.Go Off-line mode"},
        ConnectCase{"select", "SelectServo", 4, "4 - "}, ConnectCase{"noCode", "RSOpenComm", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalysisSessionTest, LimitsReplaceTheDefaultsExceptAZeroCycle)
{
    auto limits = session.readLimits();
    EXPECT_EQ(limits.amplitude, 250);
    EXPECT_EQ(limits.samplingCycle, 125);
    EXPECT_EQ(limits.minimumPeriod, 3);
    EXPECT_EQ(limits.maximumPeriod, 9);
    EXPECT_EQ(library.calls.first(), "Begin");
    EXPECT_EQ(library.calls.last(), "End");

    // A reported cycle of 0 is not taken over, so the limit is still 125.
    library.cycle = 0;
    limits = session.readLimits();
    EXPECT_EQ(limits.samplingCycle, 125);
}

TEST_F(AnalysisSessionTest, AServoThatIsOnKeepsTheRunFromStarting)
{
    QString message;
    EXPECT_TRUE(session.servoAllowsStart(&message));
    // The answer comes from the state that ServoOff reports. State 0 allows the start and the
    // sequence closes with End; state 1 refuses it, and the list then stops at ServoOff.
    EXPECT_EQ(library.calls, (QStringList{"Begin", "ServoOff", "End"}));

    library.calls.clear();
    library.servoOffState = 1;
    EXPECT_FALSE(session.servoAllowsStart(&message));
    EXPECT_TRUE(message.startsWith(QLatin1String("The servo is currently ON.")));
    EXPECT_EQ(library.calls, (QStringList{"Begin", "ServoOff"}));
}

} // namespace
