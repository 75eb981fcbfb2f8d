#pragma once

#include "CompowayFaults.h"
#include "DriveService.h"

namespace drivesim {

// The control verbs of the CompoWay/F and FINS faults and their dump keys:
//   cwf endcode HH [CODE]  the next answer has end code HH (and response code CODE, default 0000) and
//                          is not carried out
//   cwf text TEXT          the next answer has end code 00 and this text after it
//   cwf bcc                the next response frame has a wrong BCC
//   fins error MMSS        the next FINS response has this end code (hexadecimal)
//   fins sid               the next FINS response has another SID
//   fins drop N            the gateway leaves the next N commands unanswered
// dump: cwf.frames, fins.commands, fins.port.
class CompowayFaultService : public DriveService
{
public:
    explicit CompowayFaultService(CompowayFaults& faults)
        : m_faults(faults)
    {}

    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words,
                                                    DriveContext& drive) override;
    void dump(std::vector<std::string>& lines) const override;

private:
    std::optional<std::vector<std::string>> compowayVerb(const std::vector<std::string>& words);
    std::optional<std::vector<std::string>> finsVerb(const std::vector<std::string>& words);

    CompowayFaults& m_faults;
};

} // namespace drivesim
