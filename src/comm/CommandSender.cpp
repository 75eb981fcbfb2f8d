/*
 * Turns a program line with its values into a History row and a drive request. FormatProgramLine
 * formats the line first, then has the host add the row, and finally passes the request to the
 * engine; a formatting failure ends at the host's report. State, engine and host are held by
 * reference and must outlive the sender.
 */
#include "comm/CommandSender.h"

#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/ProgramLineFormat.h"
#include "comm/TerminalEngine.h"
#include "fw/Translation.h"

namespace comm {

CommandSender::CommandSender(DriveState& state, TerminalEngine& engine, CommandSenderHost& host)
    : m_state(state)
    , m_engine(engine)
    , m_host(host)
{}

QString CommandSender::ModeText(int workMode)
{
    switch (workMode) {
    case 2:
        return fw::TranslateText(QStringLiteral("IMMEDIATE"));
    case 3:
        return fw::TranslateText(QStringLiteral("SEQUENTIAL"));
    case 4:
        return fw::TranslateText(QStringLiteral("PROGRAM"));
    default:
        return {};
    }
}

bool CommandSender::FormatProgramLine(const CProgramLine& line, CommandSending sending, const OwnerRef& owner)
{
    const LineFormatResult result = FormatCommandLine(line, m_host.Variables());
    if (!result.line) {
        m_host.ReportUnsendableValue(line.m_definition.name, result.argumentName, result.value);
        return false;
    }
    const FormattedLine& formatted = *result.line;
    CommandRequest request;
    // The row comes first because its ID becomes the request's ID. Formatting has already
    // succeeded here, so a refused value leaves no row behind.
    request.id = m_host.AddHistoryEntry(formatted.display, ModeText(sending.workMode),
                                        line.m_definition.opCode, formatted.historyText, sending.programLine);
    request.historyEntry = true;
    request.workMode = sending.workMode;
    request.command = line.m_definition.opCode;
    request.tail = formatted.data;
    request.dataFlag = m_state.m_bVersionAbove291;
    request.data = formatted.argumentFlags;
    m_engine.SendCommandRequest(sending.tag, request, owner);
    return true;
}

} // namespace comm
