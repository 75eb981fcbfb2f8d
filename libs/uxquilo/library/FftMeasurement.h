#pragma once

#include "analysis/FrequencyResponse.h"
#include "analysis/ResponseAnalysis.h"
#include "drive/DriveLink.h"
#include "library/DriveRegisters.h"
#include "uxquilo.h"

#include <optional>
#include <vector>

namespace uxquilo {

// The drive's limits for a measurement.
struct DriveLimits
{
    uint16_t samplingCycle = 0; // microseconds
    uint16_t shortestMultiple = 0;
    uint16_t longestMultiple = 0;
    uint16_t amplitudeLimit = 0; // percent
    uint16_t capacity = 0;       // samples
};

// One axis's frequency-response measurement: conditions, the reference and its transfer, servo and
// excitation, the upload of each record and the analysis of all of them. Every call that fails leaves
// its reason in error().
class FftMeasurement
{
public:
    static constexpr int kRecordLength = 1024;
    static constexpr int kLeadIn = kRecordLength / 4; // played before the recorded period, to settle
    static constexpr int kWritesPerPoll = 32;
    static constexpr uint16_t kWordsPerBlock = 128;

    explicit FftMeasurement(drive::DriveLink& link);

    bool samplingCycle(uint16_t* cycle);
    bool periodRange(uint16_t* shortest, uint16_t* longest);
    bool amplitudeData(int32_t kind, uint16_t* amplitude);

    bool setCondition(const FFT_CONDITION* condition);
    bool makeReference(const FFT_REF_DATA* reference);
    bool startReferenceTransfer();
    bool monitorReferenceTransfer(TRANSFER_MONITOR* monitor);

    bool servoOn(int32_t* state);
    // Switches off a servo that servoOn switched on; reports the servo's state either way.
    bool servoOff(int32_t* state);
    bool releaseServo();

    bool startVibration(uint16_t direction);
    bool vibrationState(uint16_t* state);

    bool startTraceTransfer();
    bool monitorTraceTransfer(TRANSFER_MONITOR* monitor);

    bool dataSize(float* minimumFrequency, float* resolution, uint16_t* pointCount);
    bool array(int32_t kind, double* values);
    bool resonancePoints(uint16_t* resonanceCount, uint16_t* resonances, uint16_t* antiResonanceCount,
                         uint16_t* antiResonance);

    int error() const { return m_error; }

private:
    bool fail(int error);
    bool linkFailed() { return fail(m_link.error()); }
    bool readLimits();
    // The servo command; the state its reply reports, which must be the one asked for.
    bool commandServo(bool on, int32_t* state);
    std::optional<registers::ExcitationState> excitationState();
    bool failForState(registers::ExcitationState state);
    void addRecord();
    const analysis::MeasuredResponse* result();

    drive::DriveLink& m_link;
    std::optional<DriveLimits> m_limits;
    std::optional<FFT_CONDITION> m_condition;

    std::vector<int16_t> m_reference; // words of one period
    double m_sampleTime = 0.0;        // seconds
    int m_lastBin = 0;
    bool m_referenceTransferring = false;
    bool m_referenceOnDrive = false;
    size_t m_referenceSent = 0;

    bool m_servoOnByUs = false;

    bool m_traceTransferring = false;
    uint16_t m_recordChecksum = 0;
    std::vector<uint16_t> m_recordWords;

    analysis::CrossSpectra m_spectra{kRecordLength};
    std::optional<analysis::MeasuredResponse> m_result;
    int m_error = 0;
};

} // namespace uxquilo
