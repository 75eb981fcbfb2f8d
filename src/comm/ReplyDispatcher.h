#pragma once

#include "comm/AlarmReplyHandler.h"
#include "comm/HandlerSlot.h"
#include "comm/JogReplyHandler.h"
#include "comm/ParameterEditReplyHandler.h"
#include "comm/TraceReplyHandler.h"
#include "comm/TuningReplyHandler.h"
#include "comm/VariablesReplyHandler.h"

#include <QPointer>

class QObject;

namespace comm {

class AbsoluteEncoderSetup;
class DriveIdentification;
struct DriveState;
class ParameterDownload;
class ReplyDispatcherHost;
class TerminalEngine;

// The sequences and windows that replies go to. A window that does not exist makes its call do nothing.
struct ReplyHandlers
{
    DriveIdentification* identification = nullptr;  // tag 0: the start-up replies
    ParameterDownload* parameterDownload = nullptr; // tag 9: the unlock before a download
    AbsoluteEncoderSetup* encoderSetup = nullptr;   // tag 15
    HandlerSlot<ParameterEditReplyHandler> parameterEdit;
    HandlerSlot<TraceReplyHandler> trace;
    HandlerSlot<TuningReplyHandler> tuning;
    HandlerSlot<JogReplyHandler> jog;
    HandlerSlot<AlarmReplyHandler> alarms;
    HandlerSlot<VariablesReplyHandler> variables;
};

// Every complete reply goes through ParseReply: it is checked, drive errors are reported, a status word
// is decoded, and then the reply acts by the request tag of the request in flight: it updates the drive
// state, calls the window that waits for it, or posts (or sends) a completion message to the main frame
// whose handler takes the next step of a sequence. The tag switch is the one map from tag to behaviour.
class ReplyDispatcher
{
public:
    // mainFrame: the receiver of the completion messages fw::WM_APP + 1 .. + 10.
    ReplyDispatcher(DriveState& state, TerminalEngine& engine, ReplyDispatcherHost& host, QObject* mainFrame);

    ReplyHandlers& Handlers() { return m_handlers; }

    // Works on the engine's m_strReply, m_strRequest and the tag in flight.
    void ParseReply();
    // Checks the reply and reports a drive error or a store state; true when the reply is good.
    bool FormatDriveError();

private:
    void ParseTagReply();
    void ParseIdle();
    void ParseTrace();
    void ParseTuning();
    void ParseUnlock();
    void ParseResetDefaults();
    void ParseAlarm();
    void ShowStoreState(int code);
    void PostCompletion(unsigned message);
    void SendCompletion(unsigned message);

    DriveState& m_state;
    TerminalEngine& m_engine;
    ReplyDispatcherHost& m_host;
    QPointer<QObject> m_pMainFrame;
    ReplyHandlers m_handlers;
};

} // namespace comm
