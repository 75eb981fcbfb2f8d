#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace parameters {

// A parameter key is "Pn" and three hexadecimal digits, the parameter number (Pn000, Pn50A,
// PnF0F). Keys compare without regard to case; the catalogue writes them in upper case.
bool IsParameterKey(const QString& key);

// Register address of a key: its three digits left-padded with "0" to four, upper case
// ("Pn50A" gives "050A"). Nothing for a text that is not a key.
std::optional<QString> RegisterAddressOfKey(const QString& key);

// Key of a register number: "Pn" and the number in upper-case hexadecimal, padded to three
// digits (0x50A "Pn50A", 0x80 "Pn080"). A number above 0xFFF gives four digits and so names
// no parameter.
QString ParameterKeyOfNumber(std::uint16_t number);

} // namespace parameters
