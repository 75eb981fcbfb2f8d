// The parameter download's requests, fed with echoes as the dispatcher leaves them.
#include "SequenceFixture.h"

#include "comm/ParameterDownload.h"
#include "fw/Messages.h"
#include "support/QStringPrinter.h"

namespace {

// Plays the drive's side of a parameter download: the tests start it, hand it echoes one at a time
// and compare the queued writes with the expected telegrams. Start() queues the first write, each
// further row waits for the echo before it, and a write with tag 9 locks at the end. With
// m_nWizardParametersPending set, an unlock write goes first and the rows wait for OnUnlocked().
// Rows, drive state and the progress flag live in the fixture's hosts, so tests prepare them
// before Start() and read them afterwards.
class ParameterDownloadTest : public SequenceFixture
{
protected:
    void SetUp() override
    {
        SequenceFixture::SetUp();
        // One hexadecimal row, one password row and one negative decimal row. rows.rows counts
        // from 0 while row(r) counts from 1, so Pn192 is rows.rows[1] and row(2).
        transferHost.rows.rows = {{"Pn000", "0x00D0", true}, {"Pn192", "7", false, true}, {"Pn40B", "-5"}};
        m_download = std::make_unique<comm::ParameterDownload>(host.state, *engine, transferHost);
    }
    comm::ParameterDownload& download() { return *m_download; }
    // Echoes of every write queued so far, each handled as WM_APP+1 is.
    void echoAll(int count, bool error = false)
    {
        // The text is the same for each row, so the download must confirm a row by its own
        // position and not by an address in the echo.
        for (int i = 0; i < count; ++i)
            download().OnRequestOutcome(Replied(QStringLiteral("W11xxxxxxxx"), fw::WM_APP + 1, error));
    }
    const FakeRows::Row& row(int r) const { return transferHost.rows.at(r); }

    std::unique_ptr<comm::ParameterDownload> m_download;
};

TEST_F(ParameterDownloadTest, WritesTheRowsSkipsPasswordRowsWhileLockedAndLocksAtTheEnd)
{
    download().Start();
    // Two echoes are enough: Pn192 is skipped, the first echo brings Pn40B's write and the second
    // the lock. -5 goes out as 65536 - 5 = 65531 = FFFB.
    echoAll(2);
    EXPECT_EQ(queued(), (QStringList{"W11000000D0/1", "W11040BFFFB/1", "W1120049999/9"}))
        << "negative values go as their two's complement";
    EXPECT_TRUE(row(1).confirmed);
    EXPECT_FALSE(row(2).confirmed);
    EXPECT_TRUE(row(3).confirmed);
    EXPECT_FALSE(transferHost.progressOpen);
    EXPECT_EQ(transferHost.statusRequests, 1);
}

TEST_F(ParameterDownloadTest, AfterTheWizardItUnlocksFirstAndWritesPasswordRows)
{
    state().m_nWizardParametersPending = 1;
    download().Start();
    EXPECT_EQ(queued(), QStringList{"W1120049153/9"});
    EXPECT_TRUE(download().IsPending());
    ASSERT_TRUE(download().OnUnlocked());
    echoAll(3);
    EXPECT_EQ(queued(), (QStringList{"W1120049153/9", "W11000000D0/1", "W1101920007/1", "W11040BFFFB/1",
                                     "W1120049999/9"}));
}

TEST_F(ParameterDownloadTest, ARefusedUnlockEndsTheDownloadWithTheLockWrite)
{
    state().m_nWizardParametersPending = 1;
    download().Start();
    // Called while the unlock is still pending, this means a refusal: the run ends with the lock
    // write and no row.
    download().ClearParameterDownloadPending();
    EXPECT_EQ(queued(), (QStringList{"W1120049153/9", "W1120049999/9"}));
    EXPECT_FALSE(transferHost.progressOpen);
    download().ClearParameterDownloadPending(); // the lock's echo
    EXPECT_EQ(state().m_nWizardParametersPending, 1) << "the wizard's rows are not on the drive yet";
    download().Start();
    EXPECT_EQ(queued(), (QStringList{"W1120049153/9", "W1120049999/9", "W1120049153/9"}))
        << "the next download unlocks again";
    ASSERT_TRUE(download().OnUnlocked());
    echoAll(3);
    download().ClearParameterDownloadPending(); // the lock's echo
    // The flag falls only here, after a run that wrote its rows and then had its lock answered.
    EXPECT_EQ(state().m_nWizardParametersPending, 0);
}

TEST_F(ParameterDownloadTest, AnErrorEchoMarksItsRow)
{
    download().Start();
    echoAll(1, true);
    EXPECT_FALSE(row(1).confirmed);
}

// A first-row text that gives no 16-bit word; 65536 and -32769 lie just past the two ends.
struct InvalidValueCase
{
    const char* value;
    bool hex;
};

class ParameterDownloadInvalid : public ParameterDownloadTest,
                                 public ::testing::WithParamInterface<InvalidValueCase>
{};

TEST_P(ParameterDownloadInvalid, EndsWithTheLockWriteAndSaysSo)
{
    transferHost.rows.rows[0].value = QString::fromLatin1(GetParam().value);
    transferHost.rows.rows[0].hex = GetParam().hex;
    download().Start();
    EXPECT_EQ(queued(), QStringList{"W1120049999/9"});
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Parameter is not valid"});
    EXPECT_FALSE(transferHost.progressOpen);
}

INSTANTIATE_TEST_SUITE_P(Values, ParameterDownloadInvalid,
                         ::testing::Values(InvalidValueCase{"", false}, InvalidValueCase{"abc", false},
                                           InvalidValueCase{"65536", false},
                                           InvalidValueCase{"-32769", false}, InvalidValueCase{"0x", true},
                                           InvalidValueCase{"0xZZ", true},
                                           InvalidValueCase{"0x10000", true}));

TEST_F(ParameterDownloadTest, CancelAfterTheUnlockLocksAndQueuesNothingMore)
{
    state().m_nWizardParametersPending = 1;
    download().Start();
    download().OnUnlocked();
    // The flag is set before the cancel call, so the echo still due for Pn000 brings no further
    // row.
    state().m_bAbort = true;
    download().OnTransferCancelled();
    echoAll(1);
    EXPECT_EQ(queued(), (QStringList{"W1120049153/9", "W11000000D0/1", "W1120049999/9"}));
}

} // namespace
