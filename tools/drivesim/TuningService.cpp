/*
 * Plays a drive's auto-tuning as a state machine moved by request tails, by the drive's clock and
 * by control words. tick turns the time since the last tick into progress, and advance spends it
 * first on the measurement and then on one row of kTunedRegisters after another, writing a row's
 * target when its time is up. Changes of m_phase go through enter, so that the two tuning status
 * bits follow them. Started and finished rows queue up in m_reports, and progressReply hands them
 * out one per request. The values kept by start are what a cancel puts back.
 */
#include "TuningService.h"

#include "ControlWords.h"
#include "DriveContext.h"
#include "ProtocolCodes.h"

#include <algorithm>
#include <cmath>

namespace drivesim {

namespace {

constexpr uint16_t kRatedTorqueRegister = 0x0F07;
constexpr uint16_t kMotorInertiaRegister = 0x0F0C;
constexpr uint16_t kTuningStateLow = 1u << 12;
constexpr uint16_t kTuningStateHigh = 1u << 13;
constexpr double kPi = 3.14159265358979;

// Rounds and clamps while the number is still a long: with a maximum of 65535, 70000 becomes
// 65535, where a bare cast to 16 bits would give 4464. A register without a cell has no limits to
// apply.
uint16_t withinLimits(uint16_t address, double value, const DriveState& state)
{
    long number = std::lround(value);
    const auto cell = state.registers().find(address);
    if (cell != state.registers().end())
        number = std::clamp<long>(number, cell->second.minimum, cell->second.maximum);
    return static_cast<uint16_t>(number);
}

} // namespace

TuningService::TuningService(const AxisParameters& axis)
    : m_axis(axis)
{}

int TuningService::loadInertiaRatio(const AxisParameters& axis)
{
    // Equal inertias give 100, and a load of 2.5 times the motor's gives 250.
    return int(std::lround(100.0 * axis.loadInertia / axis.motorInertia));
}

// currentValue moves towards this value and finishRow writes it, so both must get it from here.
// With a resonance of 200 Hz and no tighter torque bound, the bandwidth is 50 and the filter base
// about 79.6: 01A4h gets 39, 01A9h 33, 01ABh 12 and 01BDh 1500, before the limits.
uint16_t TuningService::target(uint16_t address, const AxisParameters& axis, const DriveState& state)
{
    // The speed loop's bandwidth stays a quarter of the shaft's resonance below it, and within what the
    // motor's torque can accelerate the whole inertia with.
    const double resonanceHz = MechanicalAxis(axis).resonanceHz();
    const double ratio = 1.0 + axis.loadInertia / axis.motorInertia;
    const double torque = state.read(kRatedTorqueRegister).value_or(0);
    const double inertia = state.read(kMotorInertiaRegister).value_or(0);
    double bandwidth = resonanceHz / 4.0;
    // Without both motor values there is no torque bound, which also keeps a zero inertia out of
    // the divisor. Torque 100, inertia 1000 and a load equal to the motor give 40000 * 100 / (1000
    // * 2) = 2000.
    if (torque > 0 && inertia > 0)
        bandwidth = std::min(bandwidth, 40000.0 * torque / (inertia * ratio));
    const double filterBase = 100000.0 / (2 * kPi * resonanceHz); // 0.01 ms
    double value = 0;
    switch (address) {
    case 0x01A4:
        value = filterBase / 2;
        break;
    case 0x01A5:
        value = filterBase / 4;
        break;
    case 0x01A9:
        value = bandwidth * 2 / 3;
        break;
    case 0x01AA:
        value = bandwidth / 3;
        break;
    case 0x01AB:
        value = bandwidth / 4;
        break;
    case 0x01AC:
        value = bandwidth;
        break;
    case 0x01BB:
        value = bandwidth * 20; // 0.1 Hz
        break;
    case 0x01BD:
        value = bandwidth * 30;
        break;
    default:
        return state.read(address).value_or(0);
    }
    // Rounding down first leaves nothing for lround to round up: 12.5 becomes 12, not 13.
    return withinLimits(address, std::floor(value), state);
}

const char* TuningService::phaseName(Phase phase)
{
    switch (phase) {
    case Phase::Idle:
        return "idle";
    case Phase::Measuring:
        return "measuring";
    case Phase::Tuning:
        return "tuning";
    case Phase::Vibration:
        return "vibration";
    case Phase::Halted:
        return "halted";
    case Phase::Done:
        return "done";
    case Phase::Movement:
        return "movement";
    }
    return "idle";
}

// showState comes last because it reads both the new phase and the queue, which idle has just
// emptied.
void TuningService::enter(Phase phase, DriveState& state)
{
    m_phase = phase;
    if (phase == Phase::Idle)
        m_reports.clear();
    showState(state);
}

void TuningService::showState(DriveState& state) const
{
    // A finished tuning keeps reporting progress until every row's end has been asked for.
    const bool progress = m_phase == Phase::Tuning || (m_phase == Phase::Done && !m_reports.empty());
    const bool moving = progress || m_phase == Phase::Measuring || m_phase == Phase::Movement;
    state.setFlag(kTuningStateLow, moving);
    state.setFlag(kTuningStateHigh, progress || m_phase == Phase::Vibration);
}

// At most one report per row waits, and the newer one goes to the end of the queue.
void TuningService::report(char rowState, size_t row, uint16_t value)
{
    // A row's end replaces its start when that was not asked for yet.
    std::erase_if(m_reports, [row](const Report& r) { return r.row == row; });
    m_reports.push_back({rowState, row, value});
}

std::optional<std::string> TuningService::command(const Request& request, DriveContext& drive)
{
    if (request.mode != kTuningWorkMode)
        return std::nullopt;
    switch (request.command) {
    case kTuningCommand:
        // No error code means success, so a tail that changed nothing is also answered with the
        // status.
        if (const std::optional<int> error = tuningCommand(request.tail, drive))
            return drive.commandError(request, *error);
        return drive.statusReply(request);
    case kProgressCommand:
        return progressReply(request, drive);
    case kPendingCommand:
        if (request.tail != "17")
            return std::nullopt;
        return drive.dataReply(request, std::string("17") + (m_cancelPending ? "FFFFFFFE" : "00000000"));
    default:
        return std::nullopt;
    }
}

// Returns an error code, or nothing for success. A known tail that does not suit the phase, such
// as "04" while tuning, is accepted without effect; a start can be refused, and an unknown tail is
// a bad argument.
std::optional<int> TuningService::tuningCommand(const std::string& tail, DriveContext& drive)
{
    DriveState& state = drive.state();
    const bool moving = m_phase == Phase::Measuring || m_phase == Phase::Tuning || m_phase == Phase::Movement;
    if (tail == "01") {
        // While a cancel is pending the registers still hold tuned values, and a start would keep
        // those as its originals.
        if (m_cancelPending)
            return kErrorProgramRunning;
        // A start during a run is acknowledged, but neither begins again nor counts in m_starts.
        if (moving)
            return std::nullopt;
        if (state.currentAlarm() != 0)
            return kErrorAlarmActive;
        start(drive);
    } else if (tail == "03" || tail == "05") {
        if (moving || m_phase == Phase::Vibration)
            enter(Phase::Halted, state);
    } else if (tail == "04") {
        // The counters survive a pause and tell where to go on: with 100 of 300 ms measured it is
        // the measurement, with a row already begun it is the tuning.
        if (m_session && (m_phase == Phase::Halted || m_phase == Phase::Vibration))
            enter(m_row > 0 || m_rowMs > 0 || m_phaseMs >= m_measureMs ? Phase::Tuning : Phase::Measuring,
                  state);
    } else if (tail == "06") {
        if (m_session) {
            m_session = false;
            enter(Phase::Idle, state);
            // The failure asked for with "storefail" is used up by this one store.
            state.pushStoreState(m_storeFail ? 0xB3 : 0xB4);
            m_storeFail = false;
        }
    } else if (tail == "07") {
        if (m_session &&
            (m_phase == Phase::Halted || m_phase == Phase::Done || m_phase == Phase::Vibration)) {
            // After a finished tuning the movement leads back to done, otherwise to halted.
            m_afterMovement = m_phase == Phase::Done ? Phase::Done : Phase::Halted;
            m_phaseMs = 0;
            enter(Phase::Movement, state);
        }
    } else if (tail == "08") {
        if (m_session) {
            m_session = false;
            // The phase is idle at once, but the registers change back only in endCancel, at the
            // end time set here.
            m_cancelPending = true;
            m_cancelEndMs = drive.nowMs() + m_cancelMs;
            enter(Phase::Idle, state);
        }
    } else {
        return kErrorBadArgument;
    }
    return std::nullopt;
}

// Keeps the originals before any row is written, with 0 for a register that cannot be read.
// Setting m_lastTickMs to now keeps the time before the start out of the first measuring step.
void TuningService::start(DriveContext& drive)
{
    DriveState& state = drive.state();
    for (size_t i = 0; i < kTunedRegisters.size(); ++i)
        m_original[i] = state.read(kTunedRegisters[i]).value_or(0);
    m_session = true;
    m_row = 0;
    m_rowMs = 0;
    m_phaseMs = 0;
    m_reports.clear();
    m_lastTickMs = drive.nowMs();
    ++m_starts;
    enter(Phase::Measuring, state);
}

// The register of the row being tuned holds its old value until finishRow, so its progress is
// computed here: from 100 to a target of 200, after 50 of 200 ms, it is 125. The share stops at 1
// for a row that is held beyond its time.
uint16_t TuningService::currentValue(size_t row, const DriveState& state) const
{
    const uint16_t address = kTunedRegisters.at(row);
    if (row != m_row || m_phase != Phase::Tuning)
        return state.read(address).value_or(0);
    const double from = m_original.at(row);
    const double to = target(address, m_axis, state);
    const double share = std::min(1.0, double(m_rowMs) / double(std::max<int64_t>(m_rowTimeMs, 1)));
    return static_cast<uint16_t>(std::lround(from + (to - from) * share));
}

// Waiting reports go first. With none waiting, an open session gives the row it has reached, or
// the last row as tuned once all are through; without a session the answer is row 0 with state 0.
// Register 01A4h in progress at 125 gives the data "11A4007D".
std::string TuningService::progressReply(const Request& request, DriveContext& drive)
{
    Report answer{'0', 0, 0};
    if (!m_reports.empty()) {
        answer = m_reports.front();
        m_reports.erase(m_reports.begin());
        // Handing out the last report of a finished tuning ends its progress, so the status bits
        // are worked out again.
        showState(drive.state());
    } else if (m_session && m_row < kTunedRegisters.size()) {
        answer = {m_row > 0 || m_phase == Phase::Tuning ? '1' : '0', m_row,
                  currentValue(m_row, drive.state())};
    } else {
        const size_t last = m_session ? kTunedRegisters.size() - 1 : 0;
        answer = {m_session ? '2' : '0', last, currentValue(last, drive.state())};
    }
    std::string data(1, answer.state);
    data += hexDigits(kTunedRegisters.at(answer.row) & 0x0FFFu, 3);
    data += hexDigits(answer.value, 4);
    return drive.finish(
        commandReplyBody(drive.node(), '6', request.id, hexDigits(kProgressCommand, 2), data));
}

void TuningService::finishRow(DriveState& state)
{
    const uint16_t address = kTunedRegisters.at(m_row);
    const uint16_t value = target(address, m_axis, state);
    state.setValue(address, value);
    // Queued before the done phase is entered below, so that showState finds a waiting report and
    // keeps both bits set.
    report('2', m_row, value);
    ++m_row;
    if (m_row < kTunedRegisters.size()) {
        report('1', m_row, m_original.at(m_row));
        return;
    }
    state.setValue(kInertiaRatioRegister,
                   withinLimits(kInertiaRatioRegister, loadInertiaRatio(m_axis), state));
    enter(Phase::Done, state);
}

// Time left over is carried on, so the result does not depend on the tick length: one tick of 900
// ms with 300 ms of measuring and 200 ms per row ends the measurement and finishes three rows.
void TuningService::advance(int64_t ms, DriveContext& drive)
{
    DriveState& state = drive.state();
    switch (m_phase) {
    case Phase::Measuring:
        m_phaseMs += ms;
        if (m_phaseMs < m_measureMs)
            break;
        // The time beyond the measurement goes to the first row.
        ms = m_phaseMs - m_measureMs;
        // Set to the full time so that a pause right after this, with no row time spent yet, still
        // continues with the tuning.
        m_phaseMs = m_measureMs;
        enter(Phase::Tuning, state);
        report('1', m_row, m_original.at(m_row));
        [[fallthrough]];
    case Phase::Tuning:
        m_rowMs += ms;
        // finishRow leaves the tuning phase after the last row; without the phase test the loop
        // would go on to a row past the end of the table.
        while (m_phase == Phase::Tuning && m_rowMs >= m_rowTimeMs) {
            if (m_holdRow && m_row == *m_holdRow) {
                m_rowMs = m_rowTimeMs; // finishes at the first tick after the hold
                break;
            }
            m_rowMs -= m_rowTimeMs;
            finishRow(state);
        }
        break;
    case Phase::Movement:
        m_phaseMs += ms;
        if (m_phaseMs >= m_measureMs)
            enter(m_afterMovement, state);
        break;
    default:
        break;
    }
}

// Clearing the flag last ends the pending state with the originals already back, and a new start
// is accepted again.
void TuningService::endCancel(DriveState& state)
{
    for (size_t i = 0; i < kTunedRegisters.size(); ++i)
        state.setValue(kTunedRegisters[i], m_original[i]);
    m_cancelPending = false;
}

void TuningService::tick(DriveContext& drive)
{
    DriveState& state = drive.state();
    // Looked up at each tick, so the register exists after the first one even when no seed brought
    // it; an existing cell is left alone.
    if (!state.read(kServoKindRegister)) {
        RegisterCell cell;
        cell.value = kServoKindValue;
        cell.readOnly = true;
        state.seed(kServoKindRegister, cell);
    }
    const int64_t elapsed = std::max<int64_t>(0, drive.nowMs() - m_lastTickMs);
    // Moved on in every phase, so time spent halted is not counted when the tuning continues. A
    // clock that went back counts as no time.
    m_lastTickMs = drive.nowMs();
    if (m_cancelPending && !m_cancelHold && drive.nowMs() >= m_cancelEndMs)
        endCancel(state);
    const bool moving = m_phase == Phase::Measuring || m_phase == Phase::Tuning || m_phase == Phase::Movement;
    // An alarm halts the run before this tick's time is spent, and the counters stay as they were.
    if (moving && state.currentAlarm() != 0) {
        enter(Phase::Halted, state);
        return;
    }
    advance(elapsed, drive);
}

// The hold, the times and the other settings made by control words outlast a restart.
void TuningService::restarted(DriveContext& drive)
{
    m_session = false;
    m_cancelPending = false;
    m_reports.clear();
    enter(Phase::Idle, drive.state());
}

std::optional<std::vector<std::string>> TuningService::control(const std::vector<std::string>& words,
                                                               DriveContext& drive)
{
    if (words.empty() || words[0] != "tuning")
        return std::nullopt;
    const std::string verb = words.size() > 1 ? words[1] : "";
    if (verb == "vibration" && words.size() == 2) {
        if (m_phase != Phase::Measuring && m_phase != Phase::Tuning)
            return controlError("not tuning");
        enter(Phase::Vibration, drive.state());
        return controlOk();
    }
    if (verb == "cancelhold" && words.size() == 3 && (words[2] == "on" || words[2] == "off")) {
        m_cancelHold = words[2] == "on";
        return controlOk();
    }
    if (verb == "hold" && words.size() == 3) {
        if (words[2] == "off") {
            m_holdRow.reset();
            return controlOk();
        }
        const auto row = controlNumberIn(words[2], 10, 0, long(kTunedRegisters.size()) - 1);
        if (!row)
            return controlError("hold ROW (0-7) or off");
        m_holdRow = size_t(*row);
        return controlOk();
    }
    if (verb == "storefail" && words.size() == 2) {
        m_storeFail = true;
        return controlOk();
    }
    if (verb == "times" && words.size() == 5) {
        const auto measure = controlNumberIn(words[2], 10, 0, 600000);
        const auto row = controlNumberIn(words[3], 10, 1, 600000);
        const auto cancel = controlNumberIn(words[4], 10, 0, 600000);
        // The three numbers are checked before the first is stored, so a refused line changes no
        // time.
        if (!measure || !row || !cancel)
            return controlError("times: MEASURE_MS ROW_MS CANCEL_MS");
        m_measureMs = *measure;
        m_rowTimeMs = *row;
        m_cancelMs = *cancel;
        return controlOk();
    }
    return controlError(
        "tuning vibration | cancelhold on|off | hold ROW|off | storefail | times MEASURE ROW CANCEL");
}

void TuningService::dump(std::vector<std::string>& lines) const
{
    lines.push_back(std::string("tuning.phase=") + phaseName(m_phase));
    // The index of the row being tuned is also the number of rows finished, 0 to 8. It stays after
    // a store or cancel until the next start.
    lines.push_back("tuning.rows=" + std::to_string(m_row));
    lines.push_back(std::string("tuning.cancel=") + (m_cancelPending ? "pending" : "none"));
    lines.push_back("tuning.starts=" + std::to_string(m_starts));
}

} // namespace drivesim
