// FINS datagrams from a gateway PLC: header and response decoding; a decoded response is its
// header and the rest, unchanged.
#include "gwlink/FinsFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gwlink::fins;
    const QByteArray datagram(reinterpret_cast<const char*>(data), qsizetype(size));
    Header header;
    (void)decodeHeader(datagram, &header);
    Response response;
    if (!gwlFailed(decodeResponse(datagram, &response))) {
        if (encode(response.header, response.afterHeader) != datagram)
            std::abort();
        (void)endCodeResult(response.mainCode, response.subCode);
    }
    return 0;
}
