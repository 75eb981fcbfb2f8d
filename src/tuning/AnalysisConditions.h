#pragma once

#include "loader/AnalysisSession.h"
#include "uxquilo.h"

#include <QString>

namespace tuning {

// Rows of the measurement conditions grid; rows 0 to 2 are read-only information, the value cells of
// rows 3 to 6 are edited.
enum ConditionRow : long {
    ExcitationSignalRow = 0,
    MeasurementFrequencyRow = 1,
    ExcitationTimeRow = 2,
    SamplingTimeRow = 3,
    AmplitudeRow = 4,
    RotationsRow = 5,
    ExecutionsRow = 6,
    ConditionRowCount = 7,
};

// The measurement conditions as the grid edits them and the tuning library takes them: sampling time
// (a multiple of the drive's sampling cycle), excitation amplitude, allowable rotations and number of
// executions, within the drive's limits.
class AnalysisConditions
{
public:
    static constexpr int kMaxAmplitude = 300;
    static constexpr int kMaxRotations = 1000;
    static constexpr int kMaxExecutions = 5;
    static constexpr int kInitialAmplitude = 50;

    explicit AnalysisConditions(const uxquilo::AnalysisLimits& limits = {});

    const uxquilo::AnalysisLimits& limits() const { return m_limits; }
    // The drive's limits; the values go back to those of a freshly filled grid.
    void SetLimits(const uxquilo::AnalysisLimits& limits);
    // The values of a freshly filled grid: the shortest sampling time, amplitude 50, one rotation, one
    // execution.
    void Reset();

    // The values a row's cell may hold: first to last in steps (none for the information rows). The
    // drop-down lists and the check of a file's conditions both follow it.
    struct ValueRange
    {
        int first = 1;
        int last = 0;
        int step = 1;
    };
    ValueRange AllowedValues(long row) const;
    // The drop-down list of a row's value cell: the allowed values, each followed by "|"; empty for
    // the information rows.
    QString ChoiceList(long row) const;
    // The value typed into a row's cell, read as atoi reads it; the information rows are untouched.
    void Apply(long row, const QString& text);
    // Whether a text is one of the allowed values of an edited row (a file's conditions are checked
    // with it).
    bool IsAllowed(long row, const QString& text) const;
    // Whether a text is a value that a row's condition can have at all, offered by the drive or not: a
    // whole number the library's 16-bit field holds, a sampling time of at least one sampling cycle.
    bool IsConditionValue(long row, const QString& text) const;

    int samplingTime() const { return m_samplingTime; } // microseconds
    int samplingMultiple() const { return m_samplingMultiple; }
    int amplitude() const { return m_amplitude; }
    int rotations() const { return m_rotations; }
    int executions() const { return m_executions; }
    // Hz: 0.8 x the Nyquist frequency of the sampling time.
    double measurementFrequency() const;

    // The texts of the information rows 1 and 2 (before translation).
    QString MeasurementFrequencyText() const;
    QString ExcitationTimeText() const;
    // The chart's first title (translated): amplitude, sampling time, frequency and excitation time.
    QString TitleText() const;

    FFT_CONDITION condition() const;
    FFT_REF_DATA reference() const;

private:
    int shortestSamplingTime() const;
    int longestSamplingTime() const;

    uxquilo::AnalysisLimits m_limits;
    int m_samplingTime = 0;
    int m_samplingMultiple = 0;
    int m_amplitude = kInitialAmplitude;
    int m_rotations = 1;
    int m_executions = 1;
};

} // namespace tuning
