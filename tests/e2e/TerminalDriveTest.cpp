// The Terminal engine against the simulated drive through the real serial path: the control over
// QSerialPort on the drive's pseudo-terminal, the engine's own 10 ms timer.
#include "GiveUpDeadline.h"
#include "comm/TerminalTestHost.h"
#include "drivesim/DriveProcess.h"

#include "comm/DriveMessage.h"
#include "fw/Interaction.h"
#include "platform/PortTable.h"
#include "support/EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTime>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::chrono_literals;

struct TranscriptLine
{
    int ms = 0;   // of the day
    QString kind; // "RX" or "TX"
    QString text;
};

// The drive's requests and replies in order, events left out.
std::vector<TranscriptLine> Traffic(const QStringList& lines)
{
    std::vector<TranscriptLine> traffic;
    for (const QString& line : lines) {
        const QStringList parts = line.split(u' ');
        if (parts.size() < 3 || (parts[1] != u"RX" && parts[1] != u"TX"))
            continue;
        const QTime time = QTime::fromString(parts[0], QStringLiteral("HH:mm:ss.zzz"));
        traffic.push_back({time.msecsSinceStartOfDay(), parts[1], parts[2]});
    }
    return traffic;
}

using comm::TerminalEngine;

// Between the idle time-out and twice it: a reply this late comes after the first re-send and before
// the second.
constexpr std::chrono::milliseconds kAfterTheIdleResend{3 * TerminalEngine::kIdleTimeoutTicks *
                                                        TerminalEngine::kTickMs / 2};

class TerminalOnDrive : public ::testing::Test
{
protected:
    void SetUp() override { start({}); }

    // Called from SetUp only: a fatal failure there skips the test.
    void start(const QStringList& driveArguments)
    {
        fw::interaction().reset();
        m_drive = std::make_unique<DriveProcess>(driveArguments);
        ASSERT_TRUE(m_drive->startError().isEmpty()) << m_drive->startError().toStdString();
        m_drive->closePort(); // the program's port is the only reader
        const QString device = m_drive->linkPath();
        m_terminal = std::make_unique<comm::TerminalEngine>(m_host.state, m_host, nullptr, [device] {
            return platform::PortTable::build({QStringLiteral("COM1=") + device}, {});
        });
        m_host.terminal = m_terminal.get();
        CCommCtrl& comm = m_terminal->CommCtrl();
        ASSERT_TRUE(comm.SetSettings(QStringLiteral("19200,E,7,1")));
        comm.SetRThreshold(1);
        ASSERT_TRUE(comm.SetPortOpen(true)) << comm.GetLastErrorText().toStdString();
        m_terminal->StartEngine();
    }

    void TearDown() override
    {
        m_terminal.reset();
        m_drive.reset();
    }

    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kGiveUpDeadline)
    {
        return ::waitFor(condition, timeout);
    }
    bool waitForDispatches(size_t count)
    {
        return waitFor([&] { return m_host.dispatches.size() >= count; });
    }
    // Until the program has received the reply (with its CR) this many times in all.
    bool waitForReceived(const QString& reply, qsizetype times)
    {
        return waitFor([&] { return m_host.terminalText.count(reply) >= times; });
    }
    // The drive reads what comes in order: once it has this request, it has read everything sent before.
    bool driveHasReadAllSentBefore(const QString& address)
    {
        m_terminal->CommCtrl().SetOutput(
            comm::BuildDriveRequest(1, address, QStringLiteral("0000"), 0).value());
        return waitFor([&] { return !received(readLine(address)).isEmpty(); });
    }

    std::vector<TranscriptLine> traffic() const { return Traffic(m_drive->transcript()); }
    QStringList received(const QString& request) const
    {
        QStringList lines;
        for (const TranscriptLine& line : traffic())
            if (line.kind == u"RX" && line.text == request)
                lines << line.text;
        return lines;
    }
    void control(const QString& command)
    {
        const QStringList answer = m_drive->control(command);
        ASSERT_FALSE(answer.isEmpty());
        ASSERT_EQ(answer.last(), QStringLiteral("OK")) << command.toStdString();
    }
    void readRegister(const QString& address, int tag = 0)
    {
        m_terminal->SendDriveRequest(tag, address, QStringLiteral("0000"), 0);
    }
    // A read request as the drive's transcript shows it.
    static QString readLine(const QString& address)
    {
        return withoutCr(comm::BuildDriveRequest(1, address, QStringLiteral("0000"), 0).value_or(QString()));
    }
    static QString withoutCr(const QString& line) { return line.endsWith(u'\r') ? line.chopped(1) : line; }

    TerminalTestHost m_host;
    std::unique_ptr<DriveProcess> m_drive;
    std::unique_ptr<comm::TerminalEngine> m_terminal;
};

TEST_F(TerminalOnDrive, RequestsAndRepliesStrictlyAlternate)
{
    readRegister(QStringLiteral("02C6"));
    QueuePoll(*m_terminal);
    m_terminal->SendCommandRequest(7, comm::CommandRequest::Of(1, 106));
    m_terminal->SendDriveRequest(0, QStringLiteral("2004"), QStringLiteral("9153"), 1);
    m_terminal->SendDriveRequest(0, QStringLiteral("2000"), QStringLiteral("0008"), 2);
    ASSERT_TRUE(waitForDispatches(5));

    const auto lines = traffic();
    ASSERT_EQ(lines.size(), 10u);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].kind, i % 2 == 0 ? QStringLiteral("RX") : QStringLiteral("TX")) << i;
    for (size_t i = 0; i < m_host.dispatches.size(); ++i) {
        EXPECT_EQ(withoutCr(m_host.dispatches[i].request), lines[2 * i].text);
        EXPECT_EQ(withoutCr(m_host.dispatches[i].reply), lines[2 * i + 1].text);
    }
    EXPECT_EQ(m_host.dispatches[2].tag, 7);
    EXPECT_TRUE(m_terminal->Queue().empty());
}

TEST_F(TerminalOnDrive, DroppedIdleReplyIsResentAfterASecondAndThreeTimeoutsGoOffLine)
{
    control(QStringLiteral("drop 1"));
    readRegister(QStringLiteral("02C6"));
    ASSERT_TRUE(waitForDispatches(1));
    auto lines = traffic();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, lines[1].text) << "the same request again";
    EXPECT_GE(lines[1].ms - lines[0].ms, 950);
    // Counted in the engine's own ticks, the re-send comes at the idle time-out, not the longer one.
    const auto resend = std::find_if(m_host.terminalAppends.begin(), m_host.terminalAppends.end(),
                                     [](const QString& text) { return text.startsWith(u"\r1) "); });
    ASSERT_NE(resend, m_host.terminalAppends.end()) << m_host.terminalText.toStdString();
    EXPECT_EQ(m_host.appendTicks[size_t(resend - m_host.terminalAppends.begin())],
              TerminalEngine::kIdleTimeoutTicks + 1);

    control(QStringLiteral("drop 4"));
    readRegister(QStringLiteral("2004"));
    ASSERT_TRUE(waitFor([&] { return m_host.offLineCalls > 0; }));
    EXPECT_FALSE(m_terminal->IsTicking());
    // The last sending went out a tick before; the drive may still be reading it.
    ASSERT_TRUE(driveHasReadAllSentBefore(QStringLiteral("0001")));
    EXPECT_EQ(received(readLine(QStringLiteral("2004"))).size(), 4) << "sent four times in all";
    EXPECT_EQ(m_host.dispatches.size(), 1u);
    EXPECT_FALSE(m_terminal->IsTicking());
}

TEST_F(TerminalOnDrive, AssemblesARepliesSplitAcrossReads)
{
    control(QStringLiteral("split 5 150"));
    readRegister(QStringLiteral("02C6"));
    ASSERT_TRUE(waitForDispatches(1));
    const auto lines = traffic();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(withoutCr(m_host.dispatches[0].reply), lines[1].text);
    const QStringList chunks = m_host.terminalAppends.mid(1);
    ASSERT_EQ(chunks.size(), 2) << chunks.join(u'|').toStdString();
    EXPECT_EQ(chunks[0].size(), 5);
}

TEST_F(TerminalOnDrive, TwoRepliesInOneReadGiveOneAnswer)
{
    control(QStringLiteral("join"));
    readRegister(QStringLiteral("02C6")); // held by the drive: re-sent after a second
    readRegister(QStringLiteral("2004"), 4);
    ASSERT_TRUE(waitForDispatches(2));
    // The replies come in order: the next request's answer is the next dispatch.
    readRegister(QStringLiteral("0001"));
    ASSERT_TRUE(waitForDispatches(3));
    EXPECT_TRUE(m_host.dispatches[2].request.startsWith(QStringLiteral("W1000010000")));
    ASSERT_EQ(m_host.dispatches.size(), 3u);
    EXPECT_TRUE(m_host.dispatches[0].reply.startsWith(QStringLiteral("W1002C6")));
    EXPECT_TRUE(m_host.dispatches[1].reply.startsWith(QStringLiteral("W102004")));
    const bool joined = std::any_of(m_host.terminalAppends.begin(), m_host.terminalAppends.end(),
                                    [](const QString& chunk) { return chunk.count(u'\r') == 2; });
    EXPECT_TRUE(joined) << m_host.terminalText.toStdString();
    EXPECT_TRUE(m_terminal->Queue().empty());
}

TEST_F(TerminalOnDrive, LateDuplicateAnswersAreDropped)
{
    // The first answer comes after the re-send; the drive then answers the re-send as well.
    const QString delay = QStringLiteral("delay %1").arg(kAfterTheIdleResend.count());
    control(delay);
    m_host.onDispatch = [this](comm::DriveExchange&) {
        if (m_host.dispatches.size() == 1)
            control(QStringLiteral("delay 0"));
    };
    readRegister(QStringLiteral("02C6"));
    ASSERT_TRUE(waitForDispatches(1));
    ASSERT_TRUE(waitFor([&] { return traffic().size() >= 4u; })) << "both answers sent";
    ASSERT_TRUE(waitForReceived(m_host.dispatches[0].reply, 2)) << "the program has the second";
    EXPECT_EQ(m_host.dispatches.size(), 1u) << "nothing in flight for the second";

    // Now with a request for another register in flight when the late answer comes.
    control(delay);
    readRegister(QStringLiteral("02C6"));
    readRegister(QStringLiteral("2004"), 4);
    m_host.onDispatch = [this](comm::DriveExchange&) {
        if (m_host.dispatches.size() == 2)
            control(QStringLiteral("delay 0"));
    };
    ASSERT_TRUE(waitForDispatches(3));
    ASSERT_TRUE(waitForReceived(m_host.dispatches[0].reply, 4)) << "the program has the late answer";
    ASSERT_EQ(m_host.dispatches.size(), 3u);
    EXPECT_TRUE(m_host.dispatches[2].request.startsWith(QStringLiteral("W102004")));
    EXPECT_TRUE(m_host.dispatches[2].reply.startsWith(QStringLiteral("W102004")));
    EXPECT_EQ(received(readLine(QStringLiteral("2004"))).size(), 1) << "answered, not re-sent";
}

TEST_F(TerminalOnDrive, CorruptReplyWithChecksumsOnIsResent)
{
    m_terminal->SendDriveRequest(0, QStringLiteral("02C6"), QStringLiteral("0001"), 1);
    ASSERT_TRUE(waitForDispatches(1));
    m_host.checksumsOn = true;

    control(QStringLiteral("corrupt"));
    readRegister(QStringLiteral("2004"));
    ASSERT_TRUE(waitForDispatches(2));
    EXPECT_EQ(received(readLine(QStringLiteral("2004"))).size(), 2);
    EXPECT_TRUE(comm::DriveReply(m_host.dispatches[1].reply).hasValidChecksum());
    EXPECT_TRUE(m_host.terminalText.contains(QStringLiteral("\rError in message checksum\r")));
}

class TerminalOnSlowLine : public TerminalOnDrive
{
protected:
    void SetUp() override { start({QStringLiteral("--baud"), QStringLiteral("2400")}); }
};

TEST_F(TerminalOnSlowLine, LongBlockReadIsNotCutByATimeout)
{
    // 0x60 words take well over a second at 2400 baud.
    m_terminal->SendDriveRequest(0, QStringLiteral("0000"), QStringLiteral("0060"), 2);
    ASSERT_TRUE(waitForDispatches(1));
    EXPECT_EQ(m_host.dispatches[0].reply.size(), 14 + 0x60 * 4);
    EXPECT_EQ(traffic().size(), 2u) << "sent once";
}

} // namespace
