#pragma once

#include "CompowayFaults.h"
#include "CompowayFrames.h"

#include <optional>
#include <string>
#include <string_view>

namespace drivesim {

class DriveProtocol;

// The drive's CompoWay/F commands, answered from the same drive as its line requests:
//   3005: "3005" "000" and an "N" request from its mode digit up to its checksum; answered "3005", response
//         code "0000", "00" and the drive's reply from its node digit up to its checksum. The variables
//         request (mode 6, code 62h) and the cam points (mode 2, code 7Eh) come padded to 23 characters;
//         the drive takes as many as their count says.
//   3403: "3403" "00000001" register "0002"; answered with "00000001" register "0002" value.
//   3404: "3404" "00000001" register "0002" value; answered with the response code only.
// A register request that the drive refuses is answered with end code 0F and a response code for its
// reason; a command the drive does not know with 0F and "0401"; a text that is too short with end
// code 14. A request that the drive leaves unanswered (a restart, `drop N`) leaves the command
// unanswered.
class CompowayResponder
{
public:
    CompowayResponder(DriveProtocol& protocol, CompowayFaults& faults, char driveNode);

    // The drive's CompoWay/F node number (0 to 99).
    void setNode(int node) { m_node = node; }
    int node() const { return m_node; }

    // A whole command frame from the line: the response frame, or nothing for silence (another node, a
    // frame that is not one, a drive that does not answer).
    std::optional<std::string> respondToFrame(std::string_view frame);
    // The data of a FINS pass-through command 28 03 (node, sub-address, SID, text): node, sub-address,
    // end code and text of the answer, or nothing when the drive does not answer.
    std::optional<std::string> respondToPassThrough(const compoway::CommandFrame& command);
    // Whether the command is addressed to this drive.
    bool isForThisDrive(const compoway::CommandFrame& command) const;

private:
    struct Answer
    {
        std::string endCode;
        std::string text;
    };

    std::optional<Answer> answer(std::string_view text);
    std::optional<Answer> passThrough(std::string_view text);
    std::optional<Answer> readRegister(std::string_view text);
    std::optional<Answer> writeRegister(std::string_view text);
    std::optional<std::string> ask(const std::string& lineWithoutChecksum);

    DriveProtocol& m_protocol;
    CompowayFaults& m_faults;
    char m_driveNode;
    int m_node = 1;
};

} // namespace drivesim
