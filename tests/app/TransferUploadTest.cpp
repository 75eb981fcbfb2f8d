// The parameter upload's handling of replies that do not fit the row read: error replies and
// replies for another register, fed to the step as the reply dispatcher leaves them.
#include "app/StartupFixture.h"

#include "app/MainFrame.h"
#include "comm/TerminalDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/DocTemplate.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"

namespace {

using View = CParametersView;

// Each test starts with a project open and its upload under way, the step waiting for row 1.
// Replies are put straight into the terminal's reply fields, so no drive and no dispatcher take
// part.
class TransferUpload : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(300)));
        frame = app->GetMainFrame();
        folder->writeFile("Project.qpj", "[Versions]\r\n");
        auto* doc = qobject_cast<CParametersDoc*>(
            app->GetParametersTemplate()->OpenDocumentFile(folder->filePath("Project.qpj")));
        ASSERT_NE(doc, nullptr);
        grid = doc->m_pGrid;
        fw::interaction().reset();
        frame->StartUploadProject();
        ASSERT_TRUE(frame->m_pProgressDlg);
    }

    // A "W" read reply of the register with the data, or an error reply when the mode is not '0'.
    void reply(const QString& address, const QString& data, QChar mode = u'0')
    {
        CTerminalDlg& terminal = *frame->m_pTerminalDlg;
        // The reply is "W0", the mode, the four-digit register address, the data and two closing
        // digits. Data "0123" for register 0012 gives "W00" "0012" "0123" "00".
        terminal.m_strReply = QStringLiteral("W0") + mode + address + data + QStringLiteral("00");
        terminal.m_bReplyError = mode != u'0';
        frame->UploadProjectStep(true);
    }
    // Drops the first two characters of the id cell and pads the rest to four digits: "0x12" gives
    // "12", then "000012", then "0012".
    QString address(long row) const { return ("0000" + grid->GetCellText(row, View::ColId).mid(2)).right(4); }
    QString value(long row) const { return grid->GetCellText(row, View::ColValue); }
    QString mark(long row) const { return grid->GetCellText(row, View::ColMark); }

    CMainFrame* frame = nullptr;
    CVSFlexGrid* grid = nullptr;
};

TEST_F(TransferUpload, AnErrorReplyMarksTheRowKeepsItsValueAndGoesOn)
{
    reply(address(1), "0123");
    EXPECT_EQ(value(1), "0x0123");
    EXPECT_EQ(frame->m_nPendingControlMode, 2);
    // Read before the error reply, whose data "7777" must not reach the cell.
    const QString second = value(2);
    reply(address(2), "7777", u'5');
    EXPECT_EQ(value(2), second);
    EXPECT_EQ(mark(2), "*");
    EXPECT_EQ(frame->m_nUploadRow, 3);
    EXPECT_TRUE(frame->m_pProgressDlg);
}

TEST_F(TransferUpload, RepliesForAnotherRegisterAreRetriedThenEndTheUpload)
{
    reply(address(1), "00D0");
    const QString second = value(2);
    // Each foreign reply within the limit leaves the upload on row 2 and empties the reply buffer.
    for (int retry = 0; retry < CMainFrame::kMaxForeignUploadReplies; ++retry) {
        reply("7FFF", "0001");
        EXPECT_EQ(frame->m_nUploadRow, 2);
        EXPECT_TRUE(frame->m_pTerminalDlg->m_strReply.isEmpty());
    }
    EXPECT_TRUE(frame->m_pProgressDlg);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());

    // One reply beyond the limit ends the upload: the progress window goes, one message is shown
    // and the frame is enabled again.
    reply("7FFF", "0001");
    EXPECT_FALSE(frame->m_pProgressDlg);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The drive answered for another parameter. Upload stopped."});
    EXPECT_EQ(value(2), second);
    EXPECT_EQ(mark(2), "*");
    EXPECT_EQ(frame->m_nRequestTag, 0);
    EXPECT_TRUE(frame->isEnabled());

    // A retry's answer that still arrives changes nothing.
    reply(address(2), "0005");
    EXPECT_EQ(value(2), second);
}

TEST_F(TransferUpload, ADecimalRowShowsTheUnsignedValueOfTheRegister)
{
    // Finds the first row that is not shown in hexadecimal; the assertion below catches a grid
    // without one.
    long row = 1;
    while (row < grid->GetRows() && grid->GetCellText(row, View::ColHex) == "TRUE")
        ++row;
    ASSERT_LT(row, grid->GetRows());
    // The step takes replies in row order, so the rows before the decimal one are answered first.
    for (long r = 1; r < row; ++r)
        reply(address(r), "0000");
    reply(address(row), "FFFF");
    EXPECT_EQ(value(row), "65535");
}

} // namespace
