#pragma once

#include "comm/CodeTables.h"

#include <QString>

namespace comm {

// What the reply dispatcher changes and calls in the main frame: the frame's own part of every reply
// (connecting, drive errors, store states, the status word, the Terminal value, the drive reset).
class ReplyDispatcherHost
{
public:
    virtual ~ReplyDispatcherHost() = default;

    // Every reply ends the wait of On - Line and Off - Line.
    virtual void EndConnecting() = 0;
    virtual const ErrorTable& DriveErrors() const = 0;
    // The History row of the entry whose request carried the ID turns red.
    virtual void MarkRefusedRequest(int id) = 0;
    // Shows a drive error in an information window; one window per text.
    virtual void ShowDriveError(const QString& text) = 0;
    // A store-state code from B0 to BF other than B4: the storing bar and the storing flag.
    virtual void ShowStoreState(int code) = 0;
    // Store state B4: the drive asks for a project upload. The request tag goes back to 0 and the
    // upload starts, or, while a transfer runs, it follows the transfer.
    virtual void OnProjectUploadRequested() = 0;
    // The drive state's status word was just replaced.
    virtual void OnDriveStatus() = 0;
    // The traffic shown in the Terminal window.
    virtual void AppendTerminalText(const QString& text) = 0;
    // The Terminal window's hexadecimal value field.
    virtual void SetTerminalValue(const QString& value) = 0;
    // The echo of a parameter written on purpose (the jog speed): the parameters grid shows the drive's
    // value, confirmed; a read-back no longer keeps the project's value over it.
    virtual void OnParameterWritten(const QString& echo) = 0;
    // Tag 12: the drive was reset; off-line now, on-line again once it has restarted.
    virtual void ReconnectAfterReset() = 0;
};

} // namespace comm
