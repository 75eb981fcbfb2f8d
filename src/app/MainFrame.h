#pragma once

#include "app/DriveSession.h"
#include "app/ScreenLayout.h"
#include "app/UserScreen.h"
#include "cam/CamHost.h"
#include "comm/DriveState.h"
#include "comm/InfoDlg.h"
#include "fw/ChildFrame.h"
#include "fw/MDIFrame.h"
#include "fw/Messages.h"
#include "fw/View.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParameterMap.h"
#include "parameters/ParametersHost.h"
#include "program/ProgramHost.h"
#include "trace/TraceHost.h"
#include "wizard/WizardHost.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CAlarmsDlg;
class CColoredDialogBar;
class CJogDlg;
class CResetToDefaultDlg;
class CSystemInfoDlg;
class CGatewayServer;
class CProjectInfoDlg;
class CCommCtrl;
class CHistoryDlg;
class CTerminalDlg;
class CMDIClientWnd;
class CVariablesDlg;
class CCommSettingsDlg;
class CWorkspaceFrame;
class MainFrameStatusPane;
class QMdiSubWindow;
class QMenu;
class QToolBar;
namespace comm {
class AbsoluteEncoderSetup;
class DriveIdentification;
class NetworkTool;
class ParameterDownload;
class ParameterRows;
class ParameterUpload;
class ProgramUpload;
class ReplyDispatcher;
class TerminalEngine;
class TuningSequence;
struct DriveStatus;
} // namespace comm
namespace fw {
class CmdUI;
class Dialog;
} // namespace fw
namespace platform {
class GlobalHotKey;
}
namespace tuning {
class CMechanicalAnalysisDlg;
enum class AnalysisDrive;
} // namespace tuning

// The one main window. Its creation reads the language setting, loads the translator's dictionary and
// makes what lives as long as the program: tool bar, status bar, dialog bars, the MDI client's
// background, the drive session and the hidden tool windows. The drive session owns the drive state and
// the drive link; the frame shows them and forwards its commands to the session.
class CMainFrame : public fw::MDIFrame,
                   public fw::MessageTarget,
                   public parameters::ParametersHost,
                   public program::ProgramHost,
                   public cam::CamHost,
                   public trace::TraceHost,
                   private wizard::WizardHost
{
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the menus of the resource and creates the frame; false when creation fails.
    bool LoadFrame(int resourceId);
    // Returns 0 on success, -1 on failure.
    virtual int OnCreate();

    // ---- the drive session (engine, dispatcher, drive state, sequences)
    DriveSession& Session() { return *m_pSession; }
    const DriveSession& Session() const { return *m_pSession; }

    // Set by the frames and the chart view themselves when they are created.
    QPointer<fw::ChildFrame> m_pParametersFrame;
    QPointer<fw::ChildFrame> m_pProgramFrame;
    QPointer<fw::ChildFrame> m_pChartFrame;
    QPointer<fw::ChildFrame> m_pCamFrame;
    QPointer<fw::ChildFrame> m_pCamListFrame;
    QPointer<fw::View> m_pChartView;

    // ---- windows owned by the frame (Qt parents)
    CVariablesDlg* m_pVariablesDlg = nullptr; // made once the frame is shown, or on first use
    CVariablesDlg& VariablesWindow();
    CMDIClientWnd* m_pMDIClient = nullptr;
    QToolBar* m_pToolBar = nullptr;
    CWorkspaceFrame* m_pWorkspaceFrame = nullptr;
    CTerminalDlg* m_pTerminalDlg = nullptr; // made once the frame is shown, or on first use
    CTerminalDlg& TerminalWindow();
    CHistoryDlg* m_pHistoryDlg = nullptr; // made on first use: HistoryDlg()
    CHistoryDlg& HistoryDlg();
    QPointer<QWidget> m_pGatewayWnd; // made with the gateway layer: EnsureGateway()
    CColoredDialogBar* m_wndEmergencyBar = nullptr;
    CColoredDialogBar* m_wndStoreStateBar = nullptr;
    CColoredDialogBar* m_wndAlarmBar = nullptr;
    // The serial control the close waits on (the engine's).
    QPointer<CCommCtrl> m_pCommCtrl;
    CInfoMessageList m_infoMessages; // one window per drive error text
    QList<QPointer<QWidget>> m_arrInfoDialogs;
    QPointer<QWidget> m_pProjectInfoDlg;

    // ---- shell state
    bool m_bInsert = false;
    QString m_strOnLineText = QStringLiteral("Off-Line");
    QString m_strServoText;
    int m_nDebug = 0;
    int m_nLayoutKind = 0;
    bool m_bHistoryFitPending = false;
    int m_nHotKeyId = 0;
    int m_bStopPumping = 0;
    QString m_strDirectNode; // gateway layer's node texts for the axis pane
    QString m_strRemoteNode;

    // ---- the connection (the session's; the names the frame's commands have)
    void GoOnLine();
    void GoOffLine();
    void OnCommunicationSetting();
    void OnOpenLogFile();
    void OnCloseLogFile();
    // Decodes the drive state's status word (the session) and shows it.
    void OnDriveStatus();
    void RequestStatus();
    // What the frame shows of the status word: panes, banners, the jog window and the Run menu.
    void ShowDriveStatus(const comm::DriveStatus& status);
    // What the frame shows off-line: no banners, empty drive panes, parameter values unconfirmed.
    void ShowOffLine();
    // A drive error in an information window (one window per text).
    void ShowDriveError(const QString& text);
    // A store state: the storing bar.
    void ShowStoreState(int code);
    // The emergency, storing and alarm bars go.
    void HideDialogBars();
    // Going off-line: the jog, alarms and reset-to-default windows end; true when one was open.
    bool EndDriveWindows();

    // ---- work mode and drive commands
    void SetMode(int nMode) override;
    void ServoOff();
    void StopMotion();
    void OnResetDrive();
    void OnResetToDefaultParameters();
    void OnMechanicalAnalysis();
    // Runs the mechanical analysis modally with the drive as it was found.
    std::function<void(tuning::AnalysisDrive)> m_fnRunMechanicalAnalysis;

    // ---- mechanical analysis (MainFrameAnalysis.cpp)
    // The safety warning before the analysis: false ends Tools > Mechanical Analysis unchanged.
    std::function<bool()> m_fnConfirmMechanicalAnalysis;
    // The analysis window while it is open.
    tuning::CMechanicalAnalysisDlg* m_pMechanicalAnalysisDlg = nullptr;
    // F9: a running measurement stops.
    void StopMechanicalAnalysis();

    // ---- maintenance windows and commands
    void OnMaintenanceAlarms();
    void OnAbsoluteEncoderSetting();
    void OnJog();
    // The status word shows an alarm: an open jog window ends (and leaves jog mode).
    void EndJogOnAlarm();
    void OnSystemInformation();
    // The identification reply was decoded: the open system information window shows the model.
    void ShowDriveModel();
    // The drive gave no model (a refusal, or a reply without one): the window shows none rather than one
    // read before, and the user is told unless the drive's error is shown already.
    void ShowModelNotRead(bool driveErrorShown);
    fw::LRESULT OnResetDefaultsRequest();
    void OnMaintenanceImportMotor();
    // Copies a motor file into Motors/<its series>/, asking before a file is replaced; false when it was
    // not copied (the reason was shown).
    bool ImportMotorFile(const QString& path);
    // The external network tool: the command line of VUZ.INI ([NETWORK] NETTOOL) with the project file;
    // without one the user is told that no tool is installed. A running tool is not started again.
    // writeProject, when given, makes the project file just before the start; false from it stops.
    bool StartNetworkTool(const QString& projectFile, const std::function<bool()>& writeProject = {});
    qint64 LaunchNetworkTool(const QString& program, const QStringList& arguments, const QString& folder);
    bool IsNetworkToolRunning() const;
    void CloseNetworkTool();
    QPointer<CAlarmsDlg> m_pAlarmsDlg;
    QPointer<CJogDlg> m_pJogDlg;
    CSystemInfoDlg* m_pSystemInfoDlg = nullptr;
    CResetToDefaultDlg* m_pResetToDefaultDlg = nullptr;

    // ---- parameter transfers
    // File > Download Parameters: every row written to the drive, framed by the unlock write (after the
    // wizard) and the lock write; the project upload reads every row back.
    void OnDownloadParameters();
    void OnUploadProject();
    void OnPassword();

    // ---- program and cam downloads
    void OnDownloadProgram();
    void OnFileDownloadCam();

    // ---- parameters window (parameters::ParametersHost)
    bool IsOnLine() const override { return drive().m_bOnLine; }
    bool IsWritingUnlocked() const override { return drive().m_nUnlocked != 0; }
    void RequestParameterRead(const QString& address) override;
    void SetModified(bool modified) override { m_bModified = modified; }
    parameters::ParameterMap& GetParameterMap() override { return m_parameterMap; }
    void SetParameterGroup(const QString& group) override { m_strParameterGroup = group; }
    void SetParamEditDlg(CParamEditDlg* dialog) override;
    CParamEditDlg* GetParamEditDlg() const override { return m_pParamEditDlg; }
    ParamEditDriveLink& EditDriveLink() override { return m_pSession->EditDriveLink(); }
    void ShowStatusText(const QString& text) override;
    void SetParametersFrame(fw::ChildFrame* frame) override { m_pParametersFrame = frame; }
    // The wizard's values by key (for the whole run, never saved) and the group the view shows.
    parameters::ParameterMap m_parameterMap;
    QString m_strParameterGroup = QStringLiteral("ALL");
    QPointer<CParamEditDlg> m_pParamEditDlg;

    // ---- program, cam and trace windows
    void SetProgramFrame(fw::ChildFrame* frame) override { m_pProgramFrame = frame; }
    // program::ProgramHost (MainFrameProgram.cpp)
    int GetUserMode() const override { return drive().m_nUserMode; }
    bool IsInsertMode() const override { return m_bInsert; }
    QString ToggleInsertMode() override;
    void ClearLastReply() override;
    void SendCommandRequest(int code, const QString& tail) override;
    QString RequestInFlight() const override;
    void SetCamFrame(fw::ChildFrame* frame) override { m_pCamFrame = frame; }
    void SetChartFrame(fw::ChildFrame* frame) override { m_pChartFrame = frame; }
    // trace::TraceHost (MainFrameTrace.cpp)
    void SetChartView(fw::View* view) override;
    comm::TerminalEngine& TraceEngine() override;
    const comm::DriveState& TraceDriveState() const override;
    void BeginTraceSequence(const comm::OwnerRef& trace) override;
    void EndTraceSequence(const comm::RequestOwner* trace) override;
    platform::Database* TraceDatabase() const override;
    bool IsDebugSetting() const override { return m_nDebug != 0; }
    QString ProjectFile() const override { return GetProjectPath(); }

    // ---- the project file
    // Writes the whole project (versions, information, program, parameters, cam, layout) into a new file
    // and renames it over the path; false (with a message, the old file as it was) when that fails.
    bool SaveProject(const QString& path);
    bool WriteVersions(const QString& path);
    // The layout of the project's windows: the one stored in the project file, or for a project
    // without a file the default layout with the windows as they are.
    void RestoreLayout(const QString& path);
    void ActivateProgramFrame();
    // A test may fail the save after a step: false from the hook fails the save there.
    std::function<bool(int step)> m_fnSaveStepHook;
    // The open project's information (a window owned by the frame; nullptr without a project).
    void CreateProjectInfo();
    void DestroyProjectInfo();
    CProjectInfoDlg* ProjectInfo() const;
    // The project tree's information item: the dialog; OK marks the project modified.
    void ShowProjectInfo();
    wizard::WizardHost& WizardHost() { return *this; }

    // ---- project hooks filled by the project code
    bool IsModified() const { return m_bModified; }
    // "Save changes in %s ?" with Yes, No and Cancel when the project is modified; IDNO
    // without asking otherwise. A save that fails, or an open cell edit whose text is refused, gives
    // IDCANCEL.
    virtual int PromptSaveChanges();
    // The project stays open after the prompt's "No" after all: changes it had are marked again, so that
    // leaving asks for them once more.
    void KeepChangesAfterNo(bool wasModified, int answer);
    // Ends the cell edits still open in the frame's windows as Enter would, so that a command or a save
    // works with what the user typed. False when a grid refused the typed text and keeps its editor open
    // (its check already shown): what was to follow must not go on.
    bool CommitPendingEdits();
    // Saves the open project; false when it could not be saved.
    std::function<bool()> m_fnSaveProject;

    // ---- workspace trees (called by the project code)
    // The project tree for the project at the path (empty: a project without a file yet), the
    // documents' titles and the main window's title; after a project is created, opened or saved.
    void UpdateProjectTree(const QString& path);
    // Empties the project tree and hides the workspace: the project was closed.
    void ClearProjectTree();
    // The open project's file and name, as the application keeps them.
    QString GetProjectPath() const;
    QString GetProjectName() const;
    // The command tree from the application's command catalogue and the command groups.
    void FillCommandTree();

    // ---- window layouts and the saved user screen
    void TileProjectScreen();
    void TileProgramEditScreen();
    void RestoreUserScreen();
    void ApplyDefaultLayout();
    // 1 Project Screen, 2 Program Edit Screen, 3 User Screen, anything else the default layout.
    void ApplyScreenLayout(int kind);
    // The user screen from the windows as they are now.
    void CaptureUserScreen();
    // Write [GENERAL] ScreenPos and [USERSCREEN] into the project file; false when it cannot be written.
    bool SaveScreenPos(const QString& projectPath);
    bool SaveUserScreen(const QString& projectPath);
    // Appends the windows' entries read from [USERSCREEN]; an empty path captures the windows instead.
    void LoadUserScreen(const QString& projectPath);
    // LoadUserScreen, then [GENERAL] ScreenPos: returns the stored layout kind, which becomes the
    // frame's (the caller applies it with ApplyScreenLayout).
    int LoadScreenPos(const QString& projectPath);
    // Forgets the stored placements (the project was closed).
    void ClearUserScreen() { m_userScreen.clear(); }
    const QList<UserScreenEntry>& UserScreen() const { return m_userScreen; }

    // ---- layout, panes and close
    // The main window's title; the name of a maximised document window never joins it.
    void SetTitle(const QString& title);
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

    // ---- the library path (CompoWay/F direct or through a gateway PLC)
    // Opens the gateway layer and makes its window, once the frame is shown or on first use; false when
    // the window could not be made.
    bool EnsureGateway();
    CGatewayServer* Gateway() const;
    // Communication > CompoWay/F: switches between the serial line and the library path.
    void OnCommunicationCompowayF();
    // Communication > Setting ... on the library path.
    void OnNetworkSelection();
    QString TranslateText(const QString& text) const;

signals:
    // The user's work mode changed (the workspace's command images follow it).
    void userModeChanged(int mode);

protected:
    void OnClose() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Creation steps.
    bool createToolBar();
    bool createStatusBar();
    bool createWorkspace();
    void createDriveSession();
    void createToolWindows();
    bool createDialogBars();
    void syncGatewayNodes();
    void registerGatewayCommands();
    void registerHotKey();
    void loadLineSettings();
    void saveLineSettings();
    void loadDictionary();

    // Menus and commands.
    void buildMenus();
    QMenu* addMenu(const QString& title);
    void addItem(QMenu* menu, int id, const QString& text);
    void installAccelerators();
    void keepAcceleratorKeys(QMdiSubWindow* window);
    void registerUpdateHandlers();
    void registerViewCommands();
    void registerSessionCommands();
    void registerTransferCommands();
    void registerRunCommands();
    void registerCamCommands();
    void registerAnalysisCommands();
    // The Edit menu; the variables window as the dispatcher's (MainFrameProgram.cpp).
    void createProgramCommands();
    // The items of the child frames' menus are shown while the active window has them.
    void showActiveWindowItems();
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
    // On-line, with no store and no transfer running: a transfer may start.
    bool canTransfer() const;
    bool onLineUnlocked() const { return drive().m_bOnLine && !drive().m_bModeLocked; }
    // The drive state as the session keeps it.
    const comm::DriveState& drive() const { return m_pSession->State(); }
    void registerDownloadCommands();

    // wizard::WizardHost (GetParameterMap is the parameters window's)
    int GetProjectState() const override;
    int GetDatabaseBuild() const override;
    QString GetParameterDefault(const QString& key) override;
    QString GetParametersViewValue(const QString& key) override;
    int GetCommLibraryStatus() const override;
    void SetMotorFilePending(int pending) override;
    void SetWizardParametersPending(int pending) override;
    bool RunPasswordDialog(QWidget* parent) override;
    CZBTranslator* GetTranslator() override;
    bool SaveLayout(const QString& path);
    // "The project could not be saved:" with the path, and the reason on a line of its own when there is one.
    void tellProjectNotSaved(const QString& path, const QString& reason);
    // Communication > Setting ...: the serial ports of the machine; the status bar after a change.
    QStringList SerialPortNames() const;
    void RefreshStatusBar();

    // Workspace, tool windows inside the client area, layouts.
    void connectWorkspace();
    QWidget* clientArea() const;
    void floatInClient(QWidget* window);
    void registerLayoutCommands();
    void hideLayoutWindows();
    void placeWindow(QWidget* window, const QRect& rect);
    // The History window widens to the width its fitted columns need, as far as the client area goes:
    // over the windows beside it and on top when the user opens it or has placed it; while it fills
    // in the Project Screen, the windows beside it make room.
    void watchHistoryColumns();
    void fitHistoryWindow(bool opened);
    std::vector<std::pair<QWidget*, QRect*>> upperRow();
    bool upperRowStillTiled();
    void widenInUpperRow(int lacking);
    void recordUpperRow();
    ProjectScreenRects m_tiledRects; // where the Project Screen last put its windows
    QList<TaggedWindow> taggedClientWindows();
    QList<UserScreenEntry> m_userScreen;
    // Auto-tuning: Tools > Autotuning and the tuning sequences' completion messages (MainFrameTuning.cpp).
    void registerTuningCommands();
    void OnAutotuning();
    comm::TuningSequence& Tuning();
    // Maintenance.
    void registerMaintenanceCommands();
    void createMaintenanceLink();
    void applyCommandPrompts();
    QString OnToolTipText(int id) const;
    comm::NetworkTool* m_pNetworkTool = nullptr; // child of the frame

    // Close sequence.
    bool waitForOutputDrain();
    void destroyInformationWindows();
    void CloseLogFile();

    // The drive session (a child of the frame, destroyed with it before the windows it calls).
    DriveSession* m_pSession = nullptr;
    QPointer<CProjectInfoDlg> m_pProjectInfo;
    // The line settings, loaded at creation, changed by Communication > Setting, written at close.
    CCommSettingsDlg* m_pCommSettingsDlg = nullptr;
    QString m_strTitle;
    bool m_bModified = false;
    bool m_bClosing = false;
    bool m_bLockKeyPanes = false;
    std::unique_ptr<platform::GlobalHotKey> m_pHotKey;

    friend class DriveSession;
};

// The application's main frame, or nullptr.
CMainFrame* GetMainFrame();
