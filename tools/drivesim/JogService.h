#pragma once

#include "DriveService.h"

namespace drivesim {

// Jog: 2000h := 1002h puts the drive in jog mode, any other function ends it. In jog mode 2001h := 0002
// moves forward, 0003 in reverse, 0000 stops and 0004 switches the servo on. A move needs the servo on,
// no alarm and no program running; it goes on at the jog speed (Pn304 in rpm, Pn383 in mm/s for a
// linear motor) until it is stopped, the servo goes off, an alarm comes, a stop command (54h) arrives or
// no move write has come for 2 s (the program repeats them while the button is held; "jog watchdog MS",
// 0 for none). The position counts thousandths of a revolution (micrometres for a linear motor).
class JogService : public DriveService
{
public:
    std::optional<std::string> command(const Request& request, DriveContext& drive) override;
    void registerWritten(uint16_t address, uint16_t value, DriveContext& drive) override;
    void tick(DriveContext& drive) override;
    void restarted(DriveContext& drive) override;
    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words,
                                                    DriveContext& drive) override;
    void dump(std::vector<std::string>& lines) const override;

private:
    enum class Motion { Stop, Forward, Reverse };

    void move(Motion motion, DriveContext& drive);
    uint16_t speed(const DriveContext& drive) const;

    bool m_jogMode = false;
    Motion m_motion = Motion::Stop;
    uint16_t m_speed = 0;
    double m_position = 0;
    int64_t m_lastTickMs = 0;
    int64_t m_lastMoveMs = 0;
    int64_t m_watchdogMs = 2000;
    int m_lapses = 0; // moves the watchdog stopped
};

} // namespace drivesim
