// The parameter upload against replies as the dispatcher leaves them: values, error replies and replies
// for another register.
#include "SequenceFixture.h"

#include "comm/ParameterUpload.h"
#include "fw/Messages.h"
#include "support/QStringPrinter.h"

namespace {

// Plays the drive's side of a parameter upload: the set-up starts it, and the tests answer its
// reads and check what lands in the rows. One read is outstanding at a time; a reply for the
// awaited register fills or marks its row and moves on to the next, while a reply for another
// register leaves the position where it is. Edits the user made can survive a read, and replies
// for the edit window go through TakeEditReply() beside the running upload. Values, marks and the
// progress flag are read back from the fixture's transfer host.
class ParameterUploadTest : public SequenceFixture
{
protected:
    void SetUp() override
    {
        SequenceFixture::SetUp();
        transferHost.rows.rows = {
            {"Pn000", "0x00D0", true}, {"Pn103", "100"}, {"Pn201", "2048"}, {"Pn40B", "0"}};
        // Pn40B alone gets a negative minimum, which makes its words read as signed; Pn201 keeps
        // the default and reads the same bits as unsigned.
        transferHost.rows.rows[3].minimum = -1000;
        state().m_nRequestTag = comm::ParameterUpload::kParameterTag;
        m_upload = std::make_unique<comm::ParameterUpload>(host.state, *engine, transferHost);
        // The upload starts here, so each test begins with Pn000's read already queued.
        upload().Start();
    }

    // A "W" read reply of the register with the data, or an error reply when the mode is not '0'.
    void reply(const QString& address, const QString& data, QChar mode = u'0')
    {
        // reply("0103", "0064") gives "W00" + "0103" + "0064" + "00". The error flag follows the
        // mode, so text and flag cannot disagree.
        upload().OnRequestOutcome(Replied(QStringLiteral("W0") + mode + address + data + QStringLiteral("00"),
                                          fw::WM_APP + 2, mode != u'0'));
    }
    const FakeRows::Row& row(int r) const { return transferHost.rows.at(r); }

    comm::ParameterUpload& upload() { return *m_upload; }
    std::unique_ptr<comm::ParameterUpload> m_upload;
};

TEST_F(ParameterUploadTest, ReadsEveryRowInTurnAndEndsWithTheProgressWindow)
{
    EXPECT_EQ(queued(), QStringList{"W1000000000/1"});
    reply("0000", "0123");
    EXPECT_EQ(row(1).value, "0x0123");
    EXPECT_TRUE(row(1).confirmed);
    EXPECT_EQ(state().m_nPendingControlMode, 2);
    reply("0103", "0064");
    reply("0201", "FFFB");
    EXPECT_EQ(row(3).value, QStringLiteral("65531")) << "a parameter of no negative values reads unsigned";
    // Rows count from 1: three replies are in, so the fourth row is the one awaited.
    EXPECT_EQ(upload().CurrentRow(), 4);
    EXPECT_TRUE(transferHost.progressOpen);
    // The same word as for Pn201, now 65531 - 65536 = -5.
    reply("040B", "FFFB");
    EXPECT_EQ(row(4).value, QStringLiteral("-5")) << "one whose minimum is negative reads signed";
    EXPECT_FALSE(transferHost.progressOpen);
    EXPECT_EQ(upload().RequestCount(), 4);
    EXPECT_TRUE(upload().Complete());
    upload().MarkRowsNotRead();
    EXPECT_TRUE(row(4).confirmed) << "a whole read leaves the marks as the replies set them";
}

TEST_F(ParameterUploadTest, AnErrorReplyMarksTheRowKeepsItsValueAndGoesOn)
{
    reply("0000", "0123");
    // The data of an error reply must not reach the row, so 7777 differs clearly from the 100 kept
    // there.
    reply("0103", "7777", u'5');
    EXPECT_EQ(row(2).value, "100");
    EXPECT_FALSE(row(2).confirmed);
    EXPECT_EQ(upload().CurrentRow(), 3);
    EXPECT_TRUE(transferHost.progressOpen);
}

TEST_F(ParameterUploadTest, RepliesForAnotherRegisterAreRetriedThenEndTheUpload)
{
    reply("0000", "00D0");
    // Uses up exactly the foreign replies that are tolerated; the position stays on row 2. The one
    // sent after the loop is one too many and ends the upload.
    for (int retry = 0; retry < comm::ParameterUpload::kMaxForeignUploadReplies; ++retry) {
        reply("7FFF", "0001");
        EXPECT_EQ(upload().CurrentRow(), 2);
    }
    EXPECT_TRUE(transferHost.progressOpen);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());

    reply("7FFF", "0001");
    EXPECT_FALSE(transferHost.progressOpen);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The drive answered for another parameter. Upload stopped."});
    EXPECT_EQ(row(2).value, "100");
    EXPECT_FALSE(row(2).confirmed);
    EXPECT_TRUE(state().m_bAbort) << "nothing more is read";
    EXPECT_FALSE(upload().ParametersUploaded());

    // A retry's answer that still arrives changes nothing.
    reply("0103", "0005");
    EXPECT_EQ(row(2).value, "100");

    // The rows from the one answered for another on were not read.
    for (int r = 1; r <= 4; ++r)
        transferHost.rows.SetConfirmed(r, true);
    // The marks were all set by hand just above, so those found false below were cleared by
    // MarkRowsNotRead() and are not left over from the replies.
    EXPECT_FALSE(upload().Complete());
    upload().MarkRowsNotRead();
    EXPECT_TRUE(row(1).confirmed);
    for (int r = 2; r <= 4; ++r)
        EXPECT_FALSE(row(r).confirmed) << r;
}

TEST_F(ParameterUploadTest, AProjectUploadGoesOnPastTheParametersWithTheWindowOpen)
{
    // Set after Start() but before the last reply, where the upload either closes the window or
    // leaves it open for the rest of the project.
    state().m_bUploadProject = true;
    for (const char* address : {"0000", "0103", "0201", "040B"})
        reply(QString::fromLatin1(address), "0001");
    EXPECT_TRUE(upload().ParametersUploaded());
    EXPECT_TRUE(transferHost.progressOpen);
}

// Rows the user changed: a read that keeps edits leaves those whose value the drive does not hold.
TEST_F(ParameterUploadTest, AReadThatKeepsEditsLeavesTheChangedRowsTheDriveDiffersIn)
{
    for (const bool keepEdits : {true, false}) {
        SCOPED_TRACE(keepEdits ? "store read-back" : "project upload");
        // The last flag of a row is its edited mark. The rows are rebuilt in each pass because the
        // replies overwrite values and marks.
        transferHost.rows.rows = {{"Pn000", "0x00D0", true, false, false, true},
                                  {"Pn103", "100", false, false, false, true},
                                  {"Pn201", "2048", false, false, false, true},
                                  {"Pn40B", "7"}};
        // A finished read closes the window, so the second pass has to open it again.
        transferHost.progressOpen = true;
        upload().Start(keepEdits);
        reply("0000", "00d0"); // the same value
        // 0042 is 66 and the row holds 100, so this is the one edit in conflict: kept and
        // unconfirmed in the first pass, overwritten in the second.
        reply("0103", "0042");
        reply("0201", "0800"); // the same value
        reply("040B", "0005");
        EXPECT_TRUE(upload().Complete());
        EXPECT_EQ(row(1).value, "0x00D0");
        EXPECT_TRUE(row(1).confirmed);
        EXPECT_FALSE(row(1).edited);
        EXPECT_EQ(row(2).value, keepEdits ? "100" : "66");
        EXPECT_EQ(row(2).confirmed, !keepEdits);
        EXPECT_EQ(row(2).edited, keepEdits);
        EXPECT_TRUE(row(3).confirmed);
        EXPECT_EQ(row(4).value, "5");
        EXPECT_EQ(upload().KeptEdits(), keepEdits ? QStringList{"Pn103"} : QStringList{});
    }
}

TEST_F(ParameterUploadTest, TheEditWindowsReadLeavesAChangedRowAndItsWriteTakesIt)
{
    transferHost.rows.rows[1].edited = true;
    // With false the reply is a plain read: 66 differs from the edited 100, so the row stays and
    // loses its confirmation.
    upload().TakeEditReply(QStringLiteral("W0001030042xx"), false);
    EXPECT_EQ(row(2).value, "100");
    EXPECT_FALSE(row(2).confirmed);
    upload().TakeEditReply(QStringLiteral("W0001030064xx"), false); // the drive holds the typed value
    EXPECT_TRUE(row(2).confirmed);
    EXPECT_FALSE(row(2).edited);

    transferHost.rows.rows[1].edited = true;
    // With true the reply belongs to the row's own write, so its value is taken over the edit.
    upload().TakeEditReply(QStringLiteral("W1001030042xx"), true);
    EXPECT_EQ(row(2).value, "66");
    EXPECT_TRUE(row(2).confirmed);
    EXPECT_FALSE(row(2).edited);
}

TEST_F(ParameterUploadTest, TheEditWindowsReplyGoesIntoItsRowOnly)
{
    // The upload started in the set-up still awaits Pn000; tag, abort flag and queue must look as
    // if the edit reply had never come.
    const int tag = state().m_nRequestTag;
    upload().TakeEditReply(QStringLiteral("W1001030042xx"), true);
    EXPECT_EQ(row(2).value, "66");
    EXPECT_FALSE(state().m_bAbort) << "an upload that runs goes on";
    EXPECT_EQ(state().m_nRequestTag, tag);
    EXPECT_EQ(queued(), QStringList{"W1000000000/1"}) << "nothing more is read for it";
}

} // namespace
