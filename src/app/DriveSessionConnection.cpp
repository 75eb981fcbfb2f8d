// The connection with the drive: On - Line, Off - Line, the polling timer, the reset's reconnect, the
// gateway-PLC layer's connect step and the traffic log.
#include "app/DriveSession.h"

#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/AbsoluteEncoderSetup.h"
#include "comm/DriveFunctions.h"
#include "comm/DriveIdentification.h"
#include "comm/DriveMessage.h"
#include "comm/GatewayServer.h"
#include "comm/HistoryDlg.h"
#include "comm/ParameterUpload.h"
#include "comm/ProgramUpload.h"
#include "comm/ReplyDispatcher.h"
#include "comm/StatusWord.h"
#include "comm/TerminalEngine.h"
#include "comm/TuningSequence.h"
#include "controls/CommCtrl.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"

#include <QApplication>
#include <QCursor>
#include <QDate>

namespace {

// How long going on-line over a gateway PLC shows the wait cursor at most.
constexpr qint64 kConnectSeconds = 6;
constexpr int kDefaultPollMs = 1000;
constexpr int kPollMode = 1; // the work mode of the idle poll

void BeginWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndWaitCursor()
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

void DriveSession::OnOnLine()
{
    if (!m_state.m_bConnecting)
        BeginWaitCursor();
    m_state.m_bConnecting = true;
    GoOnLine();
}

void DriveSession::OnOffLine()
{
    if (!m_state.m_bConnecting)
        BeginWaitCursor();
    m_state.m_bConnecting = true;
    GoOffLine();
}

void DriveSession::GoOnLine()
{
    if (m_state.m_bOnLine)
        reconnect();
    endResetWait();
    comm::TerminalEngine& engine = *m_pEngine;
    CCommCtrl& port = engine.CommCtrl();
    // An empty queue and a free line; the tick sends nothing before the start-up requests are queued.
    engine.StartEngine();
    HistoryDlg().ClearRows();
    if (m_pGatewayServer) {
        m_pGatewayServer->m_nRetry = 0;
        m_pGatewayServer->Disconnect();
    }
    if (port.GetPortOpen())
        port.SetPortOpen(false);
    const bool connected = m_state.m_bUseLibrary ? connectGateway() : port.SetPortOpen(true);
    if (!connected) {
        // The control or the gateway layer has said why; the session stays off-line.
        GoOffLine(comm::OffLineCause::ConnectFailed);
        return;
    }
    if (IsLogOpen())
        m_logFile.WriteOnLine(QDate::currentDate());
    m_state.m_bUploadProject = false;
    m_state.m_bModeLocked = false;
    m_state.m_bReplyChecksums = false;
    m_pIdentification->QueueStartupRequests();
    m_pollTimer.start(m_nPollingInterval > 0 ? m_nPollingInterval : kDefaultPollMs);
    m_frame.commandRouter().RequestCommandUiRefresh();
}

// On - Line while on-line: what runs on the old connection ends with it, as on going off-line, instead of
// waiting for answers that the emptied queue will never bring.
void DriveSession::reconnect()
{
    const bool connecting = m_state.m_bConnecting;
    GoOffLine(comm::OffLineCause::User);
    if (connecting && !m_state.m_bConnecting)
        BeginWaitCursor();
    m_state.m_bConnecting = connecting;
}

QString DriveSession::OffLineReason(comm::OffLineCause cause, const QString& detail)
{
    using comm::OffLineCause;
    switch (cause) {
    case OffLineCause::User:
        return fw::TranslateText(QStringLiteral("The connection to the drive was closed."));
    case OffLineCause::DeviceLost:
        return fw::TranslateText(QStringLiteral("The connection to the drive was lost.")) +
               (detail.isEmpty() ? QString() : QStringLiteral("\n") + detail);
    case OffLineCause::NoAnswer:
        return fw::TranslateText(QStringLiteral("The drive does not answer. The connection was closed."));
    case OffLineCause::LibraryFailure:
        return detail.isEmpty() ? fw::TranslateText(QStringLiteral("A communication error occurred."))
                                : detail;
    case OffLineCause::DriveReset:
        return fw::TranslateText(QStringLiteral("The drive is being reset."));
    case OffLineCause::MechanicalAnalysis:
        return fw::TranslateText(QStringLiteral("The mechanical analysis uses the serial line."));
    case OffLineCause::DriveRefused:
    case OffLineCause::ConnectFailed:
        break;
    }
    return {};
}

void DriveSession::forgetUnsentCommands()
{
    // The History lists what was sent; the servo shows the drive's last word on it.
    for (const TerminalRequest& request : m_pEngine->Waiting()) {
        if (request.historyId != 0)
            HistoryDlg().HideRow(m_historyIds.RowOf(request.historyId));
    }
    if (const std::optional<comm::DriveStatus> status = comm::DecodeStatusWord(m_state.m_strStatusWord))
        m_state.m_bServoOn = status->servoOn;
}

void DriveSession::GoOffLine(comm::OffLineCause cause, const QString& detail)
{
    // Who is running now: they end once the connection is closed.
    const std::vector<comm::OwnerRef> owners = ownersToEnd();
    const bool transferRunning = !m_pProgressDlg.isNull();
    const bool uploadCut = transferRunning && m_state.m_bUploadProject;
    const bool storeUploadCut = transferRunning && m_bStoreUploadRunning;
    // An unlock write the drive may have carried out without its echo coming back unlocks too.
    const bool unlockUnanswered = lockWriteSent(comm::kUnlockValue);
    if (unlockUnanswered)
        m_state.m_nUnlocked = 1;
    const bool lockUnconfirmed = m_state.m_nUnlocked && lockMayBeOutstanding();
    // The fine tuning's values asked to be stored, without the drive's store state.
    const bool tunedStoreUnconfirmed = m_pTuning && m_pTuning->StorePending();
    if (cause != comm::OffLineCause::DriveReset)
        endResetWait(); // the user's choice, or another end, replaces the reconnect
    forgetUnsentCommands();
    m_pEngine->StopEngine();
    // A drive keeps its parameters unlocked when the line is lost; only its restart locks them. Until a
    // lock is confirmed the program takes them as unlocked, so that the next download locks them.
    if (cause == comm::OffLineCause::DriveReset)
        m_state.m_nUnlocked = 0;
    m_state.m_bTransferInProgress = false;
    m_state.m_strDriveModel = QStringLiteral("Not available");
    m_state.m_bOnLine = false;
    CCommCtrl& port = m_pEngine->CommCtrl();
    if (port.GetPortOpen())
        port.SetPortOpen(false);
    if (m_pGatewayServer)
        m_pGatewayServer->Disconnect();
    m_pollTimer.stop();
    m_frame.ShowOffLine();
    stopDownloadsOffLine();

    comm::RequestOutcome ended;
    ended.kind = comm::RequestOutcome::OffLine;
    ended.reason = OffLineReason(cause, detail);
    bool anythingEnded = transferRunning;
    m_sequences.clear();
    for (const comm::OwnerRef& owner : owners) {
        if (comm::RequestOwner* sequence = owner.Get()) {
            sequence->OnRequestOutcome(ended);
            anythingEnded = true;
        }
    }
    anythingEnded = m_frame.EndDriveWindows() || anythingEnded;
    EndProgressWindow();
    m_bUploadAfterTransfer = false;
    EndConnecting();
    m_frame.commandRouter().RequestCommandUiRefresh();

    // One message says why; a chosen cause says it only when it ended something.
    const bool failure = cause == comm::OffLineCause::NoAnswer || cause == comm::OffLineCause::DeviceLost ||
                         cause == comm::OffLineCause::LibraryFailure;
    QString shown = failure || anythingEnded ? ended.reason : QString();
    const auto tell = [&shown](const QString& text) {
        shown = shown.isEmpty() ? text : shown + QStringLiteral("\n") + text;
    };
    if (uploadCut) {
        tell(fw::TranslateText(kUploadIncompleteText));
        if (GetKPXApp()->m_nProjectState == 0) // the new project held only what was read
            tell(fw::TranslateText(kUploadClosedText));
    }
    if (storeUploadCut)
        tell(fw::TranslateText(kParametersIncompleteText));
    if (const QString kept = storeUploadCut ? keptEditsText() : QString(); !kept.isEmpty())
        tell(kept);
    if (lockUnconfirmed)
        tell(fw::TranslateText(unlockUnanswered ? kUnlockUnansweredText : kLockUnconfirmedText));
    if (tunedStoreUnconfirmed)
        tell(fw::TranslateText(comm::TuningSequence::kStoreUnconfirmedText));
    if (const QString encoder = m_pEncoderSetup->TakeEndedText(); !encoder.isEmpty())
        tell(encoder);
    if (!shown.isEmpty())
        fw::interaction().messageBox(shown, {},
                                     fw::MB_OK | (failure ? fw::MB_ICONSTOP : fw::MB_ICONINFORMATION));
    emit offLine(shown);
}

void DriveSession::EndConnecting()
{
    if (m_state.m_bConnecting)
        EndWaitCursor();
    m_state.m_bConnecting = false;
}

void DriveSession::OnTimer()
{
    // The handlers of a reply just taken may queue a sequence's next step: the tick comes after them, so
    // that no poll gets into the middle of the sequence.
    if (m_pEngine->DispatchPending()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_pollTimer.isActive())
                    OnTimer();
            },
            Qt::QueuedConnection);
        return;
    }
    // A project upload goes on with the program once its parameters are read.
    if (m_state.m_bUploadProject && m_pParameterUpload->ParametersUploaded()) {
        m_pParameterUpload->SetParametersUploaded(false);
        m_pProgramUpload->UploadProgramStep(false);
        return;
    }
    if (!m_pEngine->Queue().empty() || sequenceHoldsLine())
        return;
    m_pEngine->SendCommandRequest(comm::kIdleTag,
                                  comm::CommandRequest::Of(kPollMode, comm::kStatusPollCommand));
    const comm::TraceReplyHandler* trace = m_pDispatcher->Handlers().trace.Get();
    if (trace && trace->WaitsForRecording())
        m_pEngine->SendDriveRequest(comm::kIdleTag, comm::kFunctionRegister, {}, comm::DRIVE_READ);
}

bool DriveSession::sequenceHoldsLine() const
{
    // A transfer, the reset to defaults while the drive resets, and a read of the tuning.
    return m_pProgressDlg || m_frame.m_pResetToDefaultDlg || !m_state.m_bPollPermit;
}

void DriveSession::ReconnectAfterReset()
{
    // The drive restarts: off-line now, on-line again once it is back. The wait does not block.
    m_state.m_bResetInProgress = true;
    GoOffLine(comm::OffLineCause::DriveReset);
    m_resetReconnectTimer.start(m_nResetReconnectMs);
}

void DriveSession::endResetWait()
{
    m_resetReconnectTimer.stop();
    m_state.m_bResetInProgress = false;
}

quint8 DriveSession::CreateGateway()
{
    m_pGatewayServer =
        std::make_unique<CGatewayServer>(m_state, *m_pEngine, static_cast<comm::GatewayHost&>(*this));
    m_nGatewayStatus = m_pGatewayServer->Open({}, {}, {});
    m_pGatewayServer->m_bDirect = m_state.m_bRemote == 0 ? 1 : 0;
    // Without the library the serial line is used; the user who chose CompoWay/F is told why, and the
    // choice stays in the INI file for the start when the library can be used again.
    if (m_nGatewayStatus != 0 && m_state.m_bUseLibrary) {
        m_state.m_bUseLibrary = 0;
        m_bLibraryFellBack = true;
        fw::interaction().messageBox(
            fw::TranslateText(QStringLiteral("CompoWay/F is not available:")) + u'\n' +
                m_pGatewayServer->OpenFailureText() + u'\n' +
                fw::TranslateText(QStringLiteral("The serial line is used; the CompoWay/F setting is kept.")),
            {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
    }
    m_pEngine->SetLibraryLink(m_pGatewayServer.get());
    return m_nGatewayStatus;
}

bool DriveSession::connectGateway()
{
    if (!m_pGatewayServer || !m_pGatewayServer->Connect()) {
        const QString reason =
            m_pGatewayServer
                ? m_pGatewayServer->ConnectFailureText()
                : fw::TranslateText(QStringLiteral("The connection to the drive could not be opened.")) +
                      QStringLiteral(" (%1)").arg(
                          CGatewayServer::ResultText(gwlError(GWL_CLASS_CALL, GWL_CALL_BAD_SESSION)));
        fw::interaction().messageBox(reason, {}, fw::MB_OK | fw::MB_ICONSTOP);
        return false;
    }
    m_state.m_tConnectDeadline = m_pGatewayServer->m_fnClock() + kConnectSeconds;
    m_state.m_bConnectPending = true;
    return true;
}

bool DriveSession::OpenLogFile(QWidget* parent, const QString& projectFile)
{
    if (!m_logFile.OnOpenLogFile(parent, projectFile))
        return false;
    m_strLogFileName = m_logFile.FileName();
    return true;
}

void DriveSession::CloseLogFile()
{
    m_logFile.CloseLogFile();
    m_strLogFileName.clear();
}
