// Configuration strings "[GROUP]KEY:VALUE;...": reading and setting single keys.
#include "GwlinkTestSupport.h"

#include "gwlink/gwlink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The literals join without a separator, so this is one string of three groups. DEV occurs both as
// a group and as a key.
constexpr const char* DirectDefault =
    "[DEV]GATE:FALSE;REMOTE:TRUE;CPU:CPU1;DEV:COMPOWAYFDEVICE;[NET]NET:CompowayF;"
    "TMO:2000;FRAME:512;[DRVR]PORT:COM1,9600,Even,7,1;";

struct GetCase
{
    const char* name;
    const char* config;
    const char* group;
    const char* key;
    GwlResult result;
    // What the buffer must hold afterwards; a failed call is expected to leave an empty string.
    const char* value;
};

class ConfigGet : public ::testing::TestWithParam<GetCase>
{};

TEST_P(ConfigGet, ReadsTheFirstMatchingKey)
{
    const GetCase& c = GetParam();
    // Filled beforehand, so the test can tell a call that wrote an empty string from one that left
    // the buffer alone.
    char value[GWL_CONFIG_SIZE] = "untouched";
    EXPECT_EQ(resultText(gwlGetConfigValue(c.config, c.group, c.key, value, sizeof value)),
              resultText(c.result));
    EXPECT_STREQ(value, c.value);
}

// A group may occur more than once: the search goes on into its later parts and the first match
// wins, so X in [A]X:1;[B]X:2;[A]X:3 is 1. A pair is split at its first colon and ends at the
// semicolon, which lets a value hold colons and brackets. Malformed text is reported even where
// the wanted pair is well formed, as for key Y in X:1;[A]Y:2;. The case names become test names,
// so they have to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigGet,
    ::testing::Values(
        GetCase{"PortList", DirectDefault, "DRVR", "PORT", GWL_OK, "COM1,9600,Even,7,1"},
        GetCase{"TimeOut", DirectDefault, "NET", "TMO", GWL_OK, "2000"},
        GetCase{"NamesIgnoreCase", DirectDefault, "net", "tmo", GWL_OK, "2000"},
        GetCase{"KeyOfAnotherGroup", DirectDefault, "DEV", "TMO",
                gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_KEY_NOT_FOUND), ""},
        GetCase{"MissingGroup", DirectDefault, "CompoWayF", "NodeNumber",
                gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_KEY_NOT_FOUND), ""},
        GetCase{"EmptyValue", "[INFO]UNITADDR:", "INFO", "UNITADDR", GWL_OK, ""},
        GetCase{"LastPairWithoutSemicolon", "[A]X:1;Y:2", "A", "Y", GWL_OK, "2"},
        GetCase{"RepeatedGroupFirstKeyWins", "[A]X:1;[B]X:2;[A]X:3;Y:4;", "a", "x", GWL_OK, "1"},
        GetCase{"KeyInRepeatedGroup", "[A]X:1;[B]X:2;[A]Y:4;", "A", "Y", GWL_OK, "4"},
        GetCase{"ValueWithColonAndBracket", "[EM]EM:E,0,32768,WORD:RW]1;", "EM", "EM", GWL_OK,
                "E,0,32768,WORD:RW]1"},
        GetCase{"EmptyConfiguration", "", "A", "X", gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_KEY_NOT_FOUND), ""},
        GetCase{"TextBeforeFirstGroup", "X:1;[A]Y:2;", "A", "Y",
                gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_MALFORMED), ""},
        GetCase{"UnclosedGroup", "[A", "A", "X", gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_MALFORMED), ""},
        GetCase{"PairWithoutColon", "[A]X;", "A", "X", gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_MALFORMED), ""},
        GetCase{"EmptyKey", "[A]:1;", "A", "", gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_MALFORMED), ""},
        GetCase{"EmptyGroupName", "[]X:1;", "", "X", gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_MALFORMED), ""},
        GetCase{"ControlCharacter", "[A]X:1\n;", "A", "X", gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_MALFORMED),
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SetCase
{
    const char* name;
    const char* config;
    const char* group;
    const char* key;
    const char* value;
    GwlResult result;
    // The whole text afterwards; for a refused call it equals the text before.
    const char* after;
};

class ConfigSet : public ::testing::TestWithParam<SetCase>
{};

TEST_P(ConfigSet, ChangesTheTextOnlyOnSuccess)
{
    const SetCase& c = GetParam();
    char config[GWL_CONFIG_SIZE] = {};
    // The call edits the text in place, so the literal is copied into a writable buffer.
    std::strcpy(config, c.config);
    EXPECT_EQ(resultText(gwlSetConfigValue(config, sizeof config, c.group, c.key, c.value)),
              resultText(c.result));
    EXPECT_STREQ(config, c.after);
}

// A new key goes to the end of its group, not of the text, and a new group goes last. Adding
// closes an open last pair with a semicolon, while replacing its value leaves it open: [A]X:1
// becomes [A]X:22. A semicolon in a value, a colon in a key or a bracket in a group name is
// refused, because the text would then read back as something else.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigSet,
    ::testing::Values(
        SetCase{"ReplacesValue", "[NET]NET:CompowayF;TMO:2000;FRAME:512;", "NET", "TMO", "1000", GWL_OK,
                "[NET]NET:CompowayF;TMO:1000;FRAME:512;"},
        SetCase{"ReplacesIgnoringCase", "[NET]TMO:2000;", "net", "tmo", "5", GWL_OK, "[NET]TMO:5;"},
        SetCase{"AddsKeyAtEndOfItsGroup", "[CompoWayF]NodeNumber:1;[NET]TMO:2000;", "CompoWayF",
                "NumberOfRetries", "0", GWL_OK, "[CompoWayF]NodeNumber:1;NumberOfRetries:0;[NET]TMO:2000;"},
        SetCase{"AddsGroupAtEnd", "[NET]TMO:2000;", "CompoWayF", "NodeNumber", "1", GWL_OK,
                "[NET]TMO:2000;[CompoWayF]NodeNumber:1;"},
        SetCase{"ClosesAnOpenLastPair", "[A]X:1", "A", "Y", "2", GWL_OK, "[A]X:1;Y:2;"},
        SetCase{"ClosesAnOpenLastPairBeforeNewGroup", "[A]X:1", "B", "Y", "2", GWL_OK, "[A]X:1;[B]Y:2;"},
        SetCase{"ReplacesOpenLastPair", "[A]X:1", "A", "X", "22", GWL_OK, "[A]X:22"},
        SetCase{"EmptyConfiguration", "", "DRVR", "PORT", "COM2,19200,Even,7,1", GWL_OK,
                "[DRVR]PORT:COM2,19200,Even,7,1;"},
        SetCase{"EmptyValue", "[A]X:1;", "A", "X", "", GWL_OK, "[A]X:;"},
        SetCase{"ValueWithSemicolon", "[A]X:1;", "A", "X", "1;Y:2",
                gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_BAD_VALUE), "[A]X:1;"},
        SetCase{"KeyWithColon", "[A]X:1;", "A", "X:Y", "1", gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_BAD_NAME),
                "[A]X:1;"},
        SetCase{"GroupWithBracket", "[A]X:1;", "A]", "X", "1",
                gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_BAD_NAME), "[A]X:1;"},
        SetCase{"MalformedConfiguration", "X:1;", "A", "X", "1",
                gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_MALFORMED), "X:1;"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lengths are bounded only by the 4096-byte buffer of a configuration.
TEST(ConfigLength, LongValuesUpToTheBufferAreKeptWhole)
{
    const std::string head = "[DEV]DEV:";
    // The head has 9 characters, so the value gets 4096 - 1 - 9 - 1 = 4085, and the terminating
    // zero takes the last byte.
    const std::string fits(GWL_CONFIG_SIZE - 1 - head.size() - 1, 'x'); // head + value + ';' = 4095
    char config[GWL_CONFIG_SIZE] = "[DEV]DEV:CS1G-H;";
    ASSERT_EQ(gwlSetConfigValue(config, sizeof config, "DEV", "DEV", fits.c_str()), GWL_OK);
    EXPECT_EQ(std::strlen(config), GWL_CONFIG_SIZE - 1);

    char value[GWL_CONFIG_SIZE];
    ASSERT_EQ(gwlGetConfigValue(config, "DEV", "DEV", value, sizeof value), GWL_OK);
    EXPECT_EQ(value, fits);

    const std::string before = config;
    // One character more makes 4096 without the terminator. That exceeds the limit of a
    // configuration itself, hence the configuration error class and not the call error of the next
    // test.
    EXPECT_EQ(gwlSetConfigValue(config, sizeof config, "DEV", "DEV", (fits + "y").c_str()),
              gwlError(GWL_CLASS_CONFIG, GWL_CONFIG_TOO_LONG));
    EXPECT_EQ(config, before);
}

TEST(ConfigLength, ResultThatDoesNotFitTheCallersBufferIsRefused)
{
    // 14 characters now; FRAME:1004; adds 11, and 25 plus the terminator fill the 26 bytes
    // exactly.
    char config[26] = "[NET]TMO:2000;";
    EXPECT_EQ(gwlSetConfigValue(config, sizeof config, "NET", "FRAME", "1004"), GWL_OK);
    EXPECT_STREQ(config, "[NET]TMO:2000;FRAME:1004;");
    // NET:CompowayF; would add 14 more. The result is far below the 4096 limit, so the caller's
    // buffer is what is too small, and the old text must stay.
    EXPECT_EQ(gwlSetConfigValue(config, sizeof config, "NET", "NET", "CompowayF"),
              gwlError(GWL_CLASS_CALL, GWL_CALL_BUFFER_TOO_SMALL));
    EXPECT_STREQ(config, "[NET]TMO:2000;FRAME:1004;");

    // 1004 needs five bytes with its terminator. The value is refused as a whole, not cut to 100.
    char value[4];
    EXPECT_EQ(gwlGetConfigValue(config, "NET", "FRAME", value, sizeof value),
              gwlError(GWL_CLASS_CALL, GWL_CALL_BUFFER_TOO_SMALL));
    EXPECT_STREQ(value, "");
}

} // namespace
