/*
 * Checks CCommCtrl without a device. The first part covers its static helpers, which turn settings
 * text and handshaking codes into line settings. The rest runs a control on a fake line that
 * records what is opened and sent, and lets a test deliver bytes, refuse settings or lose the
 * device. Calls on the fake take effect at once, so no event loop is needed and results are
 * checked directly afterwards. Messages meant for the user are collected by fw::interaction(),
 * which is emptied before each of these tests.
 */
#include "controls/CommCtrl.h"

#include "fw/Interaction.h"
#include "platform/SerialLineFake.h"

#include <gtest/gtest.h>

using platform::SerialLineFake;
using platform::SerialSettings;

namespace {

// ---- settings text

struct SettingsCase
{
    const char* text;
    const char* formatted; // nullptr: refused
};

class CommSettingsText : public ::testing::TestWithParam<SettingsCase>
{};

TEST_P(CommSettingsText, ParsesAndFormats)
{
    const SettingsCase& c = GetParam();
    SerialSettings settings;
    const bool ok = CCommCtrl::ParseSettings(QString::fromLatin1(c.text), settings);
    if (c.formatted) {
        ASSERT_TRUE(ok);
        EXPECT_EQ(CCommCtrl::FormatSettings(settings), QString::fromLatin1(c.formatted));
    } else {
        EXPECT_FALSE(ok);
        // The settings started out at their defaults, so equality shows that parsing did not store
        // the fields it had read before it met the bad one.
        EXPECT_EQ(settings, SerialSettings{}) << "a refused text changes nothing";
    }
}

// Accepted texts come back in one form, with blanks removed and the parity letter in upper case.
// The refused ones have too few or too many fields, a rate that is no positive number or is too
// large for an int, a parity that is not one known letter, 4 or 9 data bits, a sign before the
// digit, or stop bits of 0 or 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommSettingsText,
    ::testing::Values(SettingsCase{"19200,E,7,1", "19200,E,7,1"}, SettingsCase{"9600,n,8,2", "9600,N,8,2"},
                      SettingsCase{" 115200 , o , 8 , 1.5 ", "115200,O,8,1.5"},
                      SettingsCase{"2400,M,5,1", "2400,M,5,1"}, SettingsCase{"4800,S,6,2", "4800,S,6,2"},
                      SettingsCase{"", nullptr}, SettingsCase{"19200", nullptr},
                      SettingsCase{"19200,E,7", nullptr}, SettingsCase{"19200,E,7,1,0", nullptr},
                      SettingsCase{"abc,E,7,1", nullptr}, SettingsCase{"-9600,E,7,1", nullptr},
                      SettingsCase{"0,E,7,1", nullptr}, SettingsCase{"99999999999,E,7,1", nullptr},
                      SettingsCase{"19200,X,7,1", nullptr}, SettingsCase{"19200,EV,7,1", nullptr},
                      SettingsCase{"19200,,7,1", nullptr}, SettingsCase{"19200,E,4,1", nullptr},
                      SettingsCase{"19200,E,9,1", nullptr}, SettingsCase{"19200,E,+7,1", nullptr},
                      SettingsCase{"19200,E,7,0", nullptr}, SettingsCase{"19200,E,7,3", nullptr}));

// ---- handshaking codes

TEST(CommHandshaking, CodesMapToFlowControl)
{
    using Flow = SerialSettings::FlowControl;
    // Code 3 ends up as RtsCts, just like 2. The codes on either side of the range, -1 and 4, are
    // refused and leave the flow as it was.
    const struct
    {
        long code;
        bool accepted;
        Flow flow;
    } cases[] = {
        {0, true, Flow::None},   {1, true, Flow::XonXoff}, {2, true, Flow::RtsCts},
        {3, true, Flow::RtsCts}, {-1, false, Flow::None},  {4, false, Flow::None},
    };
    for (const auto& c : cases) {
        Flow flow = Flow::None;
        EXPECT_EQ(CCommCtrl::HandshakingToFlow(c.code, flow), c.accepted) << c.code;
        EXPECT_EQ(flow, c.flow) << c.code;
    }
}

// ---- the control over a fake line

class CommCtrlFake : public ::testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }

    // Built on first use. The port table is made from m_portMap whenever the control asks for it,
    // so a changed map would be seen too.
    CCommCtrl& control()
    {
        if (!m_control) {
            auto line = std::make_unique<SerialLineFake>();
            // The control takes ownership of the line in the next statement, so the plain pointer
            // has to be taken first. It stays valid as long as m_control lives.
            m_line = line.get();
            m_control = std::make_unique<CCommCtrl>(
                nullptr, std::move(line), [this] { return platform::PortTable::build(m_portMap, {}); });
            QObject::connect(m_control.get(), &CCommCtrl::OnComm,
                             [this] { m_events << m_control->GetCommEvent(); });
        }
        return *m_control;
    }
    SerialLineFake& line()
    {
        // Makes sure the control, and with it the line, exists; m_line is null before that.
        control();
        return *m_line;
    }
    QStringList shown() const { return fw::interaction().shownTexts(); }

    QStringList m_portMap{"COM1=/dev/fake1", "COM2=/dev/fake2", "COM3=/dev/fake3"};
    QList<short> m_events;

private:
    std::unique_ptr<CCommCtrl> m_control;
    SerialLineFake* m_line = nullptr;
};

TEST_F(CommCtrlFake, OpensTheDeviceOfItsPortWithItsSettings)
{
    ASSERT_TRUE(control().SetCommPort(3));
    ASSERT_TRUE(control().SetSettings("19200,E,7,1"));
    ASSERT_TRUE(control().SetHandshaking(CCommCtrl::comRTS));
    ASSERT_TRUE(control().SetPortOpen(true));
    EXPECT_TRUE(control().GetPortOpen());
    EXPECT_EQ(line().openedDevices(), QStringList{"/dev/fake3"});

    // Stop bits are not set here, so the comparison also shows that the "1" of the settings text
    // equals the default.
    SerialSettings expected;
    expected.baudRate = 19200;
    expected.parity = SerialSettings::Parity::Even;
    expected.dataBits = 7;
    expected.flowControl = SerialSettings::FlowControl::RtsCts;
    EXPECT_EQ(line().settings(), expected);

    EXPECT_TRUE(control().SetPortOpen(true)) << "opening an open port keeps it open";
    // The second open did not touch the device again: it is still listed once.
    EXPECT_EQ(line().openedDevices().size(), 1);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(CommCtrlFake, RefusedValuesAreReportedAndChangeNothing)
{
    ASSERT_TRUE(control().SetSettings("19200,E,7,1"));
    ASSERT_TRUE(control().SetHandshaking(CCommCtrl::comXOnXoff));
    ASSERT_TRUE(control().SetCommPort(2));

    EXPECT_FALSE(control().SetSettings("19200,Q,7,1"));
    EXPECT_FALSE(control().SetHandshaking(7));
    // 0 and 256 are just outside the port numbers the control accepts.
    EXPECT_FALSE(control().SetCommPort(0));
    EXPECT_FALSE(control().SetCommPort(256));

    EXPECT_EQ(control().GetSettings(), "19200,E,7,1");
    EXPECT_EQ(control().GetHandshaking(), CCommCtrl::comXOnXoff);
    EXPECT_EQ(control().GetCommPort(), 2);
    // One message for each of the four refusals; the first quotes the text that was refused.
    EXPECT_EQ(shown().size(), 4);
    EXPECT_TRUE(shown().first().contains("19200,Q,7,1"));
}

TEST_F(CommCtrlFake, PortThatCannotBeOpenedIsReported)
{
    // COM9 is not in the port map, so the attempt fails before any device is opened.
    control().SetCommPort(9);
    EXPECT_FALSE(control().SetPortOpen(true));
    EXPECT_FALSE(control().GetPortOpen());
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().last().contains("COM9 is not present")) << shown().last().toStdString();

    // COM1 does have a device, but opening it fails. This message has to name the port, the device
    // path and the system's reason.
    line().setFailOpen("Permission denied");
    control().SetCommPort(1);
    EXPECT_FALSE(control().SetPortOpen(true));
    EXPECT_FALSE(control().GetPortOpen());
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown().last().contains("COM1")) << shown().last().toStdString();
    EXPECT_TRUE(shown().last().contains("/dev/fake1: Permission denied")) << shown().last().toStdString();
}

TEST_F(CommCtrlFake, ChangesWhileOpen)
{
    control().SetCommPort(1);
    ASSERT_TRUE(control().SetPortOpen(true));

    // Line settings and handshaking reach the open line at once.
    ASSERT_TRUE(control().SetSettings("38400,O,8,2"));
    // The combined code reaches the line as RtsCts, as in the mapping above.
    ASSERT_TRUE(control().SetHandshaking(CCommCtrl::comRTSXOnXOff));
    EXPECT_EQ(CCommCtrl::FormatSettings(line().settings()), "38400,O,8,2");
    EXPECT_EQ(line().settings().flowControl, SerialSettings::FlowControl::RtsCts);

    // A new port number is accepted and used at the next open.
    EXPECT_TRUE(control().SetCommPort(2));
    // The open line stays on the device of port 1; closing and reopening is what moves it to port
    // 2.
    EXPECT_EQ(line().device(), "/dev/fake1");
    ASSERT_TRUE(control().SetPortOpen(false));
    ASSERT_TRUE(control().SetPortOpen(true));
    EXPECT_EQ(line().openedDevices(), (QStringList{"/dev/fake1", "/dev/fake2"}));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(CommCtrlFake, SettingsTheOpenLineRefusesAreReportedAndKeepTheOldOnes)
{
    control().SetCommPort(1);
    ASSERT_TRUE(control().SetSettings("19200,E,7,1"));
    ASSERT_TRUE(control().SetPortOpen(true));
    line().setRefuseSettings("Invalid argument");

    // The text is valid and fails just when the open line rejects it. The control must then fall
    // back to its previous values, so that it and the line still agree.
    EXPECT_FALSE(control().SetSettings("38400,N,5,2"));
    EXPECT_FALSE(control().SetHandshaking(CCommCtrl::comRTS));
    EXPECT_EQ(control().GetSettings(), "19200,E,7,1");
    EXPECT_EQ(control().GetHandshaking(), CCommCtrl::comNone);
    EXPECT_EQ(CCommCtrl::FormatSettings(line().settings()), "19200,E,7,1");
    EXPECT_EQ(line().settings().flowControl, SerialSettings::FlowControl::None);
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown().first().contains("/dev/fake1: Invalid argument")) << shown().first().toStdString();
}

TEST_F(CommCtrlFake, ReceiveEventFollowsTheThreshold)
{
    control().SetCommPort(1);
    ASSERT_TRUE(control().SetPortOpen(true));

    line().deliver("W1");
    EXPECT_TRUE(m_events.isEmpty()) << "threshold 0 raises no receive event";

    // Two bytes are already waiting. Raising the threshold keeps them, so the next byte makes 3,
    // still below 4, and no event comes.
    control().SetRThreshold(4);
    line().deliver("0");
    EXPECT_TRUE(m_events.isEmpty());
    EXPECT_EQ(control().GetInBufferCount(), 3);
    // Four more bytes bring the count from 3 to 7, past the threshold. One event is raised for the
    // whole delivery, not one per byte.
    line().deliver("2C6\r");
    ASSERT_EQ(m_events, QList<short>{CCommCtrl::comEvReceive});
    // A read returns everything waiting, including the bytes that came before the threshold was
    // set, and empties the buffer.
    EXPECT_EQ(control().GetInput(), "W102C6\r");
    EXPECT_EQ(control().GetInBufferCount(), 0);
    EXPECT_EQ(control().GetInput(), "");
}

TEST_F(CommCtrlFake, OutputCountsUntilTheLineDrains)
{
    control().SetCommPort(1);
    EXPECT_FALSE(control().SetOutput("N1100EF\r")) << "nothing is sent on a closed port";
    EXPECT_EQ(control().GetOutBufferCount(), 0);

    ASSERT_TRUE(control().SetPortOpen(true));
    // Keeps the bytes in the buffer until drain() is called, so the count can be seen: seven
    // characters and the "\r" make 8.
    line().setNeverDrain(true);
    ASSERT_TRUE(control().SetOutput("N1100EF\r"));
    EXPECT_EQ(control().GetOutBufferCount(), 8);
    line().drain();
    EXPECT_EQ(control().GetOutBufferCount(), 0);
    EXPECT_EQ(line().sent(), "N1100EF\r");
}

TEST_F(CommCtrlFake, LostDeviceRaisesAnEventAndClosesThePort)
{
    control().SetCommPort(2);
    control().SetRThreshold(1);
    ASSERT_TRUE(control().SetPortOpen(true));
    line().loseDevice("Input/output error");

    // The receive threshold is 1, yet the loss is the single event: losing the device does not
    // count as received data.
    ASSERT_EQ(m_events, QList<short>{CCommCtrl::comEventDeviceLost});
    EXPECT_FALSE(control().GetPortOpen());
    EXPECT_TRUE(control().GetLastErrorText().contains("COM2")) << control().GetLastErrorText().toStdString();
    EXPECT_TRUE(control().GetLastErrorText().contains("Input/output error"));
    EXPECT_TRUE(shown().isEmpty()) << "the program decides what to show";

    // The loss leaves the control in the ordinary closed state, with nothing to reset before the
    // next open.
    ASSERT_TRUE(control().SetPortOpen(true)) << "the port can be opened again";
}

} // namespace
