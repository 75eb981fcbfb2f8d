/*
 * Takes CompoWay/F frames apart and builds them. decodeCommand checks the outer layout and leaves
 * the inside to decodePassThrough, which also serves data that comes without STX, ETX and BCC. A
 * wrong BCC does not make decoding fail; it is noted in bccOk, so the caller still has the node
 * and sub-address for an answer.
 */
#include "CompowayFrames.h"

#include "LineProtocol.h"

namespace drivesim::compoway {

namespace {

constexpr std::size_t kHeadSize = 5; // node, sub-address, SID

} // namespace

char blockCheck(std::string_view bytes)
{
    char check = 0;
    for (char c : bytes)
        check = static_cast<char>(check ^ c);
    return check;
}

std::optional<CommandFrame> decodePassThrough(std::string_view data)
{
    if (data.size() < kHeadSize)
        return std::nullopt;
    CommandFrame frame;
    frame.node = std::string(data.substr(0, 2));
    frame.subAddress = std::string(data.substr(2, 2));
    frame.sid = data[4];
    frame.text = std::string(data.substr(kHeadSize));
    // There is no BCC to check here; decodeCommand overwrites this with its own result.
    frame.bccOk = true;
    return frame;
}

std::optional<CommandFrame> decodeCommand(std::string_view frame)
{
    // STX, the head, ETX and BCC at least.
    if (frame.size() < kHeadSize + 3 || frame.front() != kStx || frame[frame.size() - 2] != kEtx)
        return std::nullopt;
    // STX, ETX and BCC fall away: the shortest frame, 8 bytes, leaves the 5 of the head and an
    // empty text.
    auto command = decodePassThrough(frame.substr(1, frame.size() - 3));
    if (command)
        command->bccOk = blockCheck(frame.substr(1, frame.size() - 2)) == frame.back();
    return command;
}

std::string encodeResponse(std::string_view node, std::string_view subAddress, std::string_view endCode,
                           std::string_view text)
{
    std::string frame(1, kStx);
    frame += node;
    frame += subAddress;
    frame += endCode;
    frame += text;
    frame += kEtx;
    // ETX must already be appended, since the check covers it; only STX is skipped.
    frame += blockCheck(std::string_view(frame).substr(1));
    return frame;
}

std::string printable(std::string_view frame)
{
    // A final byte after ETX is shown in hexadecimal even when printable, so a BCC of 41h reads
    // {41} and not A.
    std::string shown;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const char c = frame[i];
        if (c == kStx && i == 0)
            shown += "{STX}";
        else if (c == kEtx && i + 2 == frame.size())
            shown += "{ETX}";
        else if ((i + 1 == frame.size() && frame.size() > 1 && frame[i - 1] == kEtx) ||
                 static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            shown.append(1, '{').append(hexDigits(static_cast<unsigned char>(c), 2)).append(1, '}');
        else
            shown += c;
    }
    return shown;
}

} // namespace drivesim::compoway
