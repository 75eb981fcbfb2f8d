#include "RunCommandsService.h"

#include "DriveContext.h"
#include "ProtocolCodes.h"

namespace drivesim {

namespace {

unsigned tailValue(const std::string& tail)
{
    unsigned value = 0;
    for (char c : tail.substr(0, 8)) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!digit)
            break;
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10);
    }
    return value;
}

} // namespace

RunCommandsService::RunCommandsService(const ProgramService& program)
    : m_program(program)
{}

std::optional<std::string> RunCommandsService::command(const Request& request, DriveContext& drive)
{
    DriveState& state = drive.state();
    switch (request.command) {
    case kCommandServo: {
        const uint16_t word = state.statusWord();
        const bool possible = (word & kStatusReady) && !(word & kStatusAlarm);
        state.setFlag(kStatusServoOn, possible && tailValue(request.tail) != 0);
        break;
    }
    case kCommandStop:
        state.setFlag(kStatusRunning, false);
        break;
    case kCommandRunProgram:
        state.setFlag(kStatusRunning, !m_program.program().empty());
        break;
    default:
        return std::nullopt;
    }
    return drive.statusReply(request);
}

} // namespace drivesim
