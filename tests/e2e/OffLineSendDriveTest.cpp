// A command or a Terminal request the user confirms after the line to the drive was lost or closed:
// it is held back with the reason shown, and what was typed stays; nothing is queued for a later line.
// A Terminal read on a line busy with the variables window's watch shows what the drive answered it.
#include "DownloadsDriveFixture.h"

#include "app/PropPageCmnd.h"
#include "app/WorkspaceFrame.h"
#include "comm/HistoryDlg.h"
#include "comm/TerminalDlg.h"
#include "controls/VSFlexGrid.h"
#include "program/CommandArgumentsDlg.h"
#include "program/VariablesDlg.h"
#include "support/CommandTreeInput.h"
#include "support/UserInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr int kMoveAbsolute = 65; // 41h: target position, speed, acceleration
const QString kNoAnswer = QStringLiteral("The drive does not answer. The connection was closed.");

class OffLineSend : public DownloadsDrive
{
protected:
    QTreeWidgetItem* commandItem(int opCode) const { return commandtree::item(*frame, opCode); }
    void doubleClickCommand(int opCode) { commandtree::doubleClick(*frame, opCode); }
    // Types each value into its cell as the keyboard does, Tab between them; the last edit stays open.
    static void typeValues(CCommandArgumentsDlg& dialog, const QStringList& values)
    {
        CVSFlexGrid* grid = dialog.Grid();
        grid->setFocus();
        for (int i = 0; i < values.size(); ++i) {
            userinput::keyClicks(grid, values[i].left(1)); // opens the editor with the key
            QWidget* editor = grid->indexWidget(grid->currentIndex());
            ASSERT_NE(editor, nullptr) << i;
            userinput::keyClicks(editor, values[i].mid(1));
            if (i + 1 < values.size())
                userinput::keyClick(editor, Qt::Key_Tab);
        }
    }
    int historyRowsWith(const QString& name) const
    {
        CVSFlexGrid* history = frame->HistoryDlg().Grid();
        int rows = 0;
        for (long row = 1; row < history->GetRows(); ++row)
            rows += !history->GetRowHidden(row) &&
                    history->GetCellText(row, CHistoryDlg::COL_COMMAND).startsWith(name);
        return rows;
    }
    bool driveReceivedCommand(const QString& code) const
    {
        const QStringList requests = ReceivedRequests(drive->transcript());
        return std::any_of(requests.begin(), requests.end(), [&code](const QString& request) {
            return request.startsWith(u'N') && request.mid(5, 2) == code;
        });
    }
};

TEST_F(OffLineSend, AnImmediateCommandConfirmedAfterTheLineWasLostIsHeldBackWithTheValuesTyped)
{
    startOnLine();
    command(res::ID_RUN_IMMEDIATE_MODE);
    const QStringList typed{"1000", "50", "10"};
    bool openAfterOk = false;
    QString okText;
    QStringList valuesAfterOk;
    fw::interaction().answerNextModal([&](QDialog& shown) {
        auto& arguments = dynamic_cast<CCommandArgumentsDlg&>(shown);
        okText = arguments.OkButton()->text();
        typeValues(arguments, typed);
        control("drop 1000");
        ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }));
        userinput::mouseClick(arguments.OkButton());
        QApplication::processEvents();
        openAfterOk = arguments.isVisible();
        for (int i = 0; i < typed.size(); ++i)
            valuesAfterOk << arguments.ArgumentText(i);
    });
    doubleClickCommand(kMoveAbsolute);

    EXPECT_EQ(okText, "IMMEDIATE");
    EXPECT_TRUE(openAfterOk) << "held back";
    EXPECT_EQ(valuesAfterOk, typed);
    EXPECT_EQ(fw::interaction().shownTexts(),
              (QStringList{kNoAnswer, "The drive is off-line: the command was not sent."}));
    EXPECT_EQ(historyRowsWith("MoveAbsolute"), 0) << "nothing passes for sent";
    EXPECT_TRUE(frame->Session().Engine().Queue().empty()) << "nothing waits for the next line";
    EXPECT_FALSE(driveReceivedCommand("41"));
    EXPECT_TRUE(program()->m_lines.isEmpty()) << "nor is it put into the program";
}

TEST_F(OffLineSend, ATerminalWriteSentAfterGoingOffLineIsHeldBackAndNeverReachesTheDrive)
{
    setIni("Debug", "1"); // Maintenance > Send Command
    startOnLine();
    command(res::ID_MAINT_SEND_COMMAND);
    CTerminalDlg* terminal = frame->m_pTerminalDlg;
    ASSERT_TRUE(terminal->isVisible());
    userinput::click(terminal->GetDlgItem(res::IDC_TERMINAL_WRITE));
    userinput::retype(terminal->GetDlgItemAs<QComboBox>(res::IDC_TERMINAL_ADDRESS)->lineEdit(), "0803");
    userinput::retype(terminal->GetDlgItemAs<QLineEdit>(res::IDC_TERMINAL_HEX_VALUE), "1234");
    command(res::ID_COMM_OFFLINE);
    ASSERT_FALSE(frame->Session().State().m_bOnLine);
    fw::interaction().reset();

    userinput::click(terminal->GetDlgItem(res::IDC_TERMINAL_SEND));
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The drive is off-line: the request was not sent."});
    EXPECT_TRUE(frame->Session().Engine().Queue().empty());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_EQ(terminal->HexValue(), "1234") << "the value stays for a Send on-line";

    ASSERT_TRUE(goOnLine());
    ASSERT_TRUE(morePolls());
    EXPECT_FALSE(ReceivedRequests(drive->transcript()).join(' ').contains("08031234"));
}

// A Terminal read sent while a status poll of a watching variables window is on the line: the watch's
// request that the poll's reply brings must not pass for the Terminal's, whose value it would replace.
TEST_F(OffLineSend, ATerminalReadSentDuringAPollOfTheWatchShowsTheRegistersValue)
{
    setIni("Debug", "1"); // Maintenance > Send Command
    startOnLine();
    control("var User1 -77"); // FFFFFFB3: a value the Terminal field would show wrongly as "FFFF"
    command(res::ID_VIEW_VARIABLES);
    CVariablesDlg* variables = frame->m_pVariablesDlg;
    CVSFlexGrid& list = *variables->ListGrid();
    list.SetCurrentRow(list.FindRow("User1", 1, CVariablesDlg::ListName));
    userinput::click(variables->GetDlgItem(res::ID_VARIABLES_ADD_TO_WATCH));
    command(res::ID_MAINT_SEND_COMMAND);
    CTerminalDlg* terminal = frame->m_pTerminalDlg;
    userinput::retype(terminal->GetDlgItemAs<QComboBox>(res::IDC_TERMINAL_ADDRESS)->lineEdit(), "02C6");
    userinput::retype(terminal->GetDlgItemAs<QLineEdit>(res::IDC_TERMINAL_HEX_VALUE), "");
    // The user's click lands while a status poll waits for its reply.
    const comm::TerminalEngine& engine = frame->Session().Engine();
    ASSERT_TRUE(
        waitFor([&engine] { return !engine.LineIdle() && engine.RequestInFlight().startsWith(u"N01"); }));
    userinput::click(terminal->GetDlgItem(res::IDC_TERMINAL_SEND));
    ASSERT_TRUE(waitFor([terminal] { return terminal->HexValue() == "0001"; }))
        << terminal->HexValue().toStdString();
    ASSERT_TRUE(morePolls(2)); // the watch's requests and replies go by
    EXPECT_EQ(terminal->HexValue(), "0001");
    EXPECT_EQ(variables->WatchGrid()->GetCellText(CVariablesDlg::kWatchHeaderRows, CVariablesDlg::WatchValue),
              "-77");
}

} // namespace
