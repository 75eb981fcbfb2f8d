#pragma once

#include "DriveService.h"

namespace drivesim {

// The alarm functions started through 2000h/2001h: clear the traceback (1006h, execute 0001), reset the
// multi-turn limit disagreement 204 (1013h, execute 0002 to arm and then 0001) and the option board
// alarm 231 (1014h, execute 0001). A reset function clears only its own alarm; other alarms are not
// resettable here (a restart clears them). The function register returns to 0 once the function ran.
// Control "alarm refuse ADDR MODE": the next request for register ADDR (hexadecimal) is refused with the
// error mode digit MODE (3 to 9) and not carried out; "alarm refuse ADDR MODE VALUE" refuses only the next
// write of VALUE to it.
class AlarmService : public DriveService
{
public:
    std::optional<char> refuseRegister(const Request& request, DriveContext& drive) override;
    void registerWritten(uint16_t address, uint16_t value, DriveContext& drive) override;
    void restarted(DriveContext& drive) override;
    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words,
                                                    DriveContext& drive) override;

private:
    bool m_multiTurnArmed = false;
    struct Refusal
    {
        uint16_t address;
        char mode;
        std::optional<uint16_t> value; // only a write of this value
    };
    std::optional<Refusal> m_refusal; // armed by the control command, used up by the request it hits
};

} // namespace drivesim
