// The drive session: what it owns, and its part as the host of the engine, the dispatcher and the
// identification.
#include "app/DriveSession.h"

#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/AbsoluteEncoderSetup.h"
#include "comm/CamDownload.h"
#include "comm/DriveErrorText.h"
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
#include "comm/TuningSequence.h"
#include "fw/CommandRouter.h"
#include "program/VariablesDlg.h"

#include <QApplication>

DriveSession::DriveSession(CMainFrame& frame)
    : QObject(&frame)
    , m_frame(frame)
{
    createDriveLink();
    m_pollTimer.setParent(this);
    connect(&m_pollTimer, &QTimer::timeout, this, &DriveSession::OnTimer);
    registerCompletionMessages();
}

DriveSession::~DriveSession()
{
    // The gateway layer and the sequences call into the engine: they go first.
    m_pGatewayServer.reset();
    m_pTuning.reset();
    m_pCamDownload.reset();
    m_pProgramDownload.reset();
    m_pDispatcher.reset();
    m_pParameterDownload.reset();
    m_pParameterUpload.reset();
    m_pProgramUpload.reset();
    m_pEngine.reset();
}

void DriveSession::createDriveLink()
{
    m_pEngine =
        std::make_unique<comm::TerminalEngine>(m_state, static_cast<comm::TerminalEngineHost&>(*this));
    m_pDispatcher = std::make_unique<comm::ReplyDispatcher>(
        m_state, *m_pEngine, static_cast<comm::ReplyDispatcherHost&>(*this), &m_frame);
    m_pIdentification = std::make_unique<comm::DriveIdentification>(
        m_state, *m_pEngine, static_cast<comm::IdentificationHost&>(*this));
    auto& transferHost = static_cast<comm::ParameterTransferHost&>(*this);
    m_pParameterDownload = std::make_unique<comm::ParameterDownload>(m_state, *m_pEngine, transferHost);
    m_pParameterUpload = std::make_unique<comm::ParameterUpload>(m_state, *m_pEngine, transferHost);
    m_pEncoderSetup = std::make_unique<comm::AbsoluteEncoderSetup>(m_state, *m_pEngine);
    m_pProgramUpload = std::make_unique<comm::ProgramUpload>(m_state, *m_pEngine,
                                                             static_cast<comm::ProgramTransferHost&>(*this));
    connect(m_pProgramUpload.get(), &comm::ProgramUpload::stepped, this, &DriveSession::stepProgress);
    m_pCommandSender = std::make_unique<comm::CommandSender>(m_state, *m_pEngine,
                                                             static_cast<comm::CommandSenderHost&>(*this));
    comm::ReplyHandlers& handlers = m_pDispatcher->Handlers();
    handlers.identification = m_pIdentification.get();
    handlers.parameterDownload = m_pParameterDownload.get();
    handlers.encoderSetup = m_pEncoderSetup.get();
    connect(m_pParameterDownload.get(), &comm::ParameterDownload::stepped, this, &DriveSession::stepProgress);
    connect(m_pParameterUpload.get(), &comm::ParameterUpload::stepped, this, &DriveSession::stepProgress);
    // Every received character raises a receive event.
    m_pEngine->CommCtrl().SetRThreshold(1);
    // The drive carries out a function: the wait cursor stands until the next request may leave.
    connect(m_pEngine.get(), &comm::TerminalEngine::holdChanged, this, [](bool holding) {
        if (holding)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });
}

CCommCtrl& DriveSession::CommCtrl()
{
    return m_pEngine->CommCtrl();
}

comm::ProgramDownload& DriveSession::ProgramDownload()
{
    if (!m_pProgramDownload) {
        m_pProgramDownload = std::make_unique<comm::ProgramDownload>(
            m_state, *m_pEngine, *m_pCommandSender, static_cast<comm::ProgramDownloadHost&>(*this));
        connect(m_pProgramDownload.get(), &comm::ProgramDownload::stepped, this, &DriveSession::stepProgress);
    }
    return *m_pProgramDownload;
}

comm::CamDownload& DriveSession::CamDownload()
{
    if (!m_pCamDownload) {
        m_pCamDownload = std::make_unique<comm::CamDownload>(m_state, *m_pEngine,
                                                             static_cast<comm::CamDownloadHost&>(*this));
        connect(m_pCamDownload.get(), &comm::CamDownload::stepped, this, &DriveSession::stepProgress);
    }
    return *m_pCamDownload;
}

comm::TuningSequence& DriveSession::Tuning()
{
    if (!m_pTuning)
        m_pTuning = std::make_unique<comm::TuningSequence>(m_state, *m_pEngine,
                                                           static_cast<comm::ParameterTransferHost&>(*this));
    return *m_pTuning;
}

// ---- comm::TerminalEngineHost

int DriveSession::HistoryEntryIndex() const
{
    return m_frame.m_pHistoryDlg ? m_frame.m_pHistoryDlg->m_nEntryIndex : CHistoryDlg::kFirstEntryIndex;
}

void DriveSession::WriteLog(const QString& text)
{
    m_logFile.Write(text);
}

void DriveSession::AppendTerminalText(const QString& text)
{
    if (m_frame.m_pTerminalDlg)
        m_frame.m_pTerminalDlg->AppendTraffic(text);
}

void DriveSession::DispatchReply()
{
    m_pDispatcher->ParseReply();
}

// ---- comm::CommandSenderHost

CHistoryDlg& DriveSession::HistoryDlg()
{
    return m_frame.HistoryDlg();
}

const comm::VariableDirectory* DriveSession::Variables() const
{
    return m_frame.m_pVariablesDlg;
}

// ---- comm::ReplyDispatcherHost

const comm::ErrorTable& DriveSession::DriveErrors() const
{
    return GetKPXApp()->m_errorTable;
}

void DriveSession::MarkHistoryRow(int row)
{
    HistoryDlg().MarkRow(row);
}

void DriveSession::ShowDriveError(const QString& text)
{
    m_frame.ShowDriveError(text);
}

void DriveSession::ShowStoreState(int code)
{
    const std::optional<comm::StoreBarState> state = comm::StoreStateBar(code);
    if (state && state->clearStoringFlag)
        m_state.m_bStoring = false;
    m_frame.ShowStoreState(code);
}

void DriveSession::OnProjectUploadRequested()
{
    StartUploadProject();
}

void DriveSession::SetTerminalValue(const QString& value)
{
    if (m_frame.m_pTerminalDlg)
        m_frame.m_pTerminalDlg->SetHexValue(value);
}

// ---- comm::IdentificationHost

bool DriveSession::IsConnectionOpen() const
{
    if (m_state.m_bUseLibrary)
        return m_pGatewayServer && m_pGatewayServer->IsPLCOpen();
    return m_pEngine->CommCtrl().GetPortOpen();
}

QString DriveSession::SoftwareBuild() const
{
    const CKPXApp* application = GetKPXApp();
    return application ? application->m_strBuild : QString();
}

void DriveSession::SetHistorySize(int lines)
{
    HistoryDlg().m_nHistorySize = lines;
    // A program transfer numbers its lines with the entry index: the capabilities read while it runs
    // (a download started right after going on-line) must not renumber them.
    if (m_state.m_nRequestTag != comm::ProgramDownload::kProgramTag)
        HistoryDlg().m_nEntryIndex = lines;
}

void DriveSession::OnLineStateChanged()
{
    m_frame.commandRouter().RequestCommandUiRefresh();
}

void DriveSession::IdentifyDrive()
{
    m_pIdentification->IdentifyDrive(0);
}

// ---- comm::GatewayHost

bool DriveSession::IsDebugOn() const
{
    return m_frame.m_nDebug != 0;
}

// ---- comm::NetworkSelectionHost

void DriveSession::RefreshStatusBar()
{
    m_frame.RefreshStatusBar();
}

QStringList DriveSession::SerialPortNames() const
{
    return m_frame.SerialPortNames();
}

void DriveSession::SaveCommMode()
{
    m_frame.SerializeCommMode(true);
}

bool DriveSession::IsNetworkToolRunning() const
{
    return m_frame.IsNetworkToolRunning();
}

bool DriveSession::StartNetworkTool(const QString& projectFile)
{
    return m_frame.StartNetworkTool(projectFile);
}
