// The work mode and the drive commands of the Run, Tools and Maintenance menus: the questions and checks
// the frame asks, then the session's commands.
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameStatusPane.h"

#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "res/ResourceIds.h"
#include "tuning/AnalysisDrive.h"

// Commands that need a question or a check first go through the frame's own On... methods; the
// others go straight to the session.
void CMainFrame::registerRunCommands()
{
    using namespace res;
    RegisterCommand(ID_RUN_PROGRAM, [this] { m_pSession->RunProgram(); });
    RegisterCommand(ID_RUN_STOP_PROGRAM, [this] { m_pSession->StopProgram(); });
    RegisterCommand(ID_RUN_SERVO_ON, [this] { m_pSession->ServoOn(); });
    RegisterCommand(ID_RUN_SERVO_OFF, [this] { m_pSession->ServoOff(); });
    // The mode numbers do not follow the order of the commands: immediate is 2, sequential 3 and
    // program 4.
    RegisterCommand(ID_RUN_IMMEDIATE_MODE, [this] { SetMode(2); });
    RegisterCommand(ID_RUN_PROGRAM_MODE, [this] { SetMode(4); });
    RegisterCommand(ID_RUN_SEQUENTIAL_MODE, [this] { SetMode(3); });
    RegisterCommand(ID_RUN_STOP, [this] { m_pSession->StopMotion(); });
    RegisterCommand(ID_RUN_HOME, [this] { m_pSession->Home(); });
    RegisterCommand(ID_MAINT_RESET_DRIVE, [this] { OnResetDrive(); });
    RegisterCommand(ID_MAINT_RESET_DEFAULTS, [this] { OnResetToDefaultParameters(); });
    RegisterCommand(ID_TOOLS_MECHANICAL_ANALYSIS, [this] { OnMechanicalAnalysis(); });
}

void CMainFrame::SetMode(int nMode)
{
    m_pSession->SetMode(nMode);
}

void CMainFrame::ServoOff()
{
    m_pSession->ServoOff();
}

void CMainFrame::StopMotion()
{
    m_pSession->StopMotion();
}

// Asks first and resets only on Yes. The on-line flag is read again after the question because the
// message box can stay open for any length of time.
void CMainFrame::OnResetDrive()
{
    const QString question = TranslateText(
        QStringLiteral("Please remember that the changes in the parameters require in some cases to "
                       "turn the drive power off.In these cases the software reset is not "
                       "sufficient.\nDo you want to continue? "));
    if (fw::interaction().messageBox(question, {}, fw::MB_YESNO | fw::MB_ICONEXCLAMATION, this) != fw::IDYES)
        return;
    // The connection may have ended while the question was open: its message said so.
    if (!drive().m_bOnLine)
        return;
    m_pSession->ResetDrive();
}

// Refused while the servo flag is set: the user gets a message and the session is not asked, so
// the parameters stay as they are.
void CMainFrame::OnResetToDefaultParameters()
{
    if (drive().m_bServoOn) {
        fw::interaction().messageBox(
            TranslateText(
                QStringLiteral("The servo is currently ON.\nReset to default parameters cannot be done "
                               "while the servo is tuned ON.\nContinue after turning the servo OFF.")),
            {}, fw::MB_OK, this);
        return;
    }
    m_pSession->ResetToDefaults();
}

// Runs the analysis with the drive link closed and connects again afterwards if the drive was
// on-line. The steps depend on their order: confirm, record the drive's state, close the link,
// run, restore.
void CMainFrame::OnMechanicalAnalysis()
{
    // Without a runner the command ends here, before the connection is touched.
    if (!m_fnRunMechanicalAnalysis)
        return;
    // The confirmation is optional: when no function is set for it, the analysis goes ahead
    // unasked.
    if (m_fnConfirmMechanicalAnalysis && !m_fnConfirmMechanicalAnalysis())
        return;
    const comm::DriveState& state = drive();
    // Copied after the confirmation and before the link is closed, so it tells whether there is a
    // connection to bring back. One that ended while the question was open counts as off-line.
    const bool wasOnLine = state.m_bOnLine;
    using tuning::AnalysisDrive;
    // The first condition that holds wins, so the order matters: an on-line linear motor with an
    // alarm gives LinearMotor, not Alarm. The value is taken before GoOffLine so that it describes
    // the drive as the user left it.
    const AnalysisDrive analysisDrive = !state.m_bOnLine         ? AnalysisDrive::OffLine
                                        : state.m_bLongDriveInfo ? AnalysisDrive::Unsupported
                                        : state.m_bLinearMotor   ? AnalysisDrive::LinearMotor
                                        : state.m_bAlarm         ? AnalysisDrive::Alarm
                                                                 : AnalysisDrive::Usable;
    // The analysis opens the serial port itself.
    m_pSession->GoOffLine(comm::OffLineCause::MechanicalAnalysis);
    // The on-line pane is left blank instead of showing "Off-line" during the analysis.
    // OnUpdateOnLinePane puts icon and text back with its next update.
    if (MainFrameStatusPane* onLinePane = pane(res::ID_INDICATOR_ONLINE)) {
        onLinePane->setIcon(0);
        onLinePane->setText({});
    }
    // The runner gets the state recorded above, since the link is already closed by now.
    m_fnRunMechanicalAnalysis(analysisDrive);
    if (wasOnLine)
        GoOnLine();
    else
        m_pSession->GoOffLine(comm::OffLineCause::MechanicalAnalysis);
}
