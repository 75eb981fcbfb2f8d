#include "DriveUnderTest.h"

#include <gtest/gtest.h>

using namespace drivesim;
using namespace drivesim::testing;

namespace {

// A control command to set the scene (or none), then a request and the reply it must get.
struct Step
{
    const char* control;
    const char* request;
    const char* reply;
};

void run(DriveUnderTest& drive, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.control ? s.control : "") + " " + s.request);
        if (s.control) {
            ASSERT_EQ(drive.control(s.control).back(), "OK");
        }
        EXPECT_EQ(drive.ask(s.request), reply(s.reply));
    }
}

TEST(RunCommands, ServoStopRunAndHomeFollowTheDrivesState)
{
    DriveUnderTest drive;
    run(drive, {
                   {nullptr, "N12014501", "N1001450006"},                  // servo on, Immediate mode
                   {nullptr, "N1A0245000", "N1102020006"},                 // data byte, argument too short
                   {nullptr, "N1A03450000", "N1003450002"},                // servo off, with the data byte
                   {"status emergency on", "N12044501", "N1004450001"},    // not ready: stays off
                   {"status emergency off", "N1B05450001", "N1005450006"}, // Sequential mode
                   {"alarm 0x51", "N1100", "N100000000A"},                 // an alarm takes the servo off
                   {nullptr, "N12064501", "N100645000A"},                  // and keeps it off
                   {"alarm clear", "N12074E0000", "N11070C0002"},          // run: no program stored
                   {"program add 48200", "N12084E0002", "N11080A0002"},    // start line beyond the program
                   {nullptr, "N12094E0000", "N10094E4002"},                // runs
                   {nullptr, "N120A4E0000", "N110A154002"},                // already running
                   {nullptr, "N120B5400", "N100B544002"},                  // stop "Off": the program goes on
                   {nullptr, "N120C5401", "N100C540002"},                  // stop "On" ends it
                   {nullptr, "N120D82", "N110D040002"},                    // home: not in Immediate mode
                   {nullptr, "N130E82", "N110E050002"},                    // nor with the servo off
                   {nullptr, "N120F4501", "N100F450006"},
                   {nullptr, "N131082", "N1010820006"}, // homed
                   {nullptr, "N12114E0001", "N10114E4006"},
                   {nullptr, "N131282", "N1112154006"},          // not while the program runs
                   {nullptr, "N12134500", "N1013450002"},        // servo off ends the program
                   {"alarm 0x51", "N12144E0000", "N11140F000A"}, // no run during an alarm
               });
    EXPECT_EQ(drive.dumped("motion.homed"), "1");
    EXPECT_EQ(drive.dumped("var.HomeDone"), "1");
    drive.control("restart");
    drive.at(10);
    EXPECT_EQ(drive.dumped("motion.homed"), "0");
    EXPECT_EQ(drive.dumped("var.HomeDone"), "0");
}

TEST(RunCommands, WorkModeDigitsAndArgumentFieldsMustFitTheCatalogue)
{
    DriveUnderTest drive;
    CommandShape delay{0x44, "Delay", false, true, true, {ArgumentShape{8, 0, false}}};
    CommandShape servo{0x45, "Servo", true, true, true, {ArgumentShape{2, 0, false}}};
    drive.state.commands().replace({delay, servo});
    run(drive, {
                   {nullptr, "N120144000003E8", "N1101040002"},   // Delay is not for Immediate mode
                   {nullptr, "N130244000003E8", "N1002440002"},   // Sequential
                   {nullptr, "N1B034400000003E8", "N1003440002"}, // Sequential with the data byte
                   {nullptr, "N130444000003E", "N1104020002"},    // seven digits
                   {nullptr, "N130544000003EG", "N1105020002"},   // not hexadecimal
                   {nullptr, "N12069901", "N1106010002"},         // no such command
                   {nullptr, "N12075B01", "N10075B0002"},         // a code of the protocol
                   {nullptr, "N16006A", "N12006A4142"},           // the model, as System Information asks
                   {nullptr, "N1E086A", "N1108080002"},           // data flag without the data byte
                   {nullptr, "N1E006A00", "N12006A4142"},
               });
}

} // namespace
