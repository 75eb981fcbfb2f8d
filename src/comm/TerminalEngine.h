#pragma once

#include "comm/DriveExchange.h"
#include "comm/DriveMessage.h"
#include "comm/FunctionRegisters.h"
#include "comm/TerminalRequest.h"
#include "controls/CommCtrl.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace platform {
class SerialLine;
}

namespace comm {

struct DriveState;
class LibraryLink;
class TerminalEngineHost;

// Carries every exchange with the drive. Requests wait in one first-in first-out queue with their
// request tags (an urgent one can be put first); at most one is on the line. A 10 ms tick sends the next
// request when the line is free and re-sends the one in flight when its answer does not come (a request
// queued for a free line, or by a reply's handlers, leaves without waiting for it); the serial
// control's receive events collect the reply up to its CR and hand it to the host's dispatcher.
//
// The drive state's request tag and work mode show what runs: the first tag other than idle polling's
// among the request being answered and the waiting ones (0 when only polling runs), and the work mode of
// the last "N" request sent (4 off-line). The engine is their only writer; every request carries its own.
//
// A line that ends in CR is taken as the answer only when a request is in flight, the reply answers it
// (see ReplyKey: letter, node, register or echoed command code) and, with reply checksums on, its
// checksum is right; anything else is dropped and the request times out as if nothing came. Time-outs
// count from the last byte received. After a dispatch the line is free again once the events the
// dispatch posted have been handled. The reply goes to the host together with the request it answers;
// every other end of a request (given up, dropped, refused by the library) is reported to the host too.
class TerminalEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimerId = 21;
    static constexpr int kTickMs = 10;
    static constexpr int kIdleTimeoutTicks = 100;    // tag 0
    static constexpr int kTimeoutTicks = 400;        // any other tag
    static constexpr int kMaxResends = 3;            // then off-line once the last sending has timed out too
    static constexpr int kMaxPendingInput = 1 << 16; // characters without a CR kept at most

    // state: the axis address and the checksum setting are read from it; the request tag and work mode
    // of what runs are written to it.
    // line: the serial line of the control (a QSerialPort line when null); portTables: see CCommCtrl.
    TerminalEngine(DriveState& state, TerminalEngineHost& host,
                   std::unique_ptr<platform::SerialLine> line = {},
                   CCommCtrl::PortTableSource portTables = {}, QObject* parent = nullptr);
    ~TerminalEngine() override;

    CCommCtrl& CommCtrl() { return *m_pComm; }
    const DriveState& State() const { return m_state; }

    // Queue a request built by its owner: its request tag (which selects the dispatcher's branch and the
    // time-out) and, for an "N" request, its work mode and History entry. Nothing is sent at once.
    //
    // A "W" request (mode 0 read, 1 write, 2 block read) whose fields are not 4 characters, or with
    // another mode, gets "Data must be 8 byte", is not queued (false) and ends as dropped.
    bool SendDriveRequest(int tag, const QString& address, const QString& data, int mode,
                          const OwnerRef& owner = {});
    void SendCommandRequest(int tag, const CommandRequest& request, const OwnerRef& owner = {});
    // Who holds the function registers; a write to them queued here takes them from their holder.
    FunctionRegisters& FunctionRegisterOwner() { return m_functionRegisters; }
    // Like SendDriveRequest, but ahead of every waiting request (behind the one on the line).
    bool SendDriveRequestFirst(int tag, const QString& address, const QString& data, int mode,
                               const OwnerRef& owner = {});
    // Removes the waiting requests that match (the one on the line stays); returns how many went.
    int DiscardQueued(const std::function<bool(const TerminalRequest&)>& match);
    // The owner gives its requests up: the waiting ones go, and the one on the line, when it is the
    // owner's, is answered without reaching the owner. Returns how many waiting requests went.
    int DropRequests(const RequestOwner* owner);
    // Whether a request that matches waits in the queue (the one on the line does not count).
    bool IsWaiting(const std::function<bool(const TerminalRequest&)>& match) const;
    // The requests that wait in the queue, not the one on the line.
    std::vector<TerminalRequest> Waiting() const;
    // No request leaves before the time has passed (the drive carries out a function); replies are still
    // taken and the window keeps answering. A new hold replaces a running one; going on- or off-line ends it.
    void HoldSending(int milliseconds);
    bool IsHolding() const { return m_holdTimer.isActive(); }

    // Going on-line: empties the queue, forgets the request in flight and starts the tick.
    void StartEngine();
    // Going off-line: empties the queue and stops the tick.
    void StopEngine();
    bool IsTicking() const { return m_tickTimer.isActive(); }

    // One tick (the timer's handler; tests call it by hand).
    void OnTimer(int timerId);
    // Sends the request in flight (first sending and every re-send).
    void SendNextRequest();
    // The serial control's receive event.
    void OnComm();

    // The communication library's path: while the link is open, requests go to it instead of the
    // serial port and its answers come back through the two calls below.
    void SetLibraryLink(LibraryLink* link) { m_pLibrary = link; }
    // The library's answer to the request in flight: dispatched like a reply from the line (flagged as
    // a failed one with error).
    void AcceptLibraryReply(const QString& reply, bool error = false);
    // The request in flight ends without a reply to dispatch (the library reported a data error).
    void FailRequestInFlight(RequestOutcome::Kind kind);

    // Where the reply in a received line begins: the first "W" or "N" from which a reply with a right
    // checksum follows, else the first from which a well-formed one follows, else the last "W" or,
    // without one, the last "N"; 0 when there is neither.
    static int ReplyStart(const QString& line);
    // " h:m:s:cc " of the local time.
    static QString TimeStamp();

    bool LineIdle() const { return m_bLineIdle; }
    // A reply was dispatched and what its handlers posted has not yet run (they may queue a next step).
    bool DispatchPending() const { return m_bDispatchPending; }
    int Retries() const { return m_nRetries; }
    int Ticks() const { return m_nTicks; }
    // The request in flight (or the last one sent): its line and its tag.
    const TerminalRequest& InFlight() const { return m_inFlight; }
    const QString& RequestInFlight() const { return m_inFlight.text; }
    int RequestTagInFlight() const { return m_inFlight.tag; }
    int PendingInputSize() const { return int(m_strReceived.size()); }
    const std::deque<TerminalRequest>& Queue() const { return m_queue; }
    // Whether a request of the tag waits in the queue or is on the line.
    bool HasRequestsOfTag(int tag) const;

signals:
    // The request in flight went out with a tag other than 0 (the Terminal window shows it).
    void requestSent(const QString& request);
    // A hold began (true) or ended (false).
    void holdChanged(bool holding);

private:
    void Enqueue(TerminalRequest request);
    // The request tag and work mode of what runs, after the queue or the line changed.
    void ShowWhatRuns();
    void EndRequestInFlight();
    bool CanSend() const;
    void EndHold();
    void EmptyQueue();
    void CountTimeout();
    void SendFront();
    void TakeLine(const QString& line);
    bool AnswersRequestInFlight(const QString& reply);
    void AcceptReply(const QString& reply, bool error);
    void FreeLine();
    void SendIfFree();
    void SendWhenAllowed();
    void LogReply(const QString& reply);
    void OnDeviceLost();
    bool OnLibraryPath() const;

    DriveState& m_state;
    TerminalEngineHost& m_host;
    CCommCtrl* m_pComm = nullptr;            // child of the engine
    platform::SerialLine* m_pLine = nullptr; // the control's line
    LibraryLink* m_pLibrary = nullptr;
    QTimer m_tickTimer;
    QTimer m_holdTimer; // single shot: running while sending is held
    std::deque<TerminalRequest> m_queue;
    QString m_strReceived;             // bytes since the last CR
    bool m_bLineIdle = true;           // no reply is awaited
    bool m_bFrontInFlight = false;     // the queue's front is the request in flight
    bool m_bDispatchPending = false;   // a reply was dispatched; its posted events are not yet handled
    bool m_bInFlightAbandoned = false; // the owner of the request on the line dropped it
    bool m_bSendPosted = false;        // a request queued for a free line is about to leave
    bool m_bStopped = false;           // off-line: nothing runs
    TerminalRequest m_inFlight;
    FunctionRegisters m_functionRegisters;
    int m_nRetries = 0;
    int m_nTicks = 0;
};

} // namespace comm
