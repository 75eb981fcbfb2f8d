/*
 * Turns one command line into the hexadecimal data, display texts and variable flags of a request,
 * argument by argument. Each value becomes a fixed-width field or nothing, and the first nothing
 * ends the whole line with the argument's name and value. Nothing is sent or changed outside the
 * result, so the download can run it over the whole program beforehand.
 */
#include "comm/ProgramLineFormat.h"

#include "comm/VariableDirectory.h"
#include "platform/TextHelpers.h"

#include <limits>

namespace comm {

namespace {

const QString kListArgumentType = QStringLiteral("List");

// Whether the number can be written in a field of the bits: its two's complement or its unsigned value.
bool FitsBits(qint64 value, int bits)
{
    if (bits <= 0)
        return false;
    if (bits >= 32)
        return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<quint32>::max();
    // For 8 bits the range is -128 to 255, so -1 and 255 both pass and give the same field "ff".
    const qint64 lowest = -(qint64(1) << (bits - 1));
    const qint64 highest = (qint64(1) << bits) - 1;
    return value >= lowest && value <= highest;
}

QString HexField(qint64 value, int width)
{
    // Eight digits first, then the low ones: -2 becomes "fffffffe", and width 4 keeps "fffe". The
    // cut loses nothing only because FitsBits ran before.
    const QString digits = QStringLiteral("%1").arg(quint32(qint32(value)), 8, 16, QLatin1Char('0'));
    return digits.right(width);
}

bool IsVariableArgument(const QString& logicalType)
{
    return logicalType.compare(QLatin1String("Variables"), Qt::CaseInsensitive) == 0 ||
           logicalType.compare(QLatin1String("VarWrite"), Qt::CaseInsensitive) == 0;
}

// The field of one argument; nothing when the value cannot be sent.
std::optional<QString> ArgumentField(const CommandListRecord& argument, const QString& value, int index,
                                     const VariableDirectory* variables, QString& flags)
{
    const int bits = argument.physicalType.trimmed().toInt();
    const int width = bits / 4;
    // A type that is no number reads as 0 and is refused here, even for an empty optional value.
    if (width <= 0)
        return std::nullopt;
    if (value.trimmed().isEmpty() && !argument.required)
        return QString(width, u'0');
    if (argument.logicalType == kListArgumentType) {
        // Items without text are skipped, so an empty required value cannot match one.
        for (const CommandListItem& item : argument.items) {
            if (!item.text.isEmpty() && item.text.compare(value, Qt::CaseInsensitive) == 0)
                return FitsBits(item.value, bits) ? std::optional(HexField(item.value, width)) : std::nullopt;
        }
        return std::nullopt;
    }
    // Numbers come before names: a variable whose name reads as a number is not looked up.
    if (IsInt32Text(value)) {
        const qint64 number = QString(value).remove(u' ').remove(u'\t').toLongLong();
        return FitsBits(number, bits) ? std::optional(HexField(number, width)) : std::nullopt;
    }
    const std::optional<int> variable = variables ? variables->VariableIndex(value.trimmed()) : std::nullopt;
    if (!variable || !FitsBits(*variable, bits))
        return std::nullopt;
    // Flags count from the right: argument 1 sets the last character, argument 3 gives "00000100".
    if (!IsVariableArgument(argument.logicalType) && index >= 1 && index <= flags.size())
        flags[flags.size() - index] = u'1';
    return HexField(*variable, width);
}

} // namespace

LineFormatResult FormatCommandLine(const CProgramLine& line, const VariableDirectory* variables)
{
    const CommandDefinition& definition = line.m_definition;
    FormattedLine formatted;
    formatted.display = definition.name;
    formatted.historyText = definition.name + QLatin1Char(',');
    formatted.argumentFlags = QStringLiteral("00000000");
    const int count = qBound(0, definition.argumentCount, kMaxArguments);
    for (int i = 1; i <= count; ++i) {
        // Arguments count from 1, values from 0.
        const CommandListRecord& argument = definition.arguments[size_t(i)];
        const QString& value = line.m_values[size_t(i - 1)];
        const std::optional<QString> field =
            ArgumentField(argument, value, i, variables, formatted.argumentFlags);
        // The partly built line is dropped, so a caller gets all fields or none.
        if (!field) {
            LineFormatResult refused;
            refused.argumentName =
                argument.description.isEmpty() ? argument.argumentName : argument.description;
            refused.value = value;
            return refused;
        }
        formatted.total += int(field->size());
        formatted.data += *field;
        formatted.display += QStringLiteral("  ") + value;
        formatted.historyText += value + QLatin1Char(',');
    }
    // HexField writes lower-case digits.
    formatted.data = formatted.data.toUpper();
    return {formatted, {}, {}};
}

} // namespace comm
