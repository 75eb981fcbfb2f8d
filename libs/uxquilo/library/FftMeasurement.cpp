/*
 * Runs a frequency response measurement on one drive: condition, reference, reference transfer,
 * servo on, excitation, record transfer, result. Flags and the optional members remember how far
 * this has come, and a call made too early fails with UX_ERROR_SEQUENCE or a more specific code.
 * Both transfers are split into a start call and monitor calls that each move a small part.
 * Completed records add up in m_spectra, from which the response is computed when first asked for.
 * A new condition or reference discards what was built on the old one.
 */
#include "library/FftMeasurement.h"

#include "analysis/Multisine.h"
#include "library/RecordWords.h"

#include <algorithm>
#include <cmath>

namespace uxquilo {

namespace {

using registers::ExcitationState;

constexpr uint16_t kMaxExecutions = 5;
constexpr uint16_t kMaxRotations = 1000;
constexpr uint32_t kFullProgress = 100;

// Rounded down, so 100 appears only when all is done: 4095 of 4096 gives 99. A total of 0 counts
// as complete and avoids the division.
uint32_t percentDone(size_t done, size_t total)
{
    return total == 0 ? kFullProgress : static_cast<uint32_t>(done * kFullProgress / total);
}

// Clamped before the cast, so a value outside 16 bits ends at 0 or 65535 instead of wrapping
// round.
uint16_t roundedHertz(double frequency)
{
    return static_cast<uint16_t>(std::clamp(std::lround(frequency), 0L, 0xFFFFL));
}

} // namespace

FftMeasurement::FftMeasurement(drive::DriveLink& link)
    : m_link(link)
{}

// Returns false so that a caller can store the code and leave in one statement. A later success
// does not clear the code; it has meaning only after a call that failed.
bool FftMeasurement::fail(int error)
{
    m_error = error;
    return false;
}

// The limits are read from the drive once and then kept. They are gathered in a local copy and
// stored only when all were read and make sense, so after a failure the next call reads them all
// again.
bool FftMeasurement::readLimits()
{
    if (m_limits)
        return true;
    DriveLimits limits;
    const std::pair<uint16_t, uint16_t*> reads[] = {
        {registers::kSamplingCycle, &limits.samplingCycle},
        {registers::kShortestMultiple, &limits.shortestMultiple},
        {registers::kLongestMultiple, &limits.longestMultiple},
        {registers::kAmplitudeLimit, &limits.amplitudeLimit},
        {registers::kCapacity, &limits.capacity},
    };
    for (const auto& [address, field] : reads) {
        const auto value = m_link.readRegister(address);
        if (!value)
            return linkFailed();
        *field = *value;
    }
    // The cycle becomes part of a divisor in makeReference, and a shortest multiple of 0 would let
    // setCondition accept a sampling time of 0.
    if (limits.samplingCycle == 0 || limits.shortestMultiple == 0 ||
        limits.shortestMultiple > limits.longestMultiple)
        return fail(UX_ERROR_BAD_REPLY);
    m_limits = limits;
    return true;
}

bool FftMeasurement::samplingCycle(uint16_t* cycle)
{
    if (!cycle)
        return fail(UX_ERROR_BAD_ARGUMENT);
    if (!readLimits())
        return false;
    *cycle = m_limits->samplingCycle;
    return true;
}

bool FftMeasurement::periodRange(uint16_t* shortest, uint16_t* longest)
{
    if (!shortest || !longest)
        return fail(UX_ERROR_BAD_ARGUMENT);
    if (!readLimits())
        return false;
    *shortest = m_limits->shortestMultiple;
    *longest = m_limits->longestMultiple;
    return true;
}

bool FftMeasurement::amplitudeData(int32_t kind, uint16_t* amplitude)
{
    if (kind != UX_AMPLITUDE_LIMIT || !amplitude)
        return fail(UX_ERROR_BAD_ARGUMENT);
    if (!readLimits())
        return false;
    *amplitude = m_limits->amplitudeLimit;
    return true;
}

// A rejected condition changes nothing: the earlier condition, reference and averages stay usable.
bool FftMeasurement::setCondition(const FFT_CONDITION* condition)
{
    if (!condition)
        return fail(UX_ERROR_BAD_ARGUMENT);
    if (!readLimits())
        return false;
    if (condition->samplingMultiple < m_limits->shortestMultiple ||
        condition->samplingMultiple > m_limits->longestMultiple || condition->executions < 1 ||
        condition->executions > kMaxExecutions || condition->allowableRotations < 1 ||
        condition->allowableRotations > kMaxRotations)
        return fail(UX_ERROR_BAD_ARGUMENT);
    m_condition = *condition;
    // The old reference was computed for another sampling time and its records cannot be averaged
    // with new ones, so all of it goes.
    m_reference.clear();
    m_referenceOnDrive = false;
    m_referenceTransferring = false;
    m_spectra.clear();
    m_result.reset();
    return true;
}

bool FftMeasurement::makeReference(const FFT_REF_DATA* data)
{
    if (!data)
        return fail(UX_ERROR_BAD_ARGUMENT);
    // An accepted condition also implies that m_limits is filled, because setCondition reads the
    // limits first; the dereferences below rely on this.
    if (!m_condition)
        return fail(UX_ERROR_SEQUENCE);
    const FFT_REF_DATA reference = *data; // packed fields, read once
    // A multiple of 2 and a cycle of 125 microseconds give 250. The unsigned operand keeps the
    // product of two 16-bit values out of signed arithmetic, where large ones would overflow.
    const unsigned sampleMicroseconds = unsigned{m_condition->samplingMultiple} * m_limits->samplingCycle;
    const double peak = reference.amplitude * double{reference.scale};
    const double frequency = reference.measurementFrequency;
    const double sampleTime = sampleMicroseconds * 1e-6;
    const int lastBin = analysis::lastBinFor(frequency, sampleTime, kRecordLength);
    // The caller's sampling time must repeat the one that follows from the condition. The negated
    // comparisons also reject NaN, which would pass a plain "peak <= 0". The frequency must stay
    // below half the sampling rate, 2000 Hz at 250 microseconds.
    if (reference.waveform != 1 || reference.channel != 1 || reference.samplingTime != sampleMicroseconds ||
        !(peak > 0.0) || peak > m_limits->amplitudeLimit || !(frequency < 0.5 / sampleTime) || lastBin < 1)
        return fail(UX_ERROR_BAD_ARGUMENT);

    // The peak is converted from percent to counts of 0.01 %, so 10 % becomes 1000.
    const auto samples = analysis::multisine(kRecordLength, lastBin, peak / registers::kReferenceUnit);
    m_reference.resize(samples.size());
    std::transform(samples.begin(), samples.end(), m_reference.begin(), [](double s) {
        // The limits are symmetric, so a clipped sample has the same size in both directions.
        return static_cast<int16_t>(std::clamp(std::lround(s), -32767L, 32767L));
    });
    // Kept for result(), which must analyse the records with the sampling time and the last bin
    // they were excited with.
    m_sampleTime = sampleTime;
    m_lastBin = lastBin;
    // The drive may still hold the previous reference; startVibration refuses until the new one
    // has been transferred.
    m_referenceOnDrive = false;
    m_referenceTransferring = false;
    m_spectra.clear();
    m_result.reset();
    return true;
}

bool FftMeasurement::startReferenceTransfer()
{
    if (m_reference.empty())
        return fail(UX_ERROR_SEQUENCE);
    // The drive must have room for a whole record; a smaller capacity is reported before anything
    // is written.
    if (m_limits->capacity < kRecordLength)
        return fail(UX_ERROR_DRIVE);
    const std::pair<uint16_t, uint16_t> setup[] = {
        {registers::kReferenceLength, static_cast<uint16_t>(kRecordLength)},
        {registers::kLeadIn, static_cast<uint16_t>(kLeadIn)},
        {registers::kSamplingMultiple, m_condition->samplingMultiple},
        {registers::kAllowableRotations, m_condition->allowableRotations},
    };
    // Cleared before the first write: if the set-up fails halfway, the drive no longer counts as
    // ready.
    m_referenceOnDrive = false;
    for (const auto& [address, value] : setup) {
        if (!m_link.writeRegister(address, value))
            return linkFailed();
    }
    m_referenceSent = 0;
    m_referenceTransferring = true;
    return true;
}

// Sends at most kWritesPerPoll samples per call, so the caller gets control back and can show
// progress. After the last sample further calls send nothing and keep reporting completion.
bool FftMeasurement::monitorReferenceTransfer(TRANSFER_MONITOR* monitor)
{
    if (!monitor)
        return fail(UX_ERROR_BAD_ARGUMENT);
    if (!m_referenceTransferring && !m_referenceOnDrive)
        return fail(UX_ERROR_SEQUENCE);
    const size_t end = std::min(m_reference.size(), m_referenceSent + kWritesPerPoll);
    for (; m_referenceTransferring && m_referenceSent < end; ++m_referenceSent) {
        const auto address = static_cast<uint16_t>(registers::kReferenceFirst + m_referenceSent);
        // One register per sample, so sample 3 goes to 0x6103. The cast carries the sign as two's
        // complement: -1 is sent as 0xFFFF.
        if (!m_link.writeRegister(address, static_cast<uint16_t>(m_reference[m_referenceSent]))) {
            // A failed write ends the transfer; it has to begin again with startReferenceTransfer,
            // and polling on gives UX_ERROR_SEQUENCE.
            m_referenceTransferring = false;
            return linkFailed();
        }
    }
    if (m_referenceTransferring && m_referenceSent == m_reference.size()) {
        m_referenceTransferring = false;
        m_referenceOnDrive = true;
    }
    monitor->progress = percentDone(m_referenceSent, m_reference.size());
    monitor->state = m_referenceOnDrive ? UX_TRANSFER_DONE : UX_TRANSFER_RUNNING;
    return true;
}

// The command counts as done only when the status word in its reply shows the wanted state. The
// state is stored before that comparison, so the caller sees it on UX_ERROR_SERVO too.
bool FftMeasurement::commandServo(bool on, int32_t* state)
{
    const auto reply = m_link.command(registers::kCommandServo, on ? "01" : "00");
    // Empty both without a reply and with a reply that holds no status word; the next test
    // separates the link failure from the bad reply.
    const auto word = reply ? reply->statusWord() : std::nullopt;
    if (!word)
        return reply ? fail(UX_ERROR_BAD_REPLY) : linkFailed();
    *state = (*word & registers::kStatusServoOn) ? 1 : 0;
    return *state == (on ? 1 : 0) || fail(UX_ERROR_SERVO);
}

bool FftMeasurement::servoOn(int32_t* state)
{
    if (!state)
        return fail(UX_ERROR_BAD_ARGUMENT);
    if (!commandServo(true, state))
        return false;
    // Set only after the drive has confirmed. startVibration requires this flag, and servoOff
    // sends its command only when it is set.
    m_servoOnByUs = true;
    return true;
}

bool FftMeasurement::servoOff(int32_t* state)
{
    if (!state)
        return fail(UX_ERROR_BAD_ARGUMENT);
    if (!m_servoOnByUs) {
        // Someone else's servo is left as it is; the caller learns whether it is on.
        const auto word = m_link.statusWord();
        if (!word)
            return linkFailed();
        *state = (*word & registers::kStatusServoOn) ? 1 : 0;
        return true;
    }
    if (!commandServo(false, state))
        return false;
    // Reached only after confirmation; when switching off fails the flag stays set, so a later
    // servoOff or releaseServo tries again.
    m_servoOnByUs = false;
    return true;
}

// Nothing to release counts as success, and no exchange with the drive takes place then.
bool FftMeasurement::releaseServo()
{
    int32_t state = 0;
    return !m_servoOnByUs || servoOff(&state);
}

std::optional<ExcitationState> FftMeasurement::excitationState()
{
    const auto value = m_link.readRegister(registers::kState);
    if (!value) {
        linkFailed();
        return std::nullopt;
    }
    // Refused is the highest known state; the test comes before the cast so that the switches on
    // the state see only named values.
    if (*value > static_cast<uint16_t>(ExcitationState::Refused)) {
        fail(UX_ERROR_BAD_REPLY);
        return std::nullopt;
    }
    return static_cast<ExcitationState>(*value);
}

// Turns a state that does not fit the call into an error; it returns false in every case.
bool FftMeasurement::failForState(ExcitationState state)
{
    switch (state) {
    case ExcitationState::RotationLimit:
        m_servoOnByUs = false; // the drive switched the servo off
        return fail(UX_ERROR_ROTATION_LIMIT);
    case ExcitationState::Aborted:
        return fail(UX_ERROR_ABORTED);
    case ExcitationState::Refused:
        // The drive gives one state for two causes. If this object has switched the servo on, the
        // incomplete set-up remains as the reason.
        return fail(m_servoOnByUs ? UX_ERROR_SEQUENCE : UX_ERROR_SERVO);
    default:
        return fail(UX_ERROR_SEQUENCE);
    }
}

bool FftMeasurement::startVibration(uint16_t direction)
{
    if (direction != UX_DIRECTION_FORWARD && direction != UX_DIRECTION_REVERSE)
        return fail(UX_ERROR_BAD_ARGUMENT);
    if (!m_referenceOnDrive)
        return fail(UX_ERROR_SEQUENCE);
    if (!m_servoOnByUs)
        return fail(UX_ERROR_SERVO);
    const uint16_t function = direction == UX_DIRECTION_FORWARD ? registers::kFunctionExciteForward
                                                                : registers::kFunctionExciteReverse;
    // The function code must be in place before the execute step. If writing it fails, the second
    // write is skipped and no other function is started by mistake.
    if (!m_link.writeRegister(registers::kFunction, function) ||
        !m_link.writeRegister(registers::kExecute, registers::kExecuteStep))
        return linkFailed();
    const auto state = excitationState();
    if (!state)
        return false;
    // Done is accepted as well, for an excitation that has ended before the state is read.
    if (*state != ExcitationState::Running && *state != ExcitationState::Done)
        return failForState(*state);
    // The drive's record is being replaced, so a transfer of the earlier one must not be
    // continued.
    m_traceTransferring = false;
    return true;
}

bool FftMeasurement::vibrationState(uint16_t* state)
{
    if (!state)
        return fail(UX_ERROR_BAD_ARGUMENT);
    const auto current = excitationState();
    if (!current)
        return false;
    switch (*current) {
    case ExcitationState::Running:
        *state = UX_VIBRATION_RUNNING;
        return true;
    case ExcitationState::Done:
        *state = UX_VIBRATION_DONE;
        return true;
    default:
        // The caller's state is left unwritten here; the reason is in the error code.
        return failForState(*current);
    }
}

bool FftMeasurement::startTraceTransfer()
{
    const auto state = excitationState();
    if (!state)
        return false;
    if (*state != ExcitationState::Done)
        return failForState(*state);
    const auto checksum = m_link.readRegister(registers::kRecordChecksum);
    if (!checksum)
        return linkFailed();
    // Read before the words and compared when the last block has arrived.
    m_recordChecksum = *checksum;
    m_recordWords.clear();
    m_recordWords.reserve(size_t{kRecordLength} * registers::kRecordWordsPerSample);
    m_traceTransferring = true;
    return true;
}

bool FftMeasurement::monitorTraceTransfer(TRANSFER_MONITOR* monitor)
{
    if (!monitor)
        return fail(UX_ERROR_BAD_ARGUMENT);
    if (!m_traceTransferring)
        return fail(UX_ERROR_SEQUENCE);
    const size_t total = size_t{kRecordLength} * registers::kRecordWordsPerSample;
    // The last block is cut to the words still missing.
    const size_t count = std::min<size_t>(kWordsPerBlock, total - m_recordWords.size());
    // Four words per sample, so the second sample begins at 0x7004.
    const auto address = static_cast<uint16_t>(registers::kRecordFirst + m_recordWords.size());
    const auto words = m_link.readBlock(address, static_cast<uint16_t>(count));
    if (!words) {
        // The words received so far are not resumed; startTraceTransfer clears them and begins
        // again.
        m_traceTransferring = false;
        return linkFailed();
    }
    m_recordWords.insert(m_recordWords.end(), words->begin(), words->end());
    monitor->progress = percentDone(m_recordWords.size(), total);
    monitor->state = UX_TRANSFER_RUNNING;
    if (m_recordWords.size() < total)
        return true;
    // Ended before the check, so a record that fails it has to be requested anew with
    // startTraceTransfer. The check covers the words themselves, which the checksum in a block
    // reply does not.
    m_traceTransferring = false;
    if (recordChecksum(m_recordWords) != m_recordChecksum)
        return fail(UX_ERROR_DATA);
    addRecord();
    monitor->state = UX_TRANSFER_DONE;
    return true;
}

// The record joins those already averaged. Dropping the cached result makes the next query include
// it.
void FftMeasurement::addRecord()
{
    const Record record = decodeRecord(m_recordWords);
    m_spectra.add(record.torque, record.speed);
    m_result.reset();
}

// Analyses on first demand and keeps the outcome, so several queries share one computation. The
// pointer refers to m_result and holds only until the next record, condition or reference resets
// it; null means the error is already set.
const analysis::MeasuredResponse* FftMeasurement::result()
{
    if (m_spectra.records() == 0) {
        fail(UX_ERROR_NO_RESULT);
        return nullptr;
    }
    if (!m_result)
        m_result = analysis::analyseResponse(m_spectra, m_sampleTime, m_lastBin);
    return &*m_result;
}

bool FftMeasurement::dataSize(float* minimumFrequency, float* resolution, uint16_t* pointCount)
{
    if (!minimumFrequency || !resolution || !pointCount)
        return fail(UX_ERROR_BAD_ARGUMENT);
    const auto* measured = result();
    if (!measured)
        return false;
    *minimumFrequency = static_cast<float>(measured->response.minimumFrequency);
    *resolution = static_cast<float>(measured->response.resolution);
    *pointCount = static_cast<uint16_t>(measured->response.values.size());
    return true;
}

bool FftMeasurement::array(int32_t kind, double* values)
{
    if (!values || kind < UX_ARRAY_REAL || kind > UX_ARRAY_PHASE)
        return fail(UX_ERROR_BAD_ARGUMENT);
    const auto* measured = result();
    if (!measured)
        return false;
    const auto& h = measured->response.values;
    // Writes one value per response point with no limit from the caller; the array must be as long
    // as the count from dataSize.
    for (size_t i = 0; i < h.size(); ++i) {
        switch (kind) {
        case UX_ARRAY_REAL:
            values[i] = h[i].real();
            break;
        case UX_ARRAY_IMAG:
            values[i] = h[i].imag();
            break;
        case UX_ARRAY_GAIN:
            values[i] = measured->gainDb[i];
            break;
        default:
            values[i] = measured->phaseDeg[i];
            break;
        }
    }
    return true;
}

bool FftMeasurement::resonancePoints(uint16_t* resonanceCount, uint16_t* resonances,
                                     uint16_t* antiResonanceCount, uint16_t* antiResonance)
{
    if (!resonanceCount || !resonances || !antiResonanceCount || !antiResonance)
        return fail(UX_ERROR_BAD_ARGUMENT);
    const auto* measured = result();
    if (!measured)
        return false;
    const auto& estimates = measured->estimates;
    *resonanceCount = static_cast<uint16_t>(estimates.resonances.size());
    // Entries beyond the resonances found are set to 0, so the caller's array holds no old values;
    // with two found, the third onward reads 0.
    for (size_t k = 0; k < analysis::kMaxResonances; ++k)
        resonances[k] = k < estimates.resonances.size() ? roundedHertz(estimates.resonances[k]) : 0;
    *antiResonanceCount = estimates.antiResonance ? 1 : 0;
    *antiResonance = estimates.antiResonance ? roundedHertz(*estimates.antiResonance) : 0;
    return true;
}

} // namespace uxquilo
