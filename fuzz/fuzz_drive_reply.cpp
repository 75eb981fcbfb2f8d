// Drive replies: the reply fields, the classification against a request, the error check and where a
// reply starts in a received line.
#include "comm/DriveErrorText.h"
#include "comm/DriveMessage.h"
#include "comm/TerminalEngine.h"
#include "comm/UploadedLine.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first line is the request in flight, the rest the received text.
    const qsizetype cut = text.indexOf(u'\n');
    const QString request = cut < 0 ? QStringLiteral("W10000000000\r") : text.left(cut);
    const QString received = cut < 0 ? text : text.mid(cut + 1);

    const comm::DriveReply reply(received);
    (void)reply.isWellFormed();
    (void)reply.hasValidChecksum();
    (void)reply.statusWord();
    (void)reply.commandData();
    (void)reply.variableValue();
    (void)reply.id();
    (void)reply.code();
    (void)comm::ClassifyReply(reply, request);
    (void)comm::IsReplyToRequest(reply, request);

    comm::ErrorTable errors;
    for (const bool checksums : {false, true})
        (void)comm::FormatDriveError(received, request, errors, checksums);
    (void)comm::TerminalEngine::ReplyStart(received);

    // A program line read back, against a catalogue of every argument width.
    static const QList<comm::CommandDefinition> catalogue = [] {
        QList<comm::CommandDefinition> commands(3);
        const char* widths[] = {"8", "16", "32"};
        for (int c = 0; c < 3; ++c) {
            commands[c].opCode = 0x41 + c;
            commands[c].argumentCount = 6;
            for (int i = 1; i <= 6; ++i) {
                commands[c].arguments[size_t(i)].physicalType = QString::fromLatin1(widths[(c + i) % 3]);
                commands[c].arguments[size_t(i)].logicalType = i == 1 ? QStringLiteral("List") : QStringLiteral("Number");
                commands[c].arguments[size_t(i)].minimum = i % 2 ? -1 : 0;
            }
        }
        return commands;
    }();
    (void)comm::DecodeUploadedLine(received, catalogue, nullptr);
    return 0;
}
