#pragma once

#include "DriveContext.h"
#include "DriveService.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace drivesim {

// The drive's behaviours in the order they were added: the first service that answers an "N" request,
// refuses a register request or answers a control command has it; every service hears every register
// write, tick and restart, and adds its lines to the dump.
class DriveServices
{
public:
    explicit DriveServices(DriveContext& context);

    template <typename Service>
    Service& add(std::unique_ptr<Service> service)
    {
        Service& added = *service;
        m_services.push_back(std::move(service));
        return added;
    }

    std::optional<std::string> command(const Request& request);
    std::optional<char> refuseRegister(const Request& request);
    void registerWritten(uint16_t address, uint16_t value);
    // The clock moves on (never back); a restart that a service asked for is carried out.
    void tick(int64_t nowMs);
    void restart(); // the restart at once
    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words);
    void dump(std::vector<std::string>& lines) const;

    DriveContext& context() { return m_context; }

private:
    DriveContext& m_context;
    std::vector<std::unique_ptr<DriveService>> m_services;
};

// The behaviours every simulated drive has, added in the order in which they are asked.
void addStandardServices(DriveServices& services);

} // namespace drivesim
