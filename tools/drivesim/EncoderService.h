#pragma once

#include "DriveService.h"

namespace drivesim {

// The absolute encoder set-up: function 9670h, armed with 2001h := 0002 and carried out with 0001. It
// sets the encoder's multi-turn count to 0 and clears a current encoder alarm (81h-86h, C8h). The
// program's chain around it (Pn002 written, drive resets before and after) is answered by the register
// file and DriveResetService. With the servo on the execute writes are refused with mode "8".
class EncoderService : public DriveService
{
public:
    std::optional<char> refuseRegister(const Request& request, DriveContext& drive) override;
    void registerWritten(uint16_t address, uint16_t value, DriveContext& drive) override;
    void restarted(DriveContext& drive) override;
    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words,
                                                    DriveContext& drive) override;
    void dump(std::vector<std::string>& lines) const override;

private:
    bool m_armed = false;
    int m_multiTurn = 0;
    int m_setups = 0;
};

} // namespace drivesim
