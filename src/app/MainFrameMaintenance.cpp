// The maintenance part of the frame: the alarms window, the absolute-encoder set-up, jog, system
// information, the reset-to-default window, the motor import, the network tool, and the commands'
// prompts and tool-tips.
#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/AbsoluteEncoderSetup.h"
#include "comm/AlarmsDlg.h"
#include "comm/DriveIdentification.h"
#include "comm/JogDlg.h"
#include "comm/NetworkTool.h"
#include "comm/ReplyDispatcher.h"
#include "comm/ResetToDefaultDlg.h"
#include "comm/SystemInfoDlg.h"
#include "comm/TerminalEngine.h"
#include "fw/CmdUI.h"
#include "fw/CommandRouter.h"
#include "fw/FileFolders.h"
#include "fw/Interaction.h"
#include "platform/AppFolder.h"
#include "platform/FileHelpers.h"
#include "platform/IniFile.h"
#include "platform/PrivateProfile.h"
#include "res/CommandPrompts.h"
#include "res/ResourceIds.h"
#include "wizard/MotorFile.h"
#include "wizard/MotorStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Connects the maintenance commands to their windows, the motor import and the network tool. A
// handler that opens a window keeps a pointer to it in a frame member, so that drive replies,
// alarms and the end of the connection can reach it. Modal windows live on their handler's stack
// and the pointer is cleared once DoModal returns; the modeless alarms window clears its pointer
// when it is destroyed. The last two methods split each command's prompt into a status tip and a
// tool-tip.
constexpr int kToolTipLength = 80;

const QString kEncoderWarning = QStringLiteral(
    "\nThe Aboslute Ecnoder Setup fuction resets the multi-turn\namount of the connected serial type "
    "absolute "
    "encoder as well\nas encoder alarms from the PC.\n\nUpon resetting the absolute encoder multi-turn to "
    "'0',the\nmechanical system will go to a position data system differing from\nthat used until "
    "now.\n\nOperating the machine in this state is extremely dangerous(In the\nworst case,my lead to injury "
    "to person or damage to machine).\nBe sure to reset the zero point of the machine after completing\nthis "
    "process.\n\nContinue Absolute Encoder Setup processing?\n\n");

} // namespace

// Runs as the last step of registerSessionCommands. Only system information gets an update handler
// here, tied to the on-line flag; the encoder set-up checks the drive's state itself when it is
// run.
void CMainFrame::registerMaintenanceCommands()
{
    using namespace res;
    RegisterCommand(ID_MAINT_ALARMS, [this] { OnMaintenanceAlarms(); });
    RegisterCommand(ID_MAINT_ABSOLUTE_ENCODER, [this] { OnAbsoluteEncoderSetting(); });
    RegisterCommand(ID_RUN_JOG, [this] { OnJog(); });
    RegisterCommand(ID_HELP_SYSTEM_INFO, [this] { OnSystemInformation(); });
    RegisterCommand(ID_MAINT_IMPORT_MOTOR, [this] { OnMaintenanceImportMotor(); });
    RegisterUpdate(ID_HELP_SYSTEM_INFO, [this](fw::CmdUI& ui) { ui.Enable(drive().m_bOnLine); });
}

// Returns true if at least one window was told to end. The pointers are not cleared here: the
// handlers of the modal windows do that after DoModal, and the alarms window does it through its
// windowDestroyed connection.
bool CMainFrame::EndDriveWindows()
{
    bool ended = false;
    // OnJog sets the pointer before the window is shown, so a set pointer alone does not prove
    // that there is a window to end.
    if (m_pJogDlg && m_pJogDlg->isVisible()) {
        m_pJogDlg->EndOffLine();
        ended = true;
    }
    if (m_pAlarmsDlg) {
        m_pAlarmsDlg->OnCancel();
        ended = true;
    }
    if (m_pResetToDefaultDlg) {
        m_pResetToDefaultDlg->EndDialog(fw::IDCANCEL);
        ended = true;
    }
    // It shows what the drive reported: no drive, nothing to show.
    if (m_pSystemInfoDlg) {
        m_pSystemInfoDlg->EndDialog(fw::IDCANCEL);
        ended = true;
    }
    return ended;
}

// Must run before LaunchNetworkTool or StartNetworkTool, which use the pointer directly;
// IsNetworkToolRunning and CloseNetworkTool also work without it.
void CMainFrame::createMaintenanceLink()
{
    m_pNetworkTool = new comm::NetworkTool(this);
}

// ---- alarms

void CMainFrame::OnMaintenanceAlarms()
{
    // One window at a time: a second one would take over the alarm replies of the first, and
    // closing either would clear the handler for both.
    if (m_pAlarmsDlg)
        return;
    auto* dialog = new CAlarmsDlg(m_pSession->Engine(), GetKPXApp()->m_alarmTable, this);
    m_pAlarmsDlg = dialog;
    // Set before Create, so that alarm replies have a receiver from the moment the window comes
    // up.
    m_pSession->Dispatcher().Handlers().alarms.Set(dialog, dialog);
    // The window outlives this method, so the clean-up hangs on its destruction. A pointer left
    // behind would block the next opening and let EndDriveWindows call a destroyed window.
    connect(dialog, &fw::Dialog::windowDestroyed, this, [this] {
        m_pAlarmsDlg = nullptr;
        m_pSession->Dispatcher().Handlers().alarms.Clear();
    });
    dialog->Create(this);
}

// ---- absolute encoder

void CMainFrame::OnAbsoluteEncoderSetting()
{
    // Refused before the two questions, so that nobody confirms a process that cannot start.
    if (drive().m_bServoOn) {
        fw::interaction().messageBox(
            TranslateText(
                QStringLiteral("The servo is currently ON.\nAbsolute encoder reset cannot be done while "
                               "the servo is tuned ON.\nContinue after turning the servo OFF.")),
            {}, fw::MB_OK, this);
        return;
    }
    // Both questions need a Yes; any other answer returns before the encoder set-up has been
    // started.
    if (fw::interaction().messageBox(kEncoderWarning, QStringLiteral("WARNING !!!"),
                                     fw::MB_YESNO | fw::MB_ICONEXCLAMATION, this) != fw::IDYES)
        return;
    const QString caution = TranslateText(QStringLiteral(
        "During the absolute encoder setup processing the drive will be reset.\n\nStart the absolute encoder "
        "setup processing?"));
    if (fw::interaction().messageBox(caution, QStringLiteral("CAUTION"),
                                     fw::MB_YESNO | fw::MB_ICONEXCLAMATION, this) != fw::IDYES)
        return;
    // The connection may have ended while a question was open: its message said so.
    if (!drive().m_bOnLine)
        return;
    m_pSession->EncoderSetup().Start();
}

// ---- jog

void CMainFrame::OnJog()
{
    // DoModal blocks in this method while EndDriveWindows and EndJogOnAlarm reach the window
    // through m_pJogDlg. The pointer and the reply handler are therefore set before DoModal and
    // cleared before the dialog leaves the stack; otherwise a late reply would go to a destroyed
    // object.
    CJogDlg dialog(
        m_pSession->Engine(), [this] { ServoOff(); }, this);
    m_pJogDlg = &dialog;
    m_pSession->Dispatcher().Handlers().jog.Set(&dialog, &dialog);
    dialog.DoModal();
    m_pSession->Dispatcher().Handlers().jog.Clear();
    m_pJogDlg = nullptr;
}

void CMainFrame::EndJogOnAlarm()
{
    // Without a visible jog window this does nothing, so the caller need not know whether jogging
    // is going on.
    if (m_pJogDlg && m_pJogDlg->isVisible())
        m_pJogDlg->EndByAlarm();
}

// ---- system information

void CMainFrame::OnSystemInformation()
{
    CSystemInfoDlg dialog(this);
    // Set before IdentifyDrive, so that even an immediate answer finds the window through
    // ShowDriveModel or ShowModelNotRead.
    m_pSystemInfoDlg = &dialog;
    m_pSession->IdentifyDrive();
    dialog.DoModal();
    m_pSystemInfoDlg = nullptr;
}

// An answer that comes after the window was closed is simply not shown.
void CMainFrame::ShowDriveModel()
{
    if (m_pSystemInfoDlg)
        m_pSystemInfoDlg->SetDriveModel(drive().m_strDriveModel);
}

// The window shows the failure in either case; driveErrorShown only holds back the message box, so
// that the user does not get two messages for one failure.
void CMainFrame::ShowModelNotRead(bool driveErrorShown)
{
    if (!m_pSystemInfoDlg)
        return;
    m_pSystemInfoDlg->ShowModelNotRead();
    if (!driveErrorShown)
        fw::interaction().messageBox(TranslateText(CSystemInfoDlg::kModelNotReadText), {},
                                     fw::MB_OK | fw::MB_ICONEXCLAMATION, m_pSystemInfoDlg);
}

// ---- reset to defaults

fw::LRESULT CMainFrame::OnResetDefaultsRequest()
{
    CResetToDefaultDlg dialog(m_pSession->Engine());
    m_pResetToDefaultDlg = &dialog;
    dialog.DoModal();
    m_pResetToDefaultDlg = nullptr;
    // The same result whether the dialog was confirmed, cancelled or ended by EndDriveWindows: the
    // caller learns nothing of the outcome.
    return 0;
}

// ---- motor import

void CMainFrame::OnMaintenanceImportMotor()
{
    QFileDialog dialog(this, TranslateText(QStringLiteral("Motor Import ...")));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("ZBM"));
    dialog.setNameFilter(TranslateText(QStringLiteral("Motors files (*.ZBM *.zbm)")));
    const QString path = fw::RunFileDialog(dialog, QStringLiteral("ZBM"));
    if (!path.isEmpty())
        ImportMotorFile(path);
}

// Copies the file under its own name into the folder of the series it states: X1.ZBM of series ABC
// becomes X1.ZBM in the folder of ABC. Returns true only after the copy; no folder or file is
// written until the last check has passed.
bool CMainFrame::ImportMotorFile(const QString& path)
{
    // The size is checked before ReadMotorSeries opens the file, against the same limit that
    // IniFile sets.
    if (IsFileInUse(path, true) || IsFileTooLarge(path, platform::IniFile::MaxFileSize, true))
        return false;
    const QString series = wizard::ReadMotorSeries(path);
    // The series names a folder under Motors: nothing may lead out of it.
    if (!wizard::IsValidMotorName(series)) {
        fw::interaction().messageBox(
            TranslateText(
                QStringLiteral("The motor series \"%1\" of this file cannot name a folder.\nThe motor "
                               "file was not imported."))
                .arg(series),
            {}, fw::MB_OK | fw::MB_ICONEXCLAMATION, this);
        return false;
    }
    const wizard::MotorStore store(platform::AppFolder());
    const QString folder = store.SeriesFolder(series);
    const QString target = folder + QLatin1Char('/') + QFileInfo(path).fileName();
    if (FileExists(target)) {
        const QString question =
            QDir::toNativeSeparators(target) +
            TranslateText(QStringLiteral(" already exists.\nDo you want to replace it ?"));
        if (fw::interaction().messageBox(question, {}, fw::MB_YESNO | fw::MB_ICONEXCLAMATION, this) !=
            fw::IDYES)
            return false;
        // Asked only once the user has agreed to replace the file, as a target held open elsewhere
        // may refuse the overwrite.
        if (IsFileInUse(target, true))
            return false;
    }
    // mkpath also succeeds when the folder is already there, so the first and later imports of a
    // series take the same path.
    if (!QDir().mkpath(folder) || !platform::CopyReplace(path, target)) {
        fw::interaction().messageBox(
            TranslateText(QStringLiteral("The motor file could not be copied to %1."))
                .arg(QDir::toNativeSeparators(target)),
            {}, fw::MB_OK | fw::MB_ICONSTOP, this);
        return false;
    }
    return true;
}

// ---- network tool

qint64 CMainFrame::LaunchNetworkTool(const QString& program, const QStringList& arguments,
                                     const QString& folder)
{
    return m_pNetworkTool->LaunchNetworkTool(program, arguments, folder);
}

bool CMainFrame::IsNetworkToolRunning() const
{
    return m_pNetworkTool && m_pNetworkTool->IsNetworkToolRunning();
}

void CMainFrame::CloseNetworkTool()
{
    if (m_pNetworkTool)
        m_pNetworkTool->CloseNetworkTool();
}

// A tool that is already running counts as success, and the project is then not written again. An
// empty writeProject is skipped; if it returns false, the start ends without a message from here.
bool CMainFrame::StartNetworkTool(const QString& projectFile, const std::function<bool()>& writeProject)
{
    const QString command =
        GetPrivateProfileString(comm::NetworkTool::kIniSection, comm::NetworkTool::kIniKey, {}, 1024,
                                platform::IniFilePath())
            .trimmed();
    // A missing key gives the empty default and a blank one is trimmed to nothing, so both count
    // as no tool installed.
    if (command.isEmpty()) {
        fw::interaction().messageBox(
            TranslateText(
                QStringLiteral("No network configuration tool is installed.\nIts command line is set in "
                               "VUZ.INI, section [NETWORK], key NETTOOL.")),
            {}, fw::MB_OK | fw::MB_ICONINFORMATION, this);
        return false;
    }
    if (IsNetworkToolRunning())
        return true;
    if (writeProject && !writeProject())
        return false;
    if (m_pNetworkTool->LaunchCommand(command, projectFile, platform::AppFolder()) == 0) {
        fw::interaction().messageBox(
            TranslateText(QStringLiteral("The network configuration tool could not be started:\n%1"))
                .arg(command),
            {}, fw::MB_OK | fw::MB_ICONSTOP, this);
        return false;
    }
    return true;
}

// ---- prompts and tool-tips

QString CMainFrame::OnToolTipText(int id) const
{
    // A prompt holds the status text, a line feed and the tool-tip: "Opens a project\nOpen" gives
    // "Open". It is translated before it is split, so a translation must keep the line feed, or
    // the tool-tip comes out empty.
    const QString text = id != 0 ? TranslateText(res::CommandPrompt(id)) : QString();
    const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'));
    return lineFeed < 0 ? QString() : text.mid(lineFeed + 1).left(kToolTipLength);
}

// A prompt without a line feed becomes the status tip as a whole and gives an empty tool-tip, for
// which Qt shows the action's own text instead.
void CMainFrame::applyCommandPrompts()
{
    for (int id : res::CommandPromptIds()) {
        QAction* action = commandRouter().action(id);
        action->setStatusTip(TranslateText(res::CommandPrompt(id)).section(QLatin1Char('\n'), 0, 0));
        action->setToolTip(OnToolTipText(id));
    }
}
