/*
 * Judges text typed into the trigger and graph grids and returns a verdict with the texts to
 * store. The two public functions pick a check by row, and the accept, refuse and askToCorrect
 * helpers build the results. Trigger entries also yield the value for the drive column, in the
 * drive's scaling, while graph entries leave that column alone. Nothing is changed here, so
 * applying a result or asking the user is up to the caller.
 */
#include "trace/TraceEntryCheck.h"

#include "platform/TextHelpers.h"
#include "trace/TraceSetup.h"

#include <algorithm>

namespace trace {

namespace {

constexpr int kPreTriggerPercentLimit = 99;
constexpr int kLongPreTriggerPercent = 100;             // a text of more than 3 characters
constexpr int kLongSamplingMicroseconds = 8191876;      // a text of more than 7 characters
constexpr qint64 kMinTimeScaleMicroseconds = 250;       // 0.250 ms
constexpr qint64 kMaxTimeScaleMicroseconds = 819187500; // 819187.5 ms

EntryCheck accept(const QString& editorText, std::optional<QString> driveValue)
{
    return {EntryCheck::Verdict::Accept, {}, editorText, std::move(driveValue)};
}

EntryCheck refuse(const QString& message = {})
{
    return {EntryCheck::Verdict::Refuse, message, {}, std::nullopt};
}

EntryCheck askToCorrect(const QString& message, const QString& editorText, std::optional<QString> driveValue)
{
    return {EntryCheck::Verdict::AskToCorrect, message, editorText, std::move(driveValue)};
}

// atoi: leading blanks, a sign and digits; nothing else counts.
int leadingInt(const QString& text)
{
    return IsInt32Text(text) ? text.simplified().remove(QLatin1Char(' ')).toInt() : 0;
}

EntryCheck checkLevel(const QString& text, const QString& sourceCode)
{
    // With an I/O source the level is a logic state, so anything but exactly "0" or "1" is refused
    // without a message.
    if (sourceCode == QLatin1String(kSourceIo) && text != QLatin1String("0") && text != QLatin1String("1"))
        return refuse();
    return accept(text, text);
}

EntryCheck checkPreTrigger(const QString& text)
{
    // A text longer than three characters counts as 100, which the limit test below refuses.
    const int percent = text.size() > 3 ? kLongPreTriggerPercent : leadingInt(text);
    if (percent < 0 || percent > kPreTriggerPercentLimit)
        return refuse(QString::fromLatin1(kPreTriggerLimitMessage));
    // The drive value is in tenths of a percent: 25 becomes "250".
    return accept(text, QString::number(percent * 10));
}

EntryCheck checkSamplingTime(const QString& text)
{
    // An overlong text is replaced by a number one above the maximum, so it ends in the offer to
    // use the maximum.
    int us = text.size() > 7 ? kLongSamplingMicroseconds : leadingInt(text);
    QString message;
    if (us < kMinSamplingMicroseconds) {
        us = kMinSamplingMicroseconds;
        message =
            QStringLiteral("The Sampling Time is not in the setting range(minimum value).\n Clicking the OK "
                           "button will set the Sampling Time to the minimum 250[µs].");
    } else if (us > kMaxSamplingMicroseconds) {
        us = kMaxSamplingMicroseconds;
        message =
            QStringLiteral("The Sampling Time is not in the setting range(maximum value).\n Clicking the OK "
                           "button will set the Sampling Time to the maximum 8191875[µs].");
    } else if (us % kSamplingStepMicroseconds != 0) {
        // Rounds down to a multiple of 125: 300 becomes 250. The result cannot drop below the
        // minimum, because 250 is itself a multiple.
        us -= us % kSamplingStepMicroseconds;
        message =
            QStringLiteral("The Sampling Time using multiples of 125[µs].\nClicking the OK button will set "
                           "the Sampling Time to %1[µs].")
                .arg(us);
    }
    const QString editorText = QString::number(us);
    // The drive takes the time as a count of 125 µs steps, so 500 is stored as "4" and the maximum
    // 8191875 as "65535".
    const QString multiple = QString::number(us / kSamplingStepMicroseconds);
    if (message.isEmpty())
        return accept(editorText, multiple);
    return askToCorrect(message, editorText, multiple);
}

EntryCheck checkTimeScale(const QString& text)
{
    if (!IsDecimalText(text))
        return refuse(QString::fromLatin1(kInvalidNumberMessage));
    const QString number = text.trimmed();
    const QString whole = number.section(QLatin1Char('.'), 0, 0);
    const auto wholeDigits = std::count_if(whole.begin(), whole.end(), [](QChar c) { return c.isDigit(); });
    // Seven or more whole digits lie above the maximum; text that does not read as a number is 0.
    const qint64 us = wholeDigits >= 7 ? kMaxTimeScaleMicroseconds + 1 : qint64(number.toDouble() * 1000.0);
    qint64 corrected = us;
    QString message;
    if (us > kMaxTimeScaleMicroseconds) {
        corrected = kMaxTimeScaleMicroseconds;
        message = QString::fromLatin1(kTimeScaleAboveMessage);
    } else if (us < kMinTimeScaleMicroseconds) {
        corrected = kMinTimeScaleMicroseconds;
        message = QString::fromLatin1(kTimeScaleBelowMessage);
    }
    // An accepted scale keeps the typed form; a corrected one gets three decimals, such as
    // "0.250".
    if (message.isEmpty())
        return accept(text, std::nullopt);
    return askToCorrect(message, QString::asprintf("%0.3f", double(corrected) / 1000.0), std::nullopt);
}

} // namespace

EntryCheck CheckTriggerEntry(int row, const QString& text, const QString& sourceCode)
{
    if (row < TriggerLevelRow || row > SamplingTimeRow)
        return accept(text, std::nullopt);
    if (!IsInt32Text(text))
        return refuse(QString::fromLatin1(kNotNumericalMessage));
    switch (row) {
    case TriggerLevelRow:
        return checkLevel(text, sourceCode);
    case PreTriggerRow:
        return checkPreTrigger(text);
    // The row test above leaves just the sampling time row for this branch.
    default:
        return checkSamplingTime(text);
    }
}

EntryCheck CheckGraphScaleEntry(int row, const QString& text)
{
    const QString unblanked = text.trimmed();
    // Tested before the rows split, so a negative time is refused outright instead of being
    // offered the minimum.
    if (unblanked.startsWith(QLatin1Char('-')))
        return refuse(QString::fromLatin1(kInvalidNumberMessage));
    if (row != TimeAxisRow) {
        if (!IsInt32Text(unblanked))
            return refuse(QString::fromLatin1(kInvalidNumberMessage));
        // Parsed as 64-bit and then limited to 214748364, because ten divisions of that size make
        // 2147483640, which still fits in 32 bits.
        const qint64 scale = unblanked.toLongLong();
        return scale >= 1 && scale <= kMaxChannelScale ? accept(text, std::nullopt)
                                                       : refuse(QString::fromLatin1(kScaleRangeMessage));
    }
    return checkTimeScale(unblanked);
}

} // namespace trace
