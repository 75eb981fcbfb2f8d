#pragma once

#include "DriveService.h"

namespace drivesim {

// The reset to default parameters: function 9439h executed (2001h := 0001). Every seeded register takes
// its default again and the status word's restart bit is set: the defaults are in effect after the next
// restart. Storing them keeps the drive busy for 2 s ("defaultstime MS"), during which it refuses
// register requests with mode "6"; "N" requests (the status request 56h that follows) are answered. With
// the servo on the execute write is refused with mode "8".
class DefaultsService : public DriveService
{
public:
    std::optional<char> refuseRegister(const Request& request, DriveContext& drive) override;
    void registerWritten(uint16_t address, uint16_t value, DriveContext& drive) override;
    void tick(DriveContext& drive) override;
    void restarted(DriveContext& drive) override;
    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words,
                                                    DriveContext& drive) override;
    void dump(std::vector<std::string>& lines) const override;

private:
    int64_t m_busyMs = 2000;
    int64_t m_busyUntilMs = 0;
    int64_t m_nowMs = 0;
    int m_resets = 0;
};

} // namespace drivesim
