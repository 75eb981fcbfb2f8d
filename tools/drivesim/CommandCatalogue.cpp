#include "CommandCatalogue.h"

#include "ProtocolCodes.h"

#include <numeric>

namespace drivesim {

namespace {

ArgumentSpec argument(int bits, int64_t minimum = 0, bool isVariable = false)
{
    return ArgumentSpec{bits / 4, minimum, isVariable};
}

CommandSpec command(int opCode, const char* name, bool immediate, bool program, bool sequential,
                    std::vector<ArgumentSpec> arguments)
{
    return CommandSpec{opCode, name, immediate, program, sequential, std::move(arguments)};
}

} // namespace

int CommandSpec::argumentDigits() const
{
    return std::accumulate(arguments.begin(), arguments.end(), 0,
                           [](int sum, const ArgumentSpec& a) { return sum + a.digits; });
}

CommandCatalogue::CommandCatalogue()
{
    const CommandSpec builtIn[] = {
        command(kCommandServo, "Servo", true, true, true, {argument(8)}),
        command(kCommandStop, "Stop", true, true, true, {argument(8)}),
        command(kCommandRunProgram, "RunProgram", true, false, true, {argument(16)}),
        command(kCommandHome, "Home", false, true, true, {}),
        command(kCommandSetVariable, "SetVariable", true, true, true,
                {argument(16, 0, true), argument(32, -2147483648LL)}),
    };
    for (const CommandSpec& spec : builtIn)
        m_commands[spec.opCode] = spec;
}

void CommandCatalogue::replace(const std::vector<CommandSpec>& commands)
{
    m_commands.clear();
    for (const CommandSpec& spec : commands)
        m_commands.emplace(spec.opCode, spec); // the first row of an op-code counts
    m_complete = true;
}

const CommandSpec* CommandCatalogue::find(int opCode) const
{
    const auto it = m_commands.find(opCode);
    return it == m_commands.end() ? nullptr : &it->second;
}

} // namespace drivesim
