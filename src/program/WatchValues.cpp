#include "program/WatchValues.h"

#include "platform/TextHelpers.h"

#include <algorithm>
#include <cctype>

namespace program {

namespace {

constexpr int kCountDigits = 2;
constexpr int kValueDigits = 8;

bool IsHexText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isxdigit(c.toLatin1()) != 0; });
}

} // namespace

QString WatchRequestText(const QStringList& indexTexts, QStringList* indexes)
{
    QStringList fields;
    for (const QString& index : indexTexts)
        fields << DecimalTextToHex4(index);
    if (indexes)
        *indexes = fields;
    return DecimalTextToHex4(QString::number(fields.size())).right(kCountDigits) + fields.join(QString());
}

std::optional<QList<qint32>> DecodeWatchReply(const QString& text, int expectedCount)
{
    const QStringView reply(text);
    if (reply.size() < kCountDigits || !IsHexText(reply.left(kCountDigits)))
        return std::nullopt;
    if (reply.left(kCountDigits).toInt(nullptr, 16) != expectedCount)
        return std::nullopt;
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
