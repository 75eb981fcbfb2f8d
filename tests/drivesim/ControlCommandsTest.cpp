/*
 * Runs control commands as text against a drive state and a fault plan held in memory, with no
 * process or socket. Each command goes through execute(), which returns its answer lines, and the
 * tests then look for the effect in the state or the plan. A command that is carried out ends its
 * answer with "OK", while a refused one gives a single "ERROR ..." line and must leave both
 * objects as they were.
 */
#include "ControlCommands.h"

#include <gtest/gtest.h>

using namespace drivesim;

namespace {

using Lines = std::vector<std::string>;

// The commands work on the state and the plan beside them, so these are declared first and outlive
// them.
class ControlCommandsTest : public ::testing::Test
{
protected:
    DriveState state;
    FaultPlan faults;
    ControlCommands commands{state, faults};
};

TEST_F(ControlCommandsTest, ArmsFaultsAndSetsState)
{
    EXPECT_EQ(commands.execute("drop 3"), Lines{"OK"});
    EXPECT_EQ(faults.dropRequests, 3);
    EXPECT_EQ(commands.execute("delay 250"), Lines{"OK"});
    EXPECT_EQ(faults.replyDelayMs, 250);
    EXPECT_EQ(commands.execute("corrupt"), Lines{"OK"});
    EXPECT_TRUE(faults.corruptNextChecksum);
    EXPECT_EQ(commands.execute("split"), Lines{"OK"});
    EXPECT_EQ(faults.splitNextAt, 0); // half of the reply
    EXPECT_EQ(commands.execute("split 4 120"), Lines{"OK"});
    EXPECT_EQ(faults.splitNextAt, 4);
    EXPECT_EQ(faults.splitPauseMs, 120);
    EXPECT_EQ(commands.execute("join"), Lines{"OK"});
    EXPECT_TRUE(faults.joinNextTwo);
    // The error code is read as hexadecimal in either case, while the identifier stays the text
    // "07".
    EXPECT_EQ(commands.execute("error n 2e 07"), Lines{"OK"});
    EXPECT_EQ(faults.commandError, 0x2E);
    EXPECT_EQ(faults.commandErrorId, "07");
    EXPECT_EQ(commands.execute("error w 9"), Lines{"OK"});
    EXPECT_EQ(faults.registerErrorMode, '9');
    // Arming an error for one command replaces the earlier one as a whole: the code becomes 01 and
    // the identifier "07" from above is gone.
    EXPECT_EQ(commands.execute("error for 3f 01"), Lines{"OK"});
    EXPECT_EQ(faults.commandError, 0x01);
    EXPECT_EQ(faults.commandErrorFor, 0x3F);
    EXPECT_FALSE(faults.commandErrorId);
    EXPECT_EQ(commands.execute("noise 60000"), Lines{"OK"});
    EXPECT_EQ(faults.noiseBeforeNext, 60000);
    EXPECT_EQ(commands.execute("slow 20 1000 1500"), Lines{"OK"});
    EXPECT_EQ(faults.slowPercent, 20);
    EXPECT_EQ(faults.slowMinMs, 1000);
    EXPECT_EQ(faults.slowMaxMs, 1500);

    EXPECT_EQ(commands.execute("status 8006"), Lines{"OK"});
    EXPECT_EQ(state.statusWord(), 0x8006);
    EXPECT_EQ(commands.execute("status emergency on"), Lines{"OK"});
    // From 8006 to 8005 bit 0 is set and bit 1 cleared, while bits 2 and 15 keep their values.
    EXPECT_EQ(state.statusWord(), 0x8005); // an emergency takes ready away
    // The 0x prefix is accepted, and E7 is read back as 231.
    EXPECT_EQ(commands.execute("alarm 0xE7"), Lines{"OK"});
    EXPECT_EQ(state.read(kAlarmCurrent), 231);
    EXPECT_EQ(commands.execute("alarm clear"), Lines{"OK"});
    EXPECT_EQ(state.read(kAlarmCurrent), 0);
    EXPECT_EQ(commands.execute("store b1"), Lines{"OK"});
    EXPECT_EQ(state.takeStoreState(), 0xB1);
    // "quit" just raises a flag, and the answer "OK" is still returned to the caller.
    EXPECT_FALSE(commands.quitRequested());
    EXPECT_EQ(commands.execute("quit"), Lines{"OK"});
    EXPECT_TRUE(commands.quitRequested());
}

TEST_F(ControlCommandsTest, DumpListsEveryRegister)
{
    RegisterCell cell;
    cell.value = 0x1234;
    state.seed(0x0100, cell);
    // Addresses and values are written as four upper-case hexadecimal digits. The dump also lists
    // registers that this test has not seeded, starting with 0000.
    const Lines lines = commands.execute("dump");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "OK");
    EXPECT_EQ(lines.front(), "0000=00D0");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0100=1234"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "02C6=0001"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "850A=0000"), lines.end());
}

TEST_F(ControlCommandsTest, BadCommandsAreRefusedAndChangeNothing)
{
    // Among these are values just past a limit: 70000 does not fit 16 bits, 100 and 1FF do not fit
    // a byte in hexadecimal, 101 is too high a percentage, and 1500 to 1000 is a range the wrong
    // way round. "split 0" is refused although a bare "split" stores 0.
    for (const char* bad : {"",
                            "fly",
                            "drop",
                            "drop -1",
                            "drop x",
                            "delay 1e3",
                            "status 12",
                            "status servo maybe",
                            "status speed on",
                            "alarm 0",
                            "alarm 70000",
                            "error n 100",
                            "error n 21 1FF",
                            "error w 2",
                            "error x 3",
                            "error for 3F",
                            "error for 3G 01",
                            "noise",
                            "noise -5",
                            "slow 20 1500 1000",
                            "slow 101 0 0",
                            "store A0",
                            "split 0",
                            "corrupt now",
                            "dump all"}) {
        SCOPED_TRACE(bad);
        const Lines answer = commands.execute(bad);
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].rfind("ERROR ", 0), 0u);
    }
    // The whole list ran on one state and one plan, so a trace left by any of these commands in
    // the values below would show here.
    EXPECT_EQ(faults.dropRequests, 0);
    EXPECT_FALSE(faults.commandError);
    EXPECT_FALSE(faults.registerErrorMode);
    // No value means that no split is armed. A 0 would not do, since it stands for a split at half
    // of the reply.
    EXPECT_FALSE(faults.splitNextAt);
    EXPECT_EQ(faults.noiseBeforeNext, 0);
    EXPECT_EQ(faults.slowPercent, 0);
    EXPECT_EQ(state.statusWord(), kStatusReady);
    EXPECT_FALSE(state.takeStoreState());
}

} // namespace
