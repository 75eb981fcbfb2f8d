#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Helpers for the control channel's commands (ControlCommands and the services' own verbs).
namespace drivesim {

// A whole number in the base; base 0 reads decimal, or hexadecimal after "0x".
std::optional<long> controlNumber(const std::string& text, int base);
// The same, only inside low ... high.
std::optional<long> controlNumberIn(const std::string& text, int base, long low, long high);

// The command "VERB... MS" (the words of verb, then one number of milliseconds up to 600000): sets ms
// and answers OK, or the error; nothing when the words begin otherwise.
std::optional<std::vector<std::string>>
millisecondsCommand(const std::vector<std::string>& words, const std::vector<std::string>& verb, int64_t& ms);

inline std::vector<std::string> controlError(const std::string& reason)
{
    return {"ERROR " + reason};
}

inline std::vector<std::string> controlOk()
{
    return {"OK"};
}

} // namespace drivesim
