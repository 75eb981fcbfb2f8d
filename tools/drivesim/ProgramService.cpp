#include "ProgramService.h"

#include "DriveContext.h"
#include "ProtocolCodes.h"

namespace drivesim {

namespace {

bool isProgramMode(const Request& r)
{
    return r.mode == 4 || r.mode == 0xC;
}

bool isLineRead(const Request& r)
{
    return r.command == 0 && (r.mode == 5 || r.mode == 0xD);
}

} // namespace

std::optional<std::string> ProgramService::command(const Request& request, DriveContext& drive)
{
    if (isLineRead(request))
        return nextLine(drive);
    m_lineCursor = 0;
    DriveState& state = drive.state();
    if (isProgramMode(request)) {
        if (state.transfer() == Transfer::Program)
            m_program.push_back(request.line.substr(0, request.line.size() - 2));
        return drive.statusReply(request);
    }
    if (request.command == kCommandProgramStart && request.tail == "01") {
        m_program.clear();
        state.setTransfer(Transfer::Program);
        return drive.statusReply(request);
    }
    if (request.command == kCommandStore && state.transfer() == Transfer::Program) {
        state.setTransfer(Transfer::None);
        state.pushStoreState(kStoreInProgress);
        state.pushStoreState(kStoreEnded);
        return drive.statusReply(request);
    }
    return std::nullopt;
}

std::string ProgramService::nextLine(DriveContext& drive)
{
    ++m_lineCursor;
    const std::string number = hexDigits(static_cast<unsigned>(m_lineCursor), 2);
    if (static_cast<size_t>(m_lineCursor) > m_program.size())
        return drive.finish(commandReplyBody(drive.node(), '5', number, "00", ""));
    // The stored line with its line number in place of the ID it was sent with.
    std::string stored = m_program[static_cast<size_t>(m_lineCursor) - 1];
    stored[1] = drive.node();
    stored.replace(3, 2, number);
    return drive.finish(stored);
}

} // namespace drivesim
