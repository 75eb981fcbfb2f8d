#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace uxquilo {

// One recorded excitation: the torque reference (percent of rated torque) and the motor speed (r/min).
struct Record
{
    std::vector<double> torque;
    std::vector<double> speed;
};

// The record as the drive uploads it: per sample speed high and low word, torque high and low word,
// each pair a signed 32-bit count. Trailing words short of a whole sample are ignored.
Record decodeRecord(std::span<const uint16_t> words);
std::vector<uint16_t> encodeRecord(const Record& record);
// The drive's check over the uploaded words: their sum modulo 0x10000.
uint16_t recordChecksum(std::span<const uint16_t> words);

} // namespace uxquilo
