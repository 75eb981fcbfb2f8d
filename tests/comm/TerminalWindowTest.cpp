// The Terminal window's own controls: manual requests, the value converters and the traffic box.
#include "DispatcherTestHost.h"
#include "TerminalTestHost.h"

#include "comm/ReplyDispatcher.h"
#include "comm/RequestTags.h"
#include "comm/TerminalDlg.h"
#include "fw/Interaction.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class TerminalWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fw::interaction().reset();
        host.terminal = &engine;
        terminal.Create();
    }
    void TearDown() override { fw::interaction().reset(); }

    void click(int id) { terminal.GetDlgItemAs<QPushButton>(id)->click(); }
    void setAddress(const QString& text)
    {
        terminal.GetDlgItemAs<QComboBox>(res::IDC_TERMINAL_ADDRESS)->setEditText(text);
    }

    // The order matters: the engine refers to the host and its state, the dispatcher to the engine
    // and frame, and the window to the engine. Destruction runs the other way round.
    TerminalTestHost host;
    DispatcherTestHost frame;
    comm::TerminalEngine engine{host.state, host};
    comm::ReplyDispatcher dispatcher{host.state, engine, frame};
    CTerminalDlg terminal{engine};
};

TEST_F(TerminalWindow, AddressListAndReadModeOnOpening)
{
    auto* addresses = terminal.GetDlgItemAs<QComboBox>(res::IDC_TERMINAL_ADDRESS);
    // 0802 to 081e hexadecimal are 29 addresses, at indexes 0 to 28; 3000 follows as the
    // thirtieth.
    ASSERT_EQ(addresses->count(), 30);
    EXPECT_EQ(addresses->itemText(0), "0802");
    EXPECT_EQ(addresses->itemText(28), "081e");
    EXPECT_EQ(addresses->itemText(29), "3000");
    EXPECT_TRUE(terminal.GetDlgItemAs<QRadioButton>(res::IDC_TERMINAL_READ)->isChecked());
}

TEST_F(TerminalWindow, CalcButtonsConvertBetweenTheFields)
{
    struct Case
    {
        int button;
        const char* input;
        int outputField;
        const char* output;
    };
    // An invalid hex digit counts as 0: FGFF is read as F0FF, which is 61695. Towards hex just the
    // low 16 bits are kept, so 65537, or 10001 hex, gives 0001 and -1 gives FFFF.
    const Case cases[] = {
        {res::IDC_TERMINAL_CALC_DEC, "ffff", res::IDC_TERMINAL_DEC_VALUE, "65535"},
        {res::IDC_TERMINAL_CALC_DEC, "FGFF", res::IDC_TERMINAL_DEC_VALUE, "61695"},
        {res::IDC_TERMINAL_CALC_HEX, "65537", res::IDC_TERMINAL_HEX_VALUE, "0001"},
        {res::IDC_TERMINAL_CALC_HEX, "-1", res::IDC_TERMINAL_HEX_VALUE, "FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Each button reads the field that the other one writes.
        const int inputField = c.button == res::IDC_TERMINAL_CALC_DEC ? res::IDC_TERMINAL_HEX_VALUE
                                                                      : res::IDC_TERMINAL_DEC_VALUE;
        terminal.SetDlgItemText(inputField, c.input);
        click(c.button);
        EXPECT_EQ(terminal.GetDlgItemText(c.outputField), c.output);
    }
    EXPECT_EQ(terminal.GetDlgItemText(res::IDC_TERMINAL_HEX_VALUE), "FFFF") << "upper-cased by Calc Dec";
}

TEST_F(TerminalWindow, SendQueuesWithTagFourAndRefusesShortValues)
{
    engine.StartEngine(); // the line is open
    setAddress("2004");
    // An empty value is sent as 0000 in a read, so the request begins W10, 2004, 0000.
    click(res::IDC_TERMINAL_SEND); // read with an empty value
    EXPECT_EQ(host.state.m_nRequestTag, 4) << "what runs";
    ASSERT_EQ(engine.Queue().size(), 1u);
    EXPECT_TRUE(engine.Queue().front().text.startsWith("W1020040000"));
    EXPECT_EQ(engine.Queue().front().tag, 4);
    // No tick has run, so the request is queued but not sent and the field stays empty.
    EXPECT_EQ(terminal.GetDlgItemText(res::IDC_TERMINAL_REQUEST), "")
        << "the request in flight, not the new one";

    terminal.GetDlgItemAs<QRadioButton>(res::IDC_TERMINAL_WRITE)->setChecked(true);
    terminal.SetDlgItemText(res::IDC_TERMINAL_HEX_VALUE, "123");
    // Three digits are too short for a write. The refusal leaves the queue and the running tag as
    // the earlier read set them.
    click(res::IDC_TERMINAL_SEND);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Data must be 8 byte"});
    EXPECT_EQ(engine.Queue().size(), 1u);
    EXPECT_EQ(host.state.m_nRequestTag, 4);
}

TEST_F(TerminalWindow, RequestFieldShowsTheRequestOnTheLine)
{
    // A hidden window puts the last request into its field when it is shown.
    struct Case
    {
        bool shown;
        const char* address;
    };
    // The rounds use different addresses, so text left over from the first cannot pass for the
    // second.
    for (const Case& c : {Case{true, "2004"}, Case{false, "2005"}}) {
        SCOPED_TRACE(c.shown ? "shown" : "hidden");
        terminal.setVisible(c.shown);
        engine.StartEngine();
        engine.SendDriveRequest(comm::kTerminalTag, c.address, QStringLiteral("0000"), 0);
        // This tick sends the request. In the hidden round the window misses that moment and has
        // to fetch the text in show() below.
        engine.OnTimer(comm::TerminalEngine::kTimerId);
        ASSERT_FALSE(engine.LineIdle()) << "the request went out";
        terminal.show();
        EXPECT_EQ(terminal.GetDlgItemText(res::IDC_TERMINAL_REQUEST), engine.RequestInFlight());
        EXPECT_TRUE(engine.RequestInFlight().startsWith(QStringLiteral("W10") + c.address));
        // Clears the request in flight so that the next round starts with an idle line.
        engine.StopEngine();
    }
}

TEST_F(TerminalWindow, TrafficBoxErasesBackspacesBreaksLinesAndKeepsItsSize)
{
    // A hidden window collects the traffic and puts it into its box when it is shown.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        terminal.setVisible(shown);
        // Both rounds use the same window, so the text of the first has to go before the second
        // starts.
        terminal.GetDlgItemAs<QPlainTextEdit>(res::IDC_TERMINAL_TRAFFIC)->clear();
        terminal.AppendTraffic("W1002C6\r->AB");
        EXPECT_EQ(terminal.TrafficText(), "W1002C6\n->AB");
        // Taken in order: two backspaces erase B and A, C is added and erased again, and D stays.
        terminal.AppendTraffic("\b\bC\bD");
        EXPECT_EQ(terminal.TrafficText(), "W1002C6\n->D");
        // The box holds 11 characters, the line break included, so 20 backspaces go 9 beyond its
        // start.
        terminal.AppendTraffic(QString(20, u'\b'));
        EXPECT_EQ(terminal.TrafficText(), "") << "erases at most what the box holds";

        terminal.AppendTraffic(QString(CTerminalDlg::kTrafficLimit, u'x'));
        // Going over the limit cuts kTrafficTrim characters off the front, the oldest text, and
        // the three new ones remain at the end. One cut makes room for many later appends.
        terminal.AppendTraffic("end");
        EXPECT_EQ(terminal.TrafficText().size(),
                  CTerminalDlg::kTrafficLimit - CTerminalDlg::kTrafficTrim + 3);
        EXPECT_TRUE(terminal.TrafficText().endsWith("xend"));

        // In the hidden round the collected text reaches the box here, already trimmed, so both
        // rounds must end with the same content.
        terminal.show();
        const QString box = terminal.GetDlgItemAs<QPlainTextEdit>(res::IDC_TERMINAL_TRAFFIC)->toPlainText();
        EXPECT_EQ(box.size(), CTerminalDlg::kTrafficLimit - CTerminalDlg::kTrafficTrim + 3);
        EXPECT_TRUE(box.endsWith("xend"));
    }
}

} // namespace
