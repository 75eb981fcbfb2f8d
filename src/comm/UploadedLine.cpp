/*
 * Turns one line-read reply into a program line with its display and parse texts. The reply is
 * first cut back to the part before its checksum, and each field is then read from there by
 * position and width, with the bounds checked on every read. The header fields give the line
 * number, the catalogue entry and the place where the arguments start; the arguments follow by
 * their own widths. A field that cannot be read ends the decoding with nothing instead of a
 * half-filled line.
 */
#include "comm/UploadedLine.h"

#include "comm/DriveMessage.h"
#include "comm/VariableDirectory.h"

#include <algorithm>

namespace comm {

namespace {

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// width hexadecimal digits at position, all of them within the fields.
std::optional<uint> HexAt(QStringView fields, qsizetype position, qsizetype width)
{
    // The width is zero when a catalogue type is not a number, so such an argument is refused here
    // like a short reply.
    if (position < 0 || width <= 0 || position + width > fields.size())
        return std::nullopt;
    const QStringView digits = fields.mid(position, width);
    // Tested digit by digit because toUInt would also accept surrounding blanks or a plus sign.
    if (!std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    return ok ? std::optional(value) : std::nullopt;
}

// The reply up to its checksum: the two characters before the CR are never a field.
QStringView FieldsOf(const QString& reply)
{
    QStringView body(reply);
    if (body.endsWith(kCarriageReturn))
        body.chop(1);
    // Without a checksum span the view is empty, so the first HexAt fails and the reply is
    // refused.
    const std::optional<ChecksumSpan> checksum = ReplyChecksumSpan(body);
    return checksum ? body.left(checksum->at) : QStringView();
}

bool IsVariableType(const QString& logicalType)
{
    return logicalType.compare(QLatin1String("Variables"), Qt::CaseInsensitive) == 0 ||
           logicalType.compare(QLatin1String("VarWrite"), Qt::CaseInsensitive) == 0;
}

// The field as a two's-complement number of its width.
qint64 SignedOf(uint value, int digits)
{
    // Four digits FFF6 are 65526, which is not below the top bit's 32768, so 65536 comes off and
    // -10 is left.
    const int bits = digits * 4;
    if (bits >= 32)
        return qint32(value);
    const qint64 top = qint64(1) << (bits - 1);
    return qint64(value) >= top ? qint64(value) - (qint64(1) << bits) : qint64(value);
}

QString ArgumentText(const CommandListRecord& argument, uint field, int digits, bool variableReference,
                     const VariableDirectory* variables)
{
    // Only a negative minimum makes the field signed: FFFF is -1 with a minimum of -100, but 65535
    // with a minimum of 0.
    const qint64 value = argument.minimum < 0 ? SignedOf(field, digits) : qint64(field);
    if (argument.logicalType == QLatin1String("List")) {
        for (const CommandListItem& item : argument.items) {
            if (!item.text.isEmpty() && item.value == value)
                return item.text;
        }
        return QStringLiteral("(%1) Unknown Argument").arg(value);
    }
    if (!variableReference && !IsVariableType(argument.logicalType))
        return QString::number(value);
    const int index = int(field);
    if (variables) {
        if (const std::optional<QString> name = variables->VariableName(index))
            return *name;
    }
    return QStringLiteral("(%1) Unknown Variable").arg(index);
}

} // namespace

std::optional<UploadedLine> DecodeUploadedLine(const QString& reply,
                                               const QList<CommandDefinition>& catalogue,
                                               const VariableDirectory* variables)
{
    if (!reply.startsWith(u'N'))
        return std::nullopt;
    const QStringView fields = FieldsOf(reply);
    const std::optional<uint> mode = HexAt(fields, 2, 1);
    const std::optional<uint> number = HexAt(fields, 3, 2);
    const std::optional<uint> code = HexAt(fields, 5, 2);
    if (!mode || !number || !code)
        return std::nullopt;
    const bool hasDataByte = *mode > 7;
    std::optional<uint> dataByte = 0u;
    if (hasDataByte)
        dataByte = HexAt(fields, 7, 2);
    if (!dataByte)
        return std::nullopt;

    UploadedLine uploaded;
    uploaded.lineNumber = int(*number);
    uploaded.commandCode = int(*code);
    CProgramLine& line = uploaded.line;
    CommandDefinition& definition = line.m_definition;
    bool found = false;
    for (const CommandDefinition& command : catalogue) {
        if (command.opCode == int(*code)) {
            definition = command;
            found = true;
            break;
        }
    }
    if (!found) {
        // The blank entry also supplies m_nOpCode below, so the received code stays in commandCode
        // and, in decimal, in the name.
        definition = CommandDefinition{};
        definition.name = QStringLiteral("(%1) Unknown Command").arg(*code);
    }
    line.m_strName = definition.name;
    line.m_nOpCode = std::int16_t(definition.opCode);
    line.m_nArgumentCount = std::uint8_t(qBound(0, definition.argumentCount, kMaxArguments));
    uploaded.display = definition.name;
    uploaded.parseText = definition.name + QLatin1Char(',');
    qsizetype position = hasDataByte ? 9 : 7;
    for (int i = 0; i < line.m_nArgumentCount; ++i) {
        const CommandListRecord& argument = definition.arguments[size_t(i + 1)];
        // The physical type counts bits: "16" gives four digits.
        const int digits = argument.physicalType.trimmed().toInt() / 4;
        const std::optional<uint> field = HexAt(fields, position, digits);
        if (!field)
            return std::nullopt;
        position += digits;
        // Bit i belongs to argument i: a data byte of 05 marks the first and third arguments as
        // variables.
        const bool variableReference = (*dataByte >> i) & 1u;
        const QString text = ArgumentText(argument, *field, digits, variableReference, variables)
                                 .left(CProgramLine::kValueLength);
        line.m_values[size_t(i)] = text;
        uploaded.display += QStringLiteral("  ") + text;
        uploaded.parseText += text + QLatin1Char(',');
    }
    return uploaded;
}

} // namespace comm
