/*
 * Tests the arithmetic and the formatting behind the trace read-outs. A cursor time becomes a
 * sample number counted from 1, or no number when it falls outside the recording, and axis titles
 * are joined with a value or a difference. The functions get what they need as arguments, so the
 * cases share no state and can stand in any order.
 */
#include "trace/TraceReadout.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The read-out bound counts samples, whatever the sampling period.
TEST(TraceReadout, SampleNumberUnderTheCursor)
{
    struct Case
    {
        double timeMs;
        double periodMs;
        int count;
        std::optional<int> number;
    };
    const Case cases[] = {
        {0.25, 0.25, 1000, 1},           {250.0, 0.25, 1000, 1000},
        {12.25, 0.25, 1000, 49},         {0.15, 0.25, 1000, 1}, // within half a period of the first sample
        {0.0, 0.25, 1000, std::nullopt}, {250.2, 0.25, 1000, std::nullopt},
        {9000.0, 10.0, 1000, 900}, // a long period: sample 900 lies far beyond 1000 ms
        {10000.0, 10.0, 1000, 1000},     {10010.0, 10.0, 1000, std::nullopt},
        {5.0, 0.0, 1000, std::nullopt},  {5.0, 0.25, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeMs) + " ms at " + std::to_string(c.periodMs));
        // The period goes in twice because sample 1 stands one period after time 0. So 12.25 ms at
        // 0.25 ms is sample 49, while 250.2 ms is nearest to number 1001, beyond the count of
        // 1000.
        EXPECT_EQ(trace::SampleNumberAt(c.timeMs, c.periodMs, c.periodMs, c.count), c.number);
    }
}

TEST(TraceReadout, AxisTitles)
{
    EXPECT_EQ(trace::TimeReadout(QStringLiteral("Time[ms]"), 12.375), QStringLiteral("Time[ms] = 12.375"));
    EXPECT_EQ(trace::ValueReadout(QStringLiteral("Motor Speed"), QStringLiteral("[Enc/ms]"), 41.6),
              QStringLiteral("Motor Speed[Enc/ms] = 42"));
    // The larger time comes first here and the larger value second below, yet both differences are
    // positive: 30.5 - 12.25 = 18.250 and 15 - (-20) = 35.
    EXPECT_EQ(trace::TimeDifferenceReadout(QStringLiteral("Time[ms]"), 30.5, 12.25),
              QStringLiteral("Time[ms](d=18.250)"));
    EXPECT_EQ(trace::ValueDifferenceReadout(QStringLiteral("Torque reference"), QString(), -20, 15),
              QStringLiteral("Torque reference(d=35)"));
}

} // namespace
