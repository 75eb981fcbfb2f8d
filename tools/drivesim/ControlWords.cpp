/*
 * Parses the numbers in control commands strictly and builds a ready-made verb with one time
 * argument on top of that, for services to share.
 */
#include "ControlWords.h"

#include <algorithm>
#include <charconv>

namespace drivesim {

std::optional<long> controlNumber(const std::string& text, int base)
{
    std::string digits = text;
    if (base == 0) {
        base = 10;
        // "0x1F" becomes "1F" in base 16, which is 31. A bare "0x" is too short, stays decimal and
        // fails at the x.
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            digits = digits.substr(2);
            base = 16;
        }
    }
    long value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
    // ptr must reach the end, so "12ab" is refused in base 10; a value too large for long sets ec.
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

std::optional<std::vector<std::string>> millisecondsCommand(const std::vector<std::string>& words,
                                                            const std::vector<std::string>& verb, int64_t& ms)
{
    // Nothing means the verb belongs to someone else; once the first word matches, every mistake
    // is answered with the usage.
    if (words.empty() || words[0] != verb[0])
        return std::nullopt;
    std::string usage;
    for (const std::string& word : verb)
        usage += word + " ";
    const bool shape = words.size() == verb.size() + 1 && std::equal(verb.begin(), verb.end(), words.begin());
    const auto value = shape ? controlNumberIn(words.back(), 10, 0, 600000) : std::nullopt;
    if (!value)
        return controlError(usage + "MS, milliseconds from 0 to 600000");
    ms = *value;
    return controlOk();
}

} // namespace drivesim
