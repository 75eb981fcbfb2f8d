// The simulated drive's CompoWay/F side: bytes on the line (request lines and frames, split as they
// come), and, after a line "!FINS", FINS datagrams to its gateway, one per input line.
#include "CompowayFaultService.h"
#include "CompowayInput.h"
#include "CompowayResponder.h"
#include "DriveProtocol.h"
#include "FinsGateway.h"
#include "Transcript.h"

#include <cstddef>
#include <cstdint>

// Runs the input against a simulated drive built afresh for each call, so its state does not carry
// over between inputs. The bytes before the first "!FINS" line go through the input splitter,
// whose pieces reach either the frame responder or the plain line protocol; what follows goes to
// the gateway as datagrams. Both paths work on the same responder and fault object.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace drivesim;
    DriveState state;
    state.seed(0x0304, RegisterCell{});
    state.variables().define(Variable{"User1", 1, false, INT32_MIN, INT32_MAX, 0});
    FaultPlan faults;
    DriveProtocol protocol(state, faults, DriveIdentity{}, '1');
    CompowayFaults compowayFaults;
    protocol.services().add(std::make_unique<CompowayFaultService>(compowayFaults));
    CompowayResponder responder(protocol, compowayFaults, '1');
    Transcript transcript;
    FinsGateway gateway(responder, compowayFaults, WireTiming{}, transcript);
    gateway.setUnits({128});

    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype fins = input.indexOf("!FINS\n");
    const QByteArray line = fins < 0 ? input : input.left(fins);
    CompowayInput incoming;
    // Seven bytes at a time make longer frames straddle calls, so the splitter has to carry a
    // partial piece over: 20 bytes arrive as 7, 7 and 6.
    for (qsizetype at = 0; at < line.size(); at += 7) {
        for (const CompowayInput::Piece& piece : incoming.take(line.mid(at, 7))) {
            if (piece.frame)
                (void)responder.respondToFrame(piece.bytes.toStdString());
            else
                (void)protocol.respond(piece.bytes.toStdString());
        }
    }
    if (fins >= 0) {
        for (const QByteArray& datagram : input.mid(fins + 6).split('\n'))
            (void)gateway.respond(datagram);
    }
    return 0;
}
