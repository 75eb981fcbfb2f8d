/*
 * Puts a simulated drive through jog moves by writing its registers, then compares the dumped
 * motion and position with worked figures. A write to 0x2000 chooses jog mode; writes to 0x2001
 * switch the servo on and start or end a move. The tests set the simulated time with at(), so a
 * position follows from speed times elapsed milliseconds. The order matters: jog mode first, then
 * servo on, then a direction.
 */
#include "DriveUnderTest.h"

#include <gtest/gtest.h>

using namespace drivesim;
using namespace drivesim::testing;

namespace {

std::string write(uint16_t address, uint16_t value)
{
    return "W11" + hexDigits(address, 4) + hexDigits(value, 4);
}

class Jog : public ::testing::Test
{
protected:
    // The echo shows that the write was accepted, not that anything moves: a direction sent
    // outside jog mode is echoed too.
    void jog(uint16_t step) { EXPECT_EQ(drive.ask(write(0x2001, step)), reply(write(0x2001, step))); }
    std::string motion() { return drive.dumped("jog.motion"); }
    std::string position() { return drive.dumped("jog.position"); }

    DriveUnderTest drive;
};

TEST_F(Jog, MovesAtTheJogSpeedWhileTheButtonIsHeld)
{
    drive.at(1000);
    jog(0x0002);
    EXPECT_EQ(motion(), "stop") << "not in jog mode";
    EXPECT_EQ(drive.ask(write(0x2000, 0x1002)), reply(write(0x2000, 0x1002)));
    EXPECT_EQ(drive.dumped("jog.mode"), "1");
    jog(0x0002);
    EXPECT_EQ(motion(), "stop") << "servo off";
    jog(0x0004); // the dialog's Servo ON
    EXPECT_EQ(drive.ask("N1100"), reply("N1000000006"));
    EXPECT_EQ(drive.ask("W1003040000"), reply("W1003040258")); // the dialog reads Pn304: 600 rpm
    jog(0x0002);
    EXPECT_EQ(motion(), "forward");
    drive.at(1600); // 600 rpm: 10 thousandths of a revolution a millisecond
    EXPECT_EQ(position(), "6000");
    // 0x0003 is reverse: 300 ms at 10 a millisecond take 3000 off the 6000.
    jog(0x0003);
    drive.at(1900);
    EXPECT_EQ(position(), "3000");
    jog(0x0000);
    drive.at(2500);
    EXPECT_EQ(motion(), "stop");
    EXPECT_EQ(position(), "3000");

    // Held: the repeats keep it going; without them it stops 2 s after the last one.
    jog(0x0002);
    drive.at(3400);
    jog(0x0002);
    // Exactly 2000 ms after the repeat at 3400 the move still runs; one millisecond later it has
    // ended. Travel counts up to the limit only: 2500 to 5400 is 2900 ms, which adds 29000 to 3000
    // and gives 32000, not 32010.
    drive.at(5400);
    EXPECT_EQ(motion(), "forward");
    EXPECT_EQ(drive.dumped("jog.lapses"), "0");
    drive.at(5401);
    EXPECT_EQ(motion(), "stop");
    EXPECT_EQ(position(), "32000");
    EXPECT_EQ(drive.dumped("jog.lapses"), "1") << "counted as a lapse, unlike a stop";

    // A new speed counts from the next move.
    EXPECT_EQ(drive.ask(write(0x0304, 150)), reply(write(0x0304, 150)));
    // 150 rpm is 2.5 thousandths a millisecond, so 600 ms in reverse take 1500 off 32000. The
    // servo stayed on through the lapse, so no new 0x0004 is needed.
    jog(0x0003);
    EXPECT_EQ(drive.dumped("jog.speed"), "150");
    drive.at(6001);
    EXPECT_EQ(position(), "30500");
}

TEST_F(Jog, AMoveEndsWithTheServoAnAlarmAStopCommandOrTheEndOfJogMode)
{
    struct Case
    {
        const char* name;
        const char* control; // or a request
        const char* request;
    };
    const Case cases[] = {
        {"servo off", nullptr, "N12014500"},
        {"stop command", nullptr, "N12015400"},
        {"stop command in Sequential mode", nullptr, "N1B01540000"},
        {"alarm", "alarm 0x71", nullptr},
        {"jog mode left", nullptr, "W1120000000"},
        {"restart", "restart", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveUnderTest fresh;
        fresh.at(100);
        fresh.ask(write(0x2000, 0x1002));
        fresh.ask(write(0x2001, 0x0004));
        fresh.ask(write(0x2001, 0x0003));
        EXPECT_EQ(fresh.dumped("jog.motion"), "reverse");
        if (c.control)
            fresh.control(c.control);
        if (c.request)
            fresh.ask(c.request);
        // The move began and ended at 100, so the position has to stay 0. Had it gone on at 600
        // rpm, it would be -1000 by now.
        fresh.at(200);
        EXPECT_EQ(fresh.dumped("jog.motion"), "stop");
        EXPECT_EQ(fresh.dumped("jog.position"), "0");
    }
}

TEST_F(Jog, ALinearMotorJogsAtPn383InMillimetresASecond)
{
    DriveUnderTest linear(0x02400001);
    linear.at(0);
    EXPECT_EQ(linear.control("jog watchdog 0").back(), "OK");
    linear.ask(write(0x2000, 0x1002));
    linear.ask(write(0x2001, 0x0004));
    linear.ask(write(0x2001, 0x0002));
    linear.at(10000); // no watchdog: 50 mm/s for 10 s
    EXPECT_EQ(linear.dumped("jog.motion"), "forward");
    EXPECT_EQ(linear.dumped("jog.speed"), "50");
    // 50 mm/s for 10 s is 500 mm, dumped in thousandths.
    EXPECT_EQ(linear.dumped("jog.position"), "500000");
    for (const char* bad : {"jog", "jog watchdog", "jog watchdog -1", "jog speed 5"})
        EXPECT_EQ(linear.control(bad).front().rfind("ERROR", 0), 0u) << bad;
}

} // namespace
