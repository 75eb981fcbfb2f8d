#pragma once

#include <QString>

class CHistoryDlg;
class CProgramLine;

namespace comm {

struct DriveState;
class TerminalEngine;
class VariableDirectory;

// What the command sender needs of the main frame.
class CommandSenderHost
{
public:
    virtual ~CommandSenderHost() = default;

    virtual CHistoryDlg& HistoryDlg() = 0;
    // The variables the values may name; nullptr when there is no list.
    virtual const VariableDirectory* Variables() const = 0;
};

// Sends one catalogue command with its values: a History row, then the "N" request whose ID is the
// row's. The caller sets the request tag first.
class CommandSender
{
public:
    CommandSender(DriveState& state, TerminalEngine& engine, CommandSenderHost& host);

    // False, with a message naming the argument and nothing sent, when a value cannot be sent.
    bool FormatProgramLine(const CProgramLine& line);

    // "IMMEDIATE", "SEQUENTIAL" or "PROGRAM" for work modes 2, 3 and 4 (translated); a null text otherwise.
    static QString ModeText(int workMode);

private:
    DriveState& m_state;
    TerminalEngine& m_engine;
    CommandSenderHost& m_host;
};

} // namespace comm
