/*
 * Decides what the value of a command argument may be, from the argument's logical type and the
 * variable list passed in. One side builds the text of choices for a grid cell, the other judges a
 * value that was typed or loaded. Both branch on the same type names, so a new type has to be
 * handled in each. No state is kept between calls. A type without a branch of its own gets no
 * choices and is held to the number check.
 */
#include "program/ArgumentRules.h"

#include "comm/ProgramLine.h"
#include "platform/TextHelpers.h"

#include <algorithm>

namespace program {

namespace {

bool TakesVariableOrNumber(const QString& type)
{
    return type == argument_type::VarWrite || type == argument_type::VarNumber ||
           type == argument_type::VarWriteNumber;
}

bool IsVariableName(const QString& value, const VariableList& variables)
{
    return std::any_of(variables.begin(), variables.end(), [&value](const ListedVariable& variable) {
        return variable.name.compare(value, Qt::CaseInsensitive) == 0;
    });
}

bool IsListItem(const comm::CommandListRecord& argument, const QString& value)
{
    return std::any_of(argument.items.begin(), argument.items.end(),
                       [&value](const comm::CommandListItem& item) {
                           return !item.text.isEmpty() && item.text.compare(value, Qt::CaseInsensitive) == 0;
                       });
}

// Each name is followed by a bar, the last one too: A and B give "A|B|", and the two number types
// put one more bar in front, "|A|B|".
QString VariableChoices(const VariableList& variables, bool writableOnly)
{
    QString list;
    for (const ListedVariable& variable : variables) {
        if (!writableOnly || !variable.readOnly)
            list += variable.name + QLatin1Char('|');
    }
    return list;
}

} // namespace

QString ArgumentChoiceList(const comm::CommandListRecord& argument, const VariableList& variables)
{
    const QString& type = argument.logicalType;
    if (type == argument_type::Boolean)
        return QStringLiteral("0|1");
    if (type == argument_type::List)
        return argument.list;
    if (type == argument_type::Variables)
        return VariableChoices(variables, false);
    if (type == argument_type::VarWrite)
        return VariableChoices(variables, true);
    if (type == argument_type::VarNumber)
        return QLatin1Char('|') + VariableChoices(variables, false);
    if (type == argument_type::VarWriteNumber)
        return QLatin1Char('|') + VariableChoices(variables, true);
    return {};
}

bool PassesNumberCheck(const comm::CommandListRecord& argument, const QString& value)
{
    if (!IsInt32Text(value))
        return false;
    // IsInt32Text lets blanks stand between sign and digits, which toLongLong does not read: "- 5"
    // must become "-5" first, or it would count as 0. Both limits are included.
    const qint64 number = QString(value).remove(u' ').remove(u'\t').toLongLong();
    return number >= argument.minimum && number <= argument.maximum;
}

bool ArgumentAccepts(const comm::CommandListRecord& argument, const QString& value,
                     const VariableList& variables)
{
    if (value.isEmpty())
        return true;
    if (value.size() > CProgramLine::kValueLength)
        return false;
    const QString& type = argument.logicalType;
    if (type == argument_type::Boolean)
        return true;
    if (type == argument_type::List)
        return IsListItem(argument, value);
    if (type == argument_type::Variables)
        return IsVariableName(value, variables);
    // A text that is no variable's name is not refused yet; it falls through to the number check.
    if (TakesVariableOrNumber(type) && IsVariableName(value, variables))
        return true;
    return PassesNumberCheck(argument, value);
}

} // namespace program
