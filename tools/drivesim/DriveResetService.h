#pragma once

#include "DriveService.h"

namespace drivesim {

// The drive reset: function 0737h executed (2001h := 0001). The echo goes out, and once the line has been
// quiet for 100 ms the drive restarts: it answers nothing for the restart time (150 ms unless set with
// "resettime MS") and comes back with the servo off, no program running, the restart bit clear, writing
// locked and resettable alarms gone (DriveState::restart). Requests that follow the execute sooner put
// the restart off, so a chain of writes is answered before the drive goes down.
class DriveResetService : public DriveService
{
public:
    void registerWritten(uint16_t address, uint16_t value, DriveContext& drive) override;
    void tick(DriveContext& drive) override;
    void restarted(DriveContext& drive) override;
    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words,
                                                    DriveContext& drive) override;
    void dump(std::vector<std::string>& lines) const override;

    static constexpr int64_t kQuietBeforeRestartMs = 100;

private:
    void goDown(DriveContext& drive);

    bool m_pending = false;
    int64_t m_restartMs = 150;
    int m_restarts = 0;
    int64_t m_backAtMs = 0;
    int64_t m_nowMs = 0;
};

} // namespace drivesim
