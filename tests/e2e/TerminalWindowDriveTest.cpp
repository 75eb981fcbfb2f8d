// The Terminal window (Maintenance > Send Command with Debug=1) against the simulated drive: what its
// traffic box shows of the requests and replies on the line.
#include "OnlineDriveFixture.h"

#include "comm/TerminalDlg.h"
#include "support/UserInput.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

class TerminalWindowDrive : public OnlineDrive
{
protected:
    CTerminalDlg& terminal() { return *frame->m_pTerminalDlg; }
    QPlainTextEdit& traffic() { return *terminal().GetDlgItemAs<QPlainTextEdit>(res::IDC_TERMINAL_TRAFFIC); }
};

// Each request and each reply stands on a line of its own, whole ("->" with the reply it leads), and the
// box as the window opens is wide enough for the lines of a register read and the status polls.
TEST_F(TerminalWindowDrive, TheTrafficShowsEachRequestAndReplyWholeOnItsLine)
{
    setIni("Debug", "1");
    startWith({});
    ASSERT_TRUE(goOnLine());
    ASSERT_TRUE(morePolls());
    command(res::ID_MAINT_SEND_COMMAND);
    ASSERT_TRUE(terminal().isVisible());
    userinput::click(terminal().GetDlgItem(res::IDC_TERMINAL_BLOCK_READ));
    userinput::retype(terminal().GetDlgItemAs<QComboBox>(res::IDC_TERMINAL_ADDRESS)->lineEdit(), "0803");
    userinput::click(terminal().GetDlgItem(res::IDC_TERMINAL_SEND));
    ASSERT_TRUE(waitFor([this] { return traffic().toPlainText().count(u'\n') >= 12; }));
    QApplication::processEvents();

    QPlainTextEdit& box = traffic();
    const int shown = box.viewport()->width() - 2 * int(box.document()->documentMargin());
    const QFontMetrics metrics(box.font());
    int lines = 0;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        if (line.isEmpty())
            continue;
        ++lines;
        SCOPED_TRACE(line.toStdString());
        box.document()->documentLayout()->blockBoundingRect(block); // laid out also out of sight
        ASSERT_NE(block.layout(), nullptr);
        EXPECT_EQ(block.layout()->lineCount(), 1) << "broken within";
        EXPECT_LE(metrics.horizontalAdvance(line), shown) << "cut by the box's edge";
    }
    EXPECT_GE(lines, 12);
}

} // namespace
