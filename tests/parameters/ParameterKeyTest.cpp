/*
 * Checks the conversions between a parameter key, its register address and the register number.
 * One table drives both the key check and the address conversion, so the two have to agree on
 * which texts are keys: the prefix in either case, followed by exactly three hexadecimal digits.
 */
#include "parameters/ParameterKey.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace {

using parameters::IsParameterKey;
using parameters::ParameterKeyOfNumber;
using parameters::RegisterAddressOfKey;

struct KeyCase
{
    const char* key;
    // Empty for a text that is not a key.
    std::optional<const char*> address;
};

const KeyCase kKeys[] = {
    {"Pn50A", "050A"},       {"PnF0F", "0F0F"},        {"Pn103", "0103"},       {"Pn000", "0000"},
    {"pn50a", "050A"},       {"PN2bb", "02BB"},        {"", std::nullopt},      {"Pn", std::nullopt},
    {"Pn5", std::nullopt},   {"Pn50AB", std::nullopt}, {"Px50A", std::nullopt}, {"PnG00", std::nullopt},
    {"Pn 50", std::nullopt},
};

TEST(ParameterKeyTest, KeyGivesRegisterAddress)
{
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(IsParameterKey(c.key), c.address.has_value());
        const std::optional<QString> address = RegisterAddressOfKey(c.key);
        ASSERT_EQ(address.has_value(), c.address.has_value());
        if (address) {
            EXPECT_EQ(address->toStdString(), *c.address);
        }
    }
}

TEST(ParameterKeyTest, RegisterNumberGivesThreeDigitKey)
{
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0x50A, "Pn50A"}, {0x1A4, "Pn1A4"}, {0x080, "Pn080"},
        {0x000, "Pn000"}, {0xFFF, "PnFFF"}, {0x2004, "Pn2004"},
    };
    for (const auto& [number, key] : cases) {
        EXPECT_EQ(ParameterKeyOfNumber(number).toStdString(), key);
        // A number above 0xFFF still gives a text, but with four digits: 0x2004 becomes Pn2004,
        // which the key check refuses.
        EXPECT_EQ(IsParameterKey(ParameterKeyOfNumber(number)), number <= 0xFFF) << key;
    }
}

} // namespace
