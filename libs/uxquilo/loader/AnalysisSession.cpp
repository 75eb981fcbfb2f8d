/*
 * Runs a frequency-response measurement through the function table m_api, while an observer shows
 * progress and can ask for a stop. connect brings up the link, readLimits fetches the drive's
 * ranges, and runMeasurement sends the conditions, excites the axis in both directions per
 * execution and leaves the outcome in m_result. The code of a failed call is fetched separately
 * with lastError, so it has to be read, or kept in m_failureCode, before clean-up calls can
 * replace it. A stop is polled between steps and ends the run as Stopped rather than Failed.
 */
#include "loader/AnalysisSession.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace uxquilo {

namespace {

constexpr int kDirections = 2;
constexpr int kArrayCount = 7;
constexpr uint32_t kLongestSamplingTime = 0xFFFF; // microseconds

const char* const kInitialisationFailed = "Error in process initialization.Go Off-line mode";
const char* const kConnectionFailed = "Error when establishing connection.Go Off-line mode";
const char* const kOperationFailed = "Error in process operation";
const char* const kCommunicationFailed =
    "A communication error occurred.\nCheck the communication cable and power supply.";
const char* const kServoIsOn =
    "The servo is currently ON.\nExcitation/Measurement cannot be performed while the "
    "servo is tuned ON.\nContinue after turning the servo OFF.";

QString codeMessage(int32_t code, const char* text)
{
    return QStringLiteral("%1 - %2").arg(code).arg(QString::fromLatin1(text));
}

} // namespace

AnalysisSession::AnalysisSession(const UxQuiloApi& api, uint16_t port, int32_t baud, uint16_t axis)
    : m_api(api)
    , m_port(port)
    , m_baud(baud)
    , m_axis(axis)
{}

AnalysisSession::~AnalysisSession()
{
    disconnect();
}

// Gives 80 percent of half the sampling rate, in hertz. A multiple of 2 at a 125 microsecond cycle
// samples every 250 microseconds, so half the rate is 2000 Hz and the result 1600 Hz. Neither
// argument may be 0, since their product is the divisor.
double AnalysisSession::measurementFrequency(uint16_t multiple, uint16_t samplingCycle)
{
    return 0.8 / (2.0 * multiple * samplingCycle / 1000000.0);
}

int32_t AnalysisSession::lastError() const
{
    int32_t code = 0;
    m_api.UxGetLastError(&code);
    return code;
}

bool AnalysisSession::connect(QString* message)
{
    // Follows the stage being tried, so that the message names the one that failed; once ok is
    // false the later stages are skipped.
    const char* failure = kInitialisationFailed;
    bool ok = m_api.UxDLLInitialAPI(UX_API_MODE_SERIAL) == 1;
    if (ok) {
        failure = kConnectionFailed;
        ok = m_api.UxConnectRSOpenComm(m_port, m_baud) == 1 &&
             m_api.UxConnectDetectServo(m_axis, &m_servo) == 1;
    }
    if (ok) {
        failure = "";
        // Library::selectServo refuses an info of any other link kind, and detectServo does not
        // set this field itself.
        m_servo.linkKind = UX_LINK_SERIAL;
        ok = m_api.UxConnectSelectServo(&m_servo) == 1;
    }
    m_connected = ok;
    message->clear();
    if (ok)
        return true;
    // The code is read before disconnect makes further calls. With code 0 the message stays empty,
    // so a caller has to go by the return value.
    if (const int32_t code = lastError(); code != 0)
        *message = codeMessage(code, failure);
    disconnect();
    return false;
}

void AnalysisSession::disconnect()
{
    // Released in reverse order of connecting: servo, port, library. Results are ignored so that
    // all three calls run even after a connection that got only part of the way.
    m_api.UxConnectReleaseServo();
    m_api.UxConnectRSCloseComm(m_port);
    m_api.UxDLLExitAPI();
    m_connected = false;
}

AnalysisLimits AnalysisSession::readLimits()
{
    AnalysisLimits limits;
    // The locals start from the defaults, so a value that a call does not write keeps its default.
    uint16_t amplitude = limits.amplitude, cycle = limits.samplingCycle;
    uint16_t minimum = limits.minimumPeriod, maximum = limits.maximumPeriod;
    m_api.UxFFTBegin(m_axis);
    m_api.UxFFTGetAmplitudeData(m_axis, UX_AMPLITUDE_LIMIT, &amplitude);
    m_api.UxFFTGetSamplingCycle(m_axis, &cycle);
    m_api.UxFFTGetPeriodRange(m_axis, &minimum, &maximum);
    m_api.UxFFTEnd(m_axis);
    limits.amplitude = amplitude;
    // The conditions divide by the cycle and list the sampling times (cycle x period) from the shortest
    // up, each of which the reference carries in 16 bits: what of the drive's range does not fit is left
    // out, and when nothing fits the defaults stand.
    const uint32_t usedCycle = cycle > 0 ? cycle : limits.samplingCycle;
    // Longest period whose sampling time still fits 16 bits. A cycle of 125 gives 65535 / 125 =
    // 524, so a drive range of 1 to 1000 is cut to 1 to 524.
    const uint32_t fitting = kLongestSamplingTime / usedCycle; // periods
    if (minimum > 0 && minimum <= maximum && uint32_t{minimum} <= fitting) {
        limits.samplingCycle = static_cast<uint16_t>(usedCycle);
        limits.minimumPeriod = minimum;
        limits.maximumPeriod = static_cast<uint16_t>(std::min<uint32_t>(maximum, fitting));
    } else if (uint32_t{limits.minimumPeriod} <= fitting) {
        // The drive's range is unusable here, but its cycle is not: the default range is kept and
        // only its upper end is cut to what fits.
        limits.samplingCycle = static_cast<uint16_t>(usedCycle);
        limits.maximumPeriod = static_cast<uint16_t>(std::min<uint32_t>(limits.maximumPeriod, fitting));
    }
    // Kept for transferConditions, which works out the measurement frequency from it.
    m_samplingCycle = limits.samplingCycle;
    return limits;
}

bool AnalysisSession::servoAllowsStart(QString* message)
{
    int32_t state = 0;
    m_api.UxFFTBegin(m_axis);
    // The off call doubles as a query. FftMeasurement::servoOff switches off only a servo that the
    // measurement itself switched on and reports the state either way, so state 1 means one that
    // was switched on elsewhere.
    if (m_api.UxFFTServoOff(m_axis, &state) == 1 && state == 1) {
        *message = QString::fromLatin1(kServoIsOn);
        return false;
    }
    m_api.UxFFTEnd(m_axis);
    message->clear();
    return true;
}

// Progress counts half executions, one per direction: 3 executions give a range of 6, and the
// third half shows as "1.5 From 3". The conditions and the reference are transferred once, before
// the loop, and serve all the excitations.
AnalysisSession::RunOutcome AnalysisSession::runMeasurement(const FFT_CONDITION& condition,
                                                            FFT_REF_DATA& reference,
                                                            MeasurementObserver& observer,
                                                            QStringList* messages)
{
    const int executions = condition.executions;
    observer.setExecutionRange(kDirections * executions);
    observer.setExecutionPosition(0);
    observer.setExecutionCaption(QStringLiteral("0 From %1 Executions").arg(executions));
    observer.pumpMessages();
    if (m_api.UxFFTBegin(m_axis) != 1 || !transferConditions(condition, reference, observer)) {
        reportFailure(observer, messages);
        // The helpers also return false when a stop cuts them short, so the observer decides
        // between Stopped and Failed.
        return observer.stopRequested() ? RunOutcome::Stopped : RunOutcome::Failed;
    }
    int halfExecutions = 0;
    for (int i = 1; i <= executions && !observer.stopRequested(); ++i) {
        for (uint16_t direction = UX_DIRECTION_FORWARD; direction <= UX_DIRECTION_REVERSE; ++direction) {
            // A Stop in the first direction keeps the second from starting.
            if (observer.stopRequested())
                break;
            ++halfExecutions;
            observer.setExecutionPosition(halfExecutions);
            observer.setExecutionCaption(
                QStringLiteral("%1 From %2 Executions").arg(halfExecutions / 2.0, 0, 'f', 1).arg(executions));
            observer.pumpMessages();
            observer.markHalfExecutions(halfExecutions);
            observer.pumpMessages();
            if (!runExcitation(direction, observer)) {
                reportFailure(observer, messages);
                return observer.stopRequested() ? RunOutcome::Stopped : RunOutcome::Failed;
            }
        }
    }
    observer.setExecutionCaption(QStringLiteral("%1 From %1 Executions").arg(executions));
    const bool stopped = observer.stopRequested();
    // After a stop no results are loaded, but UxFFTEnd is still called to close the measurement.
    if ((!stopped && !loadResults()) || m_api.UxFFTEnd(m_axis) != 1) {
        reportFailure(observer, messages);
        return observer.stopRequested() ? RunOutcome::Stopped : RunOutcome::Failed;
    }
    return stopped ? RunOutcome::Stopped : RunOutcome::Completed;
}

// The order is fixed: condition, reference built from it, transfer, then polling until the
// transfer is done. A stop seen before building or transferring the reference returns false, which
// runMeasurement reports as Stopped.
bool AnalysisSession::transferConditions(const FFT_CONDITION& condition, FFT_REF_DATA& reference,
                                         MeasurementObserver& observer)
{
    if (m_api.UxFFTSetCondition(m_axis, &condition) != 1)
        return false;
    reference.waveform = 1;
    reference.channel = 1;
    reference.reserved = 0;
    reference.scale = 1.0f;
    reference.measurementFrequency =
        static_cast<float>(measurementFrequency(condition.samplingMultiple, m_samplingCycle));
    if (observer.stopRequested() || m_api.UxFFTMakeRefData(m_axis, &reference) != 1)
        return false;
    observer.setPhaseCaption(QStringLiteral("Transferring Reference Conditions"));
    if (observer.stopRequested() || m_api.UxFFTTransferRefData(m_axis) != 1)
        return false;
    return pollTransfer(m_api.UxFFTTransferRefDataMonitor, observer);
}

// Returns true when the transfer is done and also when a stop ends the wait, so a caller that
// needs the data must check stopRequested itself. False means that the monitor call failed.
bool AnalysisSession::pollTransfer(int32_t (*monitor)(uint16_t, TRANSFER_MONITOR*),
                                   MeasurementObserver& observer)
{
    TRANSFER_MONITOR state{};
    uint32_t shown = 0;
    while (state.state < UX_TRANSFER_DONE && !observer.stopRequested()) {
        if (monitor(m_axis, &state) != 1)
            return false;
        // Only growth is passed on, so the display never runs backwards.
        if (state.progress > shown) {
            shown = state.progress;
            observer.setTransferProgress(static_cast<int>(shown));
        }
        // Lets the observer handle its messages on each round, so that the loop can notice a stop.
        observer.pumpMessages();
    }
    return true;
}

bool AnalysisSession::switchServoOff()
{
    // Starts as on, so a state the call leaves unwritten does not count as switched off.
    int32_t state = 1;
    return m_api.UxFFTServoOff(m_axis, &state) == 1 && state == 0;
}

// For failures while the servo may be on: stores the code for reportFailure, tries to switch off
// and returns false for the caller to pass on.
bool AnalysisSession::failWithServoOff()
{
    // The failure's own code is kept over whatever switching off reports.
    m_failureCode = lastError();
    switchServoOff();
    return false;
}

// One excitation in one direction: servo on, vibrate, wait, servo off, then upload the record. The
// servo goes off before the upload and also after a stop, which leaves the waiting loop and passes
// through the same switch-off.
bool AnalysisSession::runExcitation(uint16_t direction, MeasurementObserver& observer)
{
    observer.setPhaseCaption(QStringLiteral("Servo ON"));
    int32_t servo = 0;
    // A servo that does not report itself on is a failure, whatever the result.
    if (m_api.UxFFTServoOn(m_axis, &servo) != 1 || servo != 1 ||
        m_api.UxFFTStartVibration(m_axis, direction) != 1)
        return failWithServoOff();
    observer.setPhaseCaption(direction == UX_DIRECTION_FORWARD
                                 ? QStringLiteral("Start vibration in one direction")
                                 : QStringLiteral("Start vibration in second direction"));
    uint16_t vibration = 0;
    while (vibration < UX_VIBRATION_DONE && !observer.stopRequested()) {
        if (m_api.UxFFTStartVibrationComplete(m_axis, &vibration) != 1)
            return failWithServoOff();
        observer.pumpMessages();
    }
    observer.setPhaseCaption(QStringLiteral("Servo OFF"));
    // No code is stored here: the switch-off is itself the failure, and reportFailure reads its
    // code with lastError.
    if (!switchServoOff())
        return false;
    // A stopped excitation has no record to load.
    if (observer.stopRequested())
        return true;
    observer.setPhaseCaption(QStringLiteral("Loading result data"));
    if (m_api.UxFFTTransferTraceData(m_axis) != 1)
        return false;
    return pollTransfer(m_api.UxFFTTransferTraceDataMonitor, observer);
}

// Fetches the finished response into m_result, which is replaced only once everything needed is
// there; a failure leaves the earlier result in place.
bool AnalysisSession::loadResults()
{
    float minimumFrequency = 1.0f, resolution = 1.0f;
    uint16_t count = 0;
    if (m_api.UxFFTGetDataSize(m_axis, &minimumFrequency, &resolution, &count) != 1)
        return false;
    std::vector<std::vector<double>> arrays;
    for (int k = 1; k <= kArrayCount; ++k) {
        std::vector<double> values(count);
        // Kinds count from 1, and the first one refused ends the list. The first two are the real
        // and imaginary parts that responseOf combines. Each buffer holds the point count reported
        // by UxFFTGetDataSize.
        if (m_api.UxFFTGetFFTData(m_axis, k, values.data()) == 0)
            break;
        arrays.push_back(std::move(values));
    }
    // Without both parts of the response there is nothing to show.
    if (arrays.size() < 2)
        return false;

    AnalysisResult result = responseOf(minimumFrequency, resolution, arrays[0], arrays[1]);
    uint16_t resonanceCount = 0, antiResonanceCount = 0, antiResonance = 0;
    uint16_t resonances[3] = {0, 0, 0};
    m_api.UxFFTGetResonancePoint(m_axis, &resonanceCount, resonances, &antiResonanceCount, &antiResonance);
    // -1 marks a place without a point. With one resonance found, the first entry holds its value
    // and the rest hold -1; counts left at 0 give -1 throughout.
    result.antiResonance = antiResonanceCount > 0 ? antiResonance : -1;
    for (size_t k = 0; k < result.resonance.size(); ++k)
        result.resonance[k] = k < resonanceCount ? resonances[k] : -1;
    m_result = std::move(result);
    return true;
}

// Turns real and imaginary parts into frequency, gain and phase, one entry per pair up to the
// shorter input. Point i lies at i * resolution + minimumFrequency. A value of 0 - 1i gives 0 dB
// and -90 degrees.
AnalysisResult AnalysisSession::responseOf(float minimumFrequency, float resolution,
                                           std::span<const double> real, std::span<const double> imaginary)
{
    AnalysisResult result;
    result.minimumFrequency = minimumFrequency;
    result.resolution = resolution;
    const size_t count = std::min(real.size(), imaginary.size());
    for (size_t i = 0; i < count; ++i) {
        const double re = real[i], im = imaginary[i];
        result.frequency.push_back(static_cast<double>(i) * resolution + minimumFrequency);
        // The squared magnitude is rounded to single precision before the root. A response of
        // exactly zero gives minus infinity.
        result.gainDb.push_back(20.0 * std::log10(std::sqrt(static_cast<float>(re * re + im * im))));
        // Degrees with the exact factor 180 / pi.
        const double singleRe = static_cast<float>(re), singleIm = static_cast<float>(im);
        result.phaseDeg.push_back(std::atan2(singleIm, singleRe) * 180.0 / std::numbers::pi);
    }
    return result;
}

void AnalysisSession::reportFailure(MeasurementObserver& observer, QStringList* messages)
{
    // Prefers the code kept by failWithServoOff. It is read before the detection below, which may
    // set a new one, and cleared so that it cannot reappear with a later failure.
    const int32_t code = m_failureCode.value_or(lastError());
    m_failureCode.reset();
    // A stop is the user's choice, so no message is added for it.
    if (observer.stopRequested())
        return;
    if (code != 0)
        messages->append(codeMessage(code, kOperationFailed));
    // Detecting the servo again tests whether the drive still answers; if not, a second message
    // points to the cable and power supply. In Library::detectServo the same axis keeps its
    // measurement.
    if (m_api.UxConnectDetectServo(m_axis, &m_servo) != 1)
        messages->append(codeMessage(lastError(), kCommunicationFailed));
}

} // namespace uxquilo
