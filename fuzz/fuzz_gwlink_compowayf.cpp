// CompoWay/F frames from a serial line: finding a frame in received bytes, response and command
// decoding; a decoded command frame encodes back to the same bytes.
#include "gwlink/CompowayFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gwlink::compowayf;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Scan scan = scanFrame(bytes);
    const QByteArrayView frame =
        scan.status == Scan::Complete ? QByteArrayView(bytes).first(scan.length) : QByteArrayView(bytes);
    ResponseFrame response;
    (void)decodeResponse(frame, &response);
    CommandFrame command;
    if (!gwlFailed(decodeCommand(frame, &command)) &&
        encodeCommand(command.node, command.subAddress, command.sid, command.text) != frame)
        std::abort();
    return 0;
}
