#include "comm/TerminalDlg.h"

#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/ReplyDispatcher.h"
#include "comm/TerminalEngine.h"
#include "res/ResourceIds.h"

CTerminalDlg::CTerminalDlg(comm::TerminalEngine& engine, comm::ReplyDispatcher& dispatcher, QWidget* parent)
    : fw::Dialog(parent)
    , m_strRequest(engine.m_strRequest)
    , m_strReply(engine.m_strReply)
    , m_bReplyError(engine.m_bReplyError)
    , m_nLastError(engine.m_nLastError)
    , m_strErrorText(engine.m_strErrorText)
    , m_engine(engine)
    , m_dispatcher(dispatcher)
{
    setWindowTitle(QStringLiteral("Terminal"));
    BuildWindow();
    connect(&engine, &comm::TerminalEngine::requestSent, this,
            [this](const QString& request) { SetDlgItemText(res::IDC_TERMINAL_REQUEST, request); });
}

CTerminalDlg::~CTerminalDlg() = default;

void CTerminalDlg::ParseReply()
{
    m_dispatcher.ParseReply();
}

bool CTerminalDlg::FormatDriveError()
{
    return m_dispatcher.FormatDriveError();
}

void CTerminalDlg::SendDriveRequest(const QString& address, const QString& data, int mode)
{
    m_engine.SendDriveRequest(address, data, mode);
}

void CTerminalDlg::SendCommandRequest(int command, const QString& tail, int third, bool dataFlag,
                                      const QString& data)
{
    m_engine.SendCommandRequest(command, tail, third, dataFlag, data);
}

void CTerminalDlg::SendNextRequest()
{
    m_engine.SendNextRequest();
}

void CTerminalDlg::OnTimer(int timerId)
{
    m_engine.OnTimer(timerId);
}

void CTerminalDlg::OnComm()
{
    m_engine.OnComm();
}

int CTerminalDlg::ComputeChecksum(const QString& text)
{
    return comm::ComputeChecksum(text);
}
