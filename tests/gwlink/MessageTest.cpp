// Command messages as the program builds them, and the reply layout it reads.
#include "GwlinkTestSupport.h"

#include "gwlink/Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace gwlink;

// A parameters block and a command block, as the program sends them.
struct Built
{
    GwlMessage* message = nullptr;
    GwlParametersBlock* parameters = nullptr;
    GwlCommandBlock* command = nullptr;

    // slack is the room asked for behind the data; dataLength does not count it.
    Built(const QByteArray& data, std::uint32_t slack = 3)
    {
        void* block = nullptr;
        EXPECT_EQ(gwlNewMessage(GWL_BLOCK_PARAMETERS, 0x406, &message, &block), GWL_OK);
        // Both blocks must start on an 8-byte boundary, since the structures are laid directly
        // over them.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
        auto* p = static_cast<GwlParametersBlock*>(block);
        p->timeoutMs = 1000;
        p->retries = 2;
        std::strcpy(p->information, "[INFO]UNITADDR:128;");
        EXPECT_EQ(gwlAppendBlock(GWL_BLOCK_COMMAND,
                                 std::uint32_t(sizeof(GwlCommandBlock) + data.size() + slack), &message,
                                 &block),
                  GWL_OK);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
        command = static_cast<GwlCommandBlock*>(block);
        std::strcpy(command->name, GWL_RAW_FINS_COMMAND);
        command->dataLength = std::uint32_t(data.size());
        std::memcpy(command + 1, data.constData(), std::size_t(data.size()));
        // Worked out from message only now, because gwlAppendBlock may have replaced the message
        // and left p pointing into the old one. The 8 bytes skipped are the 4-byte message header
        // and the 4-byte block header.
        parameters = reinterpret_cast<GwlParametersBlock*>(reinterpret_cast<char*>(message) + 8);
    }
    ~Built() { gwlFreeMessage(message); }
};

TEST(CommandMessage, ParsesWhatTheProgramFilledIn)
{
    // Nine bytes of data in a block with room for twelve: the parsed data must end at dataLength
    // and leave out the three spare bytes.
    const QByteArray data = QByteArray::fromHex("280330313030304142");
    Built built(data);
    EXPECT_EQ(built.message->tag, GWL_MESSAGE_TAG);
    EXPECT_EQ(built.message->blockCount, 2);

    message::CommandRequest request;
    ASSERT_EQ(message::parseCommand(built.message, 2, &request), GWL_OK);
    EXPECT_EQ(request.commandName, GWL_RAW_FINS_COMMAND);
    EXPECT_EQ(request.data, data);
    EXPECT_EQ(request.timeoutMs, 1000);
    EXPECT_EQ(request.retries, 2);
    EXPECT_EQ(request.information, "[INFO]UNITADDR:128;");
}

// Without a parameters block the request carries timeout 0 and GWL_RETRIES_OF_ENTRY. The block
// here ends exactly with its two data bytes, so parsing must not depend on spare room.
TEST(CommandMessage, CommandWithoutParametersUsesTheEntrysSettings)
{
    GwlMessage* message = nullptr;
    void* block = nullptr;
    ASSERT_EQ(gwlNewMessage(GWL_BLOCK_COMMAND, sizeof(GwlCommandBlock) + 2, &message, &block), GWL_OK);
    auto* command = static_cast<GwlCommandBlock*>(block);
    std::strcpy(command->name, GWL_RAW_COMMAND);
    command->dataLength = 2;
    message::CommandRequest request;
    EXPECT_EQ(message::parseCommand(message, 1, &request), GWL_OK);
    EXPECT_EQ(request.timeoutMs, 0);
    EXPECT_EQ(request.retries, GWL_RETRIES_OF_ENTRY);
    gwlFreeMessage(message);
}

// One way to spoil a valid message, the block count handed to the parser with it, and the result
// expected. spoil is a plain function pointer, so the lambdas below cannot capture anything.
struct FaultCase
{
    const char* name;
    void (*spoil)(Built&);
    std::uint16_t blockCount;
    GwlResult result;
};

class CommandMessageFault : public ::testing::TestWithParam<FaultCase>
{};

TEST_P(CommandMessageFault, IsRefusedWithoutReadingPastTheBlocks)
{
    const FaultCase& c = GetParam();
    // Two data bytes and three spare ones give the command block room for five, so a dataLength of
    // 6 is the first that runs past it.
    Built built("AB");
    c.spoil(built);
    message::CommandRequest request;
    // Compared as text so that a failure prints the result words in hexadecimal.
    EXPECT_EQ(resultText(message::parseCommand(built.message, c.blockCount, &request)), resultText(c.result));
}

const GwlResult Malformed = gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_MALFORMED);

// The four bytes before the command structure are its block header: the type at -4 and -3, the
// size at -2 and -1, low byte first. Writing 0xFF to -1 makes the size at least 0xFF00, far beyond
// this message. A dataLength of 0xFFFFFFFF would wrap around if the structure's size were added to
// it in 32 bits, so it checks the comparison as well as the limit. The other cases remove a
// terminating NUL, the header tag or the agreement of the block counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandMessageFault,
    ::testing::Values(
        FaultCase{"BlockCountDiffers", [](Built&) {}, 3, Malformed},
        FaultCase{"DataLongerThanBlock", [](Built& b) { b.command->dataLength = 6; }, 2, Malformed},
        FaultCase{"HugeDataLength", [](Built& b) { b.command->dataLength = 0xFFFFFFFF; }, 2, Malformed},
        FaultCase{"NameWithoutNul",
                  [](Built& b) { std::memset(b.command->name, 'N', sizeof b.command->name); }, 2, Malformed},
        FaultCase{
            "InformationWithoutNul",
            [](Built& b) { std::memset(b.parameters->information, 'I', sizeof b.parameters->information); },
            2, Malformed},
        FaultCase{"CommandBlockRetyped", [](Built& b) { reinterpret_cast<char*>(b.command)[-4] = 0x01; }, 2,
                  gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_MISSING_BLOCK)},
        FaultCase{"BlockSizeBeyondMessage",
                  [](Built& b) { reinterpret_cast<char*>(b.command)[-1] = char(0xFF); }, 2, Malformed},
        FaultCase{"HeaderTag", [](Built& b) { b.message->tag = 0; }, 2, Malformed}),
    [](const auto& info) { return std::string(info.param.name); });

// A block's size field has 16 bits, so 0x10000 is the first size it cannot hold. The message
// pointer must stay null, which leaves the caller nothing to free.
TEST(CommandMessage, BlockOverItsSizeFieldIsRefused)
{
    GwlMessage* message = nullptr;
    void* block = nullptr;
    EXPECT_EQ(gwlNewMessage(GWL_BLOCK_COMMAND, 0x10000, &message, &block),
              gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_TOO_LARGE));
    EXPECT_EQ(message, nullptr);
}

TEST(ReplyMessage, HeaderThenReplyBlockThenRecord)
{
    // The literal is split because a hex escape takes in every hex digit that follows; the B after
    // \x03 would otherwise become part of the escape.
    const QByteArray raw("\x02"
                         "01000030050000\x03"
                         "B");
    message::MessagePtr reply;
    ASSERT_EQ(message::buildReply(raw, &reply), GWL_OK);
    CompletionLog log;
    // The callback is called directly, without a session, so buildReply is checked against the
    // same offsets that the command tests read.
    CompletionLog::callback(1, GWL_COMMAND_RAW, reply.get(), GWL_OK, &log);
    ASSERT_EQ(log.completions.size(), 1u);
    EXPECT_EQ(log.completions[0].blockType, GWL_BLOCK_COMMAND_REPLY);
    EXPECT_EQ(log.completions[0].isComplete, 1);
    EXPECT_EQ(log.completions[0].raw, raw);
}

} // namespace
