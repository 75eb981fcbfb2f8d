#pragma once

#include "DriveState.h"
#include "FaultPlan.h"
#include "LineProtocol.h"

#include <optional>
#include <string>

namespace drivesim {

// Mode digits of the drive's error replies to "W" requests (the program reports 0x100 + 0x10 * access
// mode + this digit).
inline constexpr char kRegisterUnknown = '3';    // no such register
inline constexpr char kRegisterReadOnly = '4';   // the register cannot be written
inline constexpr char kRegisterOutOfRange = '5'; // value outside the register's limits, or too many words
inline constexpr char kRegisterLocked = '7';     // needs the password while writing is locked
inline constexpr char kRegisterBadFormat = '9';  // not hexadecimal, wrong length or wrong checksum

// Codes of the drive's "N" error replies.
inline constexpr int kCommandBadChecksum = 0x07;
inline constexpr int kCommandBadFormat = 0x08;

// Command codes with their own handling in the drive.
inline constexpr int kCommandStatus = 0x56;
inline constexpr int kCommandCapabilities = 0x48;
inline constexpr int kCommandVersion = 0x3F;
inline constexpr int kCommandModel = 0x6A;
inline constexpr int kCommandBuild = 0x78;
inline constexpr int kCommandProgramStart = 0x5E;
inline constexpr int kCommandStore = 0x60;
inline constexpr int kCommandCamStart = 0x7B;
inline constexpr int kCommandServo = 0x45;
inline constexpr int kCommandStop = 0x54;
inline constexpr int kCommandRunProgram = 0x4E;

inline constexpr int kMaxBlockWords = 0x1000;

// Answers one request line: the reply (CR included), or nothing when the line is not a request of the
// drive or the fault plan drops it.
class DriveProtocol
{
public:
    DriveProtocol(DriveState& state, FaultPlan& faults, DriveIdentity identity, char node);

    std::optional<std::string> respond(const std::string& line);

private:
    std::string respondRegister(const Request& r);
    std::string respondCommand(const Request& r);
    std::string registerError(const Request& r, char mode);
    std::string commandError(int code, const std::string& id);
    std::string statusReply(const Request& r, char mode = '0');
    std::string dataReply(const Request& r, const std::string& data);
    std::string blockRead(const Request& r);
    std::string finish(std::string body) const;
    void applyCommand(const Request& r);
    std::string programLine(); // next stored program line, or the end mark

    DriveState& m_state;
    FaultPlan& m_faults;
    DriveIdentity m_identity;
    char m_node;
    int m_lineCursor = 0; // program lines read back since the last other request
};

} // namespace drivesim
