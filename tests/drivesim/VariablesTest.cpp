#include "DriveUnderTest.h"

#include <gtest/gtest.h>

using namespace drivesim;
using namespace drivesim::testing;

namespace {

TEST(Variables, TheValuesRequestIsAnsweredInMode3WithTheValuesInOrder)
{
    DriveUnderTest drive;
    ASSERT_EQ(drive.control("var User1 -1").back(), "OK");
    drive.expectExchanges({
        {"N160062020001"
         "0302",
         "N1300620002"
         "02"
         "FFFFFFFF"
         "00000064"},
        {"N16006200", "N1300620002"
                      "00"}, // nothing watched
        {"N1E0062000100"
         "01",
         "N1300620002"
         "01"
         "FFFFFFFF"},                     // with the data byte
        {"N160062010055", "N11000D0002"}, // no variable 0055h
        {"N1600620201"
         "00",
         "N1100020002"}, // fewer indexes than the count
        {"N160062010001"
         "0002",
         "N1100020002"}, // more
        {"N16006201000G", "N1100020002"},
        {"N160062", "N1100020002"},
    });
}

TEST(Variables, SetVariableWritesAVariableAndRefusesWhatItMayNot)
{
    DriveUnderTest drive;
    drive.expectExchanges({
        {"N1A01510000010000002A", "N1001510002"}, // User1 := 42, Immediate mode with the data byte
        {"N120251000200000007", "N1002510002"},   // User2 := 7, without the data byte
        {"N1B0351020002"
         "00000001",
         "N1003510002"},                          // User2 := User1 (argument 2 a variable)
        {"N1A0451000001FFFFFFFE", "N1004510002"}, // User1 := -2
        {"N1A0551000302000000C8", "N1005510002"}, // OverrideValue := 200
        {"N1A0651000302000000C9", "N1106030002"}, // 201 is above its maximum
        {"N1A075100010000000001", "N11070E0002"}, // ActualPosition is read only
        {"N1A085100005500000000", "N11080D0002"}, // no variable 0055h
        {"N1A0951020001"
         "00000055",
         "N11090D0002"},                      // nor as the source
        {"N1A0A510000010000", "N110A020002"}, // argument fields too short
    });
    EXPECT_EQ(drive.dumped("var.User1"), "-2");
    EXPECT_EQ(drive.dumped("var.User2"), "42");
    EXPECT_EQ(drive.dumped("var.OverrideValue"), "200");
    EXPECT_EQ(drive.dumped("var.ActualPosition"), "0");
}

TEST(Variables, TheControlChannelSetsAnyVariableByNameOrIndex)
{
    DriveUnderTest drive;
    const std::pair<const char*, const char*> good[] = {
        {"var actualposition 123456", "var.ActualPosition"}, // read-only ones too, any case
        {"var 0x0302 -5", "var.OverrideValue"},              // by index, limits not applied
        {"var 2 0x7FFFFFFF", "var.User2"},
    };
    for (const auto& [command, key] : good) {
        SCOPED_TRACE(command);
        EXPECT_EQ(drive.control(command).back(), "OK");
    }
    EXPECT_EQ(drive.dumped("var.ActualPosition"), "123456");
    EXPECT_EQ(drive.dumped("var.OverrideValue"), "-5");
    EXPECT_EQ(drive.dumped("var.User2"), "2147483647");
    for (const char* bad :
         {"var", "var User1", "var Nobody 1", "var 0x55 1", "var User1 x", "var User1 2147483648"})
        EXPECT_EQ(drive.control(bad).front().rfind("ERROR", 0), 0u) << bad;
    EXPECT_EQ(drive.ask("N16006201"
                        "0100"),
              reply("N1300620002"
                    "01"
                    "0001E240"));
}

} // namespace
