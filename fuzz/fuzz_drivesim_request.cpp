// The simulated drive's side of the line: request lines and control commands, one per input line.
// A line "!..." is a control command, "+..." a request body that gets its checksum, any other line is
// taken as it stands; the drive's clock moves on 37 ms a line.
#include "ControlCommands.h"
#include "DriveProtocol.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace drivesim;
    DriveState state;
    for (const uint16_t address : {0x0304, 0x0383, 0x0002})
        state.seed(address, RegisterCell{});
    state.variables().define(Variable{"User1", 1, false, INT32_MIN, INT32_MAX, 0});
    state.variables().define(Variable{"Inputs", 0x200, true, 0, 255, 0});
    FaultPlan faults;
    DriveProtocol protocol(state, faults, DriveIdentity{}, '1');
    ControlCommands commands(state, faults, &protocol.services());

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    int64_t now = 0;
    for (size_t start = 0; start <= input.size();) {
        const size_t end = std::min(input.find('\n', start), input.size());
        const std::string line(input.substr(start, end - start));
        start = end + 1;
        protocol.tick(now += 37);
        if (!line.empty() && line[0] == '!') {
            (void)commands.execute(line.substr(1));
        } else if (!line.empty() && line[0] == '+') {
            const std::string body = line.substr(1);
            (void)protocol.respond(body + hexDigits(static_cast<unsigned>(lineChecksum(body)), 2));
        } else {
            (void)protocol.respond(line);
        }
    }
    return 0;
}
