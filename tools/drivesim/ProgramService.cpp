/*
 * Takes a motion program line by line, stores it and gives it back. Lines collect in m_download
 * under their numbers and reach m_program only when store() finds them complete, so reading during
 * a download still shows the previous program. Reading, dump() and the control words work on
 * m_program alone. Requests and control words that belong elsewhere are answered with nullopt.
 */
#include "ProgramService.h"

#include "ControlWords.h"
#include "DriveContext.h"
#include "ProtocolCodes.h"

#include <cctype>

namespace drivesim {

namespace {

bool isProgramMode(const Request& r)
{
    return r.command != 0 && (r.mode == 4 || r.mode == 0xC);
}

bool isLineRead(const Request& r)
{
    return r.command == 0 && (r.mode == 5 || r.mode == 0xD);
}

int lineNumber(const Request& r)
{
    return std::stoi(r.id, nullptr, 16);
}

// "4" or "C", the command code, the data byte when "C", then hexadecimal arguments.
bool isLineText(const std::string& text)
{
    if (text.size() < 3 || (text[0] != '4' && text[0] != 'C'))
        return false;
    // With C the shortest line is five characters: the mode digit, two for the command code and
    // two for the data byte.
    if (text[0] == 'C' && text.size() < 5)
        return false;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

} // namespace

int ProgramService::capacity(uint32_t capabilities)
{
    // The program code sits in bits 21 to 23: 0x400000 gives 2, hence 1024 lines.
    switch ((capabilities >> 21) & 7) {
    case 1:
        return 180;
    case 2:
        return 1024;
    default:
        return 100;
    }
}

std::optional<std::string> ProgramService::command(const Request& request, DriveContext& drive)
{
    DriveState& state = drive.state();
    if (isLineRead(request))
        return readLine(request, drive);
    if (isProgramMode(request))
        return takeLine(request, drive);
    if (request.command == kCommandProgramStart && request.tail == "01") {
        if (state.statusWord() & kStatusRunning)
            return drive.commandError(request, kErrorProgramRunning);
        // Lines of a download that was never stored must not mix with the new one.
        m_download.clear();
        state.setTransfer(Transfer::Program);
        return drive.statusReply(request);
    }
    // The store command counts as ours only while a program transfer is open; otherwise it is
    // passed on.
    if (request.command == kCommandStore && state.transfer() == Transfer::Program) {
        store(state);
        return drive.statusReply(request);
    }
    return std::nullopt;
}

std::string ProgramService::takeLine(const Request& request, DriveContext& drive)
{
    if (drive.state().transfer() != Transfer::Program)
        return drive.commandError(request, kErrorWorkMode);
    const int number = lineNumber(request);
    if (number == 0)
        return drive.commandError(request, kErrorLineRange);
    if (number > capacity(drive.identity().capabilities))
        return drive.commandError(request, kErrorProgramFull);
    // The request from its mode digit on, without the ID and the checksum.
    std::string line = request.line.substr(2, 1) + request.line.substr(5, request.line.size() - 7);
    // The cut above keeps character 2 and those from 5 on except the last two: a 14-character
    // request leaves 1 + 7 = 8.
    for (char& c : line)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    m_download[number] = line;
    return drive.statusReply(request);
}

void ProgramService::store(DriveState& state)
{
    state.setTransfer(Transfer::None);
    state.pushStoreState(kStoreInProgress);
    // Lines 1 to n without a gap make a program; anything else cannot be stored.
    const bool complete =
        m_download.empty() || m_download.rbegin()->first == static_cast<int>(m_download.size());
    // Numbers are distinct and start at 1, so the last equals the count only without a gap: 1, 2,
    // 4 gives 4 against 3. An empty download is complete and stores an empty program.
    // takeFailNextStore() stands first so that it is called for incomplete downloads too.
    if (state.takeFailNextStore() || !complete) {
        state.pushStoreState(kStoreFailed);
    } else {
        m_program.clear();
        // The map runs in ascending order, which puts line n at index n - 1, where readLine()
        // looks for it.
        for (const auto& [number, line] : m_download)
            m_program.push_back(line);
        state.pushStoreState(kStoreEnded);
    }
    m_download.clear();
}

std::string ProgramService::readLine(const Request& request, DriveContext& drive) const
{
    const int number = lineNumber(request);
    if (number < 1 || number > static_cast<int>(m_program.size()))
        return drive.finish(commandReplyBody(drive.node(), '5', request.id, "00", ""));
    const Line& line = m_program[static_cast<size_t>(number) - 1];
    // The first character is the mode digit and goes into the reply as its mode; the rest follows
    // as data.
    return drive.finish(commandReplyBody(drive.node(), line[0], request.id, line.substr(1), ""));
}

void ProgramService::restarted(DriveContext& /*drive*/)
{
    // A restart drops the open download but keeps the stored program.
    m_download.clear();
}

std::optional<std::vector<std::string>> ProgramService::control(const std::vector<std::string>& words,
                                                                DriveContext& /*drive*/)
{
    if (words[0] != "program")
        return std::nullopt;
    if (words.size() == 2 && words[1] == "clear") {
        m_program.clear();
    } else if (words.size() == 3 && words[1] == "add") {
        std::string line = words[2];
        // Upper case comes before the check, because isLineText() accepts only a capital C.
        for (char& c : line)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!isLineText(line))
            return controlError(
                "program add wants 4 or C, the command code, the data byte after C, the arguments");
        m_program.push_back(line);
    } else {
        return controlError("program clear | program add LINE");
    }
    return controlOk();
}

void ProgramService::dump(std::vector<std::string>& lines) const
{
    lines.push_back("program.lines=" + std::to_string(m_program.size()));
    for (size_t i = 0; i < m_program.size(); ++i)
        lines.push_back("program." + std::to_string(i + 1) + "=" + m_program[i]);
}

} // namespace drivesim
