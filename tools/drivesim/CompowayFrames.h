#pragma once

#include <optional>
#include <string>
#include <string_view>

// CompoWay/F framing on the drive's side, written on its own so that it can serve as the oracle for the
// program's gateway layer. A command frame is STX, node (2 decimal digits), sub-address (2), SID (1),
// the text (MRC, SRC and the data), ETX and BCC; a response frame carries the end code (2 hexadecimal
// digits) in place of the SID and, after it, MRC, SRC, the response code and the data. The BCC is the
// XOR of every byte after STX up to and including ETX.
namespace drivesim::compoway {

inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;

// End codes of a response frame.
inline constexpr std::string_view kEndNormal = "00";
inline constexpr std::string_view kEndCommandError = "0F"; // the command was refused; see the response code
inline constexpr std::string_view kEndBccError = "13";
inline constexpr std::string_view kEndFormatError = "14";

char blockCheck(std::string_view bytes);

struct CommandFrame
{
    std::string node;
    std::string subAddress;
    char sid = '0';
    std::string text;
    bool bccOk = false;
};

// The parts of a whole frame (STX first, ETX second to last); nothing when it is not laid out as one.
std::optional<CommandFrame> decodeCommand(std::string_view frame);

// The part of a command after STX and before ETX that the FINS pass-through carries: node, sub-address,
// SID and text; nothing when it is too short for the head.
std::optional<CommandFrame> decodePassThrough(std::string_view data);

// STX, node, sub-address, end code, text, ETX, BCC.
std::string encodeResponse(std::string_view node, std::string_view subAddress, std::string_view endCode,
                           std::string_view text);

// A frame in the transcript: STX and ETX as "{STX}" and "{ETX}", the BCC as "{xx}".
std::string printable(std::string_view frame);

} // namespace drivesim::compoway
