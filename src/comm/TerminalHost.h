#pragma once

#include <QString>
#include <QtGlobal>

class CTerminalDlg;

// What the Terminal engine needs of the main frame that owns it.
class TerminalHost
{
public:
    virtual ~TerminalHost() = default;

    // The current request tag; stored with every request queued.
    virtual int RequestTag() const = 0;
    virtual void SetRequestTag(int tag) = 0;
    // Work mode (1 idle polling ... 6 request outstanding), sent in "N" requests.
    virtual int WorkMode() const = 0;
    virtual quint16 AxisAddress() const = 0;
    // The History window's current entry index; its low byte is the ID of "N" requests.
    virtual int HistoryEntryIndex() const = 0;
    // Register 02C6 read on going on-line was 1: replies carry checksums to check.
    virtual bool ReplyChecksumsOn() const = 0;

    // The third time-out of a request.
    virtual void GoOffLine() = 0;

    // The log file: whether one is open, and writing text to it as it stands.
    virtual bool IsLogOpen() const = 0;
    virtual void WriteLog(const QString& text) = 0;

    virtual void AppendTerminalText(const QString& text) = 0;

    // A complete reply to the request in flight: m_strReply, m_strRequest and RequestTagInFlight()
    // of the terminal describe it.
    virtual void DispatchReply(CTerminalDlg& terminal) = 0;
};
