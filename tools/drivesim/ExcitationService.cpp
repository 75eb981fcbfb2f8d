/*
 * Simulates an excitation run of the axis: a reference is read from registers, played through the
 * axis model, and the resulting speed and torque are handed back in registers. The run is computed
 * in full at the start, and tick() only waits for its end time or a reason to stop. The state is
 * kept both in m_state and in the state register, and finish() sets the two together. Record and
 * checksum are replaced only by a run that ends as Done.
 */
#include "ExcitationService.h"

#include "DriveContext.h"
#include "DriveState.h"

#include <algorithm>
#include <cmath>

namespace drivesim {

namespace {

constexpr uint16_t kStateRegister = 0x6000;
constexpr uint16_t kCycleRegister = 0x6001;
constexpr uint16_t kShortestRegister = 0x6002;
constexpr uint16_t kLongestRegister = 0x6003;
constexpr uint16_t kAmplitudeRegister = 0x6004;
constexpr uint16_t kCapacityRegister = 0x6005;
constexpr uint16_t kChecksumRegister = 0x6006;
constexpr uint16_t kLengthRegister = 0x6010;
constexpr uint16_t kLeadInRegister = 0x6011;
constexpr uint16_t kMultipleRegister = 0x6012;
constexpr uint16_t kRotationsRegister = 0x6013;
constexpr uint16_t kReferenceFirst = 0x6100;
constexpr uint16_t kRecordFirst = 0x7000;

constexpr uint16_t kFunctionForward = 0x1081;
constexpr uint16_t kFunctionReverse = 0x1082;

constexpr uint16_t kCycleUs = 125;
constexpr uint16_t kShortest = 2;
constexpr uint16_t kLongest = 20;
constexpr uint16_t kAmplitudeLimit = 300;
constexpr uint16_t kCapacity = 1024;
// Speed and torque, each as a 32-bit count in two registers.
constexpr int kWordsPerSample = 4;

RegisterCell cell(uint16_t value, int minimum, int maximum, bool readOnly)
{
    RegisterCell c;
    c.value = value;
    c.minimum = minimum;
    c.maximum = maximum;
    c.readOnly = readOnly;
    return c;
}

// Stores thousandths as a signed 32-bit count, high word first: 1.5 becomes 1500, the words 0x0000
// and 0x05DC; -1.5 becomes 0xFFFF and 0xFA24.
void appendCount(std::vector<uint16_t>& words, double value)
{
    const auto count = static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 1000.0)));
    words.push_back(static_cast<uint16_t>(count >> 16));
    words.push_back(static_cast<uint16_t>(count & 0xFFFF));
}

} // namespace

ExcitationService::ExcitationService(DriveState& state, const AxisParameters& axis)
    : m_axis(axis)
{
    state.seed(kStateRegister, cell(0, 0, 0xFFFF, true));
    state.seed(kCycleRegister, cell(kCycleUs, 0, 0xFFFF, true));
    state.seed(kShortestRegister, cell(kShortest, 0, 0xFFFF, true));
    state.seed(kLongestRegister, cell(kLongest, 0, 0xFFFF, true));
    state.seed(kAmplitudeRegister, cell(kAmplitudeLimit, 0, 0xFFFF, true));
    state.seed(kCapacityRegister, cell(kCapacity, 0, 0xFFFF, true));
    state.seed(kChecksumRegister, cell(0, 0, 0xFFFF, true));
    state.seed(kLengthRegister, cell(kCapacity, 1, kCapacity, false));
    state.seed(kLeadInRegister, cell(kCapacity / 4, 0, kCapacity, false));
    state.seed(kMultipleRegister, cell(kShortest, kShortest, kLongest, false));
    state.seed(kRotationsRegister, cell(1, 1, 1000, false));
    for (uint16_t i = 0; i < kCapacity; ++i)
        state.seed(static_cast<uint16_t>(kReferenceFirst + i), cell(0, -32768, 32767, false));
    // 1024 samples of 4 words fill 7000h to 7FFFh, just enough for a record of the greatest
    // length.
    for (uint16_t i = 0; i < kCapacity * kWordsPerSample; ++i)
        state.seed(static_cast<uint16_t>(kRecordFirst + i), cell(0, 0, 0xFFFF, true));
}

void ExcitationService::registerWritten(uint16_t address, uint16_t value, DriveContext& drive)
{
    DriveState& state = drive.state();
    const uint16_t function = state.function();
    if (address != kExecuteRegister || value != 0x0001 ||
        (function != kFunctionForward && function != kFunctionReverse))
        return;
    // The function number was copied above because this call sets the register to 0.
    state.functionDone();
    // A start while an excitation runs changes nothing.
    if (m_state != State::Running)
        start(function == kFunctionReverse, drive);
}

void ExcitationService::start(bool reverse, DriveContext& drive)
{
    DriveState& state = drive.state();
    const int length = state.read(kLengthRegister).value_or(0);
    const int leadIn = state.read(kLeadInRegister).value_or(0);
    const uint16_t word = state.statusWord();
    // The register limits let the lead-in go up to 1024 whatever the length is, so the two are
    // compared here. The index calculation below relies on it.
    if (!(word & kStatusServoOn) || (word & kStatusAlarm) || leadIn > length) {
        finish(State::Refused, drive);
        return;
    }
    // A multiple of 2 gives 2 x 125 us = 250 us per sample.
    const double sampleSeconds = state.read(kMultipleRegister).value_or(kShortest) * kCycleUs * 1e-6;
    const double limitTurns = state.read(kRotationsRegister).value_or(1);

    // The whole excitation is worked out now and its record handed out when its time is up.
    m_axis.reset();
    m_record.clear();
    m_largestTurns = 0.0;
    m_reachesLimit = false;
    int played = 0;
    // The lead-in plays the tail of the reference first, so the axis is already moving when
    // recording begins at n = 0. With length 1024 and lead-in 256, n = -256 reads entry 768, n =
    // -1 reads 1023 and n = 0 reads entry 0.
    for (int n = -leadIn; n < length; ++n, ++played) {
        const auto at = static_cast<uint16_t>(kReferenceFirst + (n + length) % length);
        // The register holds signed hundredths: 0xFF38 is -200 and becomes -2.0.
        const double reference = static_cast<int16_t>(state.read(at).value_or(0)) / 100.0;
        const auto sample = m_axis.step(reverse ? -reference : reference, sampleSeconds);
        m_largestTurns = std::max(m_largestTurns, std::abs(sample.motorTurns));
        if (m_largestTurns > limitTurns) {
            m_reachesLimit = true;
            // The break skips the increment in the loop header, so the sample that crossed the
            // limit is counted here.
            ++played;
            break;
        }
        if (n >= 0) {
            appendCount(m_record, sample.speedRpm);
            appendCount(m_record, sample.torquePercent);
        }
    }
    // Lead-in samples take time too, and part milliseconds are rounded up: 1279 samples of 250 us
    // last 319.75 ms, so the end is 320 ms from now.
    m_endMs = drive.nowMs() + static_cast<int64_t>(std::ceil(played * sampleSeconds * 1000.0));
    m_state = State::Running;
    state.setValue(kStateRegister, static_cast<uint16_t>(m_state));
}

void ExcitationService::tick(DriveContext& drive)
{
    if (m_state != State::Running)
        return;
    DriveState& state = drive.state();
    const uint16_t word = state.statusWord();
    // Tested before the end time: a servo that went off or an alarm aborts the run even if its
    // time is up. A drive restart ends a run this way as well, since it clears the servo-on flag.
    if (!(word & kStatusServoOn) || (word & kStatusAlarm)) {
        finish(State::Aborted, drive);
        return;
    }
    if (drive.nowMs() < m_endMs)
        return;
    if (m_reachesLimit) {
        // Passing the rotation limit also switches the servo off, so a new start is refused until
        // it is on again.
        state.setFlag(kStatusServoOn, false);
        finish(State::RotationLimit, drive);
        return;
    }
    storeRecord(state);
    finish(State::Done, drive);
}

void ExcitationService::finish(State result, DriveContext& drive)
{
    // The state register is read-only for the line, which setValue() does not check.
    m_state = result;
    drive.state().setValue(kStateRegister, static_cast<uint16_t>(result));
}

void ExcitationService::storeRecord(DriveState& state) const
{
    uint16_t sum = 0;
    for (size_t i = 0; i < m_record.size(); ++i) {
        state.setValue(static_cast<uint16_t>(kRecordFirst + i), m_record[i]);
        // The checksum is the sum of the record's words modulo 65536: 0xFFFF + 0x0002 gives
        // 0x0001. After a shorter run, the registers past its end keep their old words and are not
        // in the sum.
        sum = static_cast<uint16_t>(sum + m_record[i]);
    }
    state.setValue(kChecksumRegister, sum);
}

void ExcitationService::dump(std::vector<std::string>& lines) const
{
    lines.push_back("excitation.state=" + std::to_string(static_cast<int>(m_state)));
    // Known from the start of a run, as the whole motion is computed there, so a dump during the
    // run already shows the final value.
    lines.push_back("excitation.turns=" + std::to_string(m_largestTurns));
    lines.push_back("excitation.resonance=" + std::to_string(m_axis.resonanceHz()));
    lines.push_back("excitation.antiresonance=" + std::to_string(m_axis.antiResonanceHz()));
}

} // namespace drivesim
