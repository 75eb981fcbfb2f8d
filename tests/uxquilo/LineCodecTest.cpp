/*
 * Checks the text frames exchanged with a drive: how requests are spelled, and how replies are
 * decoded or sorted into a ReplyProblem. A reply is parsed against the request it answers, so the
 * cases pair a request built by the codec with a hand-written reply. checksummed() closes a frame
 * with the codec's own checksum, while the wrong ones are written out as 00. The last suite turns
 * pairs of hex digits into text.
 */
#include "drive/LineCodec.h"

#include <gtest/gtest.h>

using namespace uxquilo::drive;

namespace {

std::string checksummed(const std::string& body)
{
    return body + hexWord(static_cast<unsigned>(uxquilo::drive::lineChecksum(body)), 2);
}

// Two of these requests spell their checksum out. The others take it from lineChecksum(), which
// the codec supplies itself, so only the literals pin down its result.
TEST(LineCodecTest, RequestsCarryTheirChecksum)
{
    EXPECT_EQ(registerRequest('1', '0', 0x02C6, 0x1234), "W1002C6000028"); // a read sends no data
    EXPECT_EQ(registerRequest('1', '1', 0x6100, 0xFFFF), checksummed("W116100FFFF"));
    EXPECT_EQ(registerRequest('A', '2', 0x7000, 0x0080), checksummed("WA270000080"));
    EXPECT_EQ(commandRequest('1', 2, 0x45, "01"), checksummed("N12004501"));
    EXPECT_EQ(statusRequest('1'), "N1100EF");
}

// -------------------------------------------------------------------------------------------------
struct RegisterReplyCase
{
    const char* name;
    std::string request;
    std::string reply;
    bool checksums;
    ReplyProblem problem;
    uint16_t value;
    int errorCode;
};

class RegisterReplyTest : public testing::TestWithParam<RegisterReplyCase>
{};

TEST_P(RegisterReplyTest, Parses)
{
    const auto& c = GetParam();
    const auto reply = parseRegisterReply(c.reply, c.request, c.checksums);
    EXPECT_EQ(reply.problem, c.problem);
    // The value is compared on failures too: badChecksum carries a 2 but has to report 0.
    EXPECT_EQ(reply.value, c.value);
    EXPECT_EQ(reply.errorCode, c.errorCode);
}

// A read is answered with the register's value, so its data may differ from the request's 0000.
// The answer to a write is an echo that has to match in register and value.
const std::string kRead = registerRequest('1', '0', 0x6000, 0);
const std::string kWrite = registerRequest('1', '1', 0x6010, 0x0400);

// Malformed means the text cannot be read as a register reply, Mismatch that it reads well but
// answers another request. commandReply has the right length and checksum and fails by its leading
// N. badChecksum and checksumOff are the same frame: with checksums off, the last two characters
// are still there but are not compared. A refusal shows as a 5 where the command digit stood.
INSTANTIATE_TEST_SUITE_P(
    Replies, RegisterReplyTest,
    testing::Values(
        RegisterReplyCase{"read", kRead, checksummed("W1060000002"), true, ReplyProblem::None, 2, 0},
        RegisterReplyCase{"writeEcho", kWrite, checksummed("W1160100400"), true, ReplyProblem::None, 0x400,
                          0},
        RegisterReplyCase{"badChecksum", kRead, "W106000000200", true, ReplyProblem::Checksum, 0, 0},
        RegisterReplyCase{"checksumOff", kRead, "W106000000200", false, ReplyProblem::None, 2, 0},
        RegisterReplyCase{"otherRegister", kRead, checksummed("W1060010002"), true, ReplyProblem::Mismatch, 0,
                          0},
        RegisterReplyCase{"otherNode", kRead, checksummed("W2060000002"), true, ReplyProblem::Mismatch, 0, 0},
        RegisterReplyCase{"echoOfAnotherValue", kWrite, checksummed("W1160100401"), true,
                          ReplyProblem::Mismatch, 0, 0},
        RegisterReplyCase{"refusedWrite", kWrite, checksummed("W1560100000"), true, ReplyProblem::DriveError,
                          0, 0x115},
        RegisterReplyCase{"notHex", kRead, checksummed("W10600000G2"), true, ReplyProblem::Malformed, 0, 0},
        RegisterReplyCase{"short", kRead, "W10600", true, ReplyProblem::Malformed, 0, 0},
        RegisterReplyCase{"commandReply", kRead, checksummed("N1000000000"), true, ReplyProblem::Malformed, 0,
                          0}),
    [](const auto& info) { return std::string(info.param.name); });

// -------------------------------------------------------------------------------------------------
struct BlockReplyCase
{
    const char* name;
    std::string reply;
    ReplyProblem problem;
    std::vector<uint16_t> words;
};

class BlockReplyTest : public testing::TestWithParam<BlockReplyCase>
{};

// Asks for three words from 0x7000, so a good reply is the checksummed header and twelve hex
// digits.
const std::string kBlock = registerRequest('1', '2', 0x7000, 3);

TEST_P(BlockReplyTest, Parses)
{
    const auto& c = GetParam();
    const auto reply = parseBlockReply(c.reply, kBlock, true);
    EXPECT_EQ(reply.problem, c.problem);
    // One bad word voids the good ones before it: 0001FFFF80X0 has to leave the list empty.
    EXPECT_EQ(reply.words, c.words);
}

// The checksum covers the header alone. Eight or thirteen digits after a count of 3 are Malformed.
// otherCount agrees with itself, two words announced and two sent, but three were asked for. A
// refusal carries no words and still counts as a DriveError.
INSTANTIATE_TEST_SUITE_P(
    Replies, BlockReplyTest,
    testing::Values(
        BlockReplyCase{
            "words", checksummed("W1270000003") + "0001FFFF8000", ReplyProblem::None, {1, 0xFFFF, 0x8000}},
        BlockReplyCase{"missingWord", checksummed("W1270000003") + "0001FFFF", ReplyProblem::Malformed, {}},
        BlockReplyCase{
            "extraCharacters", checksummed("W1270000003") + "0001FFFF80000", ReplyProblem::Malformed, {}},
        BlockReplyCase{
            "notHexWord", checksummed("W1270000003") + "0001FFFF80X0", ReplyProblem::Malformed, {}},
        BlockReplyCase{"badHeaderChecksum",
                       "W127000000300"
                       "0001FFFF8000",
                       ReplyProblem::Checksum,
                       {}},
        BlockReplyCase{"otherBlock", checksummed("W1270040003") + "0001FFFF8000", ReplyProblem::Mismatch, {}},
        BlockReplyCase{"otherCount", checksummed("W1270000002") + "0001FFFF", ReplyProblem::Mismatch, {}},
        BlockReplyCase{"refused", checksummed("W1570000000"), ReplyProblem::DriveError, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// -------------------------------------------------------------------------------------------------
struct CommandReplyCase
{
    const char* name;
    std::string request;
    std::string reply;
    ReplyProblem problem;
    std::optional<uint16_t> status;
    std::string data;
};

class CommandReplyTest : public testing::TestWithParam<CommandReplyCase>
{};

TEST_P(CommandReplyTest, Parses)
{
    const auto& c = GetParam();
    const auto reply = parseCommandReply(c.reply, c.request, true);
    EXPECT_EQ(reply.problem, c.problem);
    // Failed cases hold fillers for status and data, which are not compared.
    if (c.problem == ReplyProblem::None) {
        EXPECT_EQ(reply.statusWord(), c.status);
        EXPECT_EQ(reply.data, c.data);
    }
}

const std::string kServoOn = commandRequest('1', 2, 0x45, "01");
const std::string kModel = commandRequest('1', 2, 0x6A);

// The status word is the first four digits of the data: 54565A gives 0x5456. A reply without data
// is still good but has no status word. In replies that begin N1100, the next two digits decide:
// 0A is an error, while B4 in answer to a status request is not.
INSTANTIATE_TEST_SUITE_P(
    Replies, CommandReplyTest,
    testing::Values(
        CommandReplyCase{"servoStatus", kServoOn, checksummed("N1000450006"), ReplyProblem::None, 0x0006,
                         "0006"},
        CommandReplyCase{"data", kModel, checksummed("N12006A54565A"), ReplyProblem::None, 0x5456, "54565A"},
        CommandReplyCase{"status", statusRequest('1'), checksummed("N1000000002"), ReplyProblem::None, 0x0002,
                         "0002"},
        CommandReplyCase{"storingStateIsNoError", statusRequest('1'), checksummed("N1100B40002"),
                         ReplyProblem::None, 0x0002, "0002"},
        CommandReplyCase{"error", kServoOn, checksummed("N11000A0002"), ReplyProblem::DriveError, {}, ""},
        CommandReplyCase{
            "otherCommand", kServoOn, checksummed("N1000460006"), ReplyProblem::Mismatch, {}, ""},
        CommandReplyCase{"badChecksum", kServoOn, "N100045000600", ReplyProblem::Checksum, {}, ""},
        CommandReplyCase{"noStatusWord", kModel, checksummed("N12006A"), ReplyProblem::None, {}, ""},
        CommandReplyCase{
            "registerReply", kServoOn, checksummed("W1060000002"), ReplyProblem::Malformed, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct HexTextCase
{
    const char* hex;
    std::optional<std::string> text;
};

class HexTextTest : public testing::TestWithParam<HexTextCase>
{};

TEST_P(HexTextTest, Decodes)
{
    EXPECT_EQ(textFromHexPairs(GetParam().hex), GetParam().text);
}

// A zero byte ends the text, so 54000041 gives T and drops the 41. An odd number of digits or a
// character that is not hex gives no text at all, unlike empty input, which gives an empty text.
INSTANTIATE_TEST_SUITE_P(Texts, HexTextTest,
                         testing::Values(HexTextCase{"544F52", "TOR"}, HexTextCase{"", ""},
                                         HexTextCase{"54000041", "T"}, HexTextCase{"544", std::nullopt},
                                         HexTextCase{"54XZ", std::nullopt}, HexTextCase{"7e7E", "~~"}));

} // namespace
