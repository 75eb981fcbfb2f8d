// The work mode, the status word and the drive commands of the Run and Maintenance menus.
#include "app/DriveSession.h"

#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/CommandCatalogue.h"
#include "comm/CommandSender.h"
#include "comm/DriveFunctions.h"
#include "comm/StatusWord.h"
#include "comm/TerminalEngine.h"
#include "comm/TuningSequence.h"
#include "fw/CommandRouter.h"

namespace {

constexpr int kCommandTag = 3;
constexpr int kDriveResetTag = 12;
constexpr int kResetDefaultsTag = 10;
constexpr int kWriteMode = 1;
constexpr int kImmediateMode = 2;
constexpr int kSequentialMode = 3;
constexpr int kProgramMode = 4;
constexpr int kRequestOutstanding = 6;

// Op-codes of the drive commands the session sends.
constexpr int kRunProgramCommand = 78;
constexpr int kStopCommand = 84;
constexpr int kServoCommand = 69;
constexpr int kHomeCommand = 130;
constexpr int kStatusCommand = 0x56;

} // namespace

void DriveSession::SetMode(int nMode)
{
    if (nMode != kImmediateMode && nMode != kSequentialMode && nMode != kProgramMode)
        return; // the other work modes belong to the requests that carry them
    m_state.m_nUserMode = short(nMode);
    emit userModeChanged(nMode);
    m_frame.commandRouter().UpdateAllCommands();
}

void DriveSession::OnDriveStatus()
{
    const std::optional<comm::DriveStatus> status = comm::DecodeStatusWord(m_state.m_strStatusWord);
    if (!status)
        return; // not four hexadecimal digits: the flags keep their values
    m_state.m_bReady = status->ready;
    m_state.m_bServoOn = status->servoOn;
    m_state.m_bAlarm = status->alarm;
    m_state.m_bRunning = status->running;
    m_state.m_bNeedReset = status->needReset;
    if (!status->needReset)
        m_state.m_nControlMode = m_state.m_nPendingControlMode;
    m_frame.ShowDriveStatus(*status);
    // A poll answered while the tuning waits for its own reply does not let the next poll in between.
    if (!m_pTuning || !m_pTuning->HoldsPollPermit())
        m_state.m_bPollPermit = true;
    if (m_pTuning && m_pTuning->WindowsOpen())
        m_pTuning->OnTuningState(status->tuningState);
}

void DriveSession::RequestStatus()
{
    if (!m_state.m_bOnLine || m_state.m_bNeedReset)
        return;
    m_pEngine->SendCommandRequest(comm::kIdleTag,
                                  comm::CommandRequest::Of(kRequestOutstanding, kStatusCommand));
}

bool DriveSession::SendDriveCommand(int opCode, const QString& argument, int workMode, int tag)
{
    const CKPXApp* application = GetKPXApp();
    CProgramLine line;
    if (!application || !application->m_pCommandList ||
        !comm::FindCommand(*application->m_pCommandList, line.m_definition, opCode))
        return false;
    line.m_nOpCode = std::int16_t(opCode);
    line.m_strName = line.m_definition.name;
    line.m_nArgumentCount = std::uint8_t(line.m_definition.argumentCount);
    line.m_values[0] = argument;
    return m_pCommandSender->FormatProgramLine(line, {tag, workMode});
}

bool DriveSession::SendCommandLine(const CProgramLine& line, int workMode)
{
    return m_pCommandSender->FormatProgramLine(line, {kCommandTag, workMode});
}

void DriveSession::RunProgram()
{
    SendDriveCommand(kRunProgramCommand, QStringLiteral("0"), kImmediateMode);
}

void DriveSession::StopProgram()
{
    SendDriveCommand(kStopCommand, QStringLiteral("On"), kImmediateMode);
}

void DriveSession::ServoOn()
{
    m_state.m_bServoOn = true;
    SendDriveCommand(kServoCommand, QStringLiteral("On"), kImmediateMode);
}

void DriveSession::ServoOff()
{
    m_state.m_bServoOn = false;
    SendDriveCommand(kServoCommand, QStringLiteral("Off"), kImmediateMode);
}

void DriveSession::StopMotion()
{
    if (m_fnStopTuning && m_fnStopTuning())
        return; // the fine-tuning run window stops the tuning itself
    // The stop and Home go as part of whatever runs, as the idle polling does.
    SendDriveCommand(kStopCommand, QStringLiteral("Off"), kImmediateMode, comm::kIdleTag);
}

void DriveSession::Home()
{
    SendDriveCommand(kHomeCommand, {}, kSequentialMode, comm::kIdleTag);
}

void DriveSession::ResetDrive()
{
    if (!m_state.m_bModeLocked)
        ServoOff();
    m_pEngine->SendDriveRequest(kDriveResetTag, comm::kFunctionRegister, comm::kDriveResetFunction,
                                kWriteMode);
    m_pEngine->SendDriveRequest(kDriveResetTag, comm::kExecuteRegister, comm::kExecute, kWriteMode);
}

void DriveSession::ResetToDefaults()
{
    m_pEngine->SendDriveRequest(kResetDefaultsTag, comm::kFunctionRegister, comm::kResetDefaultsFunction,
                                kWriteMode);
}
