#include "DriveProtocol.h"

#include <gtest/gtest.h>

using namespace drivesim;

namespace {

// A request line with its checksum, as the program sends it (without the CR).
std::string request(const std::string& body)
{
    return body + hexDigits(static_cast<unsigned>(lineChecksum(body)), 2);
}

// The reply expected for a body, with its checksum and CR.
std::string reply(const std::string& body)
{
    return finishReply(body, true);
}

class DriveProtocolTest : public ::testing::Test
{
protected:
    DriveProtocolTest()
    {
        RegisterCell speed;
        speed.value = 500;
        speed.minimum = 0;
        speed.maximum = 3000;
        state.seed(0x0304, speed);
        RegisterCell motor;
        motor.value = 0x0010;
        motor.needPassword = true;
        motor.needRestart = true;
        state.seed(0x0F07, motor);
        RegisterCell offset;
        offset.value = static_cast<uint16_t>(-5);
        offset.minimum = -100;
        offset.maximum = 100;
        state.seed(0x0205, offset);
    }

    std::string ask(const std::string& body) { return protocol.respond(request(body)).value_or("<none>"); }

    DriveState state;
    FaultPlan faults;
    DriveIdentity identity{"AB", "300F", "300", 0x02400000};
    DriveProtocol protocol{state, faults, identity, '1'};
};

TEST_F(DriveProtocolTest, IdentificationAndStatusReplies)
{
    struct Case
    {
        const char* request;
        const char* reply;
    };
    const Case cases[] = {
        {"W1002C60000", "W1002C60001"},     // reply checksums on
        {"N16006A", "N12006A4142"},         // model text as hexadecimal pairs
        {"N16003F", "N12003F300F"},         // version
        {"N160078", "N120078300"},          // build
        {"N1600483B", "N1200483B02400000"}, // capability word
        {"N1600484F", "N1000480002"},       // another sub-command: status
        {"N1100", "N1000000002"},           // status poll: ready
        {"N160056", "N1000560002"},         // status request 86
        {"N12654500", "N1065450002"},       // ordinary command: echoes ID and code with status
        {"W1000000000", "W10000000D0"},     // Pn000 default: control mode D
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(ask(c.request), reply(c.reply));
    }
}

TEST_F(DriveProtocolTest, RegisterReadsWritesAndRefusals)
{
    struct Case
    {
        const char* request;
        const char* reply;
    };
    const Case cases[] = {
        {"W1003040000", "W10030401F4"},                                 // 500
        {"W110304012C", "W110304012C"},                                 // write echo
        {"W1003040000", "W100304012C"}, {"W1103040BB9", "W1503040000"}, // 3001 is above the limit
        {"W110205FF9C", "W110205FF9C"},                                 // -100 fits a signed range
        {"W110205FF9B", "W1502050000"},                                 // -101 does not
        {"W1007770000", "W1307770000"},                                 // no such register
        {"W1177770001", "W1377770000"}, {"W1185000001", "W1485000000"}, // alarm registers are read-only
        {"W110F070020", "W170F070000"},                                 // password row while locked
        {"W1120041234", "W1520040000"},                                 // neither unlock nor lock value
        {"W1120049153", "W1120049153"},                                 // unlock
        {"W110F070020", "W110F070020"},                                 // now accepted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(ask(c.request), reply(c.reply));
    }
    // The changed motor row needs a restart; locking refuses it again.
    EXPECT_TRUE(state.statusWord() & kStatusNeedReset);
    EXPECT_EQ(ask("W1120049999"), reply("W1120049999"));
    EXPECT_EQ(ask("W110F070030"), reply("W170F070000"));
}

TEST_F(DriveProtocolTest, ChecksumsFollowRegister02C6AndBadRequestsGetErrors)
{
    EXPECT_EQ(protocol.respond("W1002C6000000"), reply("W1902C60000")); // wrong request checksum
    EXPECT_EQ(protocol.respond("N1100FF"), reply("N1100070002"));
    EXPECT_EQ(protocol.respond("N2100EE"), std::nullopt); // another node
    EXPECT_EQ(protocol.respond("?"), std::nullopt);

    EXPECT_EQ(ask("W112004999"), reply("W1900000000")); // a short request: bad format
    EXPECT_EQ(ask("W1102C60000"), "W1102C6000000\r");   // the echo already goes out without checksum
    EXPECT_EQ(ask("N1100"), "N100000000200\r");         // checksums off: placeholder
    EXPECT_EQ(ask("W1102C60002"), "W1502C6000000\r");
}

TEST_F(DriveProtocolTest, BlockReadSendsTheWordsBehindTheHeader)
{
    EXPECT_EQ(ask("W1203040002"), finishBlockReply("W1203040002", "01F40000", true));
    EXPECT_EQ(ask("W1203041001"), reply("W1503040000")); // more words than the drive sends
}

TEST_F(DriveProtocolTest, ProgramStoreReportsStoreStatesOnTheNextPolls)
{
    EXPECT_EQ(ask("N12015E01"), reply("N10015E0002"));
    EXPECT_EQ(ask("N1C015102000100000064"), reply("N1001510002"));
    EXPECT_EQ(ask("N1C028200"), reply("N1002820002")); // Home as a program line
    EXPECT_EQ(ask("N120160"), reply("N1001600002"));
    EXPECT_EQ(ask("N1100"), reply("N1100B20002"));   // storing in progress
    EXPECT_EQ(ask("N160056"), reply("N1100B00002")); // storing ended
    EXPECT_EQ(ask("N1100"), reply("N1000000002"));

    // The line read of a line number gives that stored line, beyond the program the end mark.
    EXPECT_EQ(ask("N1501"), reply("N1C015102000100000064"));
    EXPECT_EQ(ask("N1502"), reply("N1C028200"));
    EXPECT_EQ(ask("N1503"), reply("N150300"));

    // An end command outside a transfer stores nothing.
    EXPECT_EQ(ask("N120160"), reply("N1001600002"));
    EXPECT_EQ(ask("N1100"), reply("N1000000002"));
}

TEST_F(DriveProtocolTest, FaultPlanDropsCorruptsAndForcesErrors)
{
    faults.dropRequests = 2;
    EXPECT_EQ(protocol.respond(request("N1100")), std::nullopt);
    EXPECT_EQ(protocol.respond(request("N1100")), std::nullopt);
    EXPECT_EQ(ask("N1100"), reply("N1000000002"));

    faults.corruptNextChecksum = true;
    EXPECT_NE(ask("N1100"), reply("N1000000002"));
    EXPECT_EQ(ask("N1100"), reply("N1000000002"));

    faults.commandError = 0x21;
    faults.commandErrorId = "05";
    faults.registerErrorMode = '4';
    EXPECT_EQ(ask("W1003040000"), reply("W1403040000"));
    EXPECT_EQ(ask("N12074500"), reply("N1105210002"));
    EXPECT_EQ(ask("N12074500"), reply("N1007450002"));
    faults.commandError = 0x02;
    EXPECT_EQ(ask("N12074500"), reply("N1107020002")); // the request's own ID

    // An error for one command waits for that command.
    faults.commandError = 0x01;
    faults.commandErrorFor = 0x3F;
    EXPECT_EQ(ask("N12074500"), reply("N1007450002"));
    EXPECT_EQ(ask("N16003F"), reply("N1100010002"));
    EXPECT_EQ(ask("N12074500"), reply("N1007450002"));
}

TEST_F(DriveProtocolTest, StatusWordFollowsServoAlarmsAndResets)
{
    EXPECT_EQ(ask("N12014500"), reply("N1001450002")); // servo off argument
    EXPECT_EQ(ask("N12014501"), reply("N1001450006")); // servo on
    state.raiseAlarm(204);
    EXPECT_EQ(ask("N1100"), reply("N100000000A")); // alarm, servo off
    EXPECT_EQ(ask("W10850A0000"), reply("W10850A00CC"));
    EXPECT_EQ(ask("N12014501"), reply("N100145000A")); // no servo during an alarm

    // Multi-turn reset: function 1013, then the execute steps 0002 and 0001.
    for (const char* body : {"W1120001013", "W1120010002", "W1120010001"})
        EXPECT_EQ(ask(body), reply(body));
    EXPECT_EQ(ask("W10850A0000"), reply("W10850A0000"));
    EXPECT_EQ(ask("W1085000000"), reply("W10850000CC")); // now in the traceback
    EXPECT_EQ(ask("W1020000000"), reply("W1020000000")); // the function is done

    // Clearing the traceback.
    ask("W1120001006");
    ask("W1120010001");
    EXPECT_EQ(ask("W1085000000"), reply("W1085000000"));
}

} // namespace
