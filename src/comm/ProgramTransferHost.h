#pragma once

#include "comm/CommandDefinition.h"

#include <QList>

class CHistoryDlg;
class CProgramLine;

namespace comm {

class VariableDirectory;

// What the program transfers need of the main frame.
class ProgramTransferHost
{
public:
    virtual ~ProgramTransferHost() = default;

    virtual const QList<CommandDefinition>& Catalogue() const = 0;
    virtual const VariableDirectory* Variables() const = 0;
    virtual CHistoryDlg& HistoryDlg() = 0;
    // Appends an uploaded line to the open program; false when no program is open.
    virtual bool AppendProgramLine(const CProgramLine& line) = 0;
    // Ends the transfer's progress window; false when none is open.
    virtual bool EndProgressWindow() = 0;
    // The program grid's background while a transfer runs (busy) and after.
    virtual void ShadeProgramGrid(bool busy) = 0;
};

} // namespace comm
