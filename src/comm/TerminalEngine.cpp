#include "comm/TerminalEngine.h"

#include "comm/DriveFunctions.h"
#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/LibraryLink.h"
#include "comm/RequestTags.h"
#include "comm/TerminalEngineHost.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/SerialLine.h"
#include "platform/SerialLineQt.h"
#include "platform/TextHelpers.h"

#include <QTime>

#include <algorithm>
#include <vector>

namespace comm {

namespace {

constexpr QChar kCr = kCarriageReturn;
constexpr int kPollMode = 1;    // the status poll's work mode
constexpr int kOffLineMode = 4; // Program: the work mode while off-line

bool IsReplyLetter(QChar c)
{
    return c == u'W' || c == u'N';
}

// Running sums of a line's two-digit groups, one for each alignment, so that the checksum of any
// stretch comes at once (ComputeChecksum's sum over the stretch after its leading letter).
class LineChecksums
{
public:
    explicit LineChecksums(QStringView text)
        : m_text(text)
        , m_pairs(size_t(text.size()) + 2, 0)
    {
        for (qsizetype j = 0; j < text.size(); ++j) {
            const int pair =
                HexDigitValue(text[j]) * 16 + (j + 1 < text.size() ? HexDigitValue(text[j + 1]) : 0);
            m_pairs[size_t(j) + 2] = (m_pairs[size_t(j)] + pair) & 0xFF;
        }
    }
    // The checksum of the covered characters of the stretch beginning at start.
    int Checksum(qsizetype start, qsizetype covered) const
    {
        const qsizetype first = start + 1; // the groups begin after the letter
        const qsizetype characters = covered - 1;
        int sum = 0;
        if (characters > 0) {
            const qsizetype pairs = characters / 2;
            if (pairs > 0) {
                const qsizetype last = first + 2 * (pairs - 1);
                sum = m_pairs[size_t(last) + 2] - m_pairs[size_t(first)];
            }
            if (characters % 2 != 0)
                sum += HexDigitValue(m_text[first + 2 * pairs]);
        }
        return (256 - (sum & 0xFF)) & 0xFF;
    }

private:
    QStringView m_text;
    std::vector<int> m_pairs; // [j + 2]: the groups beginning at j, j - 2, ... summed, modulo 256
};

} // namespace

TerminalEngine::TerminalEngine(DriveState& state, TerminalEngineHost& host,
                               std::unique_ptr<platform::SerialLine> line,
                               CCommCtrl::PortTableSource portTables, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_host(host)
{
    if (!line)
        line = std::make_unique<platform::SerialLineQt>();
    m_pLine = line.get();
    m_pComm = new CCommCtrl(this, std::move(line), std::move(portTables));
    m_tickTimer.setInterval(kTickMs);
    m_tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
    connect(m_pComm, &CCommCtrl::OnComm, this, &TerminalEngine::OnComm);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        emit holdChanged(false);
        SendWhenAllowed();
    });
}

TerminalEngine::~TerminalEngine() = default;

bool TerminalEngine::SendDriveRequest(int tag, const QString& address, const QString& data, int mode,
                                      const OwnerRef& owner)
{
    const auto request = BuildDriveRequest(m_state.m_nAxis, address, data, mode);
    if (!request) {
        fw::interaction().messageBox(fw::TranslateText(QStringLiteral("Data must be 8 byte")), {}, fw::MB_OK);
        TerminalRequest refused;
        refused.text =
            QStringLiteral("W") + NodeDigit(m_state.m_nAxis) + QString::number(mode) + address + data;
        refused.tag = tag;
        refused.owner = owner;
        m_host.RequestEnded(refused, RequestOutcome::Dropped);
        return false;
    }
    if (mode == DRIVE_WRITE && (address == kFunctionRegister || address == kExecuteRegister))
        m_functionRegisters.Written(owner);
    Enqueue({*request, tag, ReplyKey::Of(*request), owner});
    return true;
}

void TerminalEngine::SendCommandRequest(int tag, const CommandRequest& request, const OwnerRef& owner)
{
    CommandRequest built = request;
    if (built.id == CommandRequest::kLastEntryId)
        built.id = m_host.LastRequestId();
    // The drive echoes the command code in a reply that is not an error; the status poll's reply
    // echoes 00, a program line read's the line's own code.
    QString echo;
    if (built.command != 0)
        echo = ChecksumText(built.command);
    else if (built.workMode == kPollMode)
        echo = QStringLiteral("00");
    const QString text = BuildCommandRequest(m_state.m_nAxis, built);
    Enqueue({text, tag, ReplyKey::Of(text, echo), owner, built.workMode, built.historyEntry ? built.id : 0});
}

void TerminalEngine::Enqueue(TerminalRequest request)
{
    m_queue.push_back(std::move(request));
    ShowWhatRuns();
    // A request for a free line leaves once the caller is done, not on the next tick.
    if (!m_bSendPosted && m_tickTimer.isActive() && CanSend()) {
        m_bSendPosted = true;
        QMetaObject::invokeMethod(this, &TerminalEngine::SendIfFree, Qt::QueuedConnection);
    }
}

void TerminalEngine::ShowWhatRuns()
{
    // The first tag other than idle polling's among the request whose reply is being handled (its owner
    // takes the next step), the one on the line and the waiting ones. Off-line nothing runs.
    int tag = kIdleTag;
    if (!m_bStopped) {
        if (!m_bLineIdle || m_bDispatchPending)
            tag = m_inFlight.tag;
        const auto waiting = m_bFrontInFlight ? m_queue.begin() + 1 : m_queue.begin();
        for (auto request = waiting; tag == kIdleTag && request != m_queue.end(); ++request)
            tag = request->tag;
    }
    m_state.m_nRequestTag = tag;
}

void TerminalEngine::SendIfFree()
{
    m_bSendPosted = false;
    SendWhenAllowed();
}

void TerminalEngine::SendWhenAllowed()
{
    if (m_tickTimer.isActive() && CanSend())
        SendFront();
}

bool TerminalEngine::SendDriveRequestFirst(int tag, const QString& address, const QString& data, int mode,
                                           const OwnerRef& owner)
{
    if (!SendDriveRequest(tag, address, data, mode, owner))
        return false;
    TerminalRequest request = std::move(m_queue.back());
    m_queue.pop_back();
    const auto first = m_bFrontInFlight ? m_queue.begin() + 1 : m_queue.begin();
    m_queue.insert(first, std::move(request));
    ShowWhatRuns();
    return true;
}

int TerminalEngine::DiscardQueued(const std::function<bool(const TerminalRequest&)>& match)
{
    const auto waiting = m_bFrontInFlight ? m_queue.begin() + 1 : m_queue.begin();
    const auto kept = std::remove_if(waiting, m_queue.end(), match);
    const int discarded = int(m_queue.end() - kept);
    m_queue.erase(kept, m_queue.end());
    ShowWhatRuns();
    return discarded;
}

int TerminalEngine::DropRequests(const RequestOwner* owner)
{
    if (!m_bLineIdle && m_inFlight.owner.Is(owner))
        m_bInFlightAbandoned = true;
    return DiscardQueued([owner](const TerminalRequest& request) { return request.owner.Is(owner); });
}

bool TerminalEngine::HasRequestsOfTag(int tag) const
{
    if (!m_bLineIdle && m_inFlight.tag == tag)
        return true;
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [tag](const TerminalRequest& request) { return request.tag == tag; });
}

bool TerminalEngine::IsWaiting(const std::function<bool(const TerminalRequest&)>& match) const
{
    const auto waiting = m_bFrontInFlight ? m_queue.begin() + 1 : m_queue.begin();
    return std::any_of(waiting, m_queue.end(), match);
}

std::vector<TerminalRequest> TerminalEngine::Waiting() const
{
    const auto waiting = m_bFrontInFlight ? m_queue.begin() + 1 : m_queue.begin();
    return {waiting, m_queue.end()};
}

void TerminalEngine::HoldSending(int milliseconds)
{
    const bool wasHolding = IsHolding();
    m_holdTimer.start(milliseconds);
    if (!wasHolding)
        emit holdChanged(true);
}

void TerminalEngine::EndHold()
{
    if (!IsHolding())
        return;
    m_holdTimer.stop();
    emit holdChanged(false);
}

bool TerminalEngine::CanSend() const
{
    return m_bLineIdle && !m_bDispatchPending && !IsHolding() && !m_queue.empty();
}

void TerminalEngine::EmptyQueue()
{
    m_queue.clear();
    m_bFrontInFlight = false;
    ShowWhatRuns();
}

void TerminalEngine::StartEngine()
{
    EndHold();
    EmptyQueue();
    m_nRetries = 0;
    m_nTicks = 0;
    m_bLineIdle = true;
    m_bDispatchPending = false;
    m_strReceived.clear();
    m_bStopped = false;
    ShowWhatRuns();
    m_tickTimer.start();
}

void TerminalEngine::StopEngine()
{
    EndHold();
    m_bStopped = true;
    EmptyQueue();
    m_state.m_nWorkMode = kOffLineMode;
    m_tickTimer.stop();
}

void TerminalEngine::OnTimer(int /*timerId*/)
{
    if (OnLibraryPath()) {
        // The library times out and retries by itself: nothing is counted or re-sent here.
        m_pLibrary->OnEngineTick();
    } else if (!m_bLineIdle) {
        ++m_nTicks;
        CountTimeout();
    }
    if (CanSend())
        SendFront();
}

bool TerminalEngine::OnLibraryPath() const
{
    // A library path without an open connection sends nothing: its requests time out as on the line.
    return m_state.m_bUseLibrary && m_pLibrary && m_pLibrary->IsPLCOpen();
}

void TerminalEngine::CountTimeout()
{
    const bool timedOut =
        (m_inFlight.tag == kIdleTag && m_nTicks > kIdleTimeoutTicks) || m_nTicks > kTimeoutTicks;
    if (!timedOut)
        return;
    if (m_nRetries >= kMaxResends) {
        // The last sending had its whole time too: given up, the request ends, and with it the session.
        const TerminalRequest given = m_inFlight;
        EndRequestInFlight();
        m_host.RequestEnded(given, RequestOutcome::TimedOut);
        return;
    }
    ++m_nRetries;
    m_strReceived.clear();
    SendNextRequest();
    m_nTicks = 0;
}

void TerminalEngine::SendFront()
{
    m_inFlight = m_queue.front();
    m_bInFlightAbandoned = false;
    m_strReceived.clear(); // nothing can answer a request not yet sent
    m_bLineIdle = false;
    m_bFrontInFlight = true;
    m_nRetries = 0;
    if (m_inFlight.workMode != 0)
        m_state.m_nWorkMode = m_inFlight.workMode;
    ShowWhatRuns();
    SendNextRequest();
    m_nTicks = 0;
}

void TerminalEngine::SendNextRequest()
{
    const QString& request = m_inFlight.text;
    if (m_inFlight.tag != kIdleTag)
        emit requestSent(request);
    if (m_pLibrary && m_pLibrary->IsPLCOpen()) {
        m_pLibrary->SendRequest(request);
        return;
    }
    if (!m_pComm->GetPortOpen())
        return;
    m_pComm->SetOutput(request);
    // The request leaves now, not once the window has repainted after the reply's handlers.
    m_pLine->flush();
    if (m_host.IsLogOpen())
        m_host.WriteLog(TimeStamp() + request);
    QString text;
    if (m_nRetries > 0)
        text = QStringLiteral("\r%1) ").arg(m_nRetries);
    m_host.AppendTerminalText(text + request + QStringLiteral("->"));
}

void TerminalEngine::OnComm()
{
    if (m_pComm->GetCommEvent() == CCommCtrl::comEventDeviceLost) {
        OnDeviceLost();
        return;
    }
    const QString chunk = m_pComm->GetInput();
    if (chunk.isEmpty())
        return;
    if (!m_bLineIdle)
        m_nTicks = 0; // the reply is still coming
    m_strReceived += chunk;
    for (qsizetype end = m_strReceived.indexOf(kCr); end >= 0; end = m_strReceived.indexOf(kCr)) {
        const QString line = m_strReceived.left(end + 1);
        m_strReceived.remove(0, end + 1);
        TakeLine(line);
    }
    if (m_strReceived.size() > kMaxPendingInput)
        m_strReceived.clear(); // noise without an end
    m_host.AppendTerminalText(chunk);
}

void TerminalEngine::OnDeviceLost()
{
    // The port is already closed: the session ends and says why.
    m_host.GoOffLine(OffLineCause::DeviceLost, m_pComm->GetLastErrorText());
}

int TerminalEngine::ReplyStart(const QString& line)
{
    // Each place a reply could begin is looked at on the line as it is, its checksum from running sums:
    // a line of noise costs no more than its length.
    QStringView text(line);
    if (text.endsWith(kCr))
        text.chop(1);
    const LineChecksums sums(text);
    int wellFormed = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsReplyLetter(text[i]))
            continue;
        const QStringView body = text.mid(i);
        if (!IsWellFormedReply(body))
            continue;
        const std::optional<ChecksumSpan> span = ReplyChecksumSpan(body);
        if (span && ChecksumText(sums.Checksum(i, span->covered)) == body.mid(span->at, 2))
            return int(i);
        if (wellFormed < 0)
            wellFormed = int(i);
    }
    if (wellFormed >= 0)
        return wellFormed;
    const int lastW = int(line.lastIndexOf(u'W'));
    if (lastW >= 0)
        return lastW;
    return qMax(0, int(line.lastIndexOf(u'N')));
}

void TerminalEngine::TakeLine(const QString& line)
{
    const QString reply = line.mid(ReplyStart(line));
    LogReply(reply);
    // Nothing in flight, or not its answer: a stray or late line, which counts as no reply (the
    // time-out re-sends).
    if (m_bLineIdle || !AnswersRequestInFlight(reply)) {
        m_host.StrayLine(reply);
        return;
    }
    AcceptReply(reply, false);
}

bool TerminalEngine::AnswersRequestInFlight(const QString& reply)
{
    const DriveReply parsed(reply);
    if (!m_inFlight.answer.IsAnsweredBy(parsed))
        return false;
    if (m_state.m_bReplyChecksums && !parsed.hasValidChecksum()) {
        m_host.AppendTerminalText(QStringLiteral("\rError in message checksum\r"));
        return false;
    }
    return true;
}

void TerminalEngine::EndRequestInFlight()
{
    m_bLineIdle = true;
    m_nRetries = 0;
    m_nTicks = 0;
    if (m_bFrontInFlight && !m_queue.empty())
        m_queue.pop_front();
    m_bFrontInFlight = false;
    ShowWhatRuns();
}

void TerminalEngine::AcceptReply(const QString& reply, bool error)
{
    DriveExchange exchange;
    exchange.request = m_inFlight;
    exchange.reply = reply;
    exchange.replyError = error;
    exchange.abandoned = m_bInFlightAbandoned;
    // The next request waits until the events that the dispatch posts have been handled.
    m_bDispatchPending = true;
    EndRequestInFlight();
    m_host.DispatchReply(exchange);
    QMetaObject::invokeMethod(this, &TerminalEngine::FreeLine, Qt::QueuedConnection);
}

void TerminalEngine::AcceptLibraryReply(const QString& reply, bool error)
{
    if (m_bLineIdle)
        return; // nothing in flight: the answer is late
    AcceptReply(reply, error);
}

void TerminalEngine::FailRequestInFlight(RequestOutcome::Kind kind)
{
    if (m_bLineIdle)
        return;
    const TerminalRequest failed = m_inFlight;
    EndRequestInFlight();
    m_host.RequestEnded(failed, kind);
}

void TerminalEngine::FreeLine()
{
    m_bDispatchPending = false;
    ShowWhatRuns();
    // A request queued by the reply's handlers goes at once instead of on the next tick.
    SendWhenAllowed();
}

void TerminalEngine::LogReply(const QString& reply)
{
    if (m_host.IsLogOpen())
        m_host.WriteLog(QStringLiteral(" >>") + TimeStamp() + reply + QStringLiteral("\n"));
}

QString TerminalEngine::TimeStamp()
{
    const QTime now = QTime::currentTime();
    return QStringLiteral(" %1:%2:%3:%4 ")
        .arg(now.hour())
        .arg(now.minute())
        .arg(now.second())
        .arg(now.msec() / 10, 2, 10, QChar(u'0'));
}

} // namespace comm
