#include "ControlWords.h"

#include <charconv>

namespace drivesim {

std::optional<long> controlNumber(const std::string& text, int base)
{
    std::string digits = text;
    if (base == 0) {
        base = 10;
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            digits = digits.substr(2);
            base = 16;
        }
    }
    long value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<long> controlNumberIn(const std::string& text, int base, long low, long high)
{
    const auto value = controlNumber(text, base);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

} // namespace drivesim
