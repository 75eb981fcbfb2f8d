/*
 * Answers the requests that read and write program variables, and the control word that sets one.
 * command picks the request by its number and leaves others unanswered with an empty result. The
 * values live in the DriveState's VariableTable, so a write is seen by the next read, and this
 * class holds no state of its own.
 */
#include "VariablesService.h"

#include "CommandArguments.h"
#include "ControlWords.h"
#include "DriveContext.h"
#include "ProtocolCodes.h"

namespace drivesim {

std::optional<std::string> VariablesService::command(const Request& request, DriveContext& drive)
{
    if (request.command == kCommandVariables)
        return values(request, drive);
    if (request.command == kCommandSetVariable && carriedOutAtOnce(request))
        return setVariable(request, drive);
    return std::nullopt;
}

// The count must fit the tail exactly: "02" needs two indexes of 4 digits, 10 characters in all.
// One bad index turns the whole reply into an error, so the data never holds part of the values.
std::string VariablesService::values(const Request& request, DriveContext& drive) const
{
    const std::string_view tail = request.tail;
    const auto count = tail.size() >= 2 ? hexValue(tail.substr(0, 2)) : std::nullopt;
    if (!count || tail.size() != 2 + 4 * static_cast<size_t>(*count))
        return drive.commandError(request, kErrorBadArgument);
    std::string data(tail.substr(0, 2));
    for (unsigned i = 0; i < *count; ++i) {
        const auto index = hexValue(tail.substr(2 + 4 * i, 4));
        const Variable* variable =
            index ? drive.state().variables().find(static_cast<uint16_t>(*index)) : nullptr;
        if (!variable)
            return drive.commandError(request, index ? kErrorVariableIndex : kErrorBadArgument);
        // The cast gives the two's complement digits: -1 becomes FFFFFFFF.
        data += hexDigits(static_cast<uint32_t>(variable->value), 8);
    }
    return drive.statusReply(request, '3', data);
}

// The checks run from the form of the request to the target, its read-only flag and its limits,
// and the first that fails decides the error. The target is written after all of them, so a
// refused request changes nothing.
std::string VariablesService::setVariable(const Request& request, DriveContext& drive) const
{
    const CommandShape* shape = drive.state().commands().find(kCommandSetVariable);
    const auto arguments = shape ? decodeArguments(request, *shape) : std::nullopt;
    if (!arguments || arguments->size() < 2)
        return drive.commandError(request, kErrorBadArgument);
    VariableTable& variables = drive.state().variables();
    const uint32_t targetIndex = (*arguments)[0].field;
    // Checked before the cast, as 10005h would otherwise be cut to index 0005h.
    Variable* target = targetIndex <= 0xFFFF ? variables.find(static_cast<uint16_t>(targetIndex)) : nullptr;
    const auto value = argumentValue((*arguments)[1], variables);
    if (!target || !value)
        return drive.commandError(request, kErrorVariableIndex);
    if (target->readOnly)
        return drive.commandError(request, kErrorVariableReadOnly);
    // Both limits are themselves allowed values.
    if (*value < target->minimum || *value > target->maximum)
        return drive.commandError(request, kErrorArgumentRange);
    target->value = static_cast<int32_t>(*value);
    return drive.statusReply(request);
}

std::optional<std::vector<std::string>> VariablesService::control(const std::vector<std::string>& words,
                                                                  DriveContext& drive)
{
    if (words[0] != "var")
        return std::nullopt;
    if (words.size() != 3)
        return controlError("var NAME|INDEX VALUE");
    VariableTable& variables = drive.state().variables();
    // The name is tried first, so a variable whose name looks like a number wins over the one with
    // that index.
    Variable* variable = variables.findByName(words[1]);
    if (!variable) {
        if (const auto index = controlNumberIn(words[1], 0, 0, 0xFFFF))
            variable = variables.find(static_cast<uint16_t>(*index));
    }
    const auto value = controlNumberIn(words[2], 0, INT32_MIN, INT32_MAX);
    if (!variable)
        return controlError("no variable " + words[1]);
    if (!value)
        return controlError("var wants a 32-bit value");
    // Written directly: the read-only flag and the variable's own limits bind setVariable, not
    // this control word.
    variable->value = static_cast<int32_t>(*value);
    return controlOk();
}

} // namespace drivesim
