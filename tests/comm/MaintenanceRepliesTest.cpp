// The dispatcher's branches of the maintenance sequences: the reset to defaults goes on from the echo of
// the code it wrote, and after an execute of the alarm and encoder functions the next request waits.
#include "DispatcherTestHost.h"
#include "SequenceFixture.h"

#include "comm/AbsoluteEncoderSetup.h"
#include "comm/DriveFunctions.h"
#include "comm/ReplyDispatcher.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>

namespace {

class MaintenanceReplies : public SequenceFixture
{
protected:
    void SetUp() override
    {
        SequenceFixture::SetUp();
        dispatcher = std::make_unique<comm::ReplyDispatcher>(host.state, *engine, frame);
        encoderSetup = std::make_unique<comm::AbsoluteEncoderSetup>(*engine);
        dispatcher->Handlers().encoderSetup = encoderSetup.get();
        engine->CommCtrl().SetRThreshold(1);
        ASSERT_TRUE(engine->CommCtrl().SetPortOpen(true));
        // Joins the engine to the real dispatcher: a reply that the engine has matched to its
        // request goes on to ParseReply, whose effects on the queue are what these tests look at.
        host.onDispatch = [this](comm::DriveExchange& exchange) { dispatcher->ParseReply(exchange); };
    }

    // The write goes out with the tag and the drive answers with the reply (CR added).
    void dispatch(const QString& address, const QString& data, int mode, const QString& reply, int tag)
    {
        QCoreApplication::sendPostedEvents();
        engine->SendDriveRequest(tag, address, data, mode);
        engine->OnTimer(comm::TerminalEngine::kTimerId);
        // Makes sure that the reply below answers this request and not an earlier one. A failure
        // here leaves just this helper; the calling test goes on.
        ASSERT_EQ(engine->RequestTagInFlight(), tag);
        fakeLine->deliver((reply + QStringLiteral("\r")).toLatin1());
    }

    // The dispatcher refers to this host and to the encoder set-up, so both are declared before it
    // and destroyed after it.
    DispatcherTestHost frame;
    std::unique_ptr<comm::AbsoluteEncoderSetup> encoderSetup;
    std::unique_ptr<comm::ReplyDispatcher> dispatcher;
};

TEST_F(MaintenanceReplies, TheEchoOfTheResetToDefaultsCodeQueuesTheExecute)
{
    // The reply repeats the write: mode 1, register 2000, code 9439. The dispatcher answers it
    // with the second step, 0001 to register 2001, under the same tag 10. The xx fills the two
    // checksum places.
    dispatch(comm::kFunctionRegister, comm::kResetDefaultsFunction, 1, QStringLiteral("W1120009439xx"), 10);
    EXPECT_EQ(queued(), QStringList{"W1120010001/10"});
}

struct HoldCase
{
    const char* name;
    int tag;
    const char* address;
    const char* data;
    int mode;
    const char* reply;
    // Whether the engine holds its queue back once the reply has been handled.
    bool holds;
};

class MaintenanceHold : public MaintenanceReplies, public ::testing::WithParamInterface<HoldCase>
{};

// All the conditions must meet: tag 14 or 15, register 2001, data 0001 and an accepted write. The
// other rows each break one of them, such as data 0002 for EncoderArm, tag 12 for DriveReset, or a
// reply that begins with W16 instead of W11.
TEST_P(MaintenanceHold, OnlyTheEchoOfAnExecuteUnderTheAlarmOrEncoderTagHoldsTheQueue)
{
    const HoldCase& c = GetParam();
    dispatch(QLatin1String(c.address), QLatin1String(c.data), c.mode, QLatin1String(c.reply), c.tag);
    EXPECT_EQ(engine->IsHolding(), c.holds);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, MaintenanceHold,
    ::testing::Values(HoldCase{"AlarmExecute", 14, "2001", "0001", 1, "W1120010001xx", true},
                      HoldCase{"EncoderExecute", 15, "2001", "0001", 1, "W1120010001xx", true},
                      HoldCase{"EncoderArm", 15, "2001", "0002", 1, "W1120010002xx", false},
                      HoldCase{"AlarmRead", 14, "850A", "0000", 0, "W10850A00E7xx", false},
                      HoldCase{"AlarmExecuteRefused", 14, "2001", "0001", 1, "W1620010001xx", false},
                      HoldCase{"DriveReset", 12, "2001", "0001", 1, "W1120010001xx", false}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST_F(MaintenanceReplies, ARefusedSettingReadEndsTheEncoderSetUpSoPollingGoesOn)
{
    // Starting queues the read of register 0002 and sets the request tag to 15, which keeps polls
    // away.
    encoderSetup->Start();
    EXPECT_EQ(queued(), QStringList{"W1000020000/15"});
    EXPECT_EQ(state().m_nRequestTag, 15) << "no polling until the read is answered";
    engine->OnTimer(comm::TerminalEngine::kTimerId);
    // A refused read comes back as W13 where an accepted one has W10. The set-up must then put the
    // tag back to 0, or polling would stay off for good.
    fakeLine->deliver("W1300020000xx\r");
    QCoreApplication::sendPostedEvents(); // the reply's owner has taken it
    EXPECT_EQ(state().m_nRequestTag, 0);
    EXPECT_TRUE(engine->Queue().empty()) << "no chain without the setting";
}

} // namespace
