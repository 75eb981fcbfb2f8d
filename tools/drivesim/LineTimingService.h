#pragma once

#include "DriveService.h"

#include <QtGlobal>

namespace drivesim {

// What the line did with the replies: those sent at a baud rate, how much later, summed, their last
// characters went out than their wire time allows (the simulator's own lateness on a busy machine, which a
// real drive does not have), and how many are still on their way.
struct LineCounts
{
    qint64 replies = 0;
    qint64 lateNs = 0;
    qint64 queued = 0; // replies (or parts of a split one) not yet wholly sent; a held one not counted
};

// dump: line.replies, line.late_us, line.queued.
class LineTimingService : public DriveService
{
public:
    explicit LineTimingService(const LineCounts& counts)
        : m_counts(counts)
    {}

    void dump(std::vector<std::string>& lines) const override
    {
        lines.push_back("line.replies=" + std::to_string(m_counts.replies));
        lines.push_back("line.late_us=" + std::to_string(m_counts.lateNs / 1000));
        lines.push_back("line.queued=" + std::to_string(m_counts.queued));
    }

private:
    const LineCounts& m_counts;
};

} // namespace drivesim
