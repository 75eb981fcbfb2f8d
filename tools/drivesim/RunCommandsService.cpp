/*
 * Carries out the servo, stop, run program and home commands by changing status bits and variables
 * of the simulated drive. A request passes the code check, then has its arguments decoded and the
 * first one resolved to a number, and goes to the handler for its code. A handler hands back an
 * error code or nothing, which becomes an error reply or a status reply.
 */
#include "RunCommandsService.h"

#include "CommandArguments.h"
#include "DriveContext.h"
#include "ProtocolCodes.h"

namespace drivesim {

RunCommandsService::RunCommandsService(const ProgramService& program)
    : m_program(program)
{}

std::optional<std::string> RunCommandsService::command(const Request& request, DriveContext& drive)
{
    const int code = request.command;
    if (code != kCommandServo && code != kCommandStop && code != kCommandRunProgram && code != kCommandHome)
        return std::nullopt;
    const CommandShape* shape = drive.state().commands().find(code);
    if (!shape || !carriedOutAtOnce(request))
        return std::nullopt;
    const auto arguments = decodeArguments(request, *shape);
    if (!arguments)
        return drive.commandError(request, kErrorBadArgument);
    std::optional<int64_t> first;
    if (!arguments->empty()) {
        first = argumentValue(arguments->front(), drive.state().variables());
        if (!first)
            return drive.commandError(request, kErrorVariableIndex);
    }
    DriveState& state = drive.state();
    std::optional<int> error;
    switch (code) {
    case kCommandServo:
        error = servo(first.value_or(0), state);
        break;
    case kCommandStop:
        if (first.value_or(0) != 0)
            state.setFlag(kStatusRunning, false);
        break;
    case kCommandRunProgram:
        error = runProgram(first.value_or(0), state);
        break;
    default:
        error = home(drive);
        break;
    }
    return error ? drive.commandError(request, *error) : drive.statusReply(request);
}

std::optional<int> RunCommandsService::servo(int64_t on, DriveState& state)
{
    // The bit is written in either case, so "on" during an alarm leaves the servo off and still
    // gets a status reply, not an error.
    const uint16_t word = state.statusWord();
    const bool possible = (word & kStatusReady) && !(word & kStatusAlarm);
    state.setFlag(kStatusServoOn, possible && on != 0);
    // Read again because the flag has just changed; a program must not keep running with the servo
    // off.
    if (!(state.statusWord() & kStatusServoOn))
        state.setFlag(kStatusRunning, false);
    return std::nullopt;
}

std::optional<int> RunCommandsService::runProgram(int64_t startLine, DriveState& state)
{
    // The order of the checks decides which error is reported when several apply.
    if (m_program.program().empty())
        return kErrorNoProgram;
    if (state.currentAlarm() != 0)
        return kErrorAlarmActive;
    if (state.statusWord() & kStatusRunning)
        return kErrorProgramRunning;
    if (startLine < 0 || startLine > static_cast<int64_t>(m_program.program().size()))
        return kErrorLineRange;
    state.setFlag(kStatusRunning, true);
    return std::nullopt;
}

std::optional<int> RunCommandsService::home(DriveContext& drive)
{
    DriveState& state = drive.state();
    if (state.currentAlarm() != 0)
        return kErrorAlarmActive;
    if (!(state.statusWord() & kStatusServoOn))
        return kErrorServoOff;
    if (state.statusWord() & kStatusRunning)
        return kErrorProgramRunning;
    m_homed = true;
    VariableTable& variables = state.variables();
    variables.setIfPresent("HomeDone", 1);
    variables.setIfPresent("ActualPosition", 0);
    variables.setIfPresent("CommandPosition", 0);
    return std::nullopt;
}

void RunCommandsService::restarted(DriveContext& drive)
{
    // Homing does not outlast a restart; the position variables are left as they are.
    m_homed = false;
    drive.state().variables().setIfPresent("HomeDone", 0);
}

void RunCommandsService::dump(std::vector<std::string>& lines) const
{
    // Taken from the member, so it does not depend on the seed having a HomeDone variable.
    lines.push_back(std::string("motion.homed=") + (m_homed ? "1" : "0"));
}

} // namespace drivesim
