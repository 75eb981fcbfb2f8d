#include "SequenceFixture.h"

#include "comm/AbsoluteEncoderSetup.h"
#include "support/QStringPrinter.h"

namespace {

using AbsoluteEncoderSetupTest = SequenceFixture;

TEST_F(AbsoluteEncoderSetupTest, TheReadOfRegister0002StartsTheChainWhoseLastTwoWritesResetTheDrive)
{
    comm::AbsoluteEncoderSetup setup(host.state, *engine);
    state().m_nRequestTag = comm::AbsoluteEncoderSetup::kEncoderTag;
    QString reply = QStringLiteral("W1000021234xx");
    setup.OnReply(reply);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_EQ(queued(),
              (QStringList{"W1100021034/15", "W1120000737/15", "W1120010001/15", "W1120009670/15",
                           "W1120010002/15", "W1120010001/15", "W1120000737/12", "W1120010001/12"}));
    EXPECT_EQ(state().m_nRequestTag, 0);

    QString other = QStringLiteral("W1100021034xx");
    setup.OnReply(other);
    EXPECT_TRUE(other.isEmpty());
    EXPECT_EQ(engine->Queue().size(), 8u) << "only the read's reply starts the chain";
}

TEST_F(AbsoluteEncoderSetupTest, ASettingThatIsNotFourHexadecimalDigitsStartsNothing)
{
    comm::AbsoluteEncoderSetup setup(host.state, *engine);
    for (const char* text : {"W10000212", "W1000021G34xx"}) {
        QString reply = QLatin1String(text);
        setup.OnReply(reply);
        EXPECT_TRUE(reply.isEmpty());
    }
    EXPECT_TRUE(engine->Queue().empty()) << "no write of a broken value, no reset";
}

} // namespace
