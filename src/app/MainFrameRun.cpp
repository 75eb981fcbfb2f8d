// The work mode and the drive commands of the Run, Tools and Maintenance menus.
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameStatusPane.h"

#include "comm/CommandCatalogue.h"
#include "comm/CommandSender.h"
#include "comm/DriveFunctions.h"
#include "comm/HistoryDlg.h"
#include "comm/TerminalEngine.h"
#include "fw/CmdUI.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QToolBar>

namespace {

constexpr int kCommandTag = 3;
constexpr int kDriveResetTag = 12;
constexpr int kResetDefaultsTag = 10;
constexpr int kWriteMode = 1;

// Op-codes of the drive commands the frame sends.
constexpr int kRunProgramCommand = 78;
constexpr int kStopCommand = 84;
constexpr int kServoCommand = 69;
constexpr int kHomeCommand = 130;

} // namespace

void CMainFrame::registerRunCommands()
{
    using namespace res;
    RegisterCommand(ID_RUN_PROGRAM, [this] { OnRunProgram(); });
    RegisterCommand(ID_RUN_STOP_PROGRAM, [this] { OnStopProgram(); });
    RegisterCommand(ID_RUN_SERVO_ON, [this] { OnServoOn(); });
    RegisterCommand(ID_RUN_SERVO_OFF, [this] { ServoOff(); });
    RegisterCommand(ID_RUN_IMMEDIATE_MODE, [this] { SetMode(2); });
    RegisterCommand(ID_RUN_PROGRAM_MODE, [this] { SetMode(4); });
    RegisterCommand(ID_RUN_SEQUENTIAL_MODE, [this] { SetMode(3); });
    RegisterCommand(ID_RUN_STOP, [this] { StopMotion(); });
    RegisterCommand(ID_RUN_HOME, [this] { OnHome(); });
    RegisterCommand(ID_MAINT_RESET_DRIVE, [this] { OnResetDrive(); });
    RegisterCommand(ID_MAINT_RESET_DEFAULTS, [this] { OnResetToDefaultParameters(); });
    RegisterCommand(ID_TOOLS_MECHANICAL_ANALYSIS, [this] { OnMechanicalAnalysis(); });
}

void CMainFrame::SetMode(int nMode)
{
    if (nMode == 2 || nMode == 3 || nMode == 4) {
        m_drive.m_nUserMode = short(nMode);
        emit userModeChanged(nMode);
    }
    m_drive.m_nWorkMode = nMode;
    commandRouter().UpdateAllCommands();
}

bool CMainFrame::SendDriveCommand(int opCode, const QString& argument)
{
    CProgramLine line;
    if (!comm::FindCommand(*GetKPXApp()->m_pCommandList, line.m_definition, opCode))
        return false;
    line.m_nOpCode = std::int16_t(opCode);
    line.m_strName = line.m_definition.name;
    line.m_nArgumentCount = std::uint8_t(line.m_definition.argumentCount);
    line.m_values[0] = argument;
    return m_pCommandSender->FormatProgramLine(line);
}

void CMainFrame::OnRunProgram()
{
    m_drive.m_nRequestTag = kCommandTag;
    m_drive.m_nWorkMode = 2;
    SendDriveCommand(kRunProgramCommand, QStringLiteral("0"));
}

void CMainFrame::OnStopProgram()
{
    m_drive.m_nRequestTag = kCommandTag;
    m_drive.m_nWorkMode = 2;
    SendDriveCommand(kStopCommand, QStringLiteral("On"));
}

void CMainFrame::OnServoOn()
{
    m_drive.m_nRequestTag = kCommandTag;
    m_drive.m_bServoOn = true;
    m_drive.m_nWorkMode = 2;
    SendDriveCommand(kServoCommand, QStringLiteral("On"));
}

void CMainFrame::ServoOff()
{
    m_drive.m_nRequestTag = kCommandTag;
    m_drive.m_bServoOn = false;
    m_drive.m_nWorkMode = 2;
    SendDriveCommand(kServoCommand, QStringLiteral("Off"));
}

void CMainFrame::StopMotion()
{
    if (m_fnStopTuning && m_fnStopTuning())
        return; // the fine-tuning run window stops the tuning itself
    m_drive.m_nWorkMode = 2;
    SendDriveCommand(kStopCommand, QStringLiteral("Off"));
}

void CMainFrame::OnHome()
{
    m_drive.m_nWorkMode = 3;
    SendDriveCommand(kHomeCommand);
}

void CMainFrame::OnResetDrive()
{
    const QString question =
        TranslateText(QStringLiteral("Please remember that the changes in the parameters require in some cases to "
                                     "turn the drive power off.In these cases the software reset is not "
                                     "sufficient.\nDo you want to continue? "));
    if (fw::interaction().messageBox(question, {}, fw::MB_YESNO | fw::MB_ICONEXCLAMATION, this) != fw::IDYES)
        return;
    if (!m_drive.m_bModeLocked)
        ServoOff();
    m_drive.m_nRequestTag = kDriveResetTag;
    m_pEngine->SendDriveRequest(QStringLiteral("2000"), QStringLiteral("0737"), kWriteMode);
    m_pEngine->SendDriveRequest(QStringLiteral("2001"), QStringLiteral("0001"), kWriteMode);
}

void CMainFrame::OnResetToDefaultParameters()
{
    if (m_drive.m_bServoOn) {
        fw::interaction().messageBox(
            TranslateText(QStringLiteral("The servo is currently ON.\nReset to default parameters cannot be done "
                                         "while the servo is tuned ON.\nContinue after turning the servo OFF.")),
            {}, fw::MB_OK, this);
        return;
    }
    m_drive.m_nRequestTag = kResetDefaultsTag;
    m_pEngine->SendDriveRequest(comm::kFunctionRegister, comm::kResetDefaultsFunction, kWriteMode);
}

void CMainFrame::OnMechanicalAnalysis()
{
    if (!m_fnRunMechanicalAnalysis)
        return;
    const bool wasOnLine = m_drive.m_bOnLine;
    const bool driveUsable =
        m_drive.m_bOnLine && !m_drive.m_bLongDriveInfo && !m_drive.m_bAlarm && !m_drive.m_bLinearMotor;
    // The analysis opens the serial port itself.
    GoOffLine();
    if (MainFrameStatusPane* onLinePane = pane(res::ID_INDICATOR_ONLINE)) {
        onLinePane->setIcon(0);
        onLinePane->setText({});
    }
    m_fnRunMechanicalAnalysis(driveUsable);
    if (wasOnLine)
        GoOnLine();
    else
        GoOffLine();
}

const comm::VariableDirectory* CMainFrame::Variables() const
{
    return m_pVariablesDlg;
}

bool CMainFrame::FormatProgramLine(const CProgramLine& line)
{
    return m_pCommandSender->FormatProgramLine(line);
}
