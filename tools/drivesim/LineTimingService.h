#pragma once

#include "DriveService.h"

#include <QtGlobal>

namespace drivesim {

// How the line kept the pace of the wire: the replies sent at a baud rate, and how much later, summed,
// their last characters went out than their wire time allows (the simulator's own lateness on a busy
// machine, which a real drive does not have).
struct LineLateness
{
    qint64 replies = 0;
    qint64 lateNs = 0;
};

// dump: line.replies, line.late_us.
class LineTimingService : public DriveService
{
public:
    explicit LineTimingService(const LineLateness& lateness)
        : m_lateness(lateness)
    {}

    void dump(std::vector<std::string>& lines) const override
    {
        lines.push_back("line.replies=" + std::to_string(m_lateness.replies));
        lines.push_back("line.late_us=" + std::to_string(m_lateness.lateNs / 1000));
    }

private:
    const LineLateness& m_lateness;
};

} // namespace drivesim
