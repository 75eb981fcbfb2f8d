/*
 * Simulates a restart in stages: the execute write marks it pending, tick waits for a quiet line,
 * and goDown silences the drive and requests the restart from the state. The control verb
 * "restart" goes straight to goDown.
 */
#include "DriveResetService.h"

#include "ControlWords.h"
#include "DriveContext.h"

namespace drivesim {

namespace {

constexpr uint16_t kFunctionDriveReset = 0x0737;

} // namespace

void DriveResetService::registerWritten(uint16_t address, uint16_t value, DriveContext& drive)
{
    DriveState& state = drive.state();
    if (address != kExecuteRegister || value != 0x0001 || state.function() != kFunctionDriveReset)
        return;
    state.functionDone();
    // Only noted here, so the drive still answers until the line has been quiet long enough.
    m_pending = true;
}

void DriveResetService::tick(DriveContext& drive)
{
    m_nowMs = drive.nowMs();
    // Each request for this drive moves lastRequestMs and so starts the wait again.
    if (m_pending && drive.nowMs() - drive.lastRequestMs() >= kQuietBeforeRestartMs)
        goDown(drive);
}

void DriveResetService::goDown(DriveContext& drive)
{
    m_pending = false;
    ++m_restarts;
    m_backAtMs = drive.nowMs() + m_restartMs;
    drive.state().setSilentUntil(m_backAtMs);
    drive.state().requestRestart();
}

void DriveResetService::restarted(DriveContext& /*drive*/)
{
    // Keeps a reset still pending from causing a second restart.
    m_pending = false;
}

std::optional<std::vector<std::string>> DriveResetService::control(const std::vector<std::string>& words,
                                                                   DriveContext& drive)
{
    // "restart" with further words is not taken here, and the time command below does not know it
    // either.
    if (words[0] == "restart" && words.size() == 1) {
        goDown(drive);
        return controlOk();
    }
    return millisecondsCommand(words, {"resettime"}, m_restartMs);
}

void DriveResetService::dump(std::vector<std::string>& lines) const
{
    lines.push_back("drive.restarts=" + std::to_string(m_restarts));
    lines.push_back(std::string("drive.restarting=") + (m_nowMs < m_backAtMs ? "1" : "0"));
}

} // namespace drivesim
