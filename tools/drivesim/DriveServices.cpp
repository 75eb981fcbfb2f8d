/*
 * Hands each request, register write, clock step and control command to the services in turn. An
 * empty result leaves the answer to the caller. A restart takes two steps: a service leaves a
 * request in the shared DriveState, and tick() takes it and runs restart().
 */
#include "DriveServices.h"

namespace drivesim {

DriveServices::DriveServices(DriveContext& context)
    : m_context(context)
{}

std::optional<std::string> DriveServices::command(const Request& request)
{
    for (const auto& service : m_services) {
        if (auto reply = service->command(request, m_context))
            return reply;
    }
    return std::nullopt;
}

std::optional<char> DriveServices::refuseRegister(const Request& request)
{
    for (const auto& service : m_services) {
        if (const auto mode = service->refuseRegister(request, m_context))
            return mode;
    }
    return std::nullopt;
}

void DriveServices::registerWritten(uint16_t address, uint16_t value)
{
    for (const auto& service : m_services)
        service->registerWritten(address, value, m_context);
}

void DriveServices::tick(int64_t nowMs)
{
    // A restart asked for since the last tick took place then, before this time passed.
    if (m_context.state().takeRestartRequest())
        restart();
    // An equal or earlier reading leaves the clock as it is, but the services still get their
    // tick.
    if (nowMs > m_context.nowMs())
        m_context.setNow(nowMs);
    for (const auto& service : m_services)
        service->tick(m_context);
    // A restart asked for in the loop above waits until the round is over, then happens in the
    // same tick.
    if (m_context.state().takeRestartRequest())
        restart();
}

void DriveServices::restart()
{
    // The state restarts first, so restarted() already finds the servo off and the lock closed.
    m_context.state().restart();
    for (const auto& service : m_services)
        service->restarted(m_context);
}

std::optional<std::vector<std::string>> DriveServices::control(const std::vector<std::string>& words)
{
    for (const auto& service : m_services) {
        if (auto answer = service->control(words, m_context))
            return answer;
    }
    return std::nullopt;
}

void DriveServices::dump(std::vector<std::string>& lines) const
{
    for (const auto& service : m_services)
        service->dump(lines);
}

} // namespace drivesim
