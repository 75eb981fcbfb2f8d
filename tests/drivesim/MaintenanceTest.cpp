/*
 * Exercises the drive's maintenance functions over the same text requests a client sends: alarm
 * resets, reset to defaults, drive reset and absolute encoder setup. A function is selected by
 * writing its code to 0x2000 and is then worked by writing 0x0001 to 0x2001, some needing 0x0002
 * first to arm them. The control channel plays the outside world: it raises alarms, injects
 * refusals and silence, and restarts the drive. Simulated time set with at() decides when storing
 * ends, when a restart begins and when the drive answers again.
 */
#include "DriveUnderTest.h"

#include <gtest/gtest.h>

using namespace drivesim;
using namespace drivesim::testing;

namespace {

// The write request of a register as the program sends it, and the echo it expects.
std::string writeRequest(uint16_t address, uint16_t value)
{
    return "W11" + hexDigits(address, 4) + hexDigits(value, 4);
}

// An echo proves only that the drive took the write. An execute that was not armed is echoed as
// well, so callers check the effect separately.
void expectEcho(DriveUnderTest& drive, uint16_t address, uint16_t value)
{
    EXPECT_EQ(drive.ask(writeRequest(address, value)), reply(writeRequest(address, value)))
        << writeRequest(address, value);
}

TEST(Alarms, EachResetFunctionClearsOnlyItsOwnAlarm)
{
    struct Case
    {
        uint16_t alarm;
        uint16_t function;
        std::vector<uint16_t> steps; // execute values in order
        uint16_t left;               // current alarm afterwards
        uint16_t functionLeft;       // the function register afterwards: 0 once the function ran
    };
    // 204 needs 0x1013, armed with 0x0002 and then executed; 231 needs 0x1014, which takes no
    // arming. A function that ran against the wrong alarm leaves the alarm alone but still returns
    // its register to 0, so a 0 there does not mean the alarm is gone.
    const Case cases[] = {
        {204, 0x1013, {0x0002, 0x0001}, 0, 0}, {204, 0x1013, {0x0001}, 204, 0x1013}, // not armed: nothing ran
        {231, 0x1014, {0x0001}, 0, 0},         {0x51, 0x1013, {0x0002, 0x0001}, 0x51, 0},
        {0x51, 0x1014, {0x0001}, 0x51, 0},     {204, 0x1014, {0x0001}, 204, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.alarm) + " " + hexDigits(c.function, 4));
        DriveUnderTest drive;
        drive.control("alarm " + std::to_string(c.alarm));
        expectEcho(drive, 0x2000, c.function);
        for (uint16_t step : c.steps)
            expectEcho(drive, 0x2001, step);
        EXPECT_EQ(drive.ask("W10850A0000"), reply("W10850A" + hexDigits(c.left, 4)));
        const bool cleared = c.left == 0;
        // 0x8500 is the newest traceback entry. An alarm gets there when it stops being the
        // current one, so while the alarm stands the entry is still 0.
        EXPECT_EQ(drive.ask("W1085000000"), reply("W108500" + hexDigits(cleared ? c.alarm : 0, 4)));
        EXPECT_EQ(drive.ask("W1020000000"), reply("W102000" + hexDigits(c.functionLeft, 4)));
    }
}

TEST(Alarms, ARefusedRegisterRequestIsNotCarriedOutAndOnlyTheNextOneIsRefused)
{
    DriveUnderTest drive;
    drive.control("alarm 231");
    // The injected digit comes back as the access digit of the reply: 6 gives W16 and 8 gives W18,
    // each with the register's address and zero data. The refusal is used up by one request.
    EXPECT_EQ(drive.control("alarm refuse 2000 6").back(), "OK");
    EXPECT_EQ(drive.ask("W1020000000"), reply("W1620000000")) << "a read of the register is refused too";
    EXPECT_EQ(drive.control("alarm refuse 2000 6").back(), "OK");
    EXPECT_EQ(drive.ask(writeRequest(0x2000, 0x1014)), reply("W1620000000"));
    EXPECT_EQ(drive.ask("W1020000000"), reply("W1020000000")) << "the refused write was not carried out";
    // The refusal waits for its own register, so selecting the function at 0x2000 passes and only
    // the execute is hit. The alarm therefore stands until the execute is sent again.
    EXPECT_EQ(drive.control("alarm refuse 2001 8").back(), "OK");
    expectEcho(drive, 0x2000, 0x1014); // another register: carried out
    EXPECT_EQ(drive.ask(writeRequest(0x2001, 0x0001)), reply("W1820010000"));
    EXPECT_EQ(drive.dumped("alarm.current"), "231");
    expectEcho(drive, 0x2001, 0x0001);
    EXPECT_EQ(drive.dumped("alarm.current"), "0");
    for (const char* bad :
         {"alarm refuse 2001", "alarm refuse 2001 2", "alarm refuse XYZ 6", "alarm refuse 2004 6 XYZ"})
        EXPECT_TRUE(drive.control(bad).back().starts_with("ERROR")) << bad;
}

TEST(Alarms, ARefusalForAValueRefusesOnlyTheNextWriteOfThatValue)
{
    DriveUnderTest drive;
    // 0x9153 unlocks and 0x9999 locks. The unlocking write goes to the same register, but its
    // value differs, so it neither meets nor uses up the refusal.
    EXPECT_EQ(drive.control("alarm refuse 2004 6 9999").back(), "OK");
    expectEcho(drive, 0x2004, 0x9153);
    EXPECT_EQ(drive.dumped("lock"), "unlocked");
    EXPECT_EQ(drive.ask(writeRequest(0x2004, 0x9999)), reply("W1620040000"));
    EXPECT_EQ(drive.dumped("lock"), "unlocked") << "the refused lock write was not carried out";
    expectEcho(drive, 0x2004, 0x9999);
    EXPECT_EQ(drive.dumped("lock"), "locked");
}

TEST(Alarms, ADropFromARequestSilencesTheDriveFromThatRequestOnUntilDropZero)
{
    struct Case
    {
        const char* fault;
        std::string answered; // answered before the drive falls silent
        std::string trigger;  // not answered, not carried out, nor anything after it
    };
    // Without a value, any request for the register triggers the silence, here a read. For N the
    // number is the hex command code, so 5E is still answered and 60 is not.
    const Case cases[] = {
        {"drop from W 2004 9999", writeRequest(0x2004, 0x9153), writeRequest(0x2004, 0x9999)},
        {"drop from W 2004", "N1100", "W1020040000"},
        {"drop from N 60", "N12015E01", "N120160"},
    };
    for (const Case& c : cases) {
        DriveUnderTest drive;
        EXPECT_EQ(drive.control(c.fault).back(), "OK") << c.fault;
        EXPECT_NE(drive.ask(c.answered), "<none>") << c.fault;
        EXPECT_EQ(drive.ask(c.trigger), "<none>") << c.fault;
        EXPECT_EQ(drive.ask("N1100"), "<none>") << c.fault;
        drive.control("drop 0");
        EXPECT_NE(drive.ask("N1100"), "<none>") << c.fault;
    }
    DriveUnderTest drive;
    drive.control("drop from W 2004 9999");
    expectEcho(drive, 0x2004, 0x9153);
    EXPECT_EQ(drive.ask(writeRequest(0x2004, 0x9999)), "<none>");
    drive.control("drop 0");
    EXPECT_EQ(drive.dumped("lock"), "unlocked") << "the write the drive fell silent at was not carried out";
    for (const char* bad : {"drop from W", "drop from X 2004", "drop from N 1FF", "drop from W 2004 1 2"})
        EXPECT_TRUE(drive.control(bad).back().starts_with("ERROR")) << bad;
}

TEST(Alarms, TracebackClearAndRestartKeepTheAlarmsThatNeedTheirFunction)
{
    DriveUnderTest drive;
    for (const char* alarm : {"alarm 0x51", "alarm 0x72", "alarm 231"})
        drive.control(alarm);
    EXPECT_EQ(drive.dumped("alarm.current"), "231");
    // Each new alarm pushes the one before it to the front of the traceback: 0x72 is 114, then
    // 0x51 is 81. 231 is still current and so not listed.
    EXPECT_EQ(drive.dumped("alarm.traceback"), "114 81 0 0 0 0 0 0 0 0");
    expectEcho(drive, 0x2000, 0x1006);
    expectEcho(drive, 0x2001, 0x0001);
    EXPECT_EQ(drive.dumped("alarm.traceback"), "0 0 0 0 0 0 0 0 0 0");

    drive.control("restart"); // 231 survives a restart
    drive.at(10);
    EXPECT_EQ(drive.dumped("alarm.current"), "231");
    drive.control("alarm 0x72");
    drive.control("restart"); // an ordinary alarm does not
    drive.at(1000);
    EXPECT_EQ(drive.dumped("alarm.current"), "0");
    // The traceback outlives a restart. 231 entered it when 0x72 was raised, and 114 when the
    // second restart cleared that alarm.
    EXPECT_EQ(drive.dumped("alarm.traceback"), "114 231 0 0 0 0 0 0 0 0");
}

TEST(ResetToDefaults, RegistersTakeTheirDefaultsAndTheDriveNeedsARestart)
{
    DriveUnderTest drive;
    drive.at(1000);
    expectEcho(drive, 0x0304, 1000);
    expectEcho(drive, 0x2000, 0x9439);
    expectEcho(drive, 0x2001, 0x0001);
    // Busy storing: register requests are refused, the status request is answered.
    EXPECT_EQ(drive.ask("W1003040000"), reply("W1603040000"));
    EXPECT_EQ(drive.ask("N160056"), reply("N1000568002"));
    EXPECT_EQ(drive.dumped("defaults.busy"), "1");
    // Storing takes 2000 ms from the execute at 1000, so 2999 is the last refused millisecond. The
    // function register is back at 0 once it is over.
    drive.at(2999);
    EXPECT_EQ(drive.ask("W1003040000"), reply("W1603040000"));
    drive.at(3000);
    EXPECT_EQ(drive.ask("W1003040000"), reply("W1003040258")); // 600 again
    EXPECT_EQ(drive.ask("W1020000000"), reply("W1020000000"));
    EXPECT_EQ(drive.dumped("defaults.resets"), "1");
    drive.control("restart");
    drive.at(4000);
    EXPECT_EQ(drive.ask("N160056"), reply("N1000560002"));

    // With the servo on the execute is refused and nothing changes.
    drive.ask("N12014501");
    expectEcho(drive, 0x0304, 1000);
    expectEcho(drive, 0x2000, 0x9439);
    EXPECT_EQ(drive.ask(writeRequest(0x2001, 0x0001)), reply("W1820010000"));
    EXPECT_EQ(drive.ask("W1003040000"), reply("W10030403E8"));
    EXPECT_EQ(drive.control("defaultstime 10").back(), "OK");
    EXPECT_EQ(drive.control("defaultstime x").front().rfind("ERROR", 0), 0u);
}

TEST(DriveReset, TheDriveGoesSilentOnceTheLineIsQuietAndComesBackRestarted)
{
    DriveUnderTest drive;
    drive.at(1000);
    expectEcho(drive, 0x2004, 0x9153);
    expectEcho(drive, 0x0002, 0x1034); // needs a restart
    drive.ask("N12014501");
    drive.control("alarm 0x51");
    drive.control("alarm clear");
    drive.control("alarm 0x72");
    drive.ask("W1120001002"); // jog mode
    // 800A combines 0x8000 for the register change that waits for a restart, 0x0008 for the alarm
    // and 0x0002. After the restart only 0x0002 is left.
    EXPECT_EQ(drive.ask("N1100"), reply("N100000800A"));

    expectEcho(drive, 0x2000, 0x0737);
    expectEcho(drive, 0x2001, 0x0001);
    // The restart needs 100 ms without a request. The execute at 1000 would have brought it at
    // 1100; the request at 1050 moves it to 1150.
    drive.at(1050);
    EXPECT_EQ(drive.ask("N1100"), reply("N100000800A")); // a request puts the restart off
    drive.at(1149);
    EXPECT_EQ(drive.dumped("drive.restarts"), "0");
    drive.at(1150);
    EXPECT_EQ(drive.dumped("drive.restarts"), "1");
    EXPECT_EQ(drive.dumped("drive.restarting"), "1");
    // The drive stays silent for 150 ms from 1150, so 1299 gets no reply and 1300 does.
    for (int64_t t : {1150, 1299}) {
        drive.at(t);
        EXPECT_EQ(drive.protocol.respond(request("N1100")), std::nullopt) << t;
    }
    drive.at(1300);
    EXPECT_EQ(drive.ask("N1100"), reply("N1000000002"));
    EXPECT_EQ(drive.dumped("lock"), "locked");
    EXPECT_EQ(drive.dumped("alarm.current"), "0");
    EXPECT_EQ(drive.dumped("jog.mode"), "0");
    EXPECT_EQ(drive.ask("W1020000000"), reply("W1020000000"));

    // The restart time can be set; the control channel restarts the drive at once.
    EXPECT_EQ(drive.control("resettime 500").back(), "OK");
    // No quiet time is waited for here: the silence starts at 1300 and, with 500 ms set, ends at
    // 1800.
    drive.control("restart");
    drive.at(1799);
    EXPECT_EQ(drive.protocol.respond(request("N1100")), std::nullopt);
    drive.at(1800);
    EXPECT_EQ(drive.ask("N1100"), reply("N1000000002"));
    EXPECT_EQ(drive.dumped("drive.restarts"), "2");
    for (const char* bad : {"resettime", "resettime -1", "resettime 600001", "restart now"})
        EXPECT_EQ(drive.control(bad).front().rfind("ERROR", 0), 0u) << bad;
}

TEST(AbsoluteEncoder, TheSetupChainResetsTheMultiTurnCountAndRestartsTheDriveAfterIt)
{
    DriveUnderTest drive;
    drive.at(1000);
    drive.control("multiturn 17");
    drive.control("alarm 0x83");
    EXPECT_EQ(drive.ask("W1000020000"), reply("W1000021234"));
    // The chain as it goes out, one request after the other's echo.
    const uint16_t chain[][2] = {{0x0002, 0x1034}, {0x2000, 0x0737}, {0x2001, 0x0001}, {0x2000, 0x9670},
                                 {0x2001, 0x0002}, {0x2001, 0x0001}, {0x2000, 0x0737}, {0x2001, 0x0001}};
    int64_t t = 1000;
    for (const auto& w : chain) {
        drive.at(t += 20);
        expectEcho(drive, w[0], w[1]);
    }
    EXPECT_EQ(drive.dumped("encoder.multiturn"), "0");
    EXPECT_EQ(drive.dumped("encoder.setups"), "1");
    // No restart has happened yet, so it was the encoder setup that cleared alarm 0x83.
    EXPECT_EQ(drive.dumped("alarm.current"), "0");
    EXPECT_EQ(drive.dumped("drive.restarts"), "0");
    // The last write went out at t, so the line has been quiet for exactly 100 ms. Both reset
    // requests end in a single restart.
    drive.at(t + 100);
    EXPECT_EQ(drive.dumped("drive.restarts"), "1");
    drive.at(t + 1000);
    EXPECT_EQ(drive.ask("N1100"), reply("N1000000002")); // Pn002's change is in effect
    EXPECT_EQ(drive.ask("W1000020000"), reply("W1000021034"));

    // Not armed, nothing happens; with the servo on, the steps are refused.
    drive.control("multiturn -3");
    expectEcho(drive, 0x2000, 0x9670);
    expectEcho(drive, 0x2001, 0x0001);
    EXPECT_EQ(drive.dumped("encoder.multiturn"), "-3");
    drive.ask("N12014501");
    EXPECT_EQ(drive.ask(writeRequest(0x2001, 0x0002)), reply("W1820010000"));
    EXPECT_EQ(drive.control("multiturn 40000").front().rfind("ERROR", 0), 0u);
}

} // namespace
