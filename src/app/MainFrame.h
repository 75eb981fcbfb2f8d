#pragma once

#include "comm/InfoDlg.h"
#include "comm/LogFile.h"
#include "comm/PasswordDlg.h"
#include "comm/TerminalDlg.h"
#include "comm/TerminalHost.h"
#include "comm/TransferProgressDlg.h"
#include "fw/ChildFrame.h"
#include "fw/MDIFrame.h"
#include "fw/Messages.h"
#include "fw/View.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParameterMap.h"
#include "parameters/ParametersHost.h"

#include <QFile>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class CColoredDialogBar;
class CVSFlexGrid;
class CCommCtrl;
class CHistoryDlg;
class CTerminalDlg;
class CMDIClientWnd;
class CVariablesDlg;
class CCommSettingsDlg;
class CWorkspaceFrame;
class MainFrameStatusPane;
class QMenu;
class QToolBar;
namespace fw {
class CmdUI;
class Dialog;
} // namespace fw
namespace platform {
class GlobalHotKey;
}

// The one main window. Its creation reads the language setting, loads the translator's
// dictionary and makes the windows that live as long as the program: tool bar, status bar,
// dialog bars, the MDI client's background and the hidden tool windows.
class CMainFrame : public fw::MDIFrame,
                   public TerminalHost,
                   public TerminalReplyTarget,
                   public fw::MessageTarget,
                   public parameters::ParametersHost,
                   public TransferProgressHost,
                   public ParamEditDriveLink,
                   public PasswordDriveLink
{
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the menus of the resource and creates the frame; false when creation fails.
    bool LoadFrame(int resourceId);
    // Returns 0 on success, -1 on failure.
    virtual int OnCreate();

    // Set by the frames and the chart view themselves when they are created.
    QPointer<fw::ChildFrame> m_pParametersFrame;
    QPointer<fw::ChildFrame> m_pProgramFrame;
    QPointer<fw::ChildFrame> m_pChartFrame;
    QPointer<fw::ChildFrame> m_pCamFrame;
    QPointer<fw::ChildFrame> m_pCamListFrame;
    QPointer<fw::View> m_pChartView;

    // The variables window, owned by the frame (Qt parent) for the whole run.
    CVariablesDlg* m_pVariablesDlg = nullptr;

    // ---- shell: windows owned by the frame (Qt parents)
    CMDIClientWnd* m_pMDIClient = nullptr;
    QToolBar* m_pToolBar = nullptr;
    CWorkspaceFrame* m_pWorkspaceFrame = nullptr;
    CTerminalDlg* m_pTerminalDlg = nullptr;
    CHistoryDlg* m_pHistoryDlg = nullptr;
    QPointer<QWidget> m_pGatewayWnd;
    CColoredDialogBar* m_wndEmergencyBar = nullptr;
    CColoredDialogBar* m_wndStoreStateBar = nullptr;
    CColoredDialogBar* m_wndAlarmBar = nullptr;
    // The serial control the close waits on (the Terminal window's).
    QPointer<CCommCtrl> m_pCommCtrl;

    // ---- shell: drive-session state read by the update handlers
    bool m_bOnLine = false;
    bool m_bConnecting = false;
    bool m_bServoOn = false;
    bool m_bReady = false;
    bool m_bAlarm = false;
    bool m_bRunning = false;
    bool m_bNeedReset = false;
    bool m_bModeLocked = false;
    bool m_bTuningActive = false;
    bool m_bLongDriveInfo = false;
    int m_nControlMode = 13;
    int m_nPendingControlMode = 13;
    int m_nWorkMode = 4;
    short m_nUserMode = 4;
    int m_nRequestTag = 0;
    int m_bStopPumping = 0;
    bool m_bStoring = false;            // a program or cam download is storing
    bool m_bTransferInProgress = false; // a parameter or program transfer runs
    bool m_bNotProgramming = false;     // the drive refuses programming
    int m_nCamPointLimit = 0;
    bool m_bInsert = false;
    QString m_strOnLineText = QStringLiteral("Off-Line");
    QString m_strServoText;
    int m_nDebug = 0;
    quint16 m_nAxis = 0;
    int m_nPollingInterval = 1000;
    QString m_strDriveModel = QStringLiteral("Not available");
    QString m_strDriveVersion;
    QString m_strDriveBuild;
    int m_nUnlocked = 0;
    int m_nWizardParametersPending = 0;
    int m_bLinearMotor = 0;
    int m_nLayoutKind = 0;
    int m_bUseLibrary = 0;
    int m_bRemote = 0;
    quint8 m_nGatewayStatus = 0;
    int m_hNetTool = 0;
    int m_nHotKeyId = 0;
    QFile m_fileLog;
    QString m_strLogFileName;
    QString m_strDirectNode; // gateway layer's node texts for the axis pane
    QString m_strRemoteNode;
    QList<QPointer<QWidget>> m_arrInfoDialogs; // open information windows
    QPointer<QWidget> m_pProjectInfoDlg;

    bool m_bReplyChecksums = false; // register 02C6h read on going on-line was 1

    // ---- shell: what the Terminal engine needs of the frame
    int RequestTag() const override { return m_nRequestTag; }
    int WorkMode() const override { return m_nWorkMode; }
    quint16 AxisAddress() const override { return m_nAxis; }
    int HistoryEntryIndex() const override;
    bool ReplyChecksumsOn() const override { return m_bReplyChecksums; }
    void GoOffLine() override;
    bool IsLogOpen() const override { return !m_strLogFileName.isEmpty(); }
    void WriteLog(const QString& text) override;
    void AppendTerminalText(const QString& text) override;
    void DispatchReply(CTerminalDlg& terminal) override;

    // ---- drive session
    // Opens the connection: start-up requests queued, engine and polling timer started. The
    // connection counts as on-line once the drive's version and build replies are accepted.
    void GoOnLine();
    void OnOnLine();
    void OnOffLine();
    void OnCommunicationSetting();
    void OnOpenLogFile();
    void OnCloseLogFile();
    // The polling tick.
    void OnTimer();
    // Decodes m_strStatusWord into flags, panes, banners and the Run menu.
    void OnDriveStatus();
    void RequestStatus() override;
    // Step 0 asks for the model text, any other step decodes the reply.
    void IdentifyDrive(int step);
    void CheckDriveSupported(const QString& data);
    void DecodeDriveCapabilities(const QString& hexWord);
    void CheckDriveVersion(const QString& data);
    // Completion messages that reach the frame before their sequences exist.
    void registerCompletionMessages();
    void registerSessionCommands();
    void SetRequestTag(int tag) override { m_nRequestTag = tag; }

    // What the reply dispatcher changes in the frame.
    void EndConnecting() override;
    const comm::ErrorTable& DriveErrors() const override;
    void MarkHistoryRow(int row) override;
    void ShowDriveError(const QString& text) override;
    void ShowStoreState(int code) override;
    void OnStatusReply(QChar mode, const QString& statusWord, const QString& variableText) override;
    void OnStartupReply(QString& reply) override;
    bool OnTuningWindowReply(const QString& reply) override;
    void PostCompletion(unsigned message) override;
    void SendCompletion(unsigned message) override;
    void PostToChartView(unsigned message) override;
    void StartTraceOnDrive() override;
    void SetTraceRunning() override { m_bTraceRunning = true; }
    bool TraceTransferOpen() const override { return false; }
    void InitParamEditFromDrive(const QString& reply) override;
    void SetUnlocked(bool unlocked) override { m_nUnlocked = unlocked ? 1 : 0; }
    bool ParameterDownloadPending() const override { return m_bDownloadPending; }
    void ClearParameterDownloadPending() override;
    void DownloadParametersStep(int step) override;
    void ShowJogSpeed(const QString& value) override;
    void ReconnectAfterReset() override;
    void SetAlarmSlot(int slot, const QString& value) override;
    void ShowAlarms() override;

    // ---- parameter transfers
    // File > Download Parameters: every grid row written to the drive, framed by the unlock write
    // (after the wizard) and the lock write; the project upload reads every row back.
    void OnDownloadParameters();
    void OnDownloadParametersDone();
    void OnUploadProject();
    void StartUploadProject();
    void UploadProjectStep(bool afterReply);
    void OnUploadProjectDone();
    void registerTransferCommands();
    // TransferProgressHost
    bool IsUploading() const override { return m_bUploadProject; }
    void SetUploading(bool uploading) override { m_bUploadProject = uploading; }
    std::optional<int> ParameterRows() const override;
    std::optional<int> ProgramRows() const override;
    std::optional<int> CamDownloadRequests() const override { return std::nullopt; }
    void SetAbort(bool abort) override { m_bAbort = abort; }
    void OnTransferCancelled() override;
    void EnableMainWindow(bool enable) override { setEnabled(enable); }
    void SetStoring(bool storing) override { m_bStoring = storing; }
    void OnProgressWindowEnded() override { m_pProgressDlg = nullptr; }
    void StopProgramTransfer() override {}
    QString RequestInFlight() const override;
    void SetWorkMode(int mode) override { m_nWorkMode = mode; }
    void SendCommandRequest(int code, const QString& tail) override;
    // ParamEditDriveLink and PasswordDriveLink
    void SendDriveRequest(int requestTag, const QString& address, const QString& data, int mode) override;
    // The parameter edit dialog on the parameters grid, made on first use (Qt parent: the frame).
    CParamEditDlg* ParamEditDialog(CVSFlexGrid* parameterGrid);
    void OnPassword();

    // Answers for another register than the row read that the upload retries before it stops.
    static constexpr int kMaxForeignUploadReplies = 3;
    bool m_bAbort = false;
    QPointer<CTransferProgressDlg> m_pProgressDlg;
    bool m_bParametersUploaded = false;
    int m_nUploadRequests = 0;
    long m_nDownloadRow = 0;
    long m_nUploadRow = 1;
    bool m_bUploadLastRowQueued = false;
    int m_nForeignUploadReplies = 0; // replies for another register than the row's, in a row

private:
    CVSFlexGrid* transferGrid() const;
    void openProgressWindow(CTransferProgressDlg::Placement placement);
    void writeLockValue();
    void endDownload();
    void stepProgress();
    bool handleEditDialogReply();
    void endUploadStep();
    void queueUploadRead(const QString& address);

public:
    QTimer m_pollTimer;              // timer 100
    CInfoMessageList m_infoMessages; // one window per drive error text
    CLogFile m_logFile;              // the traffic log
    QString m_strStatusWord;         // the last status word's four digits
    QString m_arrAlarmText[11];      // registers 8500h..850Ah
    int m_nProtocol = 0;             // register 02C6h
    int m_nProgramLineLimit = 100;
    bool m_bVersionAbove291 = false;
    bool m_bPollPermit = true;
    bool m_bTraceRunning = false;
    bool m_bTraceArmed = false;
    bool m_bDownloadPending = false; // a parameter download waits for the unlock echo
    bool m_bResetInProgress = false;
    bool m_bUploadProject = false;  // a project upload runs (the progress window reads "Uploading..")
    int m_nResetReconnectMs = 3000; // the drive's restart after a reset

    // ---- shell: project hooks filled by the project code
    void SetModified(bool modified) override { m_bModified = modified; }

    // ---- parameters window: the drive state it reads
    bool IsOnLine() const override { return m_bOnLine; }
    bool IsWritingUnlocked() const override { return m_nUnlocked != 0; }
    void RequestParameterRead(const QString& address) override;
    bool IsModified() const { return m_bModified; }
    // "Save changes in %s ?" with Yes, No and Cancel when the project is modified; IDNO
    // without asking otherwise. A save that fails gives IDCANCEL.
    virtual int PromptSaveChanges();
    // Saves the open project; false when it could not be saved.
    std::function<bool()> m_fnSaveProject;
    // The open project's name for the prompt.
    std::function<QString()> m_fnProjectName;

    // ---- shell: layout, panes and close
    // Spreads the dialog bars over the client width after every layout pass.
    void RecalcLayout();
    MainFrameStatusPane* pane(int id) const;
    // Whether the Caps/Num/Scroll Lock panes are shown (the platform reports the key state).
    bool HasLockKeyPanes() const { return m_bLockKeyPanes; }
    // The calendar clock of the close wait, in whole seconds (tests replace it).
    std::function<qint64()> m_fnClock;
    // Dispatches pending window messages (the close wait).
    void PumpMessages();
    bool IsClosing() const { return m_bClosing; }
    platform::GlobalHotKey* hotKey() const { return m_pHotKey.get(); }
    int GetHotKeyF9Setting() const;
    // Reads ([NETWORK] COMPOWAYF and REMOTE) unless saveOnly, then writes both back.
    void SerializeCommMode(bool saveOnly);
    QString TranslateText(const QString& text) const;

    // ---- parameters window
    // Parameters window: the wizard's values by key (for the whole run, never saved), the group
    // the parameters view shows, the open parameter edit dialog (null when none) and the drive
    // state the parameters view reads (null: off-line).
    parameters::ParameterMap m_parameterMap;
    QString m_strParameterGroup = QStringLiteral("ALL");
    QPointer<fw::Dialog> m_pParamEditDlg;
    parameters::ParametersHost* m_pParametersHost = this;

protected:
    void OnClose() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Creation steps.
    bool createToolBar();
    bool createStatusBar();
    bool createWorkspace();
    bool createToolWindows();
    bool createDialogBars();
    bool createGatewayWindow();
    void registerHotKey();
    void loadLineSettings();
    void saveLineSettings();
    void loadDictionary();

    // Menus and commands.
    void buildMenus();
    QMenu* addMenu(const QString& title);
    void addItem(QMenu* menu, int id, const QString& text, const QKeySequence& shortcut = {});
    void registerUpdateHandlers();
    void registerViewCommands();
    void OnHelp();
    void OnHotKey();
    void OnViewWorkspace();
    void OnViewFrame(fw::ChildFrame* frame);
    void OnViewHistory();
    void OnViewChart();
    void OnViewVariables();
    void OnSendCommand();
    void OnUpdateOnLinePane(fw::CmdUI& ui);
    void OnUpdateServoPane(fw::CmdUI& ui);
    void OnUpdateAxisPane(fw::CmdUI& ui);
    void OnUpdateLockKeys();
    void OnUpdateViewVariables(fw::CmdUI& ui);
    bool projectOpen() const;
    bool onLineUnlocked() const { return m_bOnLine && !m_bModeLocked; }

    // Close sequence.
    bool waitForOutputDrain();
    void destroyInformationWindows();
    void CloseLogFile();

    // The line settings, loaded at creation, changed by Communication > Setting, written at close.
    CCommSettingsDlg* m_pCommSettingsDlg = nullptr;
    bool m_bModified = false;
    bool m_bClosing = false;
    bool m_bLockKeyPanes = false;
    std::unique_ptr<platform::GlobalHotKey> m_pHotKey;
};

// The application's main frame, or nullptr.
CMainFrame* GetMainFrame();
