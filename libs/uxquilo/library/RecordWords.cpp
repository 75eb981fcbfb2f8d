/*
 * Converts between a Record in physical units and the 16-bit words of the drive's upload, four
 * words per sample, and sums such words for comparison with a checksum. Both directions must keep
 * the same word order and units.
 */
#include "library/RecordWords.h"

#include "library/DriveRegisters.h"

#include <cmath>
#include <numeric>

namespace uxquilo {

namespace {

// Widened to unsigned before the shift, so a set top bit is not shifted into a signed int; 0xFFFF
// and 0xFFFE give -2.
int32_t joined(uint16_t high, uint16_t low)
{
    return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | low);
}

void appendCount(std::vector<uint16_t>& words, double value, double unit)
{
    // Rounds to the nearest count, as a quotient just below a whole number would otherwise lose
    // one. Going through int32_t gives negative counts their two's complement form.
    const auto count = static_cast<uint32_t>(static_cast<int32_t>(std::lround(value / unit)));
    words.push_back(static_cast<uint16_t>(count >> 16));
    words.push_back(static_cast<uint16_t>(count & 0xFFFF));
}

} // namespace

Record decodeRecord(std::span<const uint16_t> words)
{
    const size_t samples = words.size() / registers::kRecordWordsPerSample;
    Record record;
    record.torque.reserve(samples);
    record.speed.reserve(samples);
    for (size_t i = 0; i < samples; ++i) {
        const auto sample =
            words.subspan(i * registers::kRecordWordsPerSample, registers::kRecordWordsPerSample);
        record.speed.push_back(joined(sample[0], sample[1]) * registers::kSpeedUnit);
        record.torque.push_back(joined(sample[2], sample[3]) * registers::kTorqueUnit);
    }
    return record;
}

std::vector<uint16_t> encodeRecord(const Record& record)
{
    std::vector<uint16_t> words;
    words.reserve(record.speed.size() * registers::kRecordWordsPerSample);
    // Stops at the shorter of the two vectors.
    for (size_t i = 0; i < record.speed.size() && i < record.torque.size(); ++i) {
        appendCount(words, record.speed[i], registers::kSpeedUnit);
        appendCount(words, record.torque[i], registers::kTorqueUnit);
    }
    return words;
}

uint16_t recordChecksum(std::span<const uint16_t> words)
{
    // Summed in unsigned int, then cut to the low 16 bits: 0xFFFF + 2 gives 1.
    return static_cast<uint16_t>(std::accumulate(words.begin(), words.end(), 0u));
}

} // namespace uxquilo
