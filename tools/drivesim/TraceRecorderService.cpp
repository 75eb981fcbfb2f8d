/*
 * Simulates a triggered two-channel recording into a ring of registers. The set-up command picks
 * the variables, register writes arm and start the recorder, and each tick then writes the samples
 * that have come due until the ring is complete. Samples are computed from their number alone, so
 * the trigger test can work out a signal again instead of reading the ring back. The state and the
 * sample counters link these steps.
 */
#include "TraceRecorderService.h"

#include "DriveContext.h"
#include "ProtocolCodes.h"
#include "TraceWaveform.h"

#include <cmath>

namespace drivesim {

namespace {

constexpr int kCommandTraceSetup = 0x5D;
constexpr int kTraceWorkMode = 6;
constexpr uint16_t kIo1Selector = 0x5000;
constexpr uint16_t kIo2Selector = 0x5001;
constexpr uint16_t kSamplingMultiple = 0x5002;
constexpr uint16_t kPreTrigger = 0x5003;
constexpr uint16_t kTriggerMode = 0x5004;
constexpr uint16_t kTriggerLevel = 0x5005;
constexpr uint16_t kTriggerAddress = 0x5006;
constexpr uint16_t kArmFunction = 0x2000;
constexpr uint16_t kStartValue = 0x0001;

constexpr int kSlopeNone = 0;
constexpr int kSlopeRising = 1;
constexpr int kSlopeFalling = 2;
constexpr int kSourceChannel2 = 2;
constexpr int kSourceIo = 3;

RegisterCell settingCell(uint16_t value, int minimum, int maximum, bool readOnly = false)
{
    RegisterCell c;
    c.value = value;
    c.minimum = minimum;
    c.maximum = maximum;
    c.readOnly = readOnly;
    return c;
}

// Samples recorded in one tick at most: a drive left waiting for a trigger for hours does not stall.
constexpr int64_t kMaxSamplesPerTick = 200000;

} // namespace

// Called from each entry point that needs the registers, as there is no separate set-up step. The
// flag keeps a later call from overwriting settings the host has written.
void TraceRecorderService::ensureRegisters(DriveContext& drive)
{
    if (m_registersMade)
        return;
    m_registersMade = true;
    DriveState& state = drive.state();
    state.seed(kIo1Selector, settingCell(0xA005, 0, 0xFFFF));
    state.seed(kIo2Selector, settingCell(0xA106, 0, 0xFFFF));
    state.seed(kSamplingMultiple, settingCell(2, 1, 0xFFFF));
    // The maximum of 999 leaves room in the ring for at least the trigger sample itself.
    state.seed(kPreTrigger, settingCell(100, 0, kRingSamples - 1));
    state.seed(kTriggerMode, settingCell(0x000D, 0, 0x000F));
    state.seed(kTriggerLevel, settingCell(100, 0, 0xFFFF));
    state.seed(kTriggerAddress, settingCell(0, 0, 0xFFFF, true));
    // Channel 1 takes 3000h to 33E7h and channel 2 3800h to 3BE7h, so the two never overlap.
    for (uint16_t i = 0; i < kRingSamples; ++i) {
        state.seed(static_cast<uint16_t>(kChannel1Buffer + i), settingCell(0, 0, 0xFFFF, true));
        state.seed(static_cast<uint16_t>(kChannel2Buffer + i), settingCell(0, 0, 0xFFFF, true));
    }
}

std::optional<std::string> TraceRecorderService::command(const Request& request, DriveContext& drive)
{
    if (request.command != kCommandTraceSetup)
        return std::nullopt;
    ensureRegisters(drive);
    return setUp(request, drive);
}

// Tail: variable 1, variable 2, the I/O codes' high bytes (two digits each), the multiple (four).
std::string TraceRecorderService::setUp(const Request& request, DriveContext& drive)
{
    if (request.mode != kTraceWorkMode)
        return drive.commandError(request, kErrorWorkMode);
    const std::string& tail = request.tail;
    // For example "0104A0A10002" selects variables 1 and 4. The I/O codes and the multiple are
    // only checked here; a recording takes them from the registers.
    if (tail.size() != 12)
        return drive.commandError(request, kErrorBadArgument);
    const auto variable1 = hexValue(tail.substr(0, 2));
    const auto variable2 = hexValue(tail.substr(2, 2));
    const auto ioHigh = hexValue(tail.substr(4, 4));
    const auto multiple = hexValue(tail.substr(8, 4));
    if (!variable1 || !variable2 || !ioHigh || !multiple)
        return drive.commandError(request, kErrorBadArgument);
    if (*variable1 > 5 || *variable2 > 5 || *multiple == 0)
        return drive.commandError(request, kErrorArgumentRange);
    m_variables = {static_cast<int>(*variable1), static_cast<int>(*variable2)};

    // Denominators go first: variable 1 gives 4, 10, 13 and 3, each as eight digits.
    std::string data;
    for (int variable : m_variables) {
        const waveform::Fraction drive1 = waveform::driveFactor(variable);
        for (int32_t number : {waveform::kUserRatio.denominator, waveform::kUserRatio.numerator,
                               drive1.denominator, drive1.numerator})
            data += hexDigits(static_cast<uint32_t>(number), 8);
    }
    return drive.finish(commandReplyBody(drive.node(), '6', request.id, "5D", data));
}

std::optional<char> TraceRecorderService::refuseRegister(const Request& /*request*/, DriveContext& drive)
{
    // Nothing is refused; the hook serves to create the registers before a register request is
    // handled.
    ensureRegisters(drive);
    return std::nullopt;
}

void TraceRecorderService::registerWritten(uint16_t address, uint16_t value, DriveContext& drive)
{
    // Writing 2000h again does not disturb a running recording; only a new start does.
    if (address == kFunctionRegister && value != kArmFunction && m_state == State::Recording)
        m_state = State::Idle; // another function replaces the armed recording
    if (address == kExecuteRegister && value == kStartValue && drive.state().function() == kArmFunction)
        start(drive);
}

// Copies the settings out of the registers, so that writes during a recording count only from the
// next start.
void TraceRecorderService::start(DriveContext& drive)
{
    ensureRegisters(drive);
    const DriveState& state = drive.state();
    auto value = [&state](uint16_t address) { return static_cast<int>(state.read(address).value_or(0)); };
    // At least 1, because the sampling period is a divisor in record.
    m_settings.multiple = std::max(1, value(kSamplingMultiple));
    m_settings.preTrigger = std::min(value(kPreTrigger), kRingSamples - 1);
    // The shift binds tighter than the mask: 000Dh gives slope 3 and source 1.
    m_settings.slope = value(kTriggerMode) >> 2 & 3;
    m_settings.source = value(kTriggerMode) & 3;
    // The cast restores the sign: FF9Ch becomes -100.
    m_settings.level = static_cast<int16_t>(value(kTriggerLevel));
    m_settings.io1Code = value(kIo1Selector) >> 8;
    m_settings.io2Code = value(kIo2Selector) >> 8;
    m_state = State::Recording;
    m_startMs = drive.nowMs();
    m_nextSample = 0;
    m_triggerSample = -1;
}

void TraceRecorderService::tick(DriveContext& drive)
{
    ensureRegisters(drive);
    if (m_state == State::Recording)
        record(drive);
}

void TraceRecorderService::record(DriveContext& drive)
{
    const double periodMs = m_settings.multiple * 0.125;
    // The extra one is sample 0, due at the start itself: with multiple 2 the period is 0.25 ms,
    // so after 10 ms 41 samples are due.
    const int64_t due = static_cast<int64_t>(std::floor((drive.nowMs() - m_startMs) / periodMs)) + 1;
    // Samples beyond the limit are not lost; due counts from the start, so later ticks catch up.
    const int64_t last = std::min(due, m_nextSample + kMaxSamplesPerTick);
    DriveState& state = drive.state();
    for (; m_nextSample < last; ++m_nextSample) {
        const int64_t n = m_nextSample;
        const double t = timeOf(n);
        const uint16_t ring = static_cast<uint16_t>(n % kRingSamples);
        state.setValue(static_cast<uint16_t>(kChannel1Buffer + ring),
                       waveform::recorderWord(waveform::variableValue(m_variables[0], t),
                                              waveform::ioSignal(m_settings.io1Code, t)));
        state.setValue(static_cast<uint16_t>(kChannel2Buffer + ring),
                       waveform::recorderWord(waveform::variableValue(m_variables[1], t),
                                              waveform::ioSignal(m_settings.io2Code, t)));
        // Waiting for the pre-trigger count ensures that the ring already holds that many samples
        // before the trigger. The first match is kept.
        if (m_triggerSample < 0 && n >= m_settings.preTrigger && triggers(n))
            m_triggerSample = n;
        // With 100 pre-trigger samples and a trigger at sample 250, the last sample is 1149. The
        // ring then holds 150 to 1149: 100 before the trigger, the trigger and 899 after it.
        if (m_triggerSample >= 0 && n == m_triggerSample + (kRingSamples - m_settings.preTrigger) - 1) {
            state.setValue(kTriggerAddress, static_cast<uint16_t>(m_triggerSample % kRingSamples));
            state.functionDone();
            m_state = State::Complete;
            // The return skips the loop's own increment.
            ++m_nextSample;
            return;
        }
    }
}

// The traced signal that the trigger watches, in counts (an I/O signal as 0 or 1).
int TraceRecorderService::triggerSignal(int64_t sample) const
{
    const double t = timeOf(sample);
    if (m_settings.source == kSourceIo) {
        const int code = m_settings.level == 0 ? m_settings.io1Code : m_settings.io2Code;
        return waveform::ioSignal(code, t) ? 1 : 0;
    }
    const int variable = m_variables[m_settings.source == kSourceChannel2 ? 1 : 0];
    // As recorded: the 15-bit value.
    const int value = waveform::variableValue(variable, t);
    // Shifting left drops bit 15 and shifting back extends the sign from bit 14, so 7FFFh reads as
    // -1.
    return static_cast<int16_t>(static_cast<uint16_t>(value << 1)) >> 1;
}

bool TraceRecorderService::triggers(int64_t sample) const
{
    if (m_settings.slope == kSlopeNone)
        return true;
    // Sample 0 has no predecessor to compare with; this matters when the pre-trigger count is 0.
    if (sample == 0)
        return false;
    const int previous = triggerSignal(sample - 1);
    const int current = triggerSignal(sample);
    // An I/O signal switches on (rising) or off (falling); a channel crosses the level.
    const int level = m_settings.source == kSourceIo ? 1 : m_settings.level;
    // A crossing needs the previous sample strictly on the other side. At level 100, 99 to 100 is
    // rising, but 100 to 101 is not.
    switch (m_settings.slope) {
    case kSlopeRising:
        return previous < level && current >= level;
    case kSlopeFalling:
        // An I/O signal is only 0 or 1 and its level is 1, so the channel rule, which needs a
        // previous value above the level, could never be met.
        return m_settings.source == kSourceIo ? previous >= level && current < level
                                              : previous > level && current <= level;
    // Slope 3 ignores the level.
    default:
        return current != previous;
    }
}

void TraceRecorderService::restarted(DriveContext& /*drive*/)
{
    // Abandons a recording in progress; the chosen variables and copied settings stay.
    m_state = State::Idle;
    m_triggerSample = -1;
}

void TraceRecorderService::dump(std::vector<std::string>& lines) const
{
    // Indexed by the state, so the order must match the State enumerators.
    const char* const states[] = {"idle", "recording", "complete"};
    lines.push_back(std::string("trace.state=") + states[static_cast<int>(m_state)]);
    lines.push_back("trace.trigger=" + std::to_string(m_triggerSample));
    lines.push_back("trace.variables=" + std::to_string(m_variables[0]) + "," +
                    std::to_string(m_variables[1]));
}

} // namespace drivesim
