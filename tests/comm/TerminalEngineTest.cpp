/*
 * Drives the Terminal engine over a fake serial line and checks how it queues, sends, re-sends,
 * matches and logs requests. A test queues requests, ticks the engine by hand so that the front
 * one goes out, and delivers reply text through the line; the recording host then shows what was
 * dispatched, logged or given up. Time is counted in ticks, with no real clock to wait for. After
 * a reply the posted events must run before the next request can go out, which the tick helper
 * takes care of.
 */
#include "TerminalTestHost.h"

#include "comm/DriveMessage.h"
#include "fw/Interaction.h"
#include "platform/PortTable.h"
#include "platform/SerialLineFake.h"
#include "res/ResourceIds.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

using platform::SerialLineFake;

namespace {

// A reply line with its checksum and CR.
QString Reply(const QString& body)
{
    return body + comm::ChecksumText(comm::ComputeChecksum(body)) + QStringLiteral("\r");
}

// The two digits before the CR bring the byte sum after the letter to 100 hex: 10+02+C6+00+00 is
// D8, and D8+28 is 100. A changed address or value needs a new checksum.
const QString kReadRequest = QStringLiteral("W1002C6000028\r");
const QString kReadReply = Reply(QStringLiteral("W1002C60001"));
const QString kStatusRequest = QStringLiteral("N1100EF\r");
const QString kStatusReply = Reply(QStringLiteral("N1000000001"));

// Shares its name with the class under test, so the tests have to write comm::TerminalEngine for
// the real one. Each test starts with an open port and an empty queue.
class TerminalEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fw::interaction().reset();
        auto line = std::make_unique<SerialLineFake>();
        // The plain pointer has to be taken before the line is moved into the engine; it stays
        // usable as long as the engine lives.
        m_line = line.get();
        m_terminal = std::make_unique<comm::TerminalEngine>(m_host.state, m_host, std::move(line), [] {
            return platform::PortTable::build({QStringLiteral("COM1=/dev/fake")}, {});
        });
        // Lets the host stop the engine when it goes off-line, which is what empties the queue
        // after a time-out.
        m_host.terminal = m_terminal.get();
        m_terminal->CommCtrl().SetRThreshold(1);
        ASSERT_TRUE(m_terminal->CommCtrl().SetPortOpen(true));
    }

    comm::TerminalEngine& terminal() { return *m_terminal; }

    // Ticks as the event loop gives them: events posted before a tick are handled first.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // Without this the line would still count as busy after a dispatch, and the tick would
            // send nothing.
            QCoreApplication::sendPostedEvents();
            terminal().OnTimer(comm::TerminalEngine::kTimerId);
        }
    }
    void receive(const QString& text) { m_line->deliver(text.toLatin1()); }
    QStringList sentLines() const
    {
        // Lines come back without their CR, so expected requests are chopped by one. Skipping
        // empty parts drops the piece behind the last CR and gives an empty list when nothing was
        // sent.
        return QString::fromLatin1(m_line->sent()).split(u'\r', Qt::SkipEmptyParts);
    }
    void readRegister(const QString& address, int tag = 0)
    {
        // Address and data make the eight digits a read needs; the last argument, 0 for a read,
        // becomes the digit after the axis, as in W10.
        terminal().SendDriveRequest(tag, address, QStringLiteral("0000"), 0);
    }

    // Declared before the engine, which refers to it and its state, and therefore destroyed after
    // it.
    TerminalTestHost m_host;
    SerialLineFake* m_line = nullptr;
    std::unique_ptr<comm::TerminalEngine> m_terminal;
};

TEST_F(TerminalEngine, QueuesRequestsWithTheirTagsAndSendsOneAtATime)
{
    readRegister(QStringLiteral("02c6"), 7);
    QueuePoll(terminal());
    ASSERT_EQ(terminal().Queue().size(), 2u);
    EXPECT_EQ(terminal().Queue()[0].text, kReadRequest) << "upper-cased, checksum and CR";
    EXPECT_EQ(terminal().Queue()[0].tag, 7);
    EXPECT_EQ(terminal().Queue()[1].text, kStatusRequest);
    EXPECT_TRUE(sentLines().isEmpty()) << "nothing goes out before a tick";

    // The first tick sends the read; the other four find the line busy. The request in flight
    // stays at the front of the queue until it is answered.
    tick(5);
    EXPECT_EQ(sentLines(), QStringList{kReadRequest.chopped(1)});
    EXPECT_FALSE(terminal().LineIdle());
    EXPECT_EQ(terminal().RequestTagInFlight(), 7);

    receive(kReadReply);
    ASSERT_EQ(m_host.dispatches.size(), 1u);
    EXPECT_EQ(m_host.dispatches[0].request, kReadRequest);
    EXPECT_EQ(m_host.dispatches[0].reply, kReadReply);
    EXPECT_EQ(m_host.dispatches[0].tag, 7);
    EXPECT_EQ(terminal().Queue().size(), 1u) << "the answered request leaves the queue";

    tick();
    EXPECT_EQ(sentLines().size(), 2);
    receive(kStatusReply);
    EXPECT_TRUE(terminal().Queue().empty());
    EXPECT_EQ(m_host.terminalText, kReadRequest + "->" + kReadReply + kStatusRequest + "->" + kStatusReply);
}

TEST_F(TerminalEngine, ShowsRequestsOfOtherSequencesInTheRequestField)
{
    QStringList shown;
    // The signal comes when a request is sent, not when it is queued, and is left out for tag 0.
    // Thus the read with tag 0 shows nothing and the poll with tag 3 does.
    QObject::connect(&terminal(), &comm::TerminalEngine::requestSent,
                     [&shown](const QString& request) { shown << request; });
    readRegister(QStringLiteral("02C6"));
    QueuePoll(terminal(), 3);
    tick();
    EXPECT_TRUE(shown.isEmpty()) << "idle polling is not shown";
    receive(kReadReply);
    tick();
    EXPECT_EQ(shown, QStringList{kStatusRequest});
}

TEST_F(TerminalEngine, RefusesARegisterRequestOfTheWrongLength)
{
    // Three address digits and four data digits make seven. The second request does have eight,
    // but the last argument 3 calls for another length, so it is refused with the same text.
    readRegister(QStringLiteral("2C6"));
    terminal().SendDriveRequest(0, QStringLiteral("02C6"), QStringLiteral("0001"), 3);
    EXPECT_TRUE(terminal().Queue().empty());
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList({QStringLiteral("Data must be 8 byte"), QStringLiteral("Data must be 8 byte")}));
}

struct TimeoutCase
{
    int tag;
    int ticksBeforeResend; // the re-send goes out at the tick after these
};

// The base fixture is already a ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TerminalTimeout : public TerminalEngine, public ::testing::WithParamInterface<TimeoutCase>
{};

TEST_P(TerminalTimeout, ResendsThreeTimesAndThenGoesOffLine)
{
    readRegister(QStringLiteral("02C6"), GetParam().tag);
    tick();
    // With a time-out of T ticks, T ticks pass silently and tick T+1 re-sends, so after re-send n
    // the line has carried n+1 requests. The fourth time-out sends nothing more: the request ends
    // as TimedOut, and the host goes off-line and stops the engine.
    for (int resend = 1; resend <= 3; ++resend) {
        tick(GetParam().ticksBeforeResend);
        EXPECT_EQ(sentLines().size(), resend) << "not yet re-sent " << resend;
        tick();
        EXPECT_EQ(sentLines().size(), resend + 1);
        EXPECT_EQ(terminal().Retries(), resend);
        EXPECT_EQ(m_host.offLineCalls, 0);
    }
    // A re-send is numbered in the traffic text, starting on a new line.
    EXPECT_TRUE(m_host.terminalText.contains(QStringLiteral("\r3) ") + kReadRequest + "->"));
    tick(GetParam().ticksBeforeResend);
    EXPECT_EQ(m_host.offLineCalls, 0) << "the last sending waits its whole time-out";
    tick();
    EXPECT_EQ(sentLines().size(), 4);
    EXPECT_EQ(m_host.offLineCalls, 1) << "the tick of the fourth time-out";
    EXPECT_EQ(m_host.offLineCause, comm::OffLineCause::NoAnswer);
    ASSERT_EQ(m_host.ended.size(), 1u);
    EXPECT_EQ(m_host.ended.front().kind, comm::RequestOutcome::TimedOut) << "the request ends at its owner";
    EXPECT_TRUE(terminal().Queue().empty());
    EXPECT_FALSE(terminal().IsTicking());
}

// Tag 0 has the idle time-out; the other tags tried here have the longer-named sequence constant
// kTimeoutTicks.
INSTANTIATE_TEST_SUITE_P(Tags, TerminalTimeout,
                         ::testing::Values(TimeoutCase{0, comm::TerminalEngine::kIdleTimeoutTicks},
                                           TimeoutCase{4, comm::TerminalEngine::kTimeoutTicks},
                                           TimeoutCase{13, comm::TerminalEngine::kTimeoutTicks}));

TEST_F(TerminalEngine, AnAnswerToTheLastResendKeepsTheLineOnLine)
{
    readRegister(QStringLiteral("02C6"));
    // One tick for the first sending and T+1 for each of three re-sends, four lines in all. The
    // reply then arrives within the last waiting time.
    tick(1 + 3 * (comm::TerminalEngine::kIdleTimeoutTicks + 1));
    ASSERT_EQ(sentLines().size(), 4);
    receive(kReadReply);
    tick();
    EXPECT_EQ(m_host.offLineCalls, 0);
    EXPECT_EQ(m_host.dispatches.size(), 1u);
}

TEST_F(TerminalEngine, TimeoutCountsFromTheLastByteReceived)
{
    // The reply has 46 characters: 11 of header, 2 of checksum, 32 zeros and the CR. Three parts
    // of 10 arrive 90 ticks apart and the last 16 after another 90, so 360 ticks pass after the
    // sending without a re-send.
    const QString block = Reply(QStringLiteral("W1220000008")).chopped(1) + QString(32, u'0') + "\r";
    terminal().SendDriveRequest(0, QStringLiteral("2000"), QStringLiteral("0008"), 2);
    tick();
    for (int part = 0; part < 3; ++part) {
        tick(90);
        receive(block.mid(part * 10, 10));
    }
    tick(90);
    EXPECT_EQ(sentLines().size(), 1) << "a reply still coming is not cut by a re-send";
    receive(block.mid(30));
    ASSERT_EQ(m_host.dispatchedReplies(), QStringList{block});
}

TEST_F(TerminalEngine, AssemblesSplitRepliesAndTakesOneAnswerPerRequest)
{
    readRegister(QStringLiteral("02C6"));
    readRegister(QStringLiteral("0000"));
    tick();
    // A part without its CR is held back; the rest completes the line, which is dispatched once
    // and whole.
    receive(kReadReply.left(5));
    EXPECT_TRUE(m_host.dispatches.empty());
    receive(kReadReply.mid(5));
    EXPECT_EQ(m_host.dispatchedReplies(), QStringList{kReadReply});

    // A duplicate answer behind the next one: the first line answers, the rest finds nothing in flight.
    tick();
    const QString second = Reply(QStringLiteral("W1000001234"));
    // Both copies arrive in one delivery, so the second is examined right after the first was
    // dispatched, before another request could go out.
    receive(second + second);
    EXPECT_EQ(m_host.dispatchedReplies(), QStringList({kReadReply, second}));
    EXPECT_TRUE(terminal().Queue().empty());
}

TEST_F(TerminalEngine, DropsLinesThatDoNotAnswerTheRequestInFlight)
{
    receive(kReadReply); // nothing in flight
    readRegister(QStringLiteral("0000"));
    receive(kReadReply); // still nothing in flight: the request is only queued
    EXPECT_TRUE(m_host.dispatches.empty());
    EXPECT_EQ(terminal().Queue().size(), 1u);

    tick();
    // An answer must match in its letter and, for a register, its address. Lines that do not match
    // leave the request in flight, so the proper answer is still taken afterwards.
    receive(kReadReply);                  // another register
    receive(kStatusReply);                // another kind
    receive(QStringLiteral("garbage\r")); // no reply at all
    EXPECT_TRUE(m_host.dispatches.empty());
    EXPECT_FALSE(terminal().LineIdle());
    EXPECT_EQ(terminal().Queue().size(), 1u);

    const QString answer = Reply(QStringLiteral("W1000000005"));
    receive(answer);
    EXPECT_EQ(m_host.dispatchedReplies(), QStringList{answer});
}

TEST_F(TerminalEngine, CorruptReplyCountsAsNoReplyOnlyWithChecksumsOn)
{
    QString corrupt = kReadReply;
    // The last character is the CR, so size - 2 is the final checksum digit. Swapping in 0, or 1
    // where it was 0, is sure to change it.
    corrupt[corrupt.size() - 2] = corrupt[corrupt.size() - 2] == u'0' ? u'1' : u'0';

    readRegister(QStringLiteral("02C6"));
    tick();
    m_host.checksumsOn = true;
    receive(corrupt);
    EXPECT_TRUE(m_host.dispatches.empty());
    EXPECT_TRUE(m_host.terminalText.contains(QStringLiteral("\rError in message checksum\r")));
    // The rejected line leaves the request waiting; a full time-out plus one tick brings the
    // re-send.
    tick(comm::TerminalEngine::kIdleTimeoutTicks + 1);
    EXPECT_EQ(sentLines().size(), 2) << "re-sent";
    receive(kReadReply);
    EXPECT_EQ(m_host.dispatchedReplies(), QStringList{kReadReply});

    m_host.checksumsOn = false;
    readRegister(QStringLiteral("02C6"));
    tick();
    // With checksums off the same line is dispatched just as it came.
    receive(corrupt);
    EXPECT_EQ(m_host.dispatchedReplies(), QStringList({kReadReply, corrupt}));
}

TEST_F(TerminalEngine, FreesTheLineAfterEveryDispatchOnceItsPostedEventsRan)
{
    readRegister(QStringLiteral("02C6"));
    QueuePoll(terminal());
    tick();
    receive(kReadReply);
    // Calls the timer directly because tick() would run the posted events first and so hide the
    // state being checked.
    terminal().OnTimer(comm::TerminalEngine::kTimerId);
    EXPECT_EQ(sentLines().size(), 1) << "events posted by the dispatch come first";
    tick();
    EXPECT_EQ(sentLines().size(), 2);
}

TEST_F(TerminalEngine, GoingOnLineForgetsTheRequestInFlight)
{
    readRegister(QStringLiteral("02C6"));
    tick();
    // Starting again drops both the queue and the request in flight, so the late reply has nothing
    // to answer. The new poll is queued but not yet sent and must not be taken for its request.
    terminal().StartEngine();
    EXPECT_TRUE(terminal().IsTicking());
    EXPECT_TRUE(terminal().Queue().empty());
    QueuePoll(terminal());
    receive(kReadReply); // late answer to the old request
    EXPECT_TRUE(m_host.dispatches.empty());
    EXPECT_EQ(m_host.strayLines, QStringList{kReadReply}) << "handed on as a line that answers nothing";
    EXPECT_EQ(terminal().Queue().size(), 1u) << "the new queue's front is untouched";
    terminal().StopEngine();
    EXPECT_FALSE(terminal().IsTicking());
    EXPECT_TRUE(terminal().Queue().empty());
}

TEST_F(TerminalEngine, ClosedPortSendsNothingAndTimesOut)
{
    ASSERT_TRUE(terminal().CommCtrl().SetPortOpen(false));
    QueuePoll(terminal());
    // One tick for the first sending, then T+1 for each of the four time-outs. A closed port
    // writes no bytes, yet the attempts are counted as usual.
    tick(1 + (comm::TerminalEngine::kMaxResends + 1) * (comm::TerminalEngine::kIdleTimeoutTicks + 1));
    EXPECT_TRUE(m_line->sent().isEmpty());
    EXPECT_EQ(m_host.offLineCalls, 1);
}

TEST_F(TerminalEngine, WritesRequestAndReplyLogLines)
{
    m_host.logOpen = true;
    readRegister(QStringLiteral("02C6"));
    tick();
    receive(kReadReply);
    // Both times allow one or two digits for the first three fields but require two for the last.
    // The request keeps its CR in front of the arrows, and \w\w stands for the reply's checksum.
    static const QRegularExpression pattern(QStringLiteral(
        "^ \\d{1,2}:\\d{1,2}:\\d{1,2}:\\d\\d W1002C6000028\r >> \\d{1,2}:\\d{1,2}:\\d{1,2}:\\d\\d "
        "W1002C60001\\w\\w\r\n$"));
    EXPECT_TRUE(pattern.match(m_host.log).hasMatch()) << m_host.log.toStdString();
}

struct ReplyStartCase
{
    const char* name;
    QString line;
    int start;
};

class TerminalReplyStart : public ::testing::TestWithParam<ReplyStartCase>
{};

TEST_P(TerminalReplyStart, FindsWhereTheReplyBegins)
{
    EXPECT_EQ(comm::TerminalEngine::ReplyStart(GetParam().line), GetParam().start);
}

// A well-formed reply wins over a stray letter: in xW followed by an N reply, the W at 1 is passed
// over for the N at 2. Failing that, the W at 2 in abWcNd is chosen over the N at 4, then an N,
// and without either letter the start is 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, TerminalReplyStart,
    ::testing::Values(ReplyStartCase{"plain", kReadReply, 0},
                      ReplyStartCase{"noise before", QStringLiteral("\x01?") + kReadReply, 2},
                      ReplyStartCase{"W in the data of an N reply", Reply(QStringLiteral("N12006ATVW-100")),
                                     0},
                      ReplyStartCase{"stray W before an N reply", QStringLiteral("xW") + kStatusReply, 2},
                      ReplyStartCase{"no reply, a W", QStringLiteral("abWcNd\r"), 2},
                      ReplyStartCase{"no reply, an N", QStringLiteral("abNd\r"), 2},
                      ReplyStartCase{"no letter", QStringLiteral("abc\r"), 0}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in these names, and they must be
        // unique: "noise before" becomes noise_before. The cast matters because isalnum is
        // undefined for negative char values.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(TerminalEngine, ALostDeviceTakesTheHostOffLineWithTheReason)
{
    QueuePoll(terminal());
    tick();
    m_line->loseDevice(QStringLiteral("device unplugged"));
    // The loss reaches the host through a posted event, so it has to be run here; no tick or
    // time-out is involved.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_host.offLineCalls, 1);
    EXPECT_EQ(m_host.offLineCause, comm::OffLineCause::DeviceLost);
    EXPECT_TRUE(m_host.offLineDetail.contains(QStringLiteral("device unplugged")))
        << m_host.offLineDetail.toStdString();
    EXPECT_TRUE(fw::interaction().shownMessages().empty()) << "the session tells the user";
}

} // namespace
