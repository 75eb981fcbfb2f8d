/*
 * Keeps command shapes by op-code, starting with a small built-in set that replace swaps for
 * another list. find returns a pointer into the map, so one obtained before replace must not be
 * used after it.
 */
#include "CommandCatalogue.h"

#include "ProtocolCodes.h"

#include <numeric>

namespace drivesim {

namespace {

ArgumentShape argument(int bits, int64_t minimum = 0, bool isVariable = false)
{
    return ArgumentShape{bits / 4, minimum, isVariable};
}

CommandShape command(int opCode, const char* name, bool immediate, bool program, bool sequential,
                     std::vector<ArgumentShape> arguments)
{
    return CommandShape{opCode, name, immediate, program, sequential, std::move(arguments)};
}

} // namespace

// SetVariable has 16 and 32 bits, so 4 + 8 = 12 digits; Home has no arguments, gives 0 and so
// wants an empty tail.
int CommandShape::argumentDigits() const
{
    return std::accumulate(arguments.begin(), arguments.end(), 0,
                           [](int sum, const ArgumentShape& a) { return sum + a.digits; });
}

CommandCatalogue::CommandCatalogue()
{
    // The negative minimum of SetVariable's second argument is what makes decodeArguments read
    // that field as two's complement.
    const CommandShape builtIn[] = {
        command(kCommandServo, "Servo", true, true, true, {argument(8)}),
        command(kCommandStop, "Stop", true, true, true, {argument(8)}),
        command(kCommandRunProgram, "RunProgram", true, false, true, {argument(16)}),
        command(kCommandHome, "Home", false, true, true, {}),
        command(kCommandSetVariable, "SetVariable", true, true, true,
                {argument(16, 0, true), argument(32, -2147483648LL)}),
    };
    for (const CommandShape& shape : builtIn)
        m_commands[shape.opCode] = shape;
}

void CommandCatalogue::replace(const std::vector<CommandShape>& commands)
{
    m_commands.clear();
    for (const CommandShape& shape : commands)
        m_commands.emplace(shape.opCode, shape); // the first row of an op-code counts
    m_complete = true;
}

const CommandShape* CommandCatalogue::find(int opCode) const
{
    const auto it = m_commands.find(opCode);
    // Null tells the caller that the op-code is not in the catalogue.
    return it == m_commands.end() ? nullptr : &it->second;
}

} // namespace drivesim
