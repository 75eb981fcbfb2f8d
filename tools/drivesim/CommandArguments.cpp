/*
 * Splits a request's tail into the hexadecimal fields its catalogue shape describes and turns them
 * into numbers or variable references. decodeArguments yields the fields, and argumentValue
 * resolves one against the variable table, so a variable is looked up when its value is asked for,
 * not while decoding.
 */
#include "CommandArguments.h"

namespace drivesim {

namespace {

// An argument without digits (the catalogue names no width) is 0.
std::optional<uint32_t> hexField(std::string_view text)
{
    return text.empty() ? std::optional<uint32_t>(0) : hexValue(text);
}

int64_t signedOfWidth(uint32_t field, int digits)
{
    // Widths outside 1 to 7 digits leave here, since the shifts below need a sign bit within 32
    // bits. Two digits FEh have sign bit 80h and give 254 - 256 = -2.
    if (digits <= 0 || digits >= 8)
        return static_cast<int32_t>(field);
    const int bits = digits * 4;
    const uint32_t sign = 1u << (bits - 1);
    return (field & sign) ? static_cast<int64_t>(field) - (int64_t{1} << bits) : static_cast<int64_t>(field);
}

} // namespace

bool carriedOutAtOnce(const Request& request)
{
    const int mode = request.mode & 7;
    return mode != 4 && mode != 5;
}

std::optional<std::vector<CommandArgument>> decodeArguments(const Request& request, const CommandShape& shape)
{
    // With the total checked first, no field below starts past the tail's end.
    if (static_cast<int>(request.tail.size()) != shape.argumentDigits())
        return std::nullopt;
    std::vector<CommandArgument> arguments;
    size_t at = 0;
    for (size_t i = 0; i < shape.arguments.size(); ++i) {
        const ArgumentShape& a = shape.arguments[i];
        const auto field = hexField(std::string_view(request.tail).substr(at, static_cast<size_t>(a.digits)));
        if (!field)
            return std::nullopt;
        at += static_cast<size_t>(a.digits);
        CommandArgument argument;
        argument.field = *field;
        argument.number = a.minimum < 0 ? signedOfWidth(*field, a.digits) : static_cast<int64_t>(*field);
        // Bit i marks argument i, so 02h marks the second.
        argument.variable = a.isVariable || (request.hasDataByte && i < 8 && (request.dataByte >> i) & 1);
        arguments.push_back(argument);
    }
    return arguments;
}

std::optional<int64_t> argumentValue(const CommandArgument& argument, const VariableTable& variables)
{
    if (!argument.variable)
        return argument.number;
    // Without this, 10005h would be cut to index 5.
    if (argument.field > 0xFFFF)
        return std::nullopt;
    const Variable* variable = variables.find(static_cast<uint16_t>(argument.field));
    if (!variable)
        return std::nullopt;
    return variable->value;
}

} // namespace drivesim
