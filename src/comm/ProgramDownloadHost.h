#pragma once

#include "comm/ProgramTransferHost.h"

#include <QList>

class CProgramLine;

namespace comm {

class RequestOwner;

// What the program download needs of the main frame besides the program transfers' part.
class ProgramDownloadHost : public ProgramTransferHost
{
public:
    // The open program's lines; nullptr when no program is open.
    virtual const QList<CProgramLine>* ProgramLines() const = 0;
    // The emergency, storing and alarm bars go while the drive takes the program.
    virtual void HideDialogBars() = 0;
    // Disables the main window and shows the progress window of the transfer, whose requests go under the
    // tag; the window's range follows the tag.
    virtual void BeginTransferWindow(RequestOwner* transfer, int tag) = 0;
};

} // namespace comm
