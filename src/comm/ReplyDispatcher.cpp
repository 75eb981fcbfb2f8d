// The reply dispatcher: what each reply does, by the request tag of the request in flight.
#include "comm/ReplyDispatcher.h"

#include "comm/AbsoluteEncoderSetup.h"
#include "comm/AlarmRequests.h"
#include "comm/DriveErrorText.h"
#include "comm/DriveFunctions.h"
#include "comm/DriveIdentification.h"
#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/ParameterDownload.h"
#include "comm/ReplyDispatcherHost.h"
#include "comm/RequestTags.h"
#include "comm/TerminalEngine.h"
#include "fw/Messages.h"

namespace comm {

namespace {

using fw::WM_APP;

QChar ModeOf(const QString& text)
{
    return text.size() > 2 ? text[2] : QChar();
}

bool IsWrite(const QString& request)
{
    return request.startsWith(u'W') && ModeOf(request) == u'1';
}

bool IsRead(const QString& request)
{
    return request.startsWith(u'W') && ModeOf(request) == u'0';
}

bool IsBlockRead(const QString& request)
{
    return request.startsWith(u'W') && ModeOf(request) == u'2';
}

// Characters from..to (both included) of a message.
QString Span(const QString& text, int from, int to)
{
    return text.mid(from, to - from + 1);
}

constexpr int kFirstAlarmRegister = 0x8500;
constexpr int kLastAlarmRegister = 0x850A;

} // namespace

ReplyDispatcher::ReplyDispatcher(DriveState& state, TerminalEngine& engine, ReplyDispatcherHost& host)
    : m_state(state)
    , m_engine(engine)
    , m_host(host)
{}

DispatchResult ReplyDispatcher::ParseReply(DriveExchange& exchange)
{
    QString& reply = exchange.reply;
    m_host.EndConnecting();
    if (reply.isEmpty() || !(reply.startsWith(u'W') || reply.startsWith(u'N'))) {
        reply.clear();
        return {};
    }
    if (!FormatDriveError(exchange))
        exchange.replyError = true;
    const QChar mode = ModeOf(reply);
    if (mode == u'2')
        m_host.SetTerminalValue(reply.mid(11, 8));
    if (reply.startsWith(u'N') && (mode == u'0' || mode == u'1' || mode == u'3')) {
        if (mode == u'3' && m_handlers.variables)
            m_handlers.variables->OnVariableValue(reply.mid(11));
        m_state.m_strStatusWord = Span(reply, 7, 10);
        m_host.OnDriveStatus();
        // The watch waits while a transfer runs: its requests would double the transfer's traffic.
        const bool transfer = IsTransferTag(exchange.request.tag) || IsTransferTag(m_state.m_nRequestTag);
        if (mode == u'0' && !transfer && m_handlers.variables && m_handlers.variables->HasWatchedVariables())
            m_handlers.variables->RequestWatchValues();
        reply.clear();
    }
    // A request its owner dropped while it was on the line takes no further step.
    if (exchange.abandoned)
        return {};
    return ParseTagReply(exchange);
}

DispatchResult ReplyDispatcher::ParseTagReply(DriveExchange& exchange)
{
    QString& reply = exchange.reply;
    const QString& request = exchange.request.text;
    const QChar requestMode = ModeOf(request);
    switch (exchange.request.tag) {
    case kIdleTag:
        ParseIdle(exchange);
        break;
    case kParameterTransferTag:
        if (requestMode == u'0')
            return {WM_APP + 2, true};
        if (requestMode == u'1')
            return {WM_APP + 1};
        break;
    case kProgramTransferTag:
        if (requestMode == u'5' || requestMode == u'1' || requestMode == u'D' || requestMode == u'9')
            return {WM_APP + 4};
        if (requestMode == u'4' || requestMode == u'C')
            return {WM_APP + 3};
        break;
    case kCommandTag:
        reply.clear();
        break;
    case kTerminalTag:
        // A refused request carries no value of the register: a read shows none, a write keeps the value
        // typed.
        if (!exchange.replyError)
            m_host.SetTerminalValue(Span(reply, 7, 10));
        else if (!IsWrite(request))
            m_host.SetTerminalValue({});
        reply.clear();
        break;
    case kParameterEditTag:
        // A refused read carries no value of the register.
        if (IsRead(request) && !exchange.replyError && m_handlers.parameterEdit)
            m_handlers.parameterEdit->InitFromDriveValue(reply);
        return {WM_APP + 2};
    case kTraceTag:
        return ParseTrace(exchange);
    case kIdentificationTag:
        return {WM_APP + 5};
    case kTuningTag:
        return ParseTuning(exchange);
    case kUnlockTag:
        ParseUnlock(exchange);
        break;
    case kResetDefaultsTag:
        return ParseResetDefaults(exchange);
    case kJogTag:
        ParseJog(exchange);
        break;
    case kDriveResetTag: {
        const bool resetWritten = request.startsWith(u'W') && Span(request, 2, 10) == u"120010001";
        reply.clear();
        // A refused reset write resets nothing.
        if (resetWritten && !exchange.replyError)
            m_host.ReconnectAfterReset();
        break;
    }
    case kCamTag:
        return {WM_APP + 10};
    case kAlarmsTag:
        ParseAlarm(exchange);
        break;
    case kEncoderTag:
        if (m_handlers.encoderSetup)
            m_handlers.encoderSetup->OnReply(exchange);
        reply.clear();
        break;
    default:
        break;
    }
    return {};
}

void ReplyDispatcher::ParseJog(DriveExchange& exchange)
{
    QString& reply = exchange.reply;
    const QString& request = exchange.request.text;
    const QString read = Span(request, 2, 10);
    // A refused read carries no speed; a refused entry leaves the drive out of jog mode.
    if (request.startsWith(u'W') && (read == u"003040000" || read == u"003830000") && m_handlers.jog &&
        !exchange.replyError)
        m_handlers.jog->ShowJogSpeed(Span(reply, 7, 10));
    if (exchange.replyError && IsWrite(request) && Span(request, 3, 10) == kFunctionRegister + kJogFunction &&
        m_handlers.jog)
        m_handlers.jog->EndJogRefused();
    // The speed the user set is the drive's once echoed, also after the window has closed.
    const QString written = Span(request, 3, 6);
    if (!exchange.replyError && IsWriteEcho(request, reply) && (written == u"0304" || written == u"0383"))
        m_host.OnParameterWritten(reply);
    reply.clear();
}

void ReplyDispatcher::ParseIdle(DriveExchange& exchange)
{
    QString& reply = exchange.reply;
    if (TraceReplyHandler* trace = m_handlers.trace.Get())
        trace->OnPollReply(reply);
    DriveIdentification* identification = m_handlers.identification;
    if (identification && !identification->OnStartupReply(exchange))
        return;
    if (identification && identification->ReadyToGoOnLine()) {
        const bool watch = !m_state.m_bModeLocked || m_state.m_nControlMode == 0xC;
        if (watch && m_handlers.variables)
            m_handlers.variables->RequestWatchValues();
        identification->CompleteOnLine();
    }
    reply.clear();
}

DispatchResult ReplyDispatcher::ParseTrace(DriveExchange& exchange)
{
    QString& reply = exchange.reply;
    const QString& request = exchange.request.text;
    TraceReplyHandler* trace = m_handlers.trace.Get();
    const QString requested = Span(request, 3, 10);
    if (exchange.replyError && IsWrite(request)) {
        reply.clear();
        return {WM_APP + 2}; // a refused write of the set-up, the arm or the start ends the trace
    }
    if (request.startsWith(u'W') && requested == u"20002000") {
        if (trace)
            trace->StartTraceOnDrive();
        return {};
    }
    if (request.startsWith(u'W') && requested == u"20010001") {
        reply.clear();
        if (trace)
            trace->OnStartEcho();
        return {};
    }
    if (request.startsWith(u'N'))
        return {WM_APP + 2};
    if (IsBlockRead(request)) {
        if (trace && trace->TraceTransferOpen())
            return {WM_APP + 1};
        reply.clear();
    } else if (IsWrite(request)) {
        reply.clear();
        return {WM_APP + 2};
    } else if (IsRead(request) && reply.startsWith(u'W')) {
        return {WM_APP + 3};
    }
    return {};
}

DispatchResult ReplyDispatcher::ParseTuning(DriveExchange& exchange)
{
    QString& reply = exchange.reply;
    const QString& request = exchange.request.text;
    TuningReplyHandler* tuning = m_handlers.tuning.Get();
    if (tuning && !reply.isEmpty() && ModeOf(reply) == u'0' &&
        tuning->ShowInertiaRatio(exchange.replyError ? QString() : reply)) {
        reply.clear();
        return {};
    }
    if (IsRead(request))
        return {WM_APP + 6};
    if (request.startsWith(u'W'))
        return {WM_APP + 7};
    if (ModeOf(reply) == u'6' && Span(reply, 5, 6) == u"5C")
        return {WM_APP + 8};
    if (ModeOf(reply) == u'2' && Span(reply, 7, 8) == u"17") {
        bool ok = false;
        const uint finished = Span(reply, 9, 16).toUInt(&ok, 16);
        constexpr uint kStillPending = 0xFFFFFFFE;
        if (ok && finished != kStillPending && tuning && tuning->RunWindowOpen() &&
            tuning->RunWindowCancelled())
            tuning->EndRunWindow();
    }
    // Anything else is a start-up or polling reply while tuning runs.
    ParseIdle(exchange);
    return {};
}

void ReplyDispatcher::ParseUnlock(DriveExchange& exchange)
{
    QString& reply = exchange.reply;
    const QString& request = exchange.request.text;
    const QString written = Span(request, 3, 10);
    // Only a good echo carries out a write of the lock register: an error reply carries no echo.
    const bool echoed = !exchange.replyError && reply.startsWith(u'W') && ModeOf(reply) == u'1' &&
                        Span(reply, 3, 10) == written;
    ParameterDownload* download = m_handlers.parameterDownload;
    if (echoed && written == kLockRegister + kUnlockValue) {
        m_state.m_nUnlocked = 1;
        if (download && download->IsPending()) {
            reply.clear();
            download->OnUnlocked();
            return;
        }
    } else if (!echoed && IsWrite(request) && written == kLockRegister + kLockValue) {
        // The drive did not lock: writing stays as the drive has it.
        if (download)
            download->OnLockRefused();
    } else if (!echoed && written == kLockRegister + kUnlockValue && !(download && download->IsPending())) {
        // The password's unlock refused: writing stays locked, and the wizard's rows still wait for the
        // download that unlocks.
        m_state.m_nUnlocked = 0;
    } else {
        m_state.m_nUnlocked = 0;
        if (download)
            download->ClearParameterDownloadPending();
    }
    reply.clear();
}

DispatchResult ReplyDispatcher::ParseResetDefaults(DriveExchange& exchange)
{
    QString& reply = exchange.reply;
    const QString& request = exchange.request.text;
    const QString written = request.startsWith(u'W') ? Span(request, 3, 10) : QString();
    // A write the drive refused ends the reset: nothing more is written and no window opens.
    if (exchange.replyError) {
        reply.clear();
        return {};
    }
    if (written == kFunctionRegister + kResetDefaultsFunction) {
        reply.clear();
        m_engine.SendDriveRequest(kResetDefaultsTag, kExecuteRegister, kExecute, DRIVE_WRITE,
                                  exchange.request.owner);
    } else if (written == kExecuteRegister + kExecute) {
        reply.clear();
        return {WM_APP + 9};
    }
    return {};
}

void ReplyDispatcher::ParseAlarm(DriveExchange& exchange)
{
    QString& reply = exchange.reply;
    bool ok = false;
    const int reg = Span(reply, 3, 6).toInt(&ok, 16);
    // A refused read carries no value: the window keeps what it showed.
    if (ok && !exchange.replyError && reply.startsWith(u'W') && reg >= kFirstAlarmRegister &&
        reg <= kLastAlarmRegister) {
        m_state.m_arrAlarmText[reg - kFirstAlarmRegister] = Span(reply, 7, 10);
        if (reg == kLastAlarmRegister && m_handlers.alarms)
            m_handlers.alarms->ShowAlarms(m_state.m_arrAlarmText);
    }
    // The drive carries out the alarm function: what follows waits, the window keeps answering.
    if (reply.startsWith(u'W') && Span(reply, 2, 10) == kExecuteEcho)
        m_engine.HoldSending(AlarmRequests::kExecuteWaitMs);
    reply.clear();
}

bool ReplyDispatcher::FormatDriveError(DriveExchange& exchange)
{
    const DriveErrorReport report = comm::FormatDriveError(exchange.reply, exchange.request.text,
                                                           m_host.DriveErrors(), m_state.m_bReplyChecksums);
    switch (report.check) {
    case ReplyCheck::Good:
        return true;
    case ReplyCheck::StoreState:
        ShowStoreState(report.code);
        return true;
    case ReplyCheck::ChecksumError:
        m_host.AppendTerminalText(report.text);
        return false;
    case ReplyCheck::DriveError:
    case ReplyCheck::Malformed:
        break;
    }
    exchange.errorCode = report.code;
    exchange.errorText = report.text;
    // A refusal within a parameter transfer names the parameter of its row ("Pn10A" for register 010A).
    const QString reg = Span(exchange.request.text, 3, 6);
    if (report.check == ReplyCheck::DriveError && exchange.request.tag == kParameterTransferTag &&
        exchange.request.text.startsWith(u'W') && reg.startsWith(u'0'))
        exchange.errorText = QStringLiteral("Pn%1: %2").arg(reg.mid(1), report.text);
    if (report.markHistoryRow)
        m_host.MarkRefusedRequest(report.id);
    m_host.ShowDriveError(exchange.errorText);
    // A refused store command stores nothing, and no store state follows to end the storing.
    if (IsStoreRequest(exchange.request.text))
        m_state.m_bStoring = false;
    return false;
}

void ReplyDispatcher::TakeStrayStoreState(const QString& line)
{
    const ReplyClass kind = ClassifyReply(DriveReply(line), {});
    if (kind.outcome == ReplyOutcome::StoreState)
        ShowStoreState(kind.code);
}

void ReplyDispatcher::ShowStoreState(int code)
{
    TuningReplyHandler* tuning = m_handlers.tuning.Get();
    switch (code) {
    case STORE_FINISHED_IDLE:
        if (tuning && tuning->RunWindowOpen()) {
            tuning->OnParametersStored();
            tuning->EndRunWindow();
        }
        m_host.OnProjectUploadRequested();
        return;
    case STORE_PARAMETERS_FAILED:
        if (tuning && tuning->RunWindowOpen())
            tuning->ShowParametersStoreError();
        return;
    default:
        m_host.ShowStoreState(code);
    }
}

} // namespace comm
