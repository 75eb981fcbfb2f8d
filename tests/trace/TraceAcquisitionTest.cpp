/*
 * Walks TraceAcquisition through a recording by hand, with FakeDriveLink in the place of the
 * drive. A test puts a reply into the link's buffer, calls the matching handler, then checks the
 * queued requests, the signals counted by SignalLog and the reported state. The handlers must
 * follow the order of the chain: setup write echoes, the reply to command 93, the level, arm and
 * start echoes, a poll that finds the recording over, three read-back replies, and two block
 * replies after StartUpload. The fixture's helpers run the early parts of that chain, so a test
 * can begin at the step it is about.
 */
#include "trace/TraceAcquisition.h"

#include "TraceTestData.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using trace::TraceAcquisition;
using trace::TraceDriveLink;
using StartResult = trace::TraceAcquisition::StartResult;

namespace {

// Records what the acquisition queues; the test plays the drive by putting replies into the buffer.
class FakeDriveLink : public TraceDriveLink
{
public:
    struct Request
    {
        QString text; // "W<mode><address><data>" or "N<mode>/<command>/<tail>"
        // 6 on the requests of the trace chain, 0 on the status request that follows an arming
        // ended early.
        int tag = 0;
    };

    void QueueRegisterRequest(const QString& address, const QString& data, Access access, int tag) override
    {
        // The access goes in as its number, so the digit after W tells the kinds apart in the
        // expected texts: 0 for a register read, 1 for a write, 2 for a block read.
        requests.push_back({QStringLiteral("W%1%2%3").arg(int(access)).arg(address, data), tag});
    }
    void QueueCommandRequest(int command, const QString& tail, int mode, int tag) override
    {
        requests.push_back({QStringLiteral("N%1/%2/%3").arg(mode).arg(command).arg(tail), tag});
        // The mode counts as changed once it is queued, without waiting for a reply, so a test can
        // check it as soon as the handler returns.
        workMode = mode;
    }
    // Hands a reply out once and leaves the buffer empty. A handler called without a new reply
    // therefore sees an empty string, and an empty buffer afterwards shows that a late reply was
    // taken.
    QString TakeReply() override { return std::exchange(reply, QString()); }
    bool ReplyRefused() const override { return refused; }
    void SetSequenceRunning(bool running) override { sequenceRunning = running; }
    void HoldFunctionRegisters(bool) override {}

    QString last() const { return requests.empty() ? QString() : requests.back().text; }

    std::vector<Request> requests;
    QString reply;
    bool refused = false; // the reply is the drive's error
    int workMode = 1;
    bool sequenceRunning = false; // the session would end it on going off-line
};

// Counts the acquisition's signals and keeps the messages of its failures.
struct SignalLog
{
    // Sender and context live on one thread, so the lambdas run inside the emitting call and the
    // counts are up to date when a handler returns.
    explicit SignalLog(TraceAcquisition& acquisition)
    {
        QObject::connect(&acquisition, &TraceAcquisition::failed, &m_context,
                         [this](const QString& message) { failures.push_back(message); });
        QObject::connect(&acquisition, &TraceAcquisition::recordingChanged, &m_context,
                         [this](bool) { ++recordingChanges; });
        QObject::connect(&acquisition, &TraceAcquisition::uploadRequested, &m_context,
                         [this] { ++uploadRequests; });
        QObject::connect(&acquisition, &TraceAcquisition::uploadFinished, &m_context,
                         [this] { ++uploadsFinished; });
        QObject::connect(&acquisition, &TraceAcquisition::traceDecoded, &m_context,
                         [this] { ++tracesDecoded; });
    }

    std::vector<QString> failures;
    int recordingChanges = 0;
    int uploadRequests = 0;
    int uploadsFinished = 0;
    int tracesDecoded = 0;

private:
    // Declared last and so destroyed first: the lambdas capture this, and in the looped tests the
    // acquisition is used again after a log is gone.
    QObject m_context; // the connections end with the log
};

// A command 93 reply with drive factors 0.5 (both channels) and user factors 0.25 and 2.
const QString kUnitReply = QStringLiteral("N16005D"
                                          "00000004"
                                          "00000002"
                                          "00000002"
                                          "00000001"
                                          "00000001"
                                          "00000004"
                                          "00000002"
                                          "00000001"
                                          "3A");

class TraceAcquisitionTest : public ::testing::Test
{
protected:
    TraceAcquisitionTest()
    {
        setup.levelText = QStringLiteral("100");
        setup.samplingMultiple = 2;
        setup.preTriggerSamples = 100;
    }

    // Answers every setup write with its (emptied) echo and command 93 with the unit reply, up to
    // the arm write.
    void armThroughCommand93()
    {
        // ASSERT_EQ can only stand in a function that returns void, so the helpers hand nothing
        // back.
        ASSERT_EQ(acquisition.StartTrace(13, setup), StartResult::Arming);
        // StartTrace has queued the first of five setup writes and each echo brings the next
        // request, so the fifth echo is followed by command 93.
        for (int write = 0; write < 5; ++write)
            acquisition.OnWriteReply(); // the dispatcher empties write echoes
        // 005D in the head of this reply is 93 in hexadecimal; a reply that carries another number
        // there ends the arming.
        link.reply = kUnitReply;
        // The level can only be converted to drive units once the factors are known. Its write is
        // the last request queued when this helper returns.
        acquisition.OnWriteReply();
    }

    // Takes the three values as four hexadecimal digits, so "0032" is 50. They must come in the
    // order in which the acquisition reads the registers, 5006, 5002 and 5003, because only the
    // address is copied from the request.
    void recordAndReadBack(const char* trigger, const char* multiple, const char* preTrigger)
    {
        armThroughCommand93();
        acquisition.OnWriteReply(); // level echo
        acquisition.OnArmEcho();
        acquisition.OnStartEcho();
        // The arm write put 2000 into this register; a value of 0 says that the recording is over
        // and starts the read-back.
        acquisition.OnPollReply(QStringLiteral("W1020000000"));
        for (const char* value : {trigger, multiple, preTrigger}) {
            // Skips the W and the access digit: a read request "W050060000" gives the address
            // 5006.
            const QString address = link.last().mid(2, 4);
            link.reply = QStringLiteral("W10") + address + QString::fromLatin1(value) + QStringLiteral("00");
            acquisition.OnReadReply();
        }
    }

    // Must stand before the acquisition, which is built with a reference to it: members are
    // constructed in this order and destroyed in reverse.
    FakeDriveLink link;
    TraceAcquisition acquisition{link};
    trace::TraceSetup setup;
};

TEST_F(TraceAcquisitionTest, ArmsRecordsReadsBackAndUploads)
{
    SignalLog log(acquisition);
    armThroughCommand93();
    EXPECT_TRUE(link.sequenceRunning);
    EXPECT_EQ(acquisition.unitFactors(), (trace::UnitFactors{0.5, 0.5, 0.25, 2.0}));
    // Stands for the level echo, which queues the arm write; the arm echo then queues the start
    // write.
    acquisition.OnWriteReply();
    acquisition.OnArmEcho();
    EXPECT_FALSE(acquisition.IsArming()); // armed: the start write is the last of the chain
    EXPECT_TRUE(acquisition.IsRecording()) << "the poll waits for the end of the recording";
    acquisition.OnStartEcho();
    EXPECT_TRUE(acquisition.IsRecording());

    EXPECT_FALSE(acquisition.OnPollReply(QStringLiteral("W1020002000"))); // still recording
    EXPECT_TRUE(acquisition.OnPollReply(QStringLiteral("W1020000000")));
    EXPECT_FALSE(acquisition.IsRecording());
    // One change when the wait begins and one when it ends; the poll that found the drive still
    // recording adds none.
    EXPECT_EQ(log.recordingChanges, 2);
    for (const char* reply : {"W1050060032", "W1050020002", "W1050030064"}) {
        link.reply = QString::fromLatin1(reply) + QStringLiteral("00");
        acquisition.OnReadReply();
    }
    EXPECT_EQ(log.uploadRequests, 1);
    EXPECT_TRUE(link.sequenceRunning) << "until the upload window has its data";
    EXPECT_EQ(acquisition.readBack().triggerAddress, 50);
    EXPECT_EQ(acquisition.readBack().samplingMultiple, 2);
    EXPECT_EQ(acquisition.readBack().preTriggerSamples, 100);

    // The on-levels of the two I/O traces: sample 100 below has I/O 1 on and so carries 500.
    acquisition.StartUpload(500, 1000);
    // Raw sample 950 is the oldest: trigger address 50 less 100 pre-trigger samples is -50, which
    // wraps to 950 in a buffer of 1000.
    const auto [block1, block2] = tracetest::KnownRecording::Blocks(950);
    link.reply = block1;
    acquisition.OnBlockReply();
    link.reply = block2;
    acquisition.OnBlockReply();
    EXPECT_EQ(log.tracesDecoded, 1);
    EXPECT_FALSE(link.sequenceRunning);
    ASSERT_EQ(acquisition.trace().ordered.size(), 1000u);
    EXPECT_EQ(acquisition.trace().ordered[100].io1Level, 500);

    // The whole exchange in order, so an extra, missing or swapped request fails here. 03E8 in the
    // two block reads is 1000, the number of samples per channel.
    const std::vector<QString> expected = {"W15000A005", "W15001A106",         "W150020002", "W150030064",
                                           "W15004000D", "N6/93/010400000002",
                                           "W150050190", // 100 / 0.25 (user units)
                                           "W120002000", "W120010001",         "W050060000", "W050020000",
                                           "W050030000", "W2300003E8",         "W2380003E8"};
    ASSERT_EQ(link.requests.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(link.requests[i].text, expected[i]) << i;
        EXPECT_EQ(link.requests[i].tag, 6) << i;
    }
}

TEST_F(TraceAcquisitionTest, StartTraceAnswersByStateAndControlMode)
{
    // A control mode without a trace is turned down before anything is queued.
    EXPECT_EQ(acquisition.StartTrace(11, setup), StartResult::NotAvailable);
    EXPECT_EQ(acquisition.StartTrace(5, setup), StartResult::NotAvailable);
    EXPECT_TRUE(link.requests.empty());

    // Ends with the read-back done and no upload started, a state from which a new trace may be
    // armed.
    recordAndReadBack("0032", "0002", "0064");
    link.requests.clear();
    acquisition.OnPollReply(QStringLiteral("W1020000000")); // no recording awaited now
    EXPECT_TRUE(link.requests.empty());

    ASSERT_EQ(acquisition.StartTrace(12, setup), StartResult::Arming);
    // Answers however many setup writes this control mode needs, instead of counting on the five
    // of the helper.
    while (!link.last().startsWith(QLatin1String("N")))
        acquisition.OnWriteReply();
    link.reply = kUnitReply;
    acquisition.OnWriteReply();
    acquisition.OnWriteReply();
    acquisition.OnArmEcho();
    acquisition.OnStartEcho();
    // Emptied so that the last check sees only what the second StartTrace and the poll after it
    // might queue.
    link.requests.clear();
    // While a recording is awaited, StartTrace gives up the wait instead of arming again, and the
    // poll value that would have ended the recording is then ignored.
    EXPECT_EQ(acquisition.StartTrace(13, setup), StartResult::StoppedWaiting);
    EXPECT_FALSE(acquisition.IsRecording());
    EXPECT_FALSE(acquisition.OnPollReply(QStringLiteral("W1020000000")));
    EXPECT_TRUE(link.requests.empty());
}

// However the arming ends early, the request tag returns to 0 and a status request in work mode 1
// lets the polling go on.
TEST_F(TraceAcquisitionTest, ArmingThatEndsEarlyResumesPolling)
{
    struct Case
    {
        const char* name;
        const char* level;
        QString replyToCommand; // the reply buffer when WM_APP+2 arrives for command 93
        const char* message;    // null: none
    };
    // The level is in user units: 10000 / 0.25 gives 40000 and is refused, where the 100 of the
    // other cases gives 400.
    const Case cases[] = {
        {"level beyond the channel", "10000", kUnitReply, trace::kLevelOutOfRangeMessage},
        {"another command's reply", "100", QStringLiteral("N1600780000"), nullptr},
        {"refused command (status only)", "100", QString(), nullptr},
        {"damaged unit factors", "100", QStringLiteral("N16005D0000"), trace::kUnitFactorsDamagedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.requests.clear();
        SignalLog log(acquisition);
        setup.levelText = QString::fromLatin1(c.level);
        // The cases share one acquisition, so this also checks that the case before left it ready
        // to arm again.
        ASSERT_EQ(acquisition.StartTrace(13, setup), StartResult::Arming);
        for (int write = 0; write < 5; ++write)
            acquisition.OnWriteReply();
        EXPECT_EQ(link.workMode, 6);
        link.reply = c.replyToCommand;
        acquisition.OnWriteReply();

        EXPECT_FALSE(acquisition.IsArming());
        EXPECT_EQ(link.workMode, 1);
        EXPECT_EQ(link.last(), QStringLiteral("N1/0/"));
        EXPECT_EQ(link.requests.back().tag, 0);
        // An ASSERT, because the first message is indexed below.
        ASSERT_EQ(log.failures.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(log.failures[0], QString::fromLatin1(c.message));
        }
        for (const auto& request : link.requests)
            EXPECT_FALSE(request.text.startsWith(QLatin1String("W150005"))) << "no level written";
        // A late reply changes nothing.
        const size_t sent = link.requests.size();
        acquisition.OnWriteReply();
        EXPECT_EQ(link.requests.size(), sent);
    }
}

TEST_F(TraceAcquisitionTest, ADamagedReadBackEndsTheChainWithAMessage)
{
    SignalLog log(acquisition);
    // The other two values are good, so the multiple alone must stop the upload from being
    // requested.
    recordAndReadBack("0032", "0000", "0064"); // a sampling multiple of 0
    EXPECT_EQ(log.uploadRequests, 0);
    // Comparing the whole list also shows that the message comes once, although a third reply
    // follows the damaged one.
    EXPECT_EQ(log.failures, std::vector<QString>{QString::fromLatin1(trace::kReadBackFailedMessage)});
    EXPECT_FALSE(acquisition.IsReadingBack());
}

TEST_F(TraceAcquisitionTest, PreviousTraceStaysUntilANewOneDecodes)
{
    recordAndReadBack("0032", "0002", "0064");
    acquisition.StartUpload(100, 100);
    const auto [block1, block2] = tracetest::KnownRecording::Blocks(950);
    link.reply = block1;
    acquisition.OnBlockReply();
    link.reply = block2;
    acquisition.OnBlockReply();
    // A copy, since the later uploads could replace the samples inside the acquisition.
    const std::vector<trace::TraceSample> first = acquisition.trace().ordered;
    ASSERT_EQ(first.size(), 1000u);

    // Created after the good upload, so it counts the signals of the later ones only.
    SignalLog log(acquisition);
    acquisition.StartUpload(100, 100);
    link.reply = block1;
    acquisition.OnBlockReply();
    // 400 characters are far too few for 1000 words of four digits, so the second block fails
    // after the first was accepted.
    link.reply = block2.left(400); // cut short
    acquisition.OnBlockReply();
    EXPECT_EQ(log.uploadsFinished, 1);
    EXPECT_EQ(log.failures, std::vector<QString>{QString::fromLatin1(trace::kDamagedTraceMessage)});
    ASSERT_EQ(acquisition.trace().ordered.size(), first.size());
    EXPECT_EQ(acquisition.trace().ordered[10].channel1, first[10].channel1);

    // Cancelled: the late block reply is dropped.
    acquisition.StartUpload(100, 100);
    acquisition.CancelUpload();
    link.reply = block1;
    const size_t sent = link.requests.size();
    acquisition.OnBlockReply();
    EXPECT_EQ(link.requests.size(), sent);
    // The reply is dropped but still taken out of the buffer, so it cannot be mistaken for the
    // answer to a later request.
    EXPECT_TRUE(link.reply.isEmpty());
    EXPECT_EQ(acquisition.trace().ordered.size(), first.size());
}

// The first block refused or damaged: the upload ends there, without asking for the second block, and
// the previous trace stays.
TEST_F(TraceAcquisitionTest, AFirstBlockRefusedOrDamagedEndsTheUploadAtOnce)
{
    const auto [block1, block2] = tracetest::KnownRecording::Blocks(950);
    const struct
    {
        const char* name;
        QString reply;
        bool refused;
        const char* message;
    } cases[] = {
        {"refused", QStringLiteral("W023000000000"), true, trace::kUploadRefusedMessage},
        {"cut short", block1.left(400), false, trace::kDamagedTraceMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every upload needs a read-back first, and the failure of the previous case must have
        // left the acquisition able to record again.
        recordAndReadBack("0032", "0002", "0064");
        SignalLog log(acquisition);
        acquisition.StartUpload(100, 100);
        // Taken after StartUpload, which queues the read of the first block; any growth from here
        // would be the second one.
        const size_t sent = link.requests.size();
        link.reply = c.reply;
        link.refused = c.refused;
        acquisition.OnBlockReply();
        // The flag stays set until it is cleared, and the next case goes through the whole chain
        // with the same link.
        link.refused = false;
        EXPECT_EQ(link.requests.size(), sent) << "the second block is not asked for";
        EXPECT_EQ(log.failures, std::vector<QString>{QString::fromLatin1(c.message)});
        EXPECT_EQ(log.uploadsFinished, 1) << "the wait window closes";
        EXPECT_EQ(log.tracesDecoded, 0);
        EXPECT_FALSE(acquisition.IsRunning());
        EXPECT_FALSE(link.sequenceRunning);
        EXPECT_TRUE(acquisition.trace().ordered.empty()) << "nothing of the recording is shown";
    }
}

} // namespace
