// The control over a real serial line: a pseudo-terminal whose slave is reached as a
// COM port through the [PortMap] section of the INI file.
#include "controls/CommCtrl.h"

#include "fw/Interaction.h"
#include "support/TestAppFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

namespace {

// The far end of the line: the master side of a pseudo-terminal in raw mode.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        // Non-blocking, so that reading an idle line returns at once instead of hanging the test.
        // O_NOCTTY keeps the terminal from becoming the controlling one of the process.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        // On failure the slave path stays empty, which isOpen() reports; a descriptor already
        // obtained is still closed by the destructor.
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        // Raw mode turns off echo and the translation of line ends. Otherwise the "\r" that ends
        // each message could arrive changed.
        termios mode{};
        ::tcgetattr(m_master, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(m_master, TCSANOW, &mode);
        m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~PseudoTerminal() { hangUp(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return m_master >= 0 && !m_slavePath.isEmpty(); }
    QString slavePath() const { return m_slavePath; }

    void send(const QByteArray& bytes) const
    {
        // A short write counts as a failure. ASSERT leaves this method but not its caller, which
        // then runs into its own time limit.
        ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), bytes.size());
    }
    QByteArray receiveAvailable() const
    {
        QByteArray all;
        char buffer[4096];
        // Reads until nothing is left: an empty line gives -1 because the descriptor is
        // non-blocking, and that ends the loop just as an end of file does.
        for (ssize_t n; (n = ::read(m_master, buffer, sizeof buffer)) > 0;)
            all.append(buffer, n);
        return all;
    }
    // Closing the master looks to the other side like a device that was pulled out. The reset to
    // -1 makes a second call, such as the destructor's, do nothing.
    void hangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_slavePath;
};

// Runs the event loop until the condition holds or two seconds pass.
bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(2000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // The control does its work in the event loop, so the loop has to run while waiting. The
        // short sleep keeps the wait from using a full processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ::usleep(1000);
    }
    return true;
}

class CommCtrlPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
        // line.
        ASSERT_TRUE(m_pty.isOpen());
        fw::interaction().reset();
        // Maps COM7 to the slave's path, which differs from run to run; it has to be in place
        // before the port is opened.
        m_folder.writeFile("VUZ.INI", "[LineSetting]\r\nPort=7\r\n[PortMap]\r\nCOM7=" +
                                          m_pty.slavePath().toLocal8Bit() + "\r\n");
        m_control = std::make_unique<CCommCtrl>();
        // Each event takes out whatever has arrived, so m_received gathers a reply across several
        // events.
        QObject::connect(m_control.get(), &CCommCtrl::OnComm, [this] {
            m_events << m_control->GetCommEvent();
            m_received += m_control->GetInput();
        });
        // With a threshold of 1, even a single waiting byte raises the event.
        m_control->SetRThreshold(1);
        ASSERT_TRUE(m_control->SetCommPort(7));
        ASSERT_TRUE(m_control->SetSettings("19200,E,7,1"));
        ASSERT_TRUE(m_control->SetHandshaking(CCommCtrl::comNone));
    }

    bool exchange(const QByteArray& request, const QByteArray& reply)
    {
        m_received.clear();
        if (!m_control->SetOutput(QString::fromLatin1(request)))
            return false;
        QByteArray atFarEnd;
        // The request may arrive in parts, so each pass adds to what came before. Anything extra
        // or altered never matches and ends in the time limit.
        if (!waitFor([&] { return (atFarEnd += m_pty.receiveAvailable()) == request; }))
            return false;
        m_pty.send(reply.left(3)); // the reply comes in two pieces
        // The rest is sent after the first three bytes have been received, which forces at least
        // two receive events per exchange.
        if (!waitFor([&] { return m_received.size() >= 3; }))
            return false;
        m_pty.send(reply.mid(3));
        return waitFor([&] { return m_received.toLatin1() == reply; });
    }

    TestAppFolder m_folder{{"VUZ.INI"}}; // a VUZ.INI of our own only
    PseudoTerminal m_pty;
    // Declared after the terminal, so the control is destroyed while the far end still exists.
    std::unique_ptr<CCommCtrl> m_control;
    QList<short> m_events;
    QString m_received;
};

TEST_F(CommCtrlPty, CarriesBytesBothWays)
{
    ASSERT_TRUE(m_control->SetPortOpen(true)) << fw::interaction().shownTexts().join("\n").toStdString();
    EXPECT_TRUE(exchange("N1100EF\r", "N120000000B5\r"));
    EXPECT_TRUE(exchange("W1002C6000028\r", "W1002C6000129\r"));
    EXPECT_TRUE(m_events.count(CCommCtrl::comEvReceive) >= 2);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

TEST_F(CommCtrlPty, OutBufferCountDrainsWhenTheFarEndReads)
{
    ASSERT_TRUE(m_control->SetPortOpen(true));
    // 128 KiB is more than the line takes in one go while nobody reads, so part of it must still
    // be waiting right after the call.
    const QByteArray block(128 * 1024, 'W');
    ASSERT_TRUE(m_control->SetOutput(QString::fromLatin1(block)));
    EXPECT_GT(m_control->GetOutBufferCount(), 0);

    QByteArray atFarEnd;
    EXPECT_TRUE(waitFor([&] {
        atFarEnd += m_pty.receiveAvailable();
        // Both conditions are needed: everything has arrived and the control has noticed that its
        // buffer is empty.
        return atFarEnd.size() == block.size() && m_control->GetOutBufferCount() == 0;
    })) << atFarEnd.size()
        << " bytes arrived, " << m_control->GetOutBufferCount() << " waiting";
}

TEST_F(CommCtrlPty, ClosesAndReopens)
{
    ASSERT_TRUE(m_control->SetPortOpen(true));
    ASSERT_TRUE(m_control->SetPortOpen(false));
    EXPECT_FALSE(m_control->GetPortOpen());
    EXPECT_FALSE(m_control->SetOutput("N1100EF\r"));
    fw::interaction().reset();

    ASSERT_TRUE(m_control->SetPortOpen(true));
    EXPECT_TRUE(exchange("N1100EF\r", "N120000000B5\r"));
}

TEST_F(CommCtrlPty, DisappearingDeviceRaisesAnEvent)
{
    ASSERT_TRUE(m_control->SetPortOpen(true));
    m_pty.hangUp();
    // The loss is noticed in the event loop, so it has to be waited for.
    ASSERT_TRUE(waitFor([&] { return m_events.contains(CCommCtrl::comEventDeviceLost); }));
    EXPECT_FALSE(m_control->GetPortOpen());
    EXPECT_TRUE(m_control->GetLastErrorText().contains("COM7"));
    // Whether the vanished path can be opened again is up to the system (another
    // pseudo-terminal may take its number at once), so it is not checked here.
}

} // namespace
