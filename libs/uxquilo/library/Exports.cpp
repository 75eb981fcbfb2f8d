// The library's entry points: each forwards to the one context and turns its outcome into 1 or 0.
#include "library/Library.h"

#include <fftw3.h>

#include <exception>

namespace {

// The transform planner keeps memory of its own until it is cleaned up. The guard is made when the
// library is loaded, before the context, so it goes after it, when no plan of the library is left;
// the program uses the transforms through the library only.
struct PlannerCleanup
{
    PlannerCleanup() = default;
    // Not copyable, because the destructor of a copy would run the cleanup a second time.
    PlannerCleanup(const PlannerCleanup&) = delete;
    PlannerCleanup& operator=(const PlannerCleanup&) = delete;
    ~PlannerCleanup() { fftw_cleanup(); }
};
const PlannerCleanup plannerCleanup;

// The context lives from the first call until the library is unloaded, which closes the port.
uxquilo::Library& library()
{
    // Built inside the function and not at load time, so its constructor runs after that of
    // plannerCleanup and its destructor before it.
    static uxquilo::Library instance;
    return instance;
}

// Every entry point but UxGetLastError comes through here. A C caller cannot handle a C++
// exception, so one derived from std::exception, such as a failed allocation, is turned into
// UX_ERROR_INTERNAL.
template <typename Call>
int32_t guarded(Call call)
{
    try {
        return call(library()) ? 1 : 0;
    } catch (const std::exception&) {
        return library().fail(UX_ERROR_INTERNAL) ? 1 : 0;
    }
}

// A measurement call on the axis: its failure reason becomes the library's.
template <typename Call>
int32_t onMeasurement(uint16_t axis, Call call)
{
    return guarded([&](uxquilo::Library& lib) {
        uxquilo::FftMeasurement* measurement = lib.measurement(axis);
        // Without a measurement for the axis the result is 0 and no error is set at this point.
        // When the call fails, its code is copied to the library, where UxGetLastError finds it.
        return measurement && (call(*measurement) || lib.fail(measurement->error()));
    });
}

} // namespace

extern "C" {

UXQUILO_API int32_t UxConnectDetectServo(uint16_t axis, SERVO_INFO* info)
{
    return guarded([&](uxquilo::Library& lib) { return lib.detectServo(axis, info); });
}

// The release reports no outcome of its own, so the answer is 1 unless an exception occurs.
UXQUILO_API int32_t UxConnectReleaseServo(void)
{
    return guarded([](uxquilo::Library& lib) {
        lib.releaseServo();
        return true;
    });
}

UXQUILO_API int32_t UxConnectRSOpenComm(uint16_t port, int32_t baud)
{
    return guarded([&](uxquilo::Library& lib) { return lib.openPort(port, baud); });
}

// The port number is ignored: the context's port is closed whichever number is passed.
UXQUILO_API int32_t UxConnectRSCloseComm(uint16_t)
{
    return guarded([](uxquilo::Library& lib) {
        lib.closePort();
        return true;
    });
}

UXQUILO_API int32_t UxConnectSelectServo(const SERVO_INFO* info)
{
    return guarded([&](uxquilo::Library& lib) { return lib.selectServo(info); });
}

UXQUILO_API int32_t UxDLLInitialAPI(int32_t mode)
{
    return guarded([&](uxquilo::Library& lib) { return lib.initialise(mode); });
}

UXQUILO_API int32_t UxDLLExitAPI(void)
{
    return guarded([](uxquilo::Library& lib) {
        lib.exit();
        return true;
    });
}

// Goes past guarded so that asking for the code does not change it. A null pointer gives 0 and
// records nothing.
UXQUILO_API int32_t UxGetLastError(int32_t* code)
{
    if (!code)
        return 0;
    *code = library().lastError();
    return 1;
}

// Goes to the library itself and not through onMeasurement, which needs a measurement for the axis
// to be there already.
UXQUILO_API int32_t UxFFTBegin(uint16_t axis)
{
    return guarded([&](uxquilo::Library& lib) { return lib.begin(axis); });
}

UXQUILO_API int32_t UxFFTEnd(uint16_t axis)
{
    return guarded([&](uxquilo::Library& lib) { return lib.end(axis); });
}

// Needs an accepted condition first, since the reference is computed for its sampling time;
// without one the call fails with UX_ERROR_SEQUENCE.
UXQUILO_API int32_t UxFFTMakeRefData(uint16_t axis, const FFT_REF_DATA* reference)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) { return m.makeReference(reference); });
}

// An accepted condition discards the reference and the averaged records, so the reference must be
// made and transferred again.
UXQUILO_API int32_t UxFFTSetCondition(uint16_t axis, const FFT_CONDITION* condition)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) { return m.setCondition(condition); });
}

// Writes only the set-up registers. The samples go out during the monitor calls, so the transfer
// stands still unless the caller polls.
UXQUILO_API int32_t UxFFTTransferRefData(uint16_t axis)
{
    return onMeasurement(axis, [](uxquilo::FftMeasurement& m) { return m.startReferenceTransfer(); });
}

// To be repeated until the monitor's state is UX_TRANSFER_DONE; each call sends a limited number
// of samples.
UXQUILO_API int32_t UxFFTTransferRefDataMonitor(uint16_t axis, TRANSFER_MONITOR* monitor)
{
    return onMeasurement(axis,
                         [&](uxquilo::FftMeasurement& m) { return m.monitorReferenceTransfer(monitor); });
}

// Returns once the drive has started; the end is found by polling UxFFTStartVibrationComplete. The
// reference must be on the drive and the servo switched on with UxFFTServoOn.
UXQUILO_API int32_t UxFFTStartVibration(uint16_t axis, uint16_t direction)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) { return m.startVibration(direction); });
}

UXQUILO_API int32_t UxFFTStartVibrationComplete(uint16_t axis, uint16_t* state)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) { return m.vibrationState(state); });
}

// The state is filled in from the drive's answer even when the servo did not follow and the call
// returns 0.
UXQUILO_API int32_t UxFFTServoOn(uint16_t axis, int32_t* state)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) { return m.servoOn(state); });
}

UXQUILO_API int32_t UxFFTServoOff(uint16_t axis, int32_t* state)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) { return m.servoOff(state); });
}

// Possible only when the excitation is done. Like the reference, the record itself is moved by the
// monitor calls.
UXQUILO_API int32_t UxFFTTransferTraceData(uint16_t axis)
{
    return onMeasurement(axis, [](uxquilo::FftMeasurement& m) { return m.startTraceTransfer(); });
}

// Each call reads one block; the one that completes the record also checks it and adds it to the
// average.
UXQUILO_API int32_t UxFFTTransferTraceDataMonitor(uint16_t axis, TRANSFER_MONITOR* monitor)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) { return m.monitorTraceTransfer(monitor); });
}

// No length is passed: the caller's array must hold the point count given by UxFFTGetDataSize.
UXQUILO_API int32_t UxFFTGetFFTData(uint16_t axis, int32_t array, double* values)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) { return m.array(array, values); });
}

UXQUILO_API int32_t UxFFTGetDataSize(uint16_t axis, float* minimumFrequency, float* resolution,
                                     uint16_t* pointCount)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) {
        return m.dataSize(minimumFrequency, resolution, pointCount);
    });
}

// Both values are multiples of the sampling cycle, not times; they bound the condition's
// samplingMultiple.
UXQUILO_API int32_t UxFFTGetPeriodRange(uint16_t axis, uint16_t* minimum, uint16_t* maximum)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) { return m.periodRange(minimum, maximum); });
}

UXQUILO_API int32_t UxFFTGetSamplingCycle(uint16_t axis, uint16_t* cycle)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) { return m.samplingCycle(cycle); });
}

UXQUILO_API int32_t UxFFTGetResonancePoint(uint16_t axis, uint16_t* resonanceCount, uint16_t* resonances,
                                           uint16_t* antiResonanceCount, uint16_t* antiResonance)
{
    // The resonance array must have room for analysis::kMaxResonances entries, as all of them are
    // written.
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) {
        return m.resonancePoints(resonanceCount, resonances, antiResonanceCount, antiResonance);
    });
}

UXQUILO_API int32_t UxFFTGetAmplitudeData(uint16_t axis, int32_t kind, uint16_t* amplitude)
{
    return onMeasurement(axis, [&](uxquilo::FftMeasurement& m) { return m.amplitudeData(kind, amplitude); });
}

} // extern "C"
