/*
 * Joins the Terminal window to the engine it was given: the engine's requestSent signal feeds the
 * request field, and the forwarding members pass their calls straight through.
 */
#include "comm/TerminalDlg.h"

#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/RequestTags.h"
#include "comm/TerminalEngine.h"

CTerminalDlg::CTerminalDlg(comm::TerminalEngine& engine, QWidget* parent)
    : fw::Dialog(parent)
    , m_engine(engine)
{
    setWindowTitle(QStringLiteral("Terminal"));
    BuildWindow();
    connect(&engine, &comm::TerminalEngine::requestSent, this, &CTerminalDlg::ShowRequest);
}

CTerminalDlg::~CTerminalDlg() = default;

void CTerminalDlg::SendDriveRequest(const QString& address, const QString& data, int mode)
{
    // The caller cannot choose the tag: what goes out here is marked as the window's own request.
    m_engine.SendDriveRequest(comm::kTerminalTag, address, data, mode);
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
