/*
 * Builds the text of a variables request, picks that text back out of a complete request, decodes
 * the reply into signed 32-bit values and formats them for display. The functions share the field
 * widths below and keep no state between calls. WatchRequestText and RequestedWatch yield the same
 * layout, a count followed by indexes, so one can be held against the other. DecodeWatchReply
 * relies on its caller for the count to expect.
 */
#include "program/WatchValues.h"

#include "platform/TextHelpers.h"

#include <algorithm>
#include <cctype>

namespace program {

namespace {

constexpr int kCountDigits = 2;
constexpr int kValueDigits = 8;
constexpr int kIndexDigits = 4;
constexpr int kCodePosition = 5; // "N", node, mode, two digits of ID
constexpr int kTailPosition = 7;

// Empty text passes, so callers check the length separately.
bool IsHexText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isxdigit(c.toLatin1()) != 0; });
}

} // namespace

QString WatchRequestText(const QStringList& indexTexts)
{
    QString indexes;
    for (const QString& index : indexTexts)
        indexes += DecimalTextToHex4(index);
    return DecimalTextToHex4(QString::number(indexTexts.size())).right(kCountDigits) + indexes;
}

QString RequestedWatch(const QString& request)
{
    const QStringView text(request);
    if (!text.startsWith(u'N') ||
        text.mid(kCodePosition, 2).compare(QLatin1String("62"), Qt::CaseInsensitive) != 0)
        return {};
    const QStringView count = text.mid(kTailPosition, kCountDigits);
    if (count.size() < kCountDigits || !IsHexText(count))
        return {};
    // A count of "02" takes 2 + 2 * 4 = 10 characters and drops what follows; mid stops at the end
    // of a shorter request.
    return text.mid(kTailPosition, kCountDigits + count.toInt(nullptr, 16) * kIndexDigits).toString();
}

std::optional<QList<qint32>> DecodeWatchReply(const QString& text, int expectedCount)
{
    const QStringView reply(text);
    if (reply.size() < kCountDigits || !IsHexText(reply.left(kCountDigits)))
        return std::nullopt;
    if (reply.left(kCountDigits).toInt(nullptr, 16) != expectedCount)
        return std::nullopt;
    // Two values need 2 + 2 * 8 = 18 characters, the second starting at position 10.
    if (reply.size() < kCountDigits + qsizetype(expectedCount) * kValueDigits)
        return std::nullopt;
    QList<qint32> values;
    for (int i = 0; i < expectedCount; ++i) {
        const QStringView digits = reply.mid(kCountDigits + i * kValueDigits, kValueDigits);
        if (!IsHexText(digits))
            return std::nullopt;
        values << HexTextToInt(digits.toString());
    }
    return values;
}

QString FormatWatchValue(qint32 value, DisplayBase base)
{
    // Unsigned bits keep the two's complement pattern: -1 shows as FFFFFFFF, not with a minus
    // sign.
    const quint32 bits = quint32(value);
    switch (base) {
    case DisplayBase::Hex:
        return QStringLiteral("%1").arg(bits, kValueDigits, 16, QLatin1Char('0')).toUpper();
    case DisplayBase::Bin: {
        const QString digits = QStringLiteral("%1").arg(bits, 32, 2, QLatin1Char('0'));
        QString grouped;
        for (int i = 0; i < digits.size(); i += 4)
            grouped += digits.mid(i, 4) + QLatin1Char(' ');
        return grouped;
    }
    case DisplayBase::Dec:
        break;
    }
    return QString::number(value);
}

} // namespace program
