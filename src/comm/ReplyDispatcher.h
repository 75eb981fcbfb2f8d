#pragma once

#include "comm/AlarmReplyHandler.h"
#include "comm/DriveExchange.h"
#include "comm/HandlerSlot.h"
#include "comm/JogReplyHandler.h"
#include "comm/ParameterEditReplyHandler.h"
#include "comm/TraceReplyHandler.h"
#include "comm/TuningReplyHandler.h"
#include "comm/VariablesReplyHandler.h"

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

// What the dispatcher's tag branch chose for a reply: the completion that the request's owner takes the
// next step of its sequence on (fw::WM_APP + n of the Parts, 0 for none), and whether the owner handles it
// before the dispatch returns (sent) rather than afterwards (posted).
struct DispatchResult
{
    unsigned completion = 0;
    bool immediate = false;
};

// Every complete reply goes through ParseReply: it is checked, drive errors are reported, a status word
// is decoded, and then the reply acts by the request tag of the request it answers: it updates the drive
// state, calls the window that waits for it, or names the completion on which the request's owner takes
// the next step of a sequence. The tag switch is the one map from tag to behaviour.
class ReplyDispatcher
{
public:
    ReplyDispatcher(DriveState& state, TerminalEngine& engine, ReplyDispatcherHost& host);

    ReplyHandlers& Handlers() { return m_handlers; }

    // The exchange's reply as the owner takes it: emptied where a branch (or the status word) used it up;
    // its error flag, code and text set by the error check.
    DispatchResult ParseReply(DriveExchange& exchange);
    // Checks the reply and reports a drive error or a store state; true when the reply is good.
    bool FormatDriveError(DriveExchange& exchange);
    // A line that answers no request: a store state it reports is shown all the same (the drive reports
    // each one once).
    void TakeStrayStoreState(const QString& line);

private:
    DispatchResult ParseTagReply(DriveExchange& exchange);
    void ParseIdle(DriveExchange& exchange);
    void ParseJog(DriveExchange& exchange);
    DispatchResult ParseTrace(DriveExchange& exchange);
    DispatchResult ParseTuning(DriveExchange& exchange);
    void ParseUnlock(DriveExchange& exchange);
    DispatchResult ParseResetDefaults(DriveExchange& exchange);
    void ParseAlarm(DriveExchange& exchange);
    void ShowStoreState(int code);

    DriveState& m_state;
    TerminalEngine& m_engine;
    ReplyDispatcherHost& m_host;
    ReplyHandlers m_handlers;
};

} // namespace comm
