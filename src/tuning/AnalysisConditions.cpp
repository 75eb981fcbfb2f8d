#include "tuning/AnalysisConditions.h"

#include "platform/IniFile.h"

#include <algorithm>

namespace tuning {

namespace {

// The numbers from first to last in steps, each followed by "|".
QString NumberList(int first, int last, int step = 1)
{
    QString list;
    for (int value = first; value <= last && step > 0; value += step)
        list += QString::number(value) + u'|';
    return list;
}

int AtoI(const QString& text)
{
    return platform::IniFile::leadingInt(text.trimmed()).value_or(0);
}

} // namespace

AnalysisConditions::AnalysisConditions(const uxquilo::AnalysisLimits& limits)
{
    SetLimits(limits);
}

void AnalysisConditions::SetLimits(const uxquilo::AnalysisLimits& limits)
{
    m_limits = limits;
    Reset();
}

void AnalysisConditions::Reset()
{
    // The shortest sampling time the drive allows, so that the time shown is the time measured.
    m_samplingTime = shortestSamplingTime();
    m_samplingMultiple = m_limits.minimumPeriod;
    m_amplitude = kInitialAmplitude;
    m_rotations = 1;
    m_executions = 1;
}

int AnalysisConditions::shortestSamplingTime() const
{
    return m_limits.samplingCycle * m_limits.minimumPeriod;
}

int AnalysisConditions::longestSamplingTime() const
{
    return m_limits.samplingCycle * m_limits.maximumPeriod;
}

QString AnalysisConditions::ChoiceList(long row) const
{
    switch (row) {
    case SamplingTimeRow:
        return NumberList(shortestSamplingTime(), longestSamplingTime(), m_limits.samplingCycle);
    case AmplitudeRow:
        return NumberList(1, kMaxAmplitude);
    case RotationsRow:
        return NumberList(1, kMaxRotations);
    case ExecutionsRow:
        return NumberList(1, kMaxExecutions);
    default:
        return {};
    }
}

void AnalysisConditions::Apply(long row, const QString& text)
{
    const int value = AtoI(text);
    switch (row) {
    case SamplingTimeRow:
        m_samplingTime = value;
        m_samplingMultiple = m_limits.samplingCycle > 0 ? value / m_limits.samplingCycle : 0;
        break;
    case AmplitudeRow:
        m_amplitude = value;
        break;
    case RotationsRow:
        m_rotations = value;
        break;
    case ExecutionsRow:
        m_executions = value;
        break;
    default:
        break;
    }
}

bool AnalysisConditions::IsAllowed(long row, const QString& text) const
{
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    if (!isNumber)
        return false;
    switch (row) {
    case SamplingTimeRow:
        // At least one sampling cycle, and small enough for the library's 16-bit field.
        return value >= m_limits.samplingCycle && value <= 0xFFFF;
    case AmplitudeRow:
        return value >= 1 && value <= kMaxAmplitude;
    case RotationsRow:
        return value >= 1 && value <= kMaxRotations;
    case ExecutionsRow:
        return value >= 1 && value <= kMaxExecutions;
    default:
        return false;
    }
}

double AnalysisConditions::measurementFrequency() const
{
    return uxquilo::AnalysisSession::measurementFrequency(static_cast<uint16_t>(m_samplingMultiple),
                                                          m_limits.samplingCycle);
}

QString AnalysisConditions::MeasurementFrequencyText() const
{
    return QString::asprintf("%0.2f", measurementFrequency());
}

QString AnalysisConditions::ExcitationTimeText() const
{
    // The excitation time per iteration is shown as the sampling time's number.
    return QString::number(m_samplingTime);
}

QString AnalysisConditions::TitleText() const
{
    return QString::fromUtf8("Excitation Amplitude[%] = \u00b1 %1\nSampling Time[\u00b5s]=%2   Measurement "
                             "Frequency[Hz]=%3 \nExcitation Time/Iteration[ms]=%4")
        .arg(m_amplitude)
        .arg(m_samplingTime)
        .arg(MeasurementFrequencyText())
        .arg(m_samplingTime);
}

FFT_CONDITION AnalysisConditions::condition() const
{
    FFT_CONDITION condition{};
    condition.samplingMultiple = static_cast<uint16_t>(std::clamp(m_samplingMultiple, 0, 0xFFFF));
    condition.executions = static_cast<uint16_t>(std::clamp(m_executions, 0, 0xFFFF));
    condition.allowableRotations = static_cast<uint16_t>(std::clamp(m_rotations, 0, 0xFFFF));
    return condition;
}

FFT_REF_DATA AnalysisConditions::reference() const
{
    FFT_REF_DATA reference{};
    reference.waveform = 1;
    reference.channel = 1;
    reference.amplitude = static_cast<uint16_t>(std::clamp(m_amplitude, 0, 0xFFFF));
    reference.reserved = 20;
    reference.samplingTime = static_cast<uint16_t>(std::clamp(m_samplingTime, 0, 0xFFFF));
    reference.scale = 1.0f;
    reference.measurementFrequency = static_cast<float>(measurementFrequency());
    return reference;
}

} // namespace tuning
