/*
 * Feeds replies of the drive to the encoder setup and checks the writes it queues. A good reply to
 * the register read queues the whole chain of eight writes at once; a refused write empties the
 * queue again and clears the request tag.
 */
#include "SequenceFixture.h"

#include "comm/AbsoluteEncoderSetup.h"
#include "comm/DriveExchange.h"
#include "support/QStringPrinter.h"

namespace {

// A reply of the drive to the request (the read of 0002 unless said otherwise).
comm::DriveExchange Exchange(const QString& reply, const QString& request = QStringLiteral("W1000020000"),
                             bool error = false)
{
    comm::DriveExchange exchange;
    exchange.request.text = request;
    exchange.reply = reply;
    exchange.replyError = error;
    return exchange;
}

using AbsoluteEncoderSetupTest = SequenceFixture;

TEST_F(AbsoluteEncoderSetupTest, TheReadOfRegister0002StartsTheChainWhoseLastTwoWritesResetTheDrive)
{
    comm::AbsoluteEncoderSetup setup(*engine);
    // The four digits after W100002 are the setting, and xx stands in the checksum's place. 1234
    // is written back as 1034: one hexadecimal digit becomes 0 and the others are kept. The last
    // two writes carry tag 12 instead of 15.
    setup.OnReply(Exchange(QStringLiteral("W1000021234xx")));
    EXPECT_EQ(queued(),
              (QStringList{"W1100021034/15", "W1120000737/15", "W1120010001/15", "W1120009670/15",
                           "W1120010002/15", "W1120010001/15", "W1120000737/12", "W1120010001/12"}));
    EXPECT_EQ(state().m_nRequestTag, comm::AbsoluteEncoderSetup::kEncoderTag) << "the chain runs";

    setup.OnReply(Exchange(QStringLiteral("W1100021034xx"), QStringLiteral("W1100021034")));
    EXPECT_EQ(engine->Queue().size(), 8u) << "only the read's reply starts the chain";
}

TEST_F(AbsoluteEncoderSetupTest, ARefusedStepEndsTheChainWithoutTheReset)
{
    comm::AbsoluteEncoderSetup setup(*engine);
    setup.OnReply(Exchange(QStringLiteral("W1000021234xx")));
    // The refusal answers the first write, with the rest still queued; the two resetting writes at
    // the end must go with them.
    setup.OnReply(Exchange(QStringLiteral("W1800021034xx"), QStringLiteral("W1100021034"), true));
    EXPECT_TRUE(engine->Queue().empty()) << "no function write and no drive reset follow a refused step";
    EXPECT_EQ(state().m_nRequestTag, 0);
}

TEST_F(AbsoluteEncoderSetupTest, ASettingThatIsNotFourHexadecimalDigitsStartsNothing)
{
    comm::AbsoluteEncoderSetup setup(*engine);
    // The first reply has two digits where four belong, the second has a G among them.
    for (const char* text : {"W10000212", "W1000021G34xx"})
        setup.OnReply(Exchange(QLatin1String(text)));
    EXPECT_TRUE(engine->Queue().empty()) << "no write of a broken value, no reset";
}

} // namespace
