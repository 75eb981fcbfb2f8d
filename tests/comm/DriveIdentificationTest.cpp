// Going on-line: the start-up requests and the replies that make the connection on-line or refuse it.
#include "SequenceFixture.h"

#include "comm/DriveExchange.h"
#include "comm/DriveIdentification.h"
#include "comm/IdentificationHost.h"
#include "support/QStringPrinter.h"

namespace {

// Going off-line is only counted: the connection still reports itself open, so one test can have a
// drive refused twice.
class FakeIdentificationHost : public comm::IdentificationHost
{
public:
    bool IsConnectionOpen() const override { return open; }
    void GoOffLine(comm::OffLineCause cause, const QString& = {}) override
    {
        ++offLine;
        offLineCause = cause;
    }
    // The drive's build is held against this text: a reply with 300 is accepted and one with 291
    // is refused.
    QString SoftwareBuild() const override { return QStringLiteral("300"); }
    void SetHistorySize(int lines) override { historySize = lines; }
    void OnLineStateChanged() override { ++changes; }

    bool open = true;
    int offLine = 0;
    // Starts with a cause other than a refusal, so finding DriveRefused later proves that it was
    // passed in.
    comm::OffLineCause offLineCause = comm::OffLineCause::User;
    int historySize = 0;
    int changes = 0;
};

class DriveIdentificationTest : public SequenceFixture
{
protected:
    void SetUp() override
    {
        SequenceFixture::SetUp();
        // The base set-up has to run first, because the engine is dereferenced here.
        m_identification =
            std::make_unique<comm::DriveIdentification>(host.state, *engine, identificationHost);
    }
    comm::DriveIdentification& identification() { return *m_identification; }
    // An idle reply to the request as the dispatcher hands it over; then the on-line step the dispatcher
    // takes.
    bool idleReply(const QString& reply, const QString& request = {}, bool error = false)
    {
        comm::DriveExchange exchange;
        exchange.request.text = request;
        exchange.reply = reply;
        exchange.replyError = error;
        // The on-line step is tried only after a reply that was handled, and only once the
        // identification says it is ready. Calling CompleteOnLine without that question would put
        // the drive on-line too early.
        const bool handled = identification().OnStartupReply(exchange);
        if (handled && identification().ReadyToGoOnLine())
            identification().CompleteOnLine();
        return handled;
    }

    FakeIdentificationHost identificationHost;
    // Declared after the host it is given, so it is destroyed before it.
    std::unique_ptr<comm::DriveIdentification> m_identification;
};

TEST_F(DriveIdentificationTest, QueuesTheSixStartUpRequestsInOrder)
{
    identification().QueueStartupRequests();
    const QStringList requests = queued();
    ASSERT_EQ(requests.size(), 6);
    EXPECT_EQ(requests[0], "W1002C60000/0");
    // An N request has the letter, two mode digits and two ID digits, so the command starts at
    // position 5. The ID itself is not checked.
    EXPECT_TRUE(requests[1].startsWith("N16") && requests[1].mid(5, 2) == "6A") << requests[1].toStdString();
    EXPECT_EQ(requests[2].mid(5, 2), "3F");
    EXPECT_EQ(requests[3].mid(5, 2), "78");
    EXPECT_EQ(requests[4], "W1000000000/0");
    EXPECT_EQ(requests[5].mid(5, 4), "483B");
}

TEST_F(DriveIdentificationTest, OnLineOnlyOnceVersionAndBuildAreAccepted)
{
    identification().QueueStartupRequests();
    // False doesn't mean the reply had no effect: the checksum setting has been taken from it. The
    // xx stands where a checksum would be, as none is verified at this level.
    EXPECT_FALSE(idleReply(QStringLiteral("W1002C60001xx")));
    EXPECT_TRUE(state().m_bReplyChecksums);
    idleReply(QStringLiteral("W1000000123xx"));
    EXPECT_EQ(state().m_nControlMode, 2);
    EXPECT_TRUE(state().m_bModeLocked);
    idleReply(QStringLiteral("N12006A3F300F0000xx"));
    EXPECT_FALSE(state().m_bOnLine);
    // The program line limit is kept in the state and also passed to the host as the size of the
    // history.
    idleReply(QStringLiteral("N1200483B02400000xx"));
    EXPECT_EQ(state().m_nProgramLineLimit, 1024);
    EXPECT_EQ(identificationHost.historySize, 1024);
    // The version alone is not enough. The drive goes on-line only with the build reply below, and
    // the host hears of it exactly once.
    idleReply(QStringLiteral("N12003F300Fxx"));
    EXPECT_EQ(state().m_strDriveVersion, "300");
    EXPECT_FALSE(state().m_bOnLine);
    idleReply(QStringLiteral("N120078300xx"));
    EXPECT_TRUE(state().m_bOnLine);
    EXPECT_EQ(identificationHost.changes, 1);
    EXPECT_EQ(identificationHost.offLine, 0);
}

TEST_F(DriveIdentificationTest, ARefusedDriveIsToldAndClosed)
{
    // The accepted version reply ends in 300F, so the last digit alone decides here.
    idleReply(QStringLiteral("N12003F300Exx"));
    EXPECT_EQ(identificationHost.offLine, 1);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"This drive is not supported by the software"});

    // Forgets the first message so that the next count covers the second refusal only. The
    // off-line counter isn't reset and goes on to 2.
    fw::interaction().reset();
    idleReply(QStringLiteral("N120078291xx"));
    EXPECT_EQ(identificationHost.offLine, 2);
    EXPECT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_EQ(identificationHost.offLineCause, comm::OffLineCause::DriveRefused);
}

struct ErrorReplyCase
{
    const char* name;
    const char* request; // the start-up request the drive refused
    const char* message; // how the message begins
};

class StartupErrorReply : public DriveIdentificationTest, public ::testing::WithParamInterface<ErrorReplyCase>
{};

// The error reply carries its code where the command stands and the dispatcher has taken its status word:
// the request says what was refused.
TEST_P(StartupErrorReply, RefusesTheDriveWithTheMessageOfAWrongVersion)
{
    const ErrorReplyCase& c = GetParam();
    // The reply text is left empty, so the kind of refusal can come only from the command in the
    // request: 3F for the version, 78 for the build.
    idleReply({}, QString::fromLatin1(c.request), true);
    EXPECT_EQ(identificationHost.offLine, 1);
    ASSERT_EQ(fw::interaction().shownTexts().size(), 1);
    // Only the beginning is compared. With no data from the drive the message says "Not available"
    // or 0.00 in place of a version.
    EXPECT_TRUE(fw::interaction().shownTexts().front().startsWith(QLatin1String(c.message)))
        << fw::interaction().shownTexts().front().toStdString();
    EXPECT_FALSE(state().m_bOnLine);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, StartupErrorReply,
    ::testing::Values(ErrorReplyCase{"Version", "N16003FC9\r",
                                     "The drive is: Not available\nThis drive's version is older"},
                      ErrorReplyCase{"Build", "N160078C2\r",
                                     "The drive version is 0.00 and software has been set"}),
    [](const ::testing::TestParamInfo<ErrorReplyCase>& info) { return std::string(info.param.name); });

TEST_F(DriveIdentificationTest, TheModelTextOfTheIdentificationTag)
{
    // Step 0 queues the request under its own tag; step 1, below, takes the reply.
    identification().IdentifyDrive(0);
    ASSERT_EQ(engine->Queue().size(), 1u);
    EXPECT_EQ(engine->Queue().front().tag, comm::DriveIdentification::kIdentificationTag);
    // The model follows the command 6A as pairs of hex digits holding ASCII codes: 54 is T, 56 is
    // V, 2D is the hyphen, and 32 30 30 is 200. The zeros behind them must not end up in the text.
    identification().IdentifyDrive(1, QStringLiteral("N12006A54562D323030000000xx"));
    EXPECT_EQ(state().m_strDriveModel, "TV-200");
}

} // namespace
