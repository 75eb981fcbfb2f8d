#pragma once

#include "comm/CamDownloadHost.h"
#include "comm/CommandSender.h"
#include "comm/DriveExchange.h"
#include "comm/DriveState.h"
#include "comm/GatewayHost.h"
#include "comm/HistoryIds.h"
#include "comm/IdentificationHost.h"
#include "comm/LogFile.h"
#include "comm/NetworkSelectionHost.h"
#include "comm/ParameterTransferHost.h"
#include "comm/PasswordDlg.h"
#include "comm/ProgramDownloadHost.h"
#include "comm/ReplyDispatcherHost.h"
#include "comm/RequestOwner.h"
#include "comm/RequestTags.h"
#include "comm/TerminalEngineHost.h"
#include "comm/TransferProgressDlg.h"
#include "parameters/ParamEditDlg.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class CCommCtrl;
class CGatewayServer;
class CMainFrame;
class CParametersDoc;
class CProgramLine;
namespace comm {
class AbsoluteEncoderSetup;
struct CamDownloadProfile;
class CamDownload;
class DriveIdentification;
class ParameterDownload;
class ParameterUpload;
class ProgramDownload;
class ProgramUpload;
class ReplyDispatcher;
class TerminalEngine;
class TuningSequence;
} // namespace comm

// The one owner of the drive session: the drive state, the Terminal engine, the reply dispatcher, the
// gateway-PLC layer and the sequences of several requests, the polling timer and the traffic log. It is
// the host the comm classes report to; the main frame owns it and keeps the windows it shows. Only the
// session and the sequences it owns write the drive state; everyone else reads it through State().
//
// Every request ends once at its owner (comm::RequestOwner): the reply with the completion the
// dispatcher chose, an error reply, a time-out, a data error, a drop, or going off-line. Requests queued
// without an owner are the session's own. Going off-line for any reason ends every running sequence and
// its windows and tells the user once why.
class DriveSession : public QObject,
                     public comm::RequestOwner,
                     private comm::TerminalEngineHost,
                     private comm::CommandSenderHost,
                     private comm::ReplyDispatcherHost,
                     private comm::IdentificationHost,
                     private comm::ParameterTransferHost,
                     private comm::ProgramDownloadHost,
                     private comm::CamDownloadHost,
                     private comm::GatewayHost,
                     private comm::NetworkSelectionHost,
                     private TransferProgressHost,
                     private ParamEditDriveLink,
                     private PasswordDriveLink
{
    Q_OBJECT
public:
    explicit DriveSession(CMainFrame& frame);
    ~DriveSession() override;

    const comm::DriveState& State() const { return m_state; }
    // For tests that set a drive state up without a drive; everything else writes through the session.
    comm::DriveState& StateForTests() { return m_state; }

    comm::TerminalEngine& Engine() { return *m_pEngine; }
    comm::ReplyDispatcher& Dispatcher() { return *m_pDispatcher; }
    comm::DriveIdentification& Identification() { return *m_pIdentification; }
    comm::ParameterDownload& ParameterDownload() { return *m_pParameterDownload; }
    comm::ParameterUpload& ParameterUpload() { return *m_pParameterUpload; }
    comm::ProgramUpload& ProgramUpload() { return *m_pProgramUpload; }
    comm::ProgramDownload& ProgramDownload();
    comm::CamDownload& CamDownload();
    comm::AbsoluteEncoderSetup& EncoderSetup() { return *m_pEncoderSetup; }
    comm::TuningSequence& Tuning();
    CGatewayServer* Gateway() const { return m_pGatewayServer.get(); }
    CCommCtrl& CommCtrl();
    comm::ParameterTransferHost& ParameterRowsHost() { return *this; }
    ParamEditDriveLink& EditDriveLink() { return *this; }
    PasswordDriveLink& PasswordLink() { return *this; }
    comm::NetworkSelectionHost& NetworkHost() { return *this; }

    // ---- connection
    // Opens the connection: start-up requests queued, engine and polling timer started. The connection
    // counts as on-line once the drive's version and build replies are accepted.
    void GoOnLine();
    // Closes the connection. Every running sequence, and every owner of a request still queued or on the
    // line, hears OffLine with the reason and ends its windows; then one message says why (for a chosen
    // cause only when something was ended).
    void GoOffLine(comm::OffLineCause cause = comm::OffLineCause::User, const QString& detail = {}) override;
    // The text that tells the user why the session went off-line; empty when the cause says it itself.
    static QString OffLineReason(comm::OffLineCause cause, const QString& detail);

    // ---- running sequences
    // A sequence (or window) that must end when the session does; it hears OffLine until it ends.
    void BeginSequence(const comm::OwnerRef& sequence);
    void EndSequence(const comm::RequestOwner* sequence);
    // The session's own requests (queued without an owner).
    void OnRequestOutcome(const comm::RequestOutcome& outcome) override;
    // Communication > On - Line and Off - Line: the wait cursor until the first reply or the end.
    void OnOnLine();
    void OnOffLine();
    void EndConnecting() override;
    // The polling tick (timer 100).
    void OnTimer();
    QTimer& PollTimer() { return m_pollTimer; }
    int PollingInterval() const { return m_nPollingInterval; }
    void SetPollingInterval(int ms) { m_nPollingInterval = ms; }
    // How long the drive takes to restart after a reset before the session goes on-line again.
    int m_nResetReconnectMs = 3000;
    // The gateway-PLC layer and its status; false when the layer cannot be made.
    quint8 CreateGateway();
    quint8 GatewayStatus() const { return m_nGatewayStatus; }

    // ---- settings of the connection
    void SetAxis(quint16 axis) { m_state.m_nAxis = axis; }
    void SetUseLibrary(bool use) { m_state.m_bUseLibrary = use ? 1 : 0; }
    // [NETWORK] COMPOWAYF as the user chose it: kept while the library cannot be used.
    int CompowayFSetting() const { return m_bLibraryFellBack ? 1 : m_state.m_bUseLibrary; }
    void SetRemote(bool remote) { m_state.m_bRemote = remote ? 1 : 0; }
    void SetWizardParametersPending(int pending) { m_state.m_nWizardParametersPending = pending; }

    // ---- the traffic log
    // Maintenance > Open Log File; the open project's file is refused as the log.
    bool OpenLogFile(QWidget* parent, const QString& projectFile);
    void CloseLogFile();
    bool IsLogOpen() const override { return !m_strLogFileName.isEmpty(); }
    const QString& LogFileName() const { return m_strLogFileName; }

    // ---- work mode, status and drive commands
    // The user's work mode (2 Immediate, 3 Sequential, 4 Program): the mode the user's commands go in,
    // checked in the mode items; other values change nothing.
    void SetMode(int nMode);
    // Decodes the status word into the state; the frame shows it.
    void OnDriveStatus() override;
    void RequestStatus() override;
    // The catalogue command of the op-code with its first argument, sent in the work mode under the tag (a
    // single command by default); false when the catalogue has no such command or the value cannot be sent.
    bool SendDriveCommand(int opCode, const QString& argument, int workMode, int tag = comm::kCommandTag);
    // A line sent as a single command (request tag 3) in the work mode: a History row and the "N"
    // request.
    bool SendCommandLine(const CProgramLine& line, int workMode);
    void RunProgram();
    void StopProgram();
    void ServoOn();
    void ServoOff();
    // Run > Stop: the stop command, unless the fine-tuning run window stops the tuning itself.
    void StopMotion();
    std::function<bool()> m_fnStopTuning;
    void Home();
    // Maintenance > Reset Drive after the question: servo off, then the reset function.
    void ResetDrive();
    // Maintenance > Reset to default parameters after the servo check.
    void ResetToDefaults();
    // Help > System Information: the model asked again.
    void IdentifyDrive();

    // ---- transfers
    static inline const QString kUploadIncompleteText = QStringLiteral(
        "The project upload is incomplete: not every parameter and program line was read from the drive.");
    static inline const QString kUploadClosedText = QStringLiteral("The project read so far was closed.");
    static inline const QString kParametersIncompleteText = QStringLiteral(
        "The parameter upload is incomplete: the parameters marked * were not read from the drive.");
    static inline const QString kEditsKeptText = QStringLiteral(
        "The drive holds other values for these parameters. They keep the project's values, marked *, "
        "until you download them:");
    static inline const QString kLockUnconfirmedText =
        QStringLiteral("The drive did not confirm that its parameters are locked again: they are taken as "
                       "unlocked until a parameter download locks them.");
    static inline const QString kUnlockUnansweredText =
        QStringLiteral("The drive did not answer the unlock of its parameters: they are taken as unlocked "
                       "until a parameter download locks them.");
    void DownloadParameters();
    // File > Upload Project after the new project is made.
    void UploadProject();
    // Store state B4: the parameters read back (without the program), on-line only.
    void StartUploadProject();
    bool DownloadProgram();
    // File > Download Cam: the cam document's profiles marked for download.
    bool DownloadCam();
    QPointer<CTransferProgressDlg> m_pProgressDlg;
    // The parameter edit window's read of one parameter (tag 5).
    void RequestParameterRead(const QString& address);

    // ---- the Terminal window and the History
    const comm::VariableDirectory* Variables() const override;

signals:
    // The user's work mode changed (the workspace's command images follow it).
    void userModeChanged(int mode);
    // The session went off-line; reason: what the user was told (empty when nothing was said).
    void offLine(const QString& reason);

private:
    // comm::TerminalEngineHost
    int LastRequestId() const override;
    void WriteLog(const QString& text) override;
    void AppendTerminalText(const QString& text) override;
    void DispatchReply(comm::DriveExchange& exchange) override;
    void StrayLine(const QString& line) override;
    void RequestEnded(const TerminalRequest& request, comm::RequestOutcome::Kind kind) override;
    // comm::CommandSenderHost
    CHistoryDlg& HistoryDlg() override;
    int AddHistoryEntry(const QString& command, const QString& modeText, int opCode, const QString& parseText,
                        int programLine) override;
    void ReportUnsendableValue(const QString& command, const QString& argument,
                               const QString& value) override;
    // comm::ReplyDispatcherHost
    const comm::ErrorTable& DriveErrors() const override;
    void MarkRefusedRequest(int id) override;
    void ShowDriveError(const QString& text) override;
    void ShowStoreState(int code) override;
    void OnProjectUploadRequested() override;
    void SetTerminalValue(const QString& value) override;
    void OnParameterWritten(const QString& echo) override;
    void ReconnectAfterReset() override;
    // comm::IdentificationHost
    bool IsConnectionOpen() const override;
    QString SoftwareBuild() const override;
    void SetHistorySize(int lines) override;
    void OnLineStateChanged() override;
    // comm::ParameterTransferHost
    comm::ParameterRows* TransferRows() override;
    bool EndProgressWindow() override;
    void EnableMainWindow(bool enable) override;
    // comm::ProgramTransferHost and comm::ProgramDownloadHost
    const QList<comm::CommandDefinition>& Catalogue() const override;
    bool AppendProgramLine(const CProgramLine& line) override;
    void ShadeProgramGrid(bool busy) override;
    const QList<CProgramLine>* ProgramLines() const override;
    void HideDialogBars() override;
    void BeginTransferWindow(comm::RequestOwner* transfer, int tag) override;
    // comm::GatewayHost
    bool IsDebugOn() const override;
    // comm::NetworkSelectionHost
    bool IsRemoteMode() const override { return m_state.m_bRemote != 0; }
    void SetRemoteMode(bool remote) override { SetRemote(remote); }
    void RefreshStatusBar() override;
    QStringList SerialPortNames() const override;
    void SaveCommMode() override;
    bool IsNetworkToolRunning() const override;
    bool StartNetworkTool(const QString& projectFile, const std::function<bool()>& writeProject) override;
    // TransferProgressHost
    int TransferTag() const override { return m_nTransferTag; }
    bool IsUploading() const override { return m_state.m_bUploadProject; }
    void SetUploading(bool uploading) override { m_state.m_bUploadProject = uploading; }
    std::optional<int> ParameterRows() const override;
    std::optional<int> ProgramRows() const override;
    std::optional<int> CamDownloadRequests() const override;
    void SetAbort(bool abort) override { m_state.m_bAbort = abort; }
    void OnTransferCancelled() override;
    void SetStoring(bool storing) override { m_state.m_bStoring = storing; }
    void OnProgressWindowEnded() override;
    void StopProgramTransfer() override;
    QString RequestInFlight() const override;
    void SendCommandRequest(int code, const QString& tail) override;
    // ParamEditDriveLink and PasswordDriveLink
    void SendDriveRequest(int requestTag, const QString& address, const QString& data, int mode) override;
    void SetModified(bool modified) override;
    bool IsOnLine() const override { return m_state.m_bOnLine; }

    void createDriveLink();
    // A sequence waits between its requests: no status poll gets in.
    bool sequenceHoldsLine() const;
    bool connectGateway();
    // No reconnect after a drive reset is pending any more.
    void endResetWait();
    void reconnect();
    // Hands an outcome to its owner (the session for requests without one): at once, or after the
    // current event (before the line takes the next request).
    void deliver(const comm::OwnerRef& owner, const comm::RequestOutcome& outcome, bool immediate);
    // The owners that hear OffLine: the running sequences and the owners of the requests left.
    std::vector<comm::OwnerRef> ownersToEnd() const;
    // Going off-line: the commands still waiting leave the History, the servo flag the drive's last word.
    void forgetUnsentCommands();
    void endRunningWindows();
    void openProgressWindow(CTransferProgressDlg::Placement placement, comm::RequestOwner* transfer, int tag);
    void stepProgress();
    void takeEditReply(const comm::RequestOutcome& outcome);
    void showOffLineMessage(const QString& reason);
    std::optional<std::vector<comm::CamDownloadProfile>> camDownloadProfiles() const;
    void stopDownloadsOffLine();
    // A parameter download, or a write of the lock register, may not have reached the drive.
    bool lockMayBeOutstanding() const;
    // A write of the lock register (of that value, when not empty) is on the line or was just given up.
    bool lockWriteSent(const QString& value) const;
    // A project upload that ended before it read everything: its new project is closed.
    void closeIncompleteUpload();
    // The parameters read back after a store have ended: the rows not read are marked, and the user
    // learns of them and of the changed rows that kept their values.
    void endStoreUpload();
    // What tells the user of the changed rows a read-back left as they were; empty when none.
    QString keptEditsText() const;
    // The parameters frame's active document; nullptr when none is open.
    CParametersDoc* parametersDocument() const;

    CMainFrame& m_frame;
    comm::DriveState m_state;
    comm::HistoryIds m_historyIds; // the IDs of the requests and their History rows
    std::unique_ptr<comm::TerminalEngine> m_pEngine;
    std::unique_ptr<comm::ReplyDispatcher> m_pDispatcher;
    std::unique_ptr<comm::DriveIdentification> m_pIdentification;
    std::unique_ptr<comm::ParameterDownload> m_pParameterDownload;
    std::unique_ptr<comm::ParameterUpload> m_pParameterUpload;
    std::unique_ptr<comm::ProgramUpload> m_pProgramUpload;
    std::unique_ptr<comm::AbsoluteEncoderSetup> m_pEncoderSetup;
    std::unique_ptr<comm::CommandSender> m_pCommandSender;
    std::unique_ptr<comm::ProgramDownload> m_pProgramDownload; // made on first use
    std::unique_ptr<comm::CamDownload> m_pCamDownload;         // made on first use
    std::unique_ptr<comm::TuningSequence> m_pTuning;           // made on first use
    std::unique_ptr<CGatewayServer> m_pGatewayServer;
    quint8 m_nGatewayStatus = 0;
    bool m_bLibraryFellBack = false;           // CompoWay/F was chosen, the library could not start
    std::vector<comm::OwnerRef> m_sequences;   // running sequences
    comm::RequestOwner* m_pTransfer = nullptr; // the transfer that the progress window shows
    int m_nTransferTag = 0;                    // ... and its request tag
    bool m_bUploadAfterTransfer = false;       // store state B4 came while a transfer ran
    bool m_bProjectUploadRunning = false;      // File > Upload Project fills a new project
    bool m_bProjectUploadWhole = false;        // ... and has read every parameter and program line
    bool m_bStoreUploadRunning = false;        // the parameters read back after the drive's store
    QPointer<QObject> m_pStoreUploadDocument;  // ... into this parameters document
    QString m_strGivenUp;                      // the request whose time-out ends the session
    QTimer m_pollTimer;                        // timer 100
    QTimer m_resetReconnectTimer;              // on-line again once the reset drive is back
    int m_nPollingInterval = 1000;
    CLogFile m_logFile;
    QString m_strLogFileName;
};
