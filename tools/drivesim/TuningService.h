#pragma once

#include "DriveService.h"
#include "DriveState.h"
#include "MechanicalAxis.h"

#include <array>
#include <optional>

namespace drivesim {

// The drive's auto-tuning. "N" 91 (5Bh) with a tail commands it: "01" start, "03" pause, "04" continue,
// "05" stop, "06" store (store state B4 on the next status request, B3 after "tuning storefail"), "07" one
// movement, "08" cancel (the tuned parameters go back to their values before the start once the cancel is
// no longer pending). "N" 92 (5Ch) answers one tuned parameter in mode 6: its state (1 in progress, 2
// tuned, 0 none), number and value. "N" 72 (48h) "17" answers in mode 2 "17" and FFFFFFFE while a cancel is
// pending, else 00000000. Status bits 13-12: 01 measuring (and one movement), 11 tuning with progress to
// ask for (also once the tuning has ended, until every row's end has been asked for), 10 vibration,
// 00 idle, halted or done. These requests are carried out in work mode 6, the mode the program sends them
// in; in any other mode they get the drive's default answer.
//
// The tuning measures for a while and then tunes the eight parameters one after the other; each value
// moves from where it was to its target, which comes from the mechanical axis (its load inertia and its
// resonance) and the motor data in registers 0F07h (rated torque) and 0F0Ch (motor inertia). The inertia
// ratio found goes to Pn103 at the end. Register 8516h (the tuning's servo kind) is read-only.
class TuningService : public DriveService
{
public:
    static constexpr int kTuningCommand = 0x5B;
    static constexpr int kProgressCommand = 0x5C;
    static constexpr int kPendingCommand = 0x48;
    static constexpr int kTuningWorkMode = 6;
    static constexpr uint16_t kServoKindRegister = 0x8516;
    static constexpr uint16_t kServoKindValue = 0x1200;
    static constexpr uint16_t kInertiaRatioRegister = 0x0103;
    static constexpr std::array<uint16_t, 8> kTunedRegisters = {0x01A4, 0x01A5, 0x01A9, 0x01AA,
                                                                0x01AB, 0x01AC, 0x01BB, 0x01BD};

    explicit TuningService(const AxisParameters& axis = {});

    std::optional<std::string> command(const Request& request, DriveContext& drive) override;
    void tick(DriveContext& drive) override;
    void restarted(DriveContext& drive) override;
    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words,
                                                    DriveContext& drive) override;
    void dump(std::vector<std::string>& lines) const override;

    // The value the tuning ends with for a tuned register, within its limits.
    static uint16_t target(uint16_t address, const AxisParameters& axis, const DriveState& state);
    // The load's inertia in percent of the motor's, as the tuning finds it.
    static int loadInertiaRatio(const AxisParameters& axis);

private:
    enum class Phase { Idle, Measuring, Tuning, Vibration, Halted, Done, Movement };

    std::optional<int> tuningCommand(const std::string& tail, DriveContext& drive);
    std::string progressReply(const Request& request, DriveContext& drive);
    void start(DriveContext& drive);
    void advance(int64_t ms, DriveContext& drive);
    void finishRow(DriveState& state);
    void endCancel(DriveState& state);
    void enter(Phase phase, DriveState& state);
    void showState(DriveState& state) const;
    void report(char rowState, size_t row, uint16_t value);
    uint16_t currentValue(size_t row, const DriveState& state) const;
    static const char* phaseName(Phase phase);

    struct Report
    {
        char state;
        size_t row;
        uint16_t value;
    };

    AxisParameters m_axis;
    Phase m_phase = Phase::Idle;
    Phase m_afterMovement = Phase::Halted;
    bool m_session = false; // started and neither stored nor cancelled
    std::array<uint16_t, 8> m_original{};
    size_t m_row = 0;      // the row being tuned
    int64_t m_phaseMs = 0; // time spent in the measuring or movement phase
    int64_t m_rowMs = 0;   // time spent on the current row
    int64_t m_lastTickMs = 0;
    std::vector<Report> m_reports; // progress not yet asked for, oldest first
    bool m_cancelPending = false;
    int64_t m_cancelEndMs = 0;
    bool m_cancelHold = false;       // the cancel stays pending
    std::optional<size_t> m_holdRow; // the row the tuning does not finish
    bool m_storeFail = false;
    int64_t m_measureMs = 300;
    int64_t m_rowTimeMs = 200;
    int64_t m_cancelMs = 500;
    int m_starts = 0;
};

} // namespace drivesim
