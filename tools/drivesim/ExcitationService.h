#pragma once

#include "DriveService.h"
#include "MechanicalAxis.h"

#include <cstdint>
#include <vector>

namespace drivesim {

class DriveState;

// The frequency-response excitation: a reference written into 6100h on, played on the mechanical axis
// in one or the other direction on function 1081h / 1082h, the torque reference and the motor speed
// recorded into 7000h on, its state in 6000h (libs/uxquilo/README.md describes the registers).
class ExcitationService : public DriveService
{
public:
    // Adds the service's registers to the state.
    ExcitationService(DriveState& state, const AxisParameters& axis);

    void registerWritten(uint16_t address, uint16_t value, DriveContext& drive) override;
    void tick(DriveContext& drive) override;
    void dump(std::vector<std::string>& lines) const override;

    const MechanicalAxis& axis() const { return m_axis; }

    enum class State : uint16_t {
        Idle = 0,
        Running = 1,
        Done = 2,
        Aborted = 3,
        RotationLimit = 4,
        Refused = 5
    };

private:
    void start(bool reverse, DriveContext& drive);
    void finish(State state, DriveContext& drive);
    void storeRecord(DriveState& state) const;

    MechanicalAxis m_axis;
    State m_state = State::Idle;
    std::vector<uint16_t> m_record; // the words of 7000h on, stored when the excitation ends
    int64_t m_endMs = 0;            // when the excitation ends, or reaches the rotation limit
    bool m_reachesLimit = false;
    double m_largestTurns = 0.0; // of the last excitation, up to where it ended
};

} // namespace drivesim
