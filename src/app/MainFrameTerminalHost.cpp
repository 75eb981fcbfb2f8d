// The frame as the host of the drive link: the engine's log and traffic, the dispatcher's frame-side
// calls and the identification's.
#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/AbsoluteEncoderSetup.h"
#include "comm/DriveIdentification.h"
#include "comm/GatewayServer.h"
#include "comm/HistoryDlg.h"
#include "comm/ParameterDownload.h"
#include "comm/ParameterUpload.h"
#include "comm/ProgramDownload.h"
#include "comm/ProgramUpload.h"
#include "comm/ReplyDispatcher.h"
#include "comm/TerminalDlg.h"
#include "comm/TerminalEngine.h"
#include "fw/CommandRouter.h"

#include <QStatusBar>

// Builds the objects that talk to the drive. The engine comes first because the others keep to it,
// and they all work on the same m_drive. The frame passes itself to most of them as host, each
// time through the interface that the object needs.
bool CMainFrame::createDriveLink()
{
    m_pEngine =
        std::make_unique<comm::TerminalEngine>(m_drive, static_cast<comm::TerminalEngineHost&>(*this));
    m_pDispatcher = std::make_unique<comm::ReplyDispatcher>(
        m_drive, *m_pEngine, static_cast<comm::ReplyDispatcherHost&>(*this), this);
    m_pIdentification = std::make_unique<comm::DriveIdentification>(
        m_drive, *m_pEngine, static_cast<comm::IdentificationHost&>(*this));
    auto& transferHost = static_cast<comm::ParameterTransferHost&>(*this);
    m_pParameterDownload = std::make_unique<comm::ParameterDownload>(m_drive, *m_pEngine, transferHost);
    m_pParameterUpload = std::make_unique<comm::ParameterUpload>(m_drive, *m_pEngine, transferHost);
    m_pEncoderSetup = std::make_unique<comm::AbsoluteEncoderSetup>(m_drive, *m_pEngine);
    m_pProgramUpload = std::make_unique<comm::ProgramUpload>(m_drive, *m_pEngine,
                                                             static_cast<comm::ProgramTransferHost&>(*this));
    // The three transfers connected here, the program upload and both parameter transfers, move
    // the same progress display.
    connect(m_pProgramUpload.get(), &comm::ProgramUpload::stepped, this, &CMainFrame::stepProgress);
    m_pCommandSender = std::make_unique<comm::CommandSender>(m_drive, *m_pEngine,
                                                             static_cast<comm::CommandSenderHost&>(*this));
    // The dispatcher gets plain pointers to objects that the frame owns, so they have to exist
    // before this and must not be replaced without setting the handlers again.
    comm::ReplyHandlers& handlers = m_pDispatcher->Handlers();
    handlers.identification = m_pIdentification.get();
    handlers.parameterDownload = m_pParameterDownload.get();
    handlers.encoderSetup = m_pEncoderSetup.get();
    connect(m_pParameterDownload.get(), &comm::ParameterDownload::stepped, this, &CMainFrame::stepProgress);
    connect(m_pParameterUpload.get(), &comm::ParameterUpload::stepped, this, &CMainFrame::stepProgress);

    // Every received character raises a receive event.
    m_pCommCtrl = &m_pEngine->CommCtrl();
    m_pCommCtrl->SetRThreshold(1);
    createMaintenanceLink();
    return true;
}

// Before the history window exists, numbering starts at its first index.
int CMainFrame::HistoryEntryIndex() const
{
    return m_pHistoryDlg ? m_pHistoryDlg->m_nEntryIndex : CHistoryDlg::kFirstEntryIndex;
}

void CMainFrame::WriteLog(const QString& text)
{
    m_logFile.Write(text);
}

// Traffic that passes while there is no terminal window is not kept for it here.
void CMainFrame::AppendTerminalText(const QString& text)
{
    if (m_pTerminalDlg)
        m_pTerminalDlg->AppendTraffic(text);
}

void CMainFrame::DispatchReply()
{
    m_pDispatcher->ParseReply();
}

void CMainFrame::SetTerminalValue(const QString& value)
{
    if (m_pTerminalDlg)
        m_pTerminalDlg->SetHexValue(value);
}

// Which connection counts depends on the mode: the gateway server with the library, the serial
// port without it. One that has not been created yet counts as closed.
bool CMainFrame::IsConnectionOpen() const
{
    if (m_drive.m_bUseLibrary)
        return m_pGatewayServer && m_pGatewayServer->IsPLCOpen();
    return m_pCommCtrl && m_pCommCtrl->GetPortOpen();
}

// Empty when there is no application object.
QString CMainFrame::SoftwareBuild() const
{
    const CKPXApp* application = GetKPXApp();
    return application ? application->m_strBuild : QString();
}

// The size is taken over in every case, but the entry index follows it only outside a program
// transfer. With 100 lines both become 100; during a transfer the size becomes 100 and the index
// stays.
void CMainFrame::SetHistorySize(int lines)
{
    HistoryDlg().m_nHistorySize = lines;
    // A program transfer numbers its lines with the entry index: the capabilities read while it runs
    // (a download started right after going on-line) must not renumber them.
    if (m_drive.m_nRequestTag != comm::ProgramDownload::kProgramTag)
        HistoryDlg().m_nEntryIndex = lines;
}

// Only asks for a refresh; the panes and menu items then read the new line state in their update
// handlers.
void CMainFrame::OnLineStateChanged()
{
    commandRouter().RequestCommandUiRefresh();
}

// The request tag is set before the request is sent, so that it is in place when the reply
// arrives.
void CMainFrame::RequestParameterRead(const QString& address)
{
    m_drive.m_nRequestTag = 5;
    m_pEngine->SendDriveRequest(address, QStringLiteral("0000"), 0);
}

// The frame and the dispatcher both keep the dialog, so both are set here. A null dialog takes the
// old one out of both.
void CMainFrame::SetParamEditDlg(CParamEditDlg* dialog)
{
    m_pParamEditDlg = dialog;
    m_pDispatcher->Handlers().parameterEdit.Set(dialog, dialog);
}

// Without a time limit the message stays until another one replaces or clears it; the prompt pane
// shows it.
void CMainFrame::ShowStatusText(const QString& text)
{
    statusBar()->showMessage(text);
}
