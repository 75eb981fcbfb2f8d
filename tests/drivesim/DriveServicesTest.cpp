/*
 * Shows that a service added to the protocol takes part in all its work: line requests, accepted
 * register writes, clock ticks, control commands and the dump. A probe service records what
 * reaches it, and the test drives it through the protocol and the control commands, which share
 * one set of services.
 */
#include "ControlCommands.h"
#include "DriveProtocol.h"

#include <gtest/gtest.h>

using namespace drivesim;

namespace {

std::string requestLine(const std::string& body)
{
    return body + hexDigits(static_cast<unsigned>(lineChecksum(body)), 2);
}

// A behaviour of its own: answers command 33h, counts writes and ticks, takes the verb "probe".
class ProbeService : public DriveService
{
public:
    std::optional<std::string> command(const Request& r, DriveContext& drive) override
    {
        // An empty result leaves the request to the other services.
        if (r.command != 0x33)
            return std::nullopt;
        return drive.dataReply(r, "AB");
    }
    void registerWritten(uint16_t address, uint16_t value, DriveContext&) override
    {
        // Address and value as eight digits: 2000 and 1234 give "20001234".
        writes.push_back(hexDigits(address, 4) + hexDigits(value, 4));
    }
    void tick(DriveContext& drive) override { lastTick = drive.nowMs(); }
    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words,
                                                    DriveContext&) override
    {
        // An unknown verb is passed on in the same way as an unknown request.
        if (words[0] != "probe")
            return std::nullopt;
        return std::vector<std::string>{"probed", "OK"};
    }
    void dump(std::vector<std::string>& lines) const override
    {
        lines.push_back("probe.writes=" + std::to_string(writes.size()));
    }

    std::vector<std::string> writes;
    // Below any time used here, so a tick that never came would show.
    int64_t lastTick = -1;
};

TEST(DriveServices, AnAddedServiceTakesItsRequestsWritesTicksAndControlCommands)
{
    DriveState state;
    FaultPlan faults;
    DriveProtocol protocol{state, faults, DriveIdentity{}, '1'};
    // The protocol's services own the probe, so this reference is good only while the protocol
    // lives.
    ProbeService& probe = protocol.services().add(std::make_unique<ProbeService>());
    ControlCommands commands{state, faults, &protocol.services()};

    EXPECT_EQ(protocol.respond(requestLine("N120733")), finishReply("N120733AB", true));
    EXPECT_EQ(protocol.respond(requestLine("N16006A")).value_or("").substr(0, 7),
              "N12006A"); // earlier service
    EXPECT_EQ(protocol.respond(requestLine("W1120001234")), finishReply("W1120001234", true));
    EXPECT_EQ(protocol.respond(requestLine("W1177770001")),
              finishReply("W1377770000", true)); // refused: unheard
    // One entry only: the refused write to 7777 was not reported.
    EXPECT_EQ(probe.writes, std::vector<std::string>{"20001234"});

    protocol.tick(250);
    EXPECT_EQ(probe.lastTick, 250);
    protocol.tick(100); // the clock never runs back
    EXPECT_EQ(probe.lastTick, 250);

    EXPECT_EQ(commands.execute("probe"), (std::vector<std::string>{"probed", "OK"}));
    const std::vector<std::string> dump = commands.execute("dump");
    EXPECT_NE(std::find(dump.begin(), dump.end(), "probe.writes=1"), dump.end());
    EXPECT_EQ(dump.back(), "OK");
    // rfind() from position 0 tests for the prefix alone.
    EXPECT_EQ(commands.execute("unheard of").front().rfind("ERROR", 0), 0u);
}

} // namespace
