// Drive replies: the reply fields, the classification against a request, the error check and where a
// reply starts in a received line (checked against the plain search).
#include "comm/DriveErrorText.h"
#include "comm/DriveMessage.h"
#include "comm/TerminalEngine.h"
#include "comm/UploadedLine.h"
#include "comm/VariableDirectory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// Variables 0 to 9 have names.
class NumberedVariables : public comm::VariableDirectory
{
public:
    std::optional<int> VariableIndex(const QString& name) const override
    {
        bool ok = false;
        const int index = name.mid(3).toInt(&ok);
        return name.startsWith(QLatin1String("Var")) && ok && index >= 0 && index < 10 ? std::optional(index)
                                                                                       : std::nullopt;
    }
    std::optional<QString> VariableName(int index) const override
    {
        return index >= 0 && index < 10 ? std::optional(QStringLiteral("Var%1").arg(index)) : std::nullopt;
    }
};

// Where a reply starts, found the plain way: a reply built at every letter.
int PlainReplyStart(const QString& line)
{
    int wellFormed = -1;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] != u'W' && line[i] != u'N')
            continue;
        const comm::DriveReply candidate(line.mid(i));
        if (!candidate.isWellFormed())
            continue;
        if (candidate.hasValidChecksum())
            return i;
        if (wellFormed < 0)
            wellFormed = i;
    }
    if (wellFormed >= 0)
        return wellFormed;
    const int lastW = int(line.lastIndexOf(u'W'));
    return lastW >= 0 ? lastW : qMax(0, int(line.lastIndexOf(u'N')));
}

// The received text with other checksum characters: the two before a closing CR, else the last two.
QString WithChecksum(const QString& received, QStringView checksum)
{
    QString text = received;
    const qsizetype end = text.endsWith(u'\r') ? text.size() - 1 : text.size();
    if (end >= 3)
        text.replace(end - 2, 2, checksum.toString());
    return text;
}

bool SameLine(const std::optional<comm::UploadedLine>& a, const std::optional<comm::UploadedLine>& b)
{
    return a.has_value() == b.has_value() &&
           (!a || (a->display == b->display && a->parseText == b->parseText));
}

} // namespace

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
    // The engine's running checksums find the same start as building a reply at every letter.
    if (comm::TerminalEngine::ReplyStart(received) != PlainReplyStart(received))
        std::abort();

    // A program line read back, against a catalogue of every argument width.
    static const QList<comm::CommandDefinition> catalogue = [] {
        QList<comm::CommandDefinition> commands(3);
        const char* widths[] = {"8", "16", "32"};
        for (int c = 0; c < 3; ++c) {
            commands[c].opCode = 0x41 + c;
            commands[c].argumentCount = 6;
            for (int i = 1; i <= 6; ++i) {
                commands[c].arguments[size_t(i)].physicalType = QString::fromLatin1(widths[(c + i) % 3]);
                comm::CommandListRecord& argument = commands[c].arguments[size_t(i)];
                argument.logicalType = i == 1   ? QStringLiteral("List")
                                       : i == 2 ? QStringLiteral("Variables")
                                                : QStringLiteral("Number");
                argument.minimum = i % 2 ? -1 : 0;
                argument.items[0] = {QStringLiteral("Off"), 0};
                argument.items[1] = {QStringLiteral("On"), 1};
            }
        }
        return commands;
    }();
    static const NumberedVariables variables;
    for (const comm::VariableDirectory* directory :
         {static_cast<const comm::VariableDirectory*>(nullptr),
          static_cast<const comm::VariableDirectory*>(&variables)}) {
        const std::optional<comm::UploadedLine> line =
            comm::DecodeUploadedLine(received, catalogue, directory);
        if (line && line->line.m_nArgumentCount > comm::kMaxArguments)
            std::abort();
        // The checksum is never read as a field.
        for (const QStringView checksum : {u"00", u"FF"}) {
            if (!SameLine(line,
                          comm::DecodeUploadedLine(WithChecksum(received, checksum), catalogue, directory)))
                std::abort();
        }
    }
    return 0;
}
