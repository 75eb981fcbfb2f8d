#include "comm/TerminalDlg.h"

#include "comm/DriveMessage.h"
#include "comm/TerminalHost.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/SerialLine.h"
#include "res/ResourceIds.h"

#include <QLineEdit>

#include <QTime>

namespace {

constexpr QChar kCr = comm::kCarriageReturn;

bool IsReplyLetter(QChar c)
{
    return c == u'W' || c == u'N';
}

} // namespace

CTerminalDlg::CTerminalDlg(TerminalHost& host, QWidget* parent, std::unique_ptr<platform::SerialLine> line,
                           CCommCtrl::PortTableSource portTables)
    : fw::Dialog(parent)
    , m_host(host)
    , m_pComm(new CCommCtrl(this, std::move(line), std::move(portTables)))
{
    setWindowTitle(QStringLiteral("Terminal"));
    BuildWindow();
    m_tickTimer.setInterval(kTickMs);
    m_tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
    connect(m_pComm, &CCommCtrl::OnComm, this, &CTerminalDlg::OnComm);
}

CTerminalDlg::~CTerminalDlg() = default;

void CTerminalDlg::SendDriveRequest(const QString& address, const QString& data, int mode)
{
    const auto request = comm::BuildDriveRequest(m_host.AxisAddress(), address, data, mode);
    if (!request) {
        fw::interaction().messageBox(QStringLiteral("Data must be 8 byte"), {}, fw::MB_OK, this);
        return;
    }
    Enqueue(*request);
}

void CTerminalDlg::SendCommandRequest(int command, const QString& tail, int /*third*/, bool dataFlag,
                                      const QString& data)
{
    comm::CommandRequest request;
    request.workMode = m_host.WorkMode();
    request.entryIndex = m_host.HistoryEntryIndex();
    request.command = command;
    request.tail = tail;
    request.dataFlag = dataFlag;
    request.data = data;
    Enqueue(comm::BuildCommandRequest(m_host.AxisAddress(), request));
}

int CTerminalDlg::ComputeChecksum(const QString& text)
{
    return comm::ComputeChecksum(text);
}

void CTerminalDlg::Enqueue(const QString& text)
{
    m_queue.push_back({text, m_host.RequestTag()});
}

void CTerminalDlg::EmptyQueue()
{
    m_queue.clear();
    m_bFrontInFlight = false;
}

void CTerminalDlg::StartEngine()
{
    EmptyQueue();
    m_nRetries = 0;
    m_nTicks = 0;
    m_bLineIdle = true;
    m_bDispatchPending = false;
    m_strReceived.clear();
    m_tickTimer.start();
}

void CTerminalDlg::StopEngine()
{
    EmptyQueue();
    m_tickTimer.stop();
}

void CTerminalDlg::OnTimer(int /*timerId*/)
{
    if (m_nRetries > kMaxRetries)
        m_host.GoOffLine(); // the rest of the tick still runs
    if (!m_bLineIdle) {
        ++m_nTicks;
        CountTimeout();
    }
    if (m_bLineIdle && !m_bDispatchPending && !m_queue.empty())
        SendFront();
}

void CTerminalDlg::CountTimeout()
{
    const bool timedOut = (m_nRequestTag == 0 && m_nTicks > kIdleTimeoutTicks) || m_nTicks > kTimeoutTicks;
    if (!timedOut)
        return;
    ++m_nRetries;
    m_strReply.clear();
    m_strReceived.clear();
    SendNextRequest();
    m_nTicks = 0;
}

void CTerminalDlg::SendFront()
{
    const TerminalRequest& front = m_queue.front();
    m_nRequestTag = front.tag;
    m_strRequest = front.text;
    m_strReply.clear();
    m_strReceived.clear(); // nothing can answer a request not yet sent
    m_bReplyError = false;
    m_bLineIdle = false;
    m_bFrontInFlight = true;
    m_nRetries = 0;
    SendNextRequest();
    m_nTicks = 0;
}

void CTerminalDlg::SendNextRequest()
{
    if (m_nRequestTag != 0)
        SetDlgItemText(res::IDC_TERMINAL_REQUEST, m_strRequest);
    if (!m_pComm->GetPortOpen())
        return;
    m_pComm->SetOutput(m_strRequest);
    if (m_host.IsLogOpen())
        m_host.WriteLog(TimeStamp() + m_strRequest);
    QString text;
    if (m_nRetries > 0)
        text = QStringLiteral("\r%1) ").arg(m_nRetries);
    m_host.AppendTerminalText(text + m_strRequest + QStringLiteral("->"));
}

void CTerminalDlg::OnComm()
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

void CTerminalDlg::OnDeviceLost()
{
    // The port is already closed: leave the session first, then say why.
    m_host.GoOffLine();
    fw::interaction().messageBox(fw::TranslateText(QStringLiteral("The connection to the drive was lost.")) +
                                     QStringLiteral("\n") + m_pComm->GetLastErrorText(),
                                 {}, fw::MB_OK | fw::MB_ICONSTOP, this);
}

int CTerminalDlg::ReplyStart(const QString& line)
{
    int wellFormed = -1;
    for (int i = 0; i < line.size(); ++i) {
        if (!IsReplyLetter(line[i]))
            continue;
        const comm::DriveReply reply(line.mid(i));
        if (!reply.isWellFormed())
            continue;
        if (reply.hasValidChecksum())
            return i;
        if (wellFormed < 0)
            wellFormed = i;
    }
    if (wellFormed >= 0)
        return wellFormed;
    const int lastW = int(line.lastIndexOf(u'W'));
    if (lastW >= 0)
        return lastW;
    return qMax(0, int(line.lastIndexOf(u'N')));
}

void CTerminalDlg::TakeLine(const QString& line)
{
    const QString reply = line.mid(ReplyStart(line));
    LogReply(reply);
    if (m_bLineIdle)
        return; // nothing in flight: a stray or late line
    if (!AnswersRequestInFlight(reply))
        return; // counts as no reply; the time-out re-sends
    AcceptReply(reply);
}

bool CTerminalDlg::AnswersRequestInFlight(const QString& reply)
{
    const comm::DriveReply parsed(reply);
    if (!comm::IsReplyToRequest(parsed, m_strRequest))
        return false;
    if (m_host.ReplyChecksumsOn() && !parsed.hasValidChecksum()) {
        m_host.AppendTerminalText(QStringLiteral("\rError in message checksum\r"));
        return false;
    }
    return true;
}

void CTerminalDlg::AcceptReply(const QString& reply)
{
    m_strReply = reply;
    m_bLineIdle = true;
    m_nRetries = 0;
    m_nTicks = 0;
    if (m_bFrontInFlight && !m_queue.empty())
        m_queue.pop_front();
    m_bFrontInFlight = false;
    // The next request waits until the events that the dispatch posts have been handled.
    m_bDispatchPending = true;
    m_host.DispatchReply(*this);
    QMetaObject::invokeMethod(this, &CTerminalDlg::FreeLine, Qt::QueuedConnection);
}

void CTerminalDlg::FreeLine()
{
    m_bDispatchPending = false;
    // A request queued by the reply's handlers goes at once instead of on the next tick.
    if (m_tickTimer.isActive() && m_bLineIdle && !m_queue.empty())
        SendFront();
}

void CTerminalDlg::LogReply(const QString& reply)
{
    if (m_host.IsLogOpen())
        m_host.WriteLog(QStringLiteral(" >>") + TimeStamp() + reply + QStringLiteral("\n"));
}

QString CTerminalDlg::TimeStamp()
{
    const QTime now = QTime::currentTime();
    return QStringLiteral(" %1:%2:%3:%4 ")
        .arg(now.hour())
        .arg(now.minute())
        .arg(now.second())
        .arg(now.msec() / 10, 2, 10, QChar(u'0'));
}
