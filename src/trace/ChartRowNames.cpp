/*
 * Looks up a grid row's fixed English name in a constant table, where the position is the row
 * number; in the trigger table row 0 is the blank header and row 1 is "Source".
 */
#include "trace/ChartRowNames.h"

#include <array>

namespace trace {

namespace {

const std::array<const char*, 8> kTriggerRows = {
    "", // the header
    "Source",
    "Slope",
    "Level",
    "Pre-trigger [%]",
    "Sampling Time [\u00b5s]",
    "1-I/0 Data Selection",
    "2-I/0 Data Selection",
};
const std::array<const char*, 5> kShowRows = {"Y1", "Y2", "I/O 1", "I/O 2", "Caption"};

template <size_t N>
QString nameOf(const std::array<const char*, N>& names, long row)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. Rows past the end
    // give an empty string.
    return row >= 0 && size_t(row) < N ? QString::fromUtf8(names[size_t(row)]) : QString();
}

} // namespace

QString TriggerRowName(long row)
{
    return nameOf(kTriggerRows, row);
}

QString ShowRowName(long row)
{
    return nameOf(kShowRows, row);
}

} // namespace trace
