#pragma once

#include "ControlCommands.h"
#include "DriveProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The drive's protocol with its standard services, driven request by request and tick by tick.
namespace drivesim::testing {

// A request line with its checksum, as the program sends it (without the CR).
inline std::string request(const std::string& body)
{
    return body + hexDigits(static_cast<unsigned>(lineChecksum(body)), 2);
}

// The reply expected for a body, with its checksum and CR.
inline std::string reply(const std::string& body)
{
    return finishReply(body, true);
}

// The program variables of the tests: two user variables, a read-only one and one with limits.
inline std::vector<Variable> testVariables()
{
    return {
        {"User1", 0x0001, false, INT32_MIN, INT32_MAX, 0},
        {"User2", 0x0002, false, INT32_MIN, INT32_MAX, 0},
        {"ActualPosition", 0x0100, true, INT32_MIN, INT32_MAX, 0},
        {"HomeDone", 0x0108, true, 0, 1, 0},
        {"OverrideValue", 0x0302, false, 0, 200, 100},
    };
}

// A request and the reply it must get.
struct Exchange
{
    const char* request;
    const char* reply;
};

struct DriveUnderTest
{
    explicit DriveUnderTest(uint32_t capabilities = 0x02400000)
        : identity{"AB", "300F", "300", capabilities}
    {
        RegisterCell jogSpeed;
        jogSpeed.value = 600;
        jogSpeed.maximum = 10000;
        state.seed(0x0304, jogSpeed);
        jogSpeed.value = 50;
        state.seed(0x0383, jogSpeed);
        RegisterCell encoder;
        encoder.value = 0x1234;
        encoder.needRestart = true;
        state.seed(0x0002, encoder);
        for (const Variable& variable : testVariables())
            state.variables().define(variable);
    }

    std::string ask(const std::string& body) { return protocol.respond(request(body)).value_or("<none>"); }
    void expectExchanges(const std::vector<Exchange>& exchanges)
    {
        for (const Exchange& e : exchanges)
            EXPECT_EQ(ask(e.request), reply(e.reply)) << e.request;
    }
    void at(int64_t ms) { protocol.tick(ms); }
    std::vector<std::string> control(const std::string& line) { return commands.execute(line); }
    // The value of a dump key, "<none>" when the dump lacks it.
    std::string dumped(const std::string& key)
    {
        const std::vector<std::string> lines = commands.execute("dump");
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& line) { return line.rfind(key + "=", 0) == 0; });
        return it == lines.end() ? "<none>" : it->substr(key.size() + 1);
    }

    DriveState state;
    FaultPlan faults;
    DriveIdentity identity;
    DriveProtocol protocol{state, faults, identity, '1'};
    ControlCommands commands{state, faults, &protocol.services()};
};

} // namespace drivesim::testing
