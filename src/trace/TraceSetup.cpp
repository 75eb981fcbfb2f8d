/*
 * Turns a trace set-up into the hexadecimal words of the drive's set-up registers and the tail of
 * command 93. Each register word is put together as text and padded or cut to four digits. The
 * trigger level first becomes whole drive counts, and a level that fails there gives no word at
 * all.
 */
#include "trace/TraceSetup.h"

#include "platform/TextHelpers.h"

#include <cmath>

namespace trace {

QString LastFourDigits(const QString& data)
{
    return (QStringLiteral("0000") + data).right(4);
}

QString Io1SelectorData(const TraceSetup& setup)
{
    return LastFourDigits(setup.io1Code.right(2) + QStringLiteral("05"));
}

QString Io2SelectorData(const TraceSetup& setup)
{
    return LastFourDigits(setup.io2Code.right(2) + QStringLiteral("06"));
}

QString SamplingMultipleData(const TraceSetup& setup)
{
    return LastFourDigits(DecimalTextToHex4(QString::number(setup.samplingMultiple)));
}

QString PreTriggerData(const TraceSetup& setup)
{
    return LastFourDigits(DecimalTextToHex4(QString::number(setup.preTriggerSamples)));
}

QString TriggerModeData(const TraceSetup& setup)
{
    // Falling slope "10" with channel 1 "01" makes the bits 1001, so the word is "0009".
    return LastFourDigits(BinaryTextToHex4(setup.slopeCode + setup.sourceCode));
}

QString Command93Tail(const TraceSetup& setup)
{
    return setup.variable1Code.right(2) + setup.variable2Code.right(2) + setup.io1Code.left(2) +
           setup.io2Code.left(2) + DecimalTextToHex4(QString::number(setup.samplingMultiple));
}

std::optional<int> TriggerLevelCounts(const TraceSetup& setup, double factor1, double factor2)
{
    bool isNumber = false;
    double level = setup.levelText.trimmed().toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // A factor turns counts into display units, so dividing goes back: 100 at factor 0.5 is 200
    // counts.
    if (setup.sourceCode == QLatin1String(kSourceChannel1))
        level /= factor1;
    else if (setup.sourceCode == QLatin1String(kSourceChannel2))
        level /= factor2;
    // NaN, as from a zero level over a zero factor, would pass both range comparisons below.
    if (!std::isfinite(level))
        return std::nullopt;
    const double counts = std::nearbyint(level); // half to even, as "%.0f" rounds
    if (counts < kMinChannelCounts || counts > kMaxChannelCounts)
        return std::nullopt;
    return int(counts);
}

std::optional<QString> TriggerLevelData(const TraceSetup& setup, double factor1, double factor2)
{
    const std::optional<int> counts = TriggerLevelCounts(setup, factor1, factor2);
    if (!counts)
        return std::nullopt;
    return LastFourDigits(DecimalTextToHex4(QString::number(*counts)));
}

} // namespace trace
