/*
 * Keeps the measurement conditions that the grid edits and hands them to the tuning library as its
 * two structures. The drive's limits bound the sampling time and the amplitude; setting them
 * resets the values, and the choice lists and the check of a text both come from the same range.
 * Storing a typed value makes no range check, so that check is a separate step for the caller. The
 * sampling time and its multiple change together: the time feeds the texts and the reference data,
 * the multiple the condition and the measurement frequency.
 */
#include "tuning/AnalysisConditions.h"

#include "fw/Translation.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace tuning {

namespace {

// The numbers from first to last in steps, each followed by "|".
QString NumberList(int first, int last, int step = 1)
{
    QString list;
    // A step of 0 would never end, so it gives an empty list; 1 to 3 gives "1|2|3|".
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
    // The multiple belongs to the time above: a cycle of 125 and a minimum period of 2 give 250
    // and 2.
    m_samplingMultiple = m_limits.minimumPeriod;
    // Not above the drive's limit: a larger amplitude fails the measurement.
    m_amplitude = std::min(kInitialAmplitude, AllowedValues(AmplitudeRow).last);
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

AnalysisConditions::ValueRange AnalysisConditions::AllowedValues(long row) const
{
    switch (row) {
    // With a cycle of 125 and periods 2 to 4 the range is 250, 375 and 500. The step is at least 1
    // because IsAllowed divides by it.
    case SamplingTimeRow:
        // Multiples of the sampling cycle in the drive's period range, within the library's 16-bit field.
        return {shortestSamplingTime(), std::min(longestSamplingTime(), 0xFFFF),
                std::max<int>(m_limits.samplingCycle, 1)};
    case AmplitudeRow:
        // Not above what the drive allows either: a larger amplitude fails the measurement.
        return {1, m_limits.amplitude > 0 ? std::min<int>(kMaxAmplitude, m_limits.amplitude) : kMaxAmplitude,
                1};
    case RotationsRow:
        return {1, kMaxRotations, 1};
    case ExecutionsRow:
        return {1, kMaxExecutions, 1};
    default:
        // Last below first makes an empty range: no choices, and no text is allowed.
        return {1, 0, 1}; // none
    }
}

QString AnalysisConditions::ChoiceList(long row) const
{
    const ValueRange range = AllowedValues(row);
    return NumberList(range.first, range.last, range.step);
}

void AnalysisConditions::Apply(long row, const QString& text)
{
    const int value = AtoI(text);
    switch (row) {
    case SamplingTimeRow:
        m_samplingTime = value;
        // Whole division: 375 with a cycle of 125 gives multiple 3. A cycle of 0 must not be
        // divided by, so the multiple becomes 0.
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
    const ValueRange range = AllowedValues(row);
    // Steps count from the first value, not from zero, and the range test runs before the
    // division: from 250 in steps of 125, 375 passes and 300 fails.
    return isNumber && value >= range.first && value <= range.last && (value - range.first) % range.step == 0;
}

bool AnalysisConditions::IsConditionValue(long row, const QString& text) const
{
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    const int least = row == SamplingTimeRow ? std::max<int>(m_limits.samplingCycle, 1) : 1;
    return isNumber && value >= least && value <= 0xFFFF;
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
    // Each line translated on its own; the second keeps its trailing blank.
    const auto line = [](const char* text) { return fw::TranslateText(QString::fromUtf8(text)); };
    return line("Excitation Amplitude[%] = \u00b1 %1").arg(m_amplitude) + u'\n' +
           line("Sampling Time[\u00b5s]=%1   Measurement Frequency[Hz]=%2")
               .arg(m_samplingTime)
               .arg(MeasurementFrequencyText()) +
           QStringLiteral(" \n") + line("Excitation Time/Iteration[ms]=%1").arg(m_samplingTime);
}

FFT_CONDITION AnalysisConditions::condition() const
{
    FFT_CONDITION condition{};
    // Clamped before the cast, which would otherwise wrap 65536 round to 0.
    condition.samplingMultiple = static_cast<uint16_t>(std::clamp(m_samplingMultiple, 0, 0xFFFF));
    condition.executions = static_cast<uint16_t>(std::clamp(m_executions, 0, 0xFFFF));
    condition.allowableRotations = static_cast<uint16_t>(std::clamp(m_rotations, 0, 0xFFFF));
    return condition;
}

FFT_REF_DATA AnalysisConditions::reference() const
{
    FFT_REF_DATA reference{};
    // No grid row changes waveform, channel, reserved or scale; they are the same whatever the
    // conditions.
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
