#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The drive's side of the serial line protocol: checksums, request parsing and reply framing.
// Written on its own so that it can serve as the oracle for the program's codec.
namespace drivesim {

// Two's complement of the low byte of the sum of the hexadecimal pairs that follow the leading letter;
// a character that is not a hexadecimal digit adds nothing.
int lineChecksum(std::string_view textWithoutChecksum);
std::string hexDigits(unsigned value, int width); // upper case, zero padded, the low digits kept
// The value of 1 to 8 hexadecimal digits (either case); nothing for any other text.
std::optional<uint32_t> hexValue(std::string_view text);

struct Request
{
    enum class Kind { Register, Command, Invalid };
    Kind kind = Kind::Invalid;
    std::string line; // as received, without the CR
    char node = '0';
    bool checksumOk = false;
    std::string problem; // why the request cannot be carried out (bad format); empty when fine

    // "W": access '0' read, '1' write, '2' block read
    char access = '0';
    uint16_t address = 0;
    uint16_t data = 0;

    // "N"
    int mode = 0; // the mode digit's value; above 7 a data byte follows the command
    std::string id = "00";
    int command = 0; // 0 when the request carries no command field (status poll)
    bool hasDataByte = false;
    uint8_t dataByte = 0;
    std::string tail;
};

Request parseRequest(std::string_view line);

// Reply framing: the body followed by its checksum (or "00" when reply checksums are off) and CR.
// A block-read reply carries the checksum of its first 11 characters right behind them.
std::string finishReply(std::string body, bool checksumsOn);
std::string finishBlockReply(std::string header, std::string_view words, bool checksumsOn);

std::string registerReplyBody(char node, char mode, uint16_t address, uint16_t value);
std::string commandReplyBody(char node, char mode, std::string_view id, std::string_view code,
                             std::string_view data);

// Replaces the checksum of a finished reply with a wrong one (the reply keeps its length).
std::string corruptChecksum(std::string reply);

} // namespace drivesim
