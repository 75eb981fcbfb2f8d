// The drive's reply to the trace set-up command 93 and the unit factors it carries.
#include "trace/UnitFactors.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString reply = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<trace::UnitFactors> factors = trace::UnitFactorsFromCommand93Reply(reply);
    if (factors && !trace::IsCommand93Reply(reply))
        std::abort();
    if (factors && (!std::isfinite(factors->drive1) || !std::isfinite(factors->drive2) ||
                    !std::isfinite(factors->user1) || !std::isfinite(factors->user2)))
        std::abort();
    return 0;
}
