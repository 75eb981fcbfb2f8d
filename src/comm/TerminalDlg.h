#pragma once

#include "comm/CodeTables.h"
#include "comm/TerminalRequest.h"
#include "controls/CommCtrl.h"
#include "fw/Dialog.h"

#include <QString>
#include <QTimer>

#include <deque>
#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TerminalHost;

namespace platform {
class SerialLine;
}

// What the reply dispatcher changes and calls in the main frame and its windows. A window that does not
// exist makes its call do nothing.
class TerminalReplyTarget
{
public:
    virtual ~TerminalReplyTarget() = default;

    // Every reply ends the wait of On - Line and Off - Line.
    virtual void EndConnecting() = 0;
    virtual const comm::ErrorTable& DriveErrors() const = 0;
    virtual void MarkHistoryRow(int row) = 0;
    // Shows a drive error; one window per text.
    virtual void ShowDriveError(const QString& text) = 0;
    // A store-state code from B0 to BF.
    virtual void ShowStoreState(int code) = 0;
    // A reply that carries the status word: mode '0', '1' or '3' (with the variables' text).
    virtual void OnStatusReply(QChar mode, const QString& statusWord, const QString& variableText) = 0;

    // Tag 0: the start-up and polling replies. Empties the reply when it is done.
    virtual void OnStartupReply(QString& reply) = 0;
    // Tag 8: a reply for the auto-tuning windows; false when none took it.
    virtual bool OnTuningWindowReply(const QString& reply) = 0;

    // Completion messages (fw::WM_APP + n) to the main frame and the chart view.
    virtual void PostCompletion(unsigned message) = 0;
    virtual void SendCompletion(unsigned message) = 0;
    virtual void PostToChartView(unsigned message) = 0;

    // Trace (tag 6).
    virtual void StartTraceOnDrive() = 0;
    virtual void SetTraceRunning() = 0;
    virtual bool TraceTransferOpen() const = 0;

    // Parameter edit (tag 5): the edit window takes the value read.
    virtual void InitParamEditFromDrive(const QString& reply) = 0;

    // Unlock (tag 9).
    virtual void SetUnlocked(bool unlocked) = 0;
    virtual bool ParameterDownloadPending() const = 0;
    virtual void ClearParameterDownloadPending() = 0;
    virtual void DownloadParametersStep(int step) = 0;

    // Jog (tag 11): the jog window shows the speed read.
    virtual void ShowJogSpeed(const QString& value) = 0;
    // Drive reset (tag 12): off-line now, on-line again after the drive restarted.
    virtual void ReconnectAfterReset() = 0;
    // Alarms (tag 14): slot 0..10 of the alarm texts; the alarms window shows them.
    virtual void SetAlarmSlot(int slot, const QString& value) = 0;
    virtual void ShowAlarms() = 0;
};

// The Terminal window's engine: every exchange with the drive goes through it. Requests wait in one
// first-in first-out queue with their request tags; at most one is on the line. A 10 ms tick sends the
// next request when the line is free and re-sends the one in flight when its answer does not come; the
// serial control's receive events collect the reply up to its CR and hand it to the host.
//
// A line that ends in CR is taken as the answer only when a request is in flight, the reply answers it
// (a "W" reply for the same register, an "N" reply to an "N" request) and, with reply checksums on, its
// checksum is right; anything else is dropped and the request times out as if nothing came. Time-outs
// count from the last byte received. After a dispatch the line is free again once the events the
// dispatch posted have been handled.
class CTerminalDlg : public fw::Dialog
{
    Q_OBJECT
public:
    static constexpr int kTimerId = 21;
    static constexpr int kTickMs = 10;
    static constexpr int kIdleTimeoutTicks = 100;    // tag 0
    static constexpr int kTimeoutTicks = 400;        // any other tag
    static constexpr int kMaxRetries = 2;            // off-line once more time-outs than this
    static constexpr int kMaxPendingInput = 1 << 16; // characters without a CR kept at most

    // line: the serial line of the control (a QSerialPort line when null); portTables: see CCommCtrl.
    explicit CTerminalDlg(TerminalHost& host, QWidget* parent = nullptr,
                          std::unique_ptr<platform::SerialLine> line = {},
                          CCommCtrl::PortTableSource portTables = {});
    ~CTerminalDlg() override;

    CCommCtrl& CommCtrl() { return *m_pComm; }

    // The reply dispatcher: checks m_strReply, reports drive errors and acts on the reply according
    // to the request tag in flight.
    void ParseReply(TerminalReplyTarget& target);
    // Checks the reply and reports a drive error or a store state; true when the reply is good.
    bool FormatDriveError(TerminalReplyTarget& target);

    // The window: manual requests and the traffic text.
    void OnSend();
    void OnCalcHex();
    void OnCalcDec();
    void SetHexValue(const QString& value);
    QString HexValue() const;
    // Appends text to the traffic box: backspaces erase, line ends become CR LF, the box keeps at
    // most kTrafficLimit characters.
    void AppendTraffic(const QString& text);
    QString TrafficText() const;
    static constexpr int kTrafficLimit = 16384;
    static constexpr int kTrafficTrim = 4097;

    // Queue a "W" request (mode 0 read, 1 write, 2 block read) or an "N" request with the host's
    // current request tag. Nothing is sent at once. A "W" request whose fields are not 4 characters,
    // or with another mode, gets "Data must be 8 byte" and is not queued.
    void SendDriveRequest(const QString& address, const QString& data, int mode);
    void SendCommandRequest(int command, const QString& tail, int third = 0, bool dataFlag = false,
                            const QString& data = {});
    static int ComputeChecksum(const QString& text);

    // Going on-line: empties the queue, forgets the request in flight and starts the tick.
    void StartEngine();
    // Going off-line: empties the queue and stops the tick.
    void StopEngine();
    bool IsTicking() const { return m_tickTimer.isActive(); }

    // One tick (the timer's handler; tests call it by hand).
    void OnTimer(int timerId);
    // Sends m_strRequest (first sending and every re-send).
    void SendNextRequest();
    // The serial control's receive event.
    void OnComm();
    // The port's device went away: off-line, with the reason shown.
    void OnDeviceLost();

    // Where the reply in a received line begins: the first "W" or "N" from which a reply with a right
    // checksum follows, else the first from which a well-formed one follows, else the last "W" or,
    // without one, the last "N"; 0 when there is neither.
    static int ReplyStart(const QString& line);
    // " h:m:s:cc " of the local time.
    static QString TimeStamp();

    bool LineIdle() const { return m_bLineIdle; }
    int Retries() const { return m_nRetries; }
    int Ticks() const { return m_nTicks; }
    int RequestTagInFlight() const { return m_nRequestTag; }
    int PendingInputSize() const { return int(m_strReceived.size()); }
    const std::deque<TerminalRequest>& Queue() const { return m_queue; }

    // Hand-off to the reply dispatcher and the completion handlers.
    QString m_strRequest; // the request in flight
    QString m_strReply;   // the reply just dispatched, until a handler empties it or the next send
    bool m_bReplyError = false;
    int m_nLastError = 0;
    QString m_strErrorText;

private:
    void BuildWindow();
    void ParseTagReply(TerminalReplyTarget& target);
    void ParseTrace(TerminalReplyTarget& target);
    void ParseTuning(TerminalReplyTarget& target);
    void ParseUnlock(TerminalReplyTarget& target);
    void ParseAlarm(TerminalReplyTarget& target);
    void ParseEncoderSetup(TerminalReplyTarget& target);
    int AccessMode() const;

    void Enqueue(const QString& text);
    void EmptyQueue();
    void CountTimeout();
    void SendFront();
    void TakeLine(const QString& line);
    bool AnswersRequestInFlight(const QString& reply);
    void AcceptReply(const QString& reply);
    void FreeLine();
    void LogReply(const QString& reply);

    TerminalHost& m_host;
    CCommCtrl* m_pComm = nullptr;        // child of the window
    QLineEdit* m_pRequestEdit = nullptr; // child of the window
    // The window's controls (children of the window).
    QPlainTextEdit* m_pTraffic = nullptr;
    QComboBox* m_pAddress = nullptr;
    QLineEdit* m_pHexValue = nullptr;
    QLineEdit* m_pDecValue = nullptr;
    QRadioButton* m_pModeButtons[3] = {};
    QTimer m_tickTimer;
    std::deque<TerminalRequest> m_queue;
    QString m_strReceived;           // bytes since the last CR
    bool m_bLineIdle = true;         // no reply is awaited
    bool m_bFrontInFlight = false;   // the queue's front is the request in flight
    bool m_bDispatchPending = false; // a reply was dispatched; its posted events are not yet handled
    int m_nRetries = 0;
    int m_nRequestTag = 0;
    int m_nTicks = 0;
};
