#pragma once

#include "DriveService.h"

#include <map>
#include <string>
#include <vector>

namespace drivesim {

class DriveState;

// The program store. The start command (5Eh "01") opens a download; each line in Program mode (mode
// digit 4, or C with the data byte) is kept under its line number, the request's ID, so that a line sent
// again replaces itself; the end command (60h) stores lines 1 to n in place of the stored program and
// reports the store states B2 and then B0 (B1 when the store fails: lines missing, or made to fail). A
// line read in mode 5 (D) gives the stored line of its ID, or the end mark (mode 5, code 00). Capacity:
// the capability word's program code (100, 180 or 1024 lines); on the wire at most 255.
class ProgramService : public DriveService
{
public:
    // A stored line: the mode digit it came with (4, or C with a data byte), then the command code, the data
    // byte and the argument fields, e.g. "C5102000100000064".
    using Line = std::string;

    std::optional<std::string> command(const Request& request, DriveContext& drive) override;
    void restarted(DriveContext& drive) override;
    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words,
                                                    DriveContext& drive) override;
    void dump(std::vector<std::string>& lines) const override;

    const std::vector<Line>& program() const { return m_program; }
    static int capacity(uint32_t capabilities);

private:
    std::string takeLine(const Request& request, DriveContext& drive);
    std::string readLine(const Request& request, DriveContext& drive) const;
    void store(DriveState& state);

    std::vector<Line> m_program;    // the stored program, line 1 first
    std::map<int, Line> m_download; // the lines of the open download by line number
};

} // namespace drivesim
