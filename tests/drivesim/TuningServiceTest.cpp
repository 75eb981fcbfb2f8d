// The drive's auto-tuning through its protocol: the tuning commands, the tuning state in the status
// word, the progress rows, the pending cancel and the store states.
#include "DriveUnderTest.h"

#include "TuningService.h"

#include <gtest/gtest.h>

using namespace drivesim;
using namespace drivesim::testing;

namespace {

// The order matters: it is the order in which the rows are tuned and in which the progress replies
// report them. Row 0 is 01A4h, row 7 is 01BDh.
constexpr uint16_t kTunedRegisters[] = {0x01A4, 0x01A5, 0x01A9, 0x01AA, 0x01AB, 0x01AC, 0x01BB, 0x01BD};

std::string read(uint16_t address)
{
    return "W10" + hexDigits(address, 4) + "0000";
}

// The tail is the tuning command in two hex digits, such as "01" to start or "08" to cancel.
std::string tuningCommand(const char* tail)
{
    return std::string("N16005B") + tail;
}

// A drive with known register values whose clock stands at 1000 ms. The tests move it by absolute
// times, so each expected moment is 1000 plus the phases passed: a start at 1000 measures until
// 1300, and row 0 ends at 1500.
class Tuning : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto seed = [this](uint16_t address, uint16_t value, int minimum, int maximum) {
            RegisterCell cell;
            cell.value = value;
            cell.minimum = minimum;
            cell.maximum = maximum;
            drive.state.seed(address, cell);
        };
        // All tuned registers start at 100 (0064h), so an untouched one is easy to tell from a
        // tuned one. The upper limit of 20000 lies above the default targets, the largest of which
        // is 2067, so it does not clip them.
        for (const uint16_t address : kTunedRegisters)
            seed(address, 100, 0, 20000);
        seed(0x0103, 0, 0, 10000);
        // These two motor values enter the torque limit of the bandwidth: 40000 x 318 / (268 x 3)
        // is about 15821 Hz, far above what the axis allows. The targets therefore follow the axis
        // until a test lowers 0F07h.
        seed(0x0F07, 318, 0, 65535);
        seed(0x0F0C, 268, 0, 65535);
        drive.at(1000);
        // 300 ms of measuring, 200 ms for each row and 500 ms during which a cancel stays pending.
        ASSERT_EQ(drive.control("tuning times 300 200 500").back(), "OK");
    }
    // The status poll's word.
    std::string status() { return drive.ask("N1100").substr(7, 4); }
    std::string command(const char* tail) { return drive.ask(tuningCommand(tail)); }
    uint16_t value(uint16_t address) const { return drive.state.read(address).value_or(0xFFFF); }
    uint16_t target(uint16_t address) const
    {
        // Worked out from the registers as they are at the call, so a changed motor value changes
        // the expectation too.
        return TuningService::target(address, AxisParameters{}, drive.state);
    }
    // The progress reply's data: state, parameter number, value.
    std::string progress()
    {
        // Asking has an effect: once the end of a row (state digit 2) has been reported, the next
        // request moves on to the following row. A test must not call this just to look.
        const std::string answer = drive.ask("N16005C");
        EXPECT_EQ(answer.substr(0, 7), "N16005C");
        return answer.substr(7, 8);
    }

    DriveUnderTest drive;
};

TEST_F(Tuning, MeasuresThenTunesTheRowsOneAfterTheOtherAndEnds)
{
    EXPECT_EQ(status(), "0002");
    EXPECT_EQ(command("01"), reply("N10005B1002")) << "measuring: state 01";
    // One millisecond before measuring ends the state is still 01; at 1300 it is 11.
    drive.at(1299);
    EXPECT_EQ(status(), "1002");
    drive.at(1300);
    EXPECT_EQ(status(), "3002") << "tuning with progress to ask for: state 11";
    EXPECT_EQ(progress(), "11A40064");
    drive.at(1400);
    // The progress value moves evenly from the old value to the target: with 100 and 28, half of
    // the 200 ms gives 64, so the reply is 11A40040.
    EXPECT_EQ(progress(), "11A4" + hexDigits((100 + target(0x01A4)) / 2, 4)) << "half way to its target";
    drive.at(1500);
    // The first request reports the end of row 0, the second already row 1, which starts from its
    // old value 100.
    EXPECT_EQ(progress(), "21A4" + hexDigits(target(0x01A4), 4));
    EXPECT_EQ(progress(), "11A50064");
    EXPECT_EQ(value(0x01A4), target(0x01A4));
    EXPECT_EQ(value(0x01A5), 100) << "not tuned yet";

    // All eight rows have had their time at 2900 ms, but only the end of row 0 has been reported.
    drive.at(1300 + 8 * 200);
    EXPECT_EQ(drive.dumped("tuning.phase"), "done");
    EXPECT_EQ(status(), "3002") << "the ends of rows 2 to 8 are still to be asked for";
    for (const uint16_t address : {0x01A5, 0x01A9, 0x01AA, 0x01AB, 0x01AC, 0x01BB, 0x01BD})
        EXPECT_EQ(progress(), std::string("2") + hexDigits(address & 0xFFF, 3) + hexDigits(target(address), 4));
    EXPECT_EQ(status(), "0002") << "done";
    for (const uint16_t address : kTunedRegisters)
        EXPECT_EQ(value(address), target(address)) << std::hex << address;
    EXPECT_EQ(value(0x0103), 200) << "the load's inertia ratio found: 2e-4 on 1e-4 kg m^2";
    // Further requests must neither run past the last row nor start the list again.
    for (int answered = 0; answered < 20; ++answered)
        progress();
    EXPECT_EQ(progress(), "21BD" + hexDigits(target(0x01BD), 4)) << "the last row stays tuned";
}

TEST_F(Tuning, TargetsFollowTheMechanicalAxisAndTheMotor)
{
    // The default axis resonates at 275.7 Hz; the motor's torque does not limit it: a quarter of that.
    const std::pair<uint16_t, uint16_t> expected[] = {{0x01AC, 68}, {0x01AB, 17},   {0x01AA, 22},
                                                      {0x01A9, 45}, {0x01BB, 1378}, {0x01BD, 2067},
                                                      {0x01A4, 28}, {0x01A5, 14}};
    // Fractions are cut, not rounded: a quarter of 275.7 Hz is 68.9, and 01ACh gets 68.
    for (const auto& [address, targetValue] : expected)
        EXPECT_EQ(target(address), targetValue) << std::hex << address;
    // A weak motor: the torque limits the bandwidth to 40000 x 1 / (268 x 3) = 49.75 Hz.
    drive.state.setValue(0x0F07, 1);
    // The same cut applies here: 49.75 gives 49, 20 times 49.75 is 995, and 30 times it is 1492.5,
    // which gives 1492.
    EXPECT_EQ(target(0x01AC), 49);
    EXPECT_EQ(target(0x01BB), 995);
    EXPECT_EQ(target(0x01BD), 1492);
    // A stiffer shaft: 4 x the stiffness doubles the resonance and halves the filters.
    AxisParameters stiff;
    // Resonance grows with the square root of the stiffness, so a factor of 4 doubles it and 28
    // becomes 14.
    stiff.stiffness *= 4;
    EXPECT_EQ(TuningService::target(0x01A4, stiff, drive.state), 14);
    // Within the register's limits.
    RegisterCell narrow;
    // The motor is still the weak one, so the unlimited target would be 995; the cell's maximum
    // cuts it to 10.
    narrow.maximum = 10;
    drive.state.seed(0x01BB, narrow);
    EXPECT_EQ(target(0x01BB), 10);
}

TEST_F(Tuning, StopPauseContinueAndOneMovement)
{
    command("01");
    // 50 ms into row 0. Its register still holds 100, as a row's value is written only when the
    // row ends.
    drive.at(1350);
    EXPECT_EQ(command("05"), reply("N10005B0002")) << "stopped: state 00";
    EXPECT_EQ(drive.dumped("tuning.phase"), "halted");
    drive.at(3000);
    EXPECT_EQ(value(0x01A4), 100) << "nothing tuned while halted";
    EXPECT_EQ(command("07"), reply("N10005B1002")) << "one movement: state 01";
    // One movement lasts as long as measuring, 300 ms, and then falls back to halted instead of
    // going on to the rows.
    drive.at(3300);
    EXPECT_EQ(status(), "0002") << "back to halted";
    EXPECT_EQ(command("04"), reply("N10005B3002")) << "continue";
    // A full row time after the continue, enough for row 0 whether or not the 50 ms before the
    // stop count.
    drive.at(3500);
    EXPECT_EQ(value(0x01A4), target(0x01A4));
    EXPECT_EQ(command("03"), reply("N10005B0002")) << "pause";
    EXPECT_EQ(command("04"), reply("N10005B3002"));
    ASSERT_EQ(drive.control("tuning vibration").back(), "OK");
    EXPECT_EQ(status(), "2002") << "vibration: state 10";
    EXPECT_EQ(command("04"), reply("N10005B3002"));
    // Seven rows remain at 3500 ms; they need 1400 ms and are over by 4900.
    drive.at(5000);
    EXPECT_EQ(drive.dumped("tuning.phase"), "done");
    EXPECT_EQ(drive.control("tuning vibration").back(), "ERROR not tuning");
}

TEST_F(Tuning, CancelIsPendingForAWhileAndThenRestoresTheValues)
{
    command("01");
    // Stops at the end of measuring and then at the end of row 0, so that there is a tuned value
    // to take back.
    drive.at(1300);
    drive.at(1500);
    ASSERT_EQ(value(0x01A4), target(0x01A4));
    EXPECT_EQ(command("08"), reply("N10005B0002"));
    EXPECT_EQ(drive.ask("N16004817"), reply("N12004817FFFFFFFE")) << "still pending";
    EXPECT_EQ(drive.dumped("tuning.cancel"), "pending");
    // The cancel was given at 1500 ms and stays pending for 500 ms.
    drive.at(2000);
    EXPECT_EQ(drive.ask("N16004817"), reply("N1200481700000000"));
    EXPECT_EQ(value(0x01A4), 100) << "the value before the start";
    EXPECT_EQ(drive.ask("N16004817"), reply("N1200481700000000")) << "no tuning to cancel";
}

TEST_F(Tuning, ACancelHeldPendingStaysPending)
{
    ASSERT_EQ(drive.control("tuning cancelhold on").back(), "OK");
    command("01");
    command("08");
    // Far beyond the 500 ms a cancel normally takes, so only the hold can keep it pending.
    drive.at(100000);
    EXPECT_EQ(drive.ask("N16004817"), reply("N12004817FFFFFFFE"));
    EXPECT_EQ(command("01"), reply("N1100150002")) << "no new start while a cancel is pending";
    ASSERT_EQ(drive.control("tuning cancelhold off").back(), "OK");
    drive.at(100010);
    EXPECT_EQ(drive.ask("N16004817"), reply("N1200481700000000"));
}

TEST_F(Tuning, AHeldRowStaysInProgressUntilTheHoldEnds)
{
    // Rows count from 0, so row 1 is 01A5h and row 0 still completes before it.
    ASSERT_EQ(drive.control("tuning hold 1").back(), "OK");
    command("01");
    drive.at(10000);
    EXPECT_EQ(drive.dumped("tuning.rows"), "1");
    EXPECT_EQ(drive.dumped("tuning.phase"), "tuning");
    EXPECT_EQ(value(0x01A5), 100) << "the held row is not written";
    ASSERT_EQ(drive.control("tuning hold off").back(), "OK");
    drive.at(10010);
    EXPECT_EQ(value(0x01A5), target(0x01A5)) << "its time is up: it ends at the next tick";
    // The six rows after the held one get their full 200 ms each, counted from its end at 10010
    // and not from when it was due.
    drive.at(10010 + 6 * 200);
    EXPECT_EQ(drive.dumped("tuning.phase"), "done");
}

TEST_F(Tuning, StoreReportsB4OrB3OnTheNextStatusRequest)
{
    command("01");
    // The last row ended at 2900 ms, so the store meets a finished tuning.
    drive.at(3000);
    EXPECT_EQ(command("06"), reply("N10005B0002"));
    EXPECT_EQ(drive.ask("N1100"), reply("N1100B40002")) << "stored, drive idle";
    // The store state is reported once; the next status reply carries 00 in its place.
    EXPECT_EQ(drive.ask("N1100"), reply("N1000000002"));
    EXPECT_EQ(value(0x01AC), target(0x01AC)) << "the tuned values stay";

    ASSERT_EQ(drive.control("tuning storefail").back(), "OK");
    command("01");
    command("06");
    EXPECT_EQ(drive.ask("N1100"), reply("N1100B30002"));
    command("06");
    EXPECT_EQ(drive.ask("N1100"), reply("N1000000002")) << "nothing to store without a tuning";
}

TEST_F(Tuning, RefusedCommands)
{
    EXPECT_EQ(command("09"), reply("N1100020002"));
    EXPECT_EQ(drive.ask("N12015B01"), reply("N10015B0002")) << "outside work mode 6: the status word only";
    EXPECT_EQ(drive.dumped("tuning.phase"), "idle");
    drive.control("alarm 0x71");
    EXPECT_EQ(command("01").substr(0, 7), "N11000F") << "not during an alarm";
    drive.control("alarm clear");
    // The alarm now comes after the start, and the tick to 1010 lets the drive act on it.
    command("01");
    drive.control("alarm 0x71");
    drive.at(1010);
    EXPECT_EQ(drive.dumped("tuning.phase"), "halted") << "an alarm halts the tuning";
}

TEST_F(Tuning, TheServoKindRegisterIsReadOnly)
{
    EXPECT_EQ(drive.ask(read(0x8516)), reply("W1085161200"));
    EXPECT_EQ(drive.ask("W1185160000"), reply("W1485160000"));
}

TEST_F(Tuning, ARestartEndsTheTuning)
{
    command("01");
    drive.at(1400);
    drive.control("restart");
    // Later than 2900 ms, when the tuning would have ended had the restart left it running.
    drive.at(3000);
    EXPECT_EQ(drive.dumped("tuning.phase"), "idle");
    EXPECT_EQ(drive.state.statusWord() & kStatusTuningMask, 0);
}

TEST_F(Tuning, ControlCommandsCheckTheirArguments)
{
    // Refused in turn: no subcommand, a row time of 0, a missing third time, neither on nor off, a
    // row above 7, and a hold without a row number.
    for (const char* line : {"tuning", "tuning times 1 0 1", "tuning times 1 2", "tuning cancelhold maybe",
                             "tuning hold 8", "tuning hold on"})
        EXPECT_EQ(drive.control(line).back().rfind("ERROR", 0), 0u) << line;
    // Only the row time must be above 0; measuring and cancelling may take no time.
    EXPECT_EQ(drive.control("tuning times 0 1 0").back(), "OK");
}

} // namespace
