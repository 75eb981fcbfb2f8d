#pragma once

#include "DriveService.h"

#include <string>
#include <vector>

namespace drivesim {

// The program store: the start command (5Eh "01") opens a download, lines in Program mode ("4", or "C"
// with the data byte) are taken in, the end command (60h) stores them, and line reads in mode "5" ("D")
// give them back.
class ProgramService : public DriveService
{
public:
    std::optional<std::string> command(const Request& request, DriveContext& drive) override;

    const std::vector<std::string>& program() const { return m_program; }

private:
    std::string nextLine(DriveContext& drive);

    std::vector<std::string> m_program; // the request lines as received, without their checksums
    int m_lineCursor = 0;               // lines read back since the last other request
};

} // namespace drivesim
