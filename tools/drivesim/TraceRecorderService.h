#pragma once

#include "DriveService.h"

#include <array>
#include <cstdint>

namespace drivesim {

// The two-channel trace recorder. Its set-up registers are 5000h/5001h (the I/O-1/I/O-2 selector: the
// signal code's low byte, then 05h/06h), 5002h the sampling multiple (125 us steps), 5003h the
// pre-trigger samples (below 1000), 5004h the trigger mode (slope bits 3-2: 0 none, 1 rising, 2 falling,
// 3 any change; source bits 1-0: 1 channel 1, 2 channel 2, 3 an I/O signal, the level choosing I/O-1 (0)
// or I/O-2 (1)) and 5005h the level in counts (signed). Command 93 (5Dh, work mode 6; tail: the two
// variable codes, the two I/O codes' high bytes, the multiple) chooses the recorded variables and answers
// with the unit factors: eight 8-digit numbers a0..a7 (user ratio a1/a0 and drive factor a3/a2 of
// channel 1, then of channel 2).
//
// 2000h := 2000h arms, 2001h := 0001 starts: each sampling period writes one word per channel into a ring
// of 1000 (channel 1 at 3000h.., channel 2 at 3800h..; bit 15 the I/O signal, bits 0-14 the value, see
// TraceWaveform.h). Once the pre-trigger samples are in, the first sample that meets the trigger
// condition is the trigger (without a slope, that very sample); when the ring holds the pre-trigger
// samples and the rest after the trigger, 5006h gets the trigger's ring index and 2000h returns to 0.
// Dump: trace.state (idle, recording, complete), trace.trigger (the trigger's sample number since the
// start, -1 before), trace.variables.
class TraceRecorderService : public DriveService
{
public:
    static constexpr uint16_t kChannel1Buffer = 0x3000;
    static constexpr uint16_t kChannel2Buffer = 0x3800;
    static constexpr int kRingSamples = 1000;

    std::optional<std::string> command(const Request& request, DriveContext& drive) override;
    std::optional<char> refuseRegister(const Request& request, DriveContext& drive) override;
    void registerWritten(uint16_t address, uint16_t value, DriveContext& drive) override;
    void tick(DriveContext& drive) override;
    void restarted(DriveContext& drive) override;
    void dump(std::vector<std::string>& lines) const override;

private:
    enum class State { Idle, Recording, Complete };

    struct Settings
    {
        int multiple = 2;
        int preTrigger = 100;
        int slope = 3;
        int source = 1;
        int level = 0;
        int io1Code = 0xA0;
        int io2Code = 0xA1;
    };

    void ensureRegisters(DriveContext& drive);
    std::string setUp(const Request& request, DriveContext& drive);
    void start(DriveContext& drive);
    void record(DriveContext& drive);
    bool triggers(int64_t sample) const;
    int triggerSignal(int64_t sample) const;
    double timeOf(int64_t sample) const { return static_cast<double>(sample) * m_settings.multiple * 0.125; }

    bool m_registersMade = false;
    State m_state = State::Idle;
    Settings m_settings;
    std::array<int, 2> m_variables{1, 4};
    int64_t m_startMs = 0;
    int64_t m_nextSample = 0;
    int64_t m_triggerSample = -1;
};

} // namespace drivesim
