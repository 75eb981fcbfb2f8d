#pragma once

#include "loader/MeasurementObserver.h"
#include "loader/UxQuiloLoader.h"

#include <QStringList>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace uxquilo {

// The drive's limits as the conditions use them; the defaults stand where the library gives nothing
// usable.
struct AnalysisLimits
{
    uint16_t amplitude = 300;
    uint16_t samplingCycle = 125; // microseconds
    uint16_t minimumPeriod = 2;   // multiples of the sampling cycle
    uint16_t maximumPeriod = 20;
};

// A measured response as the graph shows it.
struct AnalysisResult
{
    float minimumFrequency = 1.0f;
    float resolution = 1.0f;
    std::vector<double> frequency; // Hz
    std::vector<double> gainDb;
    std::vector<double> phaseDeg;
    std::array<int32_t, 3> resonance{-1, -1, -1}; // Hz, -1 = none
    int32_t antiResonance = -1;
};

// The conversation with the tuning library for one analysis window: connection, limits, the servo
// check before a run, the measurement run and its results. Messages come back formatted, in English,
// for the window to translate and show. Disconnects when destroyed, so the port is always released.
class AnalysisSession
{
public:
    enum class RunOutcome { Completed, Stopped, Failed };

    AnalysisSession(const UxQuiloApi& api, uint16_t port, int32_t baud, uint16_t axis);
    ~AnalysisSession();
    AnalysisSession(const AnalysisSession&) = delete;
    AnalysisSession& operator=(const AnalysisSession&) = delete;

    // Initialise, open the port, detect and select the servo. On failure `message` holds the text to
    // show (empty when the library gives no code) and the session is disconnected.
    bool connect(QString* message);
    void disconnect();
    bool isConnected() const { return m_connected; }

    AnalysisLimits readLimits();
    // Before a run: false, with the message, when the servo is on.
    bool servoAllowsStart(QString* message);

    // A run with the given conditions; the reference data's fixed fields and frequency are filled in.
    // Failure messages go to `messages`; a Stop ends the run without any.
    RunOutcome runMeasurement(const FFT_CONDITION& condition, FFT_REF_DATA& reference,
                              MeasurementObserver& observer, QStringList* messages);
    const AnalysisResult& result() const { return m_result; }

    static double measurementFrequency(uint16_t multiple, uint16_t samplingCycle);
    // Gain and phase of the response's real and imaginary parts at equally spaced frequencies; a
    // response of 0 has a gain of minus infinity.
    static AnalysisResult responseOf(float minimumFrequency, float resolution, std::span<const double> real,
                                     std::span<const double> imaginary);

private:
    bool transferConditions(const FFT_CONDITION& condition, FFT_REF_DATA& reference,
                            MeasurementObserver& observer);
    bool pollTransfer(int32_t (*monitor)(uint16_t, TRANSFER_MONITOR*), MeasurementObserver& observer);
    bool runExcitation(uint16_t direction, MeasurementObserver& observer);
    bool switchServoOff();
    bool failWithServoOff();
    bool loadResults();
    int32_t lastError() const;
    void reportFailure(MeasurementObserver& observer, QStringList* messages);

    const UxQuiloApi& m_api;
    uint16_t m_port;
    int32_t m_baud;
    uint16_t m_axis;
    SERVO_INFO m_servo{};
    bool m_connected = false;
    uint16_t m_samplingCycle = AnalysisLimits{}.samplingCycle;
    std::optional<int32_t> m_failureCode; // of a failure after which the servo was switched off
    AnalysisResult m_result;
};

} // namespace uxquilo
