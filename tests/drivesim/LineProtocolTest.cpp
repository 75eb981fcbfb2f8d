/*
 * Checks the text framing of requests and replies against fixed examples, from the checksum
 * through parsing to building a reply. The first letter picks the kind of request, W for a
 * register and N for a command, and the last two characters hold the checksum. Parsing reports a
 * wrong checksum and malformed fields separately, so a caller has to look at both checksumOk and
 * problem.
 */
#include "LineProtocol.h"

#include <gtest/gtest.h>

using drivesim::Request;

namespace {

TEST(LineProtocol, KnownLinesCarryTheirChecksum)
{
    // The checksum is the negated low byte of the sum of the hex pairs after the letter. For
    // W11030401F4F3, 11 + 03 + 04 + 01 + F4 is 0x10D, and 0x0D negated is F3.
    for (const std::string line :
         {"W1002C6000028", "N1100EF", "W1120049153E7", "W112004999999", "W11030401F4F3"}) {
        SCOPED_TRACE(line);
        const std::string body = line.substr(0, line.size() - 2);
        EXPECT_EQ(drivesim::hexDigits(static_cast<unsigned>(drivesim::lineChecksum(body)), 2),
                  line.substr(line.size() - 2));
        EXPECT_TRUE(drivesim::parseRequest(line).checksumOk);
        EXPECT_EQ(drivesim::finishReply(body, true), line + "\r");
    }
}

TEST(LineProtocol, ChecksumGroupsAndOddCharacters)
{
    struct Case
    {
        const char* text;
        int checksum;
    };
    // An odd last digit counts by itself: N123 gives 0x12 + 0x03 = 0x15, negated 0xEB. WFF01 adds
    // up to 0x100 and wraps to 0. A character that is no hex digit counts as 0, so N1G is 0x10;
    // lower case counts like upper case.
    const Case cases[] = {{"N", 0}, {"N1", 0xFF}, {"N123", 0xEB}, {"WFF01", 0}, {"N1G", 0xF0}, {"N1a", 0xE6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(drivesim::lineChecksum(c.text), c.checksum);
    }
}

TEST(LineProtocol, ParsesRegisterRequests)
{
    const Request write = drivesim::parseRequest("W11030401F4F3");
    EXPECT_EQ(write.kind, Request::Kind::Register);
    EXPECT_EQ(write.node, '1');
    EXPECT_EQ(write.access, '1');
    EXPECT_EQ(write.address, 0x0304);
    EXPECT_EQ(write.data, 0x01F4);
    EXPECT_TRUE(write.problem.empty());

    struct Bad
    {
        const char* line;
        bool checksumOk;
    };
    const Bad bad[] = {
        {"W1002C600", false},     // short
        {"W10G2C6000000", false}, // not hexadecimal
        {"W1302C6000025", true},  // no such access mode
        {"W1002C60000FF", false}, // checksum wrong, fields fine
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.line);
        const Request r = drivesim::parseRequest(b.line);
        EXPECT_EQ(r.kind, Request::Kind::Register);
        EXPECT_EQ(r.checksumOk, b.checksumOk);
        // A wrong checksum alone is no problem in this sense: the fields were still read.
        EXPECT_EQ(r.problem.empty(), std::string(b.line) == "W1002C60000FF");
    }
}

TEST(LineProtocol, ParsesCommandRequests)
{
    struct Case
    {
        const char* line;
        int mode;
        const char* id;
        int command;
        bool hasDataByte;
        int dataByte;
        const char* tail;
    };
    // In mode C a data byte follows the command: 1C 03 51 02 is mode C, id 03, command 0x51 and
    // data byte 0x02. What is left before the checksum is the tail.
    const Case cases[] = {
        {"N1100EF", 1, "00", 0, false, 0, ""},
        {"N1600483B67", 6, "00", 0x48, false, 0, "3B"},
        {"N1C03510200010000006429", 0xC, "03", 0x51, true, 0x02, "000100000064"},
        {"N1900E7", 9, "00", 0, false, 0, ""}, // data mode without command: no data byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Request r = drivesim::parseRequest(c.line);
        EXPECT_EQ(r.kind, Request::Kind::Command);
        EXPECT_TRUE(r.checksumOk);
        EXPECT_TRUE(r.problem.empty()) << r.problem;
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.hasDataByte, c.hasDataByte);
        EXPECT_EQ(r.dataByte, c.dataByte);
        EXPECT_EQ(r.tail, c.tail);
    }
    // N19014F names a command in a data mode but has no data byte after it, unlike N1900 above,
    // which has no command.
    for (const char* bad : {"N1", "N1Z00xx", "N1100Gxx", "N19014Fxx"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(drivesim::parseRequest(bad).problem.empty());
    }
    EXPECT_EQ(drivesim::parseRequest("X1100EF").kind, Request::Kind::Invalid);
    EXPECT_EQ(drivesim::parseRequest("").kind, Request::Kind::Invalid);
}

TEST(LineProtocol, FramesAndCorruptsReplies)
{
    // With the checksum turned off, 00 stands in its place, so the reply keeps its length.
    EXPECT_EQ(drivesim::finishReply("W1002C60001", false), "W1002C6000100\r");
    // A block read: the header's checksum right behind it, the words after.
    EXPECT_EQ(drivesim::finishBlockReply("W12300003E8", "00010002", true), "W12300003E8D300010002\r");

    const std::string corrupt = drivesim::corruptChecksum("W1002C6000127\r");
    EXPECT_EQ(corrupt.size(), 14u);
    EXPECT_NE(corrupt, "W1002C6000127\r");
    EXPECT_EQ(corrupt.substr(0, 11), "W1002C60001");
    const std::string block = drivesim::corruptChecksum("W12300003E8D300010002\r");
    // The header fills characters 0 to 10 and its checksum 11 and 12. The damage must land there
    // and not on the last two characters, which belong to the data words.
    EXPECT_EQ(block.substr(13), "00010002\r");
    EXPECT_NE(block.substr(11, 2), "D3");
    EXPECT_EQ(drivesim::corruptChecksum("\r"), "\r");
}

} // namespace
