/*
 * Checks the conversion between 16-bit words and samples of speed and torque, and the checksum
 * over such words. A sample takes four words, speed before torque, each a signed 32-bit count of
 * thousandths with its high word first.
 */
#include "library/RecordWords.h"

#include <gtest/gtest.h>

using namespace uxquilo;

namespace {

TEST(RecordWordsTest, SignedCountsInTheirUnitsBothWays)
{
    const std::vector<uint16_t> words = {0x0000, 0x03E8, 0xFFFF, 0xFC18,  // 1 r/min, -1 %
                                         0xFFFF, 0xFFFF, 0x0001, 0x0000,  // -0.001 r/min, 65.536 %
                                         0x7FFF, 0xFFFF, 0x8000, 0x0000}; // the extremes
    const Record record = decodeRecord(words);
    ASSERT_EQ(record.speed.size(), 3u);
    EXPECT_DOUBLE_EQ(record.speed[0], 1.0);
    EXPECT_DOUBLE_EQ(record.torque[0], -1.0);
    EXPECT_DOUBLE_EQ(record.speed[1], -0.001);
    EXPECT_DOUBLE_EQ(record.torque[1], 65.536);
    EXPECT_DOUBLE_EQ(record.speed[2], 2147483.647);
    EXPECT_DOUBLE_EQ(record.torque[2], -2147483.648);
    EXPECT_EQ(encodeRecord(record), words);
}

TEST(RecordWordsTest, WordsShortOfASampleAreIgnored)
{
    EXPECT_EQ(decodeRecord(std::vector<uint16_t>{0, 1, 2}).speed.size(), 0u);
    EXPECT_EQ(decodeRecord(std::vector<uint16_t>{0, 1, 0, 1, 9}).speed.size(), 1u);
}

TEST(RecordWordsTest, ChecksumIsTheSumOfTheWords)
{
    // The sum is 0x11001, of which the low 16 bits remain.
    EXPECT_EQ(recordChecksum(std::vector<uint16_t>{0xFFFF, 0x0002, 0x1000}), 0x1001);
    EXPECT_EQ(recordChecksum({}), 0);
}

} // namespace
