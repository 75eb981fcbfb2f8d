// Answers of the communication library as the gateway layer turns them into drive replies: the first
// byte picks the mode and the request in flight, the rest is the raw result. Whatever the bytes, the
// result is a drive reply that answers the request, a data error, another request's reply or a
// communication error.
#include "comm/DriveMessage.h"
#include "comm/GatewayFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace comm::gateway;
    if (size == 0)
        return 0;
    static const QString requests[] = {
        *comm::BuildDriveRequest(0, QStringLiteral("0304"), {}, comm::DRIVE_READ),
        *comm::BuildDriveRequest(0, QStringLiteral("0304"), QStringLiteral("ABCD"), comm::DRIVE_WRITE),
        QStringLiteral("N06003F00000000E2\r"),
    };
    const QString& request = requests[data[0] % 3];
    const ReplyKey answer =
        ReplyKey::Of(request, request.startsWith(u'N') ? QStringLiteral("3F") : QString());
    const bool remote = (data[0] & 0x80) != 0;
    const QByteArray raw(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const GatewayReply reply = DecodeReply(raw, remote, request, answer, BuildDriveCommand(request));
    if (reply.kind == GatewayReply::DriveReply &&
        (!comm::IsReplyToRequest(comm::DriveReply(reply.driveReply), request) ||
         !answer.IsAnsweredBy(comm::DriveReply(reply.driveReply), false) ||
         !reply.driveReply.endsWith(u'\r')))
        std::abort();
    if (reply.kind != GatewayReply::DataError && !reply.detail.isEmpty())
        std::abort();
    return 0;
}
