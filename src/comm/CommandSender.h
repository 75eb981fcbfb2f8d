#pragma once

#include "comm/RequestOwner.h"

#include <QString>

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

    // A History row for the line (its text, the work mode's text, op-code and parse text) and the ID its
    // "N" request carries. programLine: the line's number on the drive (a program download takes its
    // row and its number's low byte as ID); 0 for a command.
    virtual int AddHistoryEntry(const QString& command, const QString& modeText, int opCode,
                                const QString& parseText, int programLine) = 0;
    // A value of the line cannot be sent (nothing was sent): the user is told which.
    virtual void ReportUnsendableValue(const QString& command, const QString& argument,
                                       const QString& value) = 0;
    // The variables the values may name; nullptr when there is no list.
    virtual const VariableDirectory* Variables() const = 0;
};

// What a command goes with: the request tag of its sender, the work mode it is sent in and, for a line
// of a program download, its number on the drive.
struct CommandSending
{
    int tag = 0;
    int workMode = 0;
    int programLine = 0;
};

// Sends one catalogue command with its values: a History row, then the "N" request with the row's ID.
// What it has to say goes to its host.
class CommandSender
{
public:
    CommandSender(DriveState& state, TerminalEngine& engine, CommandSenderHost& host);

    // False, reported to the host and nothing sent, when a value cannot be sent. The request goes with
    // the owner.
    bool FormatProgramLine(const CProgramLine& line, CommandSending sending, const OwnerRef& owner = {});

    // "IMMEDIATE", "SEQUENTIAL" or "PROGRAM" for work modes 2, 3 and 4 (translated); a null text otherwise.
    static QString ModeText(int workMode);

private:
    DriveState& m_state;
    TerminalEngine& m_engine;
    CommandSenderHost& m_host;
};

} // namespace comm
