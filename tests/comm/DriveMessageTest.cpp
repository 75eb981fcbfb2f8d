#include "comm/DriveMessage.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <ostream>

using comm::BuildCommandRequest;
using comm::BuildDriveRequest;
using comm::ClassifyReply;
using comm::CommandRequest;
using comm::ComputeChecksum;
using comm::DriveReply;
using comm::ReplyOutcome;

namespace {

QString line(const char* text)
{
    return QString::fromLatin1(text) + u'\r';
}

// Known lines of the protocol, checksum included.
TEST(DriveMessageChecksum, KnownLinesCarryTheirChecksum)
{
    for (const char* text : {"W1002C6000028", "N1100EF", "W1120049153E7", "W112004999999", "W11030401F4F3"}) {
        const QString known = QString::fromLatin1(text);
        SCOPED_TRACE(text);
        EXPECT_EQ(comm::ChecksumText(ComputeChecksum(known.chopped(2))), known.right(2));
        EXPECT_TRUE(DriveReply(known).hasValidChecksum());
    }
}

TEST(DriveMessageChecksum, GroupsOddTextsAndNonHexCharacters)
{
    struct Case
    {
        const char* text;
        int checksum;
    };
    const Case cases[] = {
        {"N", 0},        // nothing after the letter
        {"N1", 0xFF},    // a last single character is its own group
        {"N123", 0xEB},  // 0x12 + 0x3
        {"W80", 0x80},   // a sum of 0x80
        {"WFF01", 0x00}, // a sum of 0x100 gives 0
        {"N1G", 0xF0},   // G counts as 0: 0x10
        {"n1a2b", 0xBB}, // lower case digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ComputeChecksum(QString::fromLatin1(c.text)), c.checksum);
    }
    EXPECT_EQ(comm::ChecksumText(0x0A), QStringLiteral("0A"));
}

TEST(DriveMessageRequest, RegisterRequests)
{
    struct Case
    {
        quint16 axis;
        const char* address;
        const char* data;
        int mode;
        const char* expected; // null when refused
    };
    const Case cases[] = {
        {1, "02C6", "", 0, "W1002C6000028"},
        {1, "02C6", "1234", 0, "W1002C6000028"}, // a read ignores its data
        {1, "02c6", "", 0, "W1002C6000028"},     // lower case goes out in upper case
        {1, "2004", "9153", 1, "W1120049153E7"},
        {1, "2004", "9999", 1, "W112004999999"},
        {1, "0304", "01f4", 1, "W11030401F4F3"},
        {1, "3000", "03E8", 2, "W12300003E8D3"},
        {0x1F, "0000", "", 0, "W1000000000F0"}, // only the first digit of the axis address
        {10, "0000", "", 0, "WA00000000060"},
        {1, "2C6", "", 0, nullptr},       // short address
        {1, "2004", "153", 1, nullptr},   // short data
        {1, "2004", "91530", 1, nullptr}, // long data
        {1, "2004", "9153", 3, nullptr},  // no such access mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : c.address);
        const auto request =
            BuildDriveRequest(c.axis, QString::fromLatin1(c.address), QString::fromLatin1(c.data), c.mode);
        if (c.expected) {
            ASSERT_TRUE(request.has_value());
            EXPECT_EQ(*request, line(c.expected));
        } else {
            EXPECT_FALSE(request.has_value());
        }
    }
}

TEST(DriveMessageRequest, CommandRequests)
{
    struct Case
    {
        CommandRequest request;
        const char* expected;
    };
    const Case cases[] = {
        {{1, 101, 0, "", false, ""}, "N1100EF"},              // status poll: no command, ID 00
        {{1, 101, 0, "01", false, ""}, "N110001EE"},          // tail follows as it stands
        {{2, 101, 0, "", false, ""}, "N126589"},              // command 0 outside mode 1 carries the ID
        {{6, 101, 0x6A, "", false, "00000000"}, "N16006A80"}, // mode 6: ID 00 whatever the command
        {{6, 101, 72, "3B", false, ""}, "N1600483B67"},       // a tail as sub-command
        {{2, 0x1FF, 69, "0001", false, ""}, "N12FF450001A9"}, // low byte of the entry index
        {{4, 3, 81, "000100000064", true, "00000010"}, "N1C03510200010000006429"},
        {{1, 101, 0, "", true, "11111111"}, "N1900E7"}, // data flag without command: no data byte
        {{5, 7, 0x62, "", true, "1 "}, "N1D07620179"},  // binary text up to its first other character
        {{2, 1, 0x5e, "ab", false, ""}, "N12015EABE4"}, // upper-cased after the checksum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(BuildCommandRequest(1, c.request), line(c.expected));
        EXPECT_TRUE(DriveReply(QString::fromLatin1(c.expected)).hasValidChecksum());
    }
}

TEST(DriveMessageReply, FieldsOfRegisterAndCommandReplies)
{
    const DriveReply read(line("W1002C6000127"));
    EXPECT_TRUE(read.isRegisterReply());
    EXPECT_EQ(read.registerAddress(), QStringLiteral("02C6"));
    EXPECT_EQ(read.registerValue(), QStringLiteral("0001"));
    EXPECT_TRUE(read.hasValidChecksum());

    const DriveReply status(line("N1000000006EA"));
    EXPECT_TRUE(status.carriesStatusWord());
    EXPECT_EQ(status.statusWord(), quint16(0x0006));
    EXPECT_EQ(status.id(), 0u);

    const DriveReply variable(line("N13056200060000002A56"));
    EXPECT_EQ(variable.statusWord(), quint16(0x0006));
    EXPECT_EQ(variable.variableValue(), QStringLiteral("0000002A"));

    const DriveReply version(line("N12003F300F12342A"));
    EXPECT_FALSE(version.carriesStatusWord());
    EXPECT_EQ(version.code(), 0x3Fu);
    EXPECT_EQ(version.commandData(), QStringLiteral("300F1234"));

    // A block read: checksum of the first 11 characters at 11-12, the words behind it.
    const DriveReply block(line("W12300003E8D3000100020003"));
    EXPECT_EQ(block.checksumField(), QStringLiteral("D3"));
    EXPECT_TRUE(block.hasValidChecksum());
}

TEST(DriveMessageReply, ShortOrCorruptRepliesNeverReadPastTheirEnd)
{
    const DriveReply tiny(QStringLiteral("N"));
    EXPECT_TRUE(tiny.mode().isNull());
    EXPECT_FALSE(tiny.id().has_value());
    EXPECT_TRUE(tiny.commandData().isEmpty());
    EXPECT_TRUE(tiny.variableValue().isEmpty());
    EXPECT_FALSE(tiny.hasValidChecksum());
    EXPECT_TRUE(DriveReply(QString()).field(0, 1).isEmpty());
    EXPECT_TRUE(DriveReply(QStringLiteral("W1002C6")).registerValue().isEmpty());
    EXPECT_FALSE(DriveReply(QStringLiteral("W12")).hasValidChecksum());

    // One character changed: the checksum no longer matches.
    EXPECT_FALSE(DriveReply(line("W1002C6000227")).hasValidChecksum());
    // The checksum is compared as upper-case text.
    EXPECT_FALSE(DriveReply(line("N1100ef")).hasValidChecksum());
}

TEST(DriveMessageReply, ErrorAndStoreStateClassification)
{
    struct Case
    {
        const char* reply;
        const char* request;
        ReplyOutcome outcome;
        int code;
        int id;
    };
    const Case cases[] = {
        {"W1002C6000127", "W1002C6000028", ReplyOutcome::Good, 0, 0},
        {"W1302C60000xx", "W1002C6000028", ReplyOutcome::DriveError, 0x103, 0}, // failed read: 259
        {"W1420040000xx", "W1120049153E7", ReplyOutcome::DriveError, 0x114, 0}, // refused write: 276
        {"W1920040000xx", "W1120049153E7", ReplyOutcome::DriveError, 0x119, 0},
        {"W1A20040000xx", "W1120049153E7", ReplyOutcome::Good, 0, 0}, // not a digit
        {"W1330000000xx", "", ReplyOutcome::DriveError, 0x103, 0},    // no request in flight
        {"N1000000006xx", "N1100EF", ReplyOutcome::Good, 0, 0},
        {"N1105210004xx", "N12054500", ReplyOutcome::DriveError, 0x21, 5},
        {"N1107B70000xx", "N1100EF", ReplyOutcome::StoreState, 0xB7, 7},
        {"N1100B00000xx", "N1100EF", ReplyOutcome::StoreState, 0xB0, 0},
        {"N1100BF0000xx", "N1100EF", ReplyOutcome::StoreState, 0xBF, 0},
        {"N1100C00000xx", "N1100EF", ReplyOutcome::DriveError, 0xC0, 0},
        {"N12006A4142xx", "N16006A80", ReplyOutcome::Good, 0, 0},
        {"N11", "N1100EF", ReplyOutcome::Malformed, 0, 0},           // too short for a code
        {"N1105Z10004xx", "N1100EF", ReplyOutcome::Malformed, 0, 0}, // code not hexadecimal
        {"N1000000G06xx", "N1100EF", ReplyOutcome::Malformed, 0, 0}, // status word not hexadecimal
        {"N110521xx", "N1100EF", ReplyOutcome::Malformed, 0, 0},     // error without status word
        {"W13", "W1002C6000028", ReplyOutcome::Malformed, 0, 0},
        {"W1002C6", "W1002C6000028", ReplyOutcome::Malformed, 0, 0},
        {"X1002C60001D7", "W1002C6000028", ReplyOutcome::NotAReply, 0, 0},
        {"", "W1002C6000028", ReplyOutcome::NotAReply, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto result = ClassifyReply(DriveReply(line(c.reply)), QString::fromLatin1(c.request));
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.id, c.id);
    }
}

TEST(DriveMessageReply, MatchesTheRequestInFlight)
{
    struct Case
    {
        const char* reply;
        const char* request;
        bool matches;
    };
    const Case cases[] = {
        {"W1002C6000127", "W1002C6000028", true},
        {"W1402C60000xx", "W1102C60000xx", true},  // an error reply names the register too
        {"W1000000000F0", "W1002C6000028", false}, // another register
        {"W1002C6000127", "N1100EF", false},
        {"N1000000002EE", "N1100EF", true},
        {"N1000000002EE", "W1002C6000028", false},
        {"W1002C6000127", "", false}, // nothing in flight
        {"W10", "W1002C6000028", false},
        {"X1002C6000127", "W1002C6000028", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " / " + c.request);
        EXPECT_EQ(comm::IsReplyToRequest(DriveReply(line(c.reply)), QString::fromLatin1(c.request)),
                  c.matches);
    }
}

} // namespace
