// The simulated drive's side of the measurement: its registers, the excitation's states and the record.
#include "ExcitationService.h"
#include "DriveProtocol.h"
#include "Options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace drivesim;

namespace {

constexpr uint16_t kState = 0x6000;
constexpr uint16_t kChecksum = 0x6006;
constexpr uint16_t kLengthRegister = 0x6010;
constexpr uint16_t kLeadInRegister = 0x6011;
constexpr uint16_t kMultiple = 0x6012;
constexpr uint16_t kRotations = 0x6013;
constexpr uint16_t kReference = 0x6100;
constexpr uint16_t kRecord = 0x7000;

// Values of the register at kState. The enum is unscoped with the registers' type, so they compare
// directly with read().
enum : uint16_t { Idle = 0, Running = 1, Done = 2, Aborted = 3, RotationLimit = 4, Refused = 5 };

class ExcitationServiceTest : public testing::Test
{
protected:
    // Members are built before this body runs, so the protocol already exists when the service is
    // added. The set-up then goes in through the protocol like a client's writes.
    explicit ExcitationServiceTest(const AxisParameters& axis = {})
    {
        // The protocol owns the service; the pointer kept here is just a view of it.
        service = &protocol.services().add(std::make_unique<ExcitationService>(state, axis));
        // A short excitation: 64 samples after 16, every 250 us, a square wave of +-20 %.
        write(kLengthRegister, 64);
        write(kLeadInRegister, 16);
        write(kMultiple, 2);
        // High enough that the rotation limit plays no part unless a test lowers it.
        write(kRotations, 1000);
        // Eight samples up and eight down, four times over. The unit is 0.01 %, so 2000 is 20 %,
        // and -2000 is stored in two's complement as 63536.
        for (uint16_t i = 0; i < 64; ++i)
            write(static_cast<uint16_t>(kReference + i), i % 16 < 8 ? 2000 : static_cast<uint16_t>(-2000));
    }

    // Appends the checksum and passes the line through the protocol. No reply becomes an empty
    // string, so comparing its first characters fails cleanly.
    std::string send(const std::string& body)
    {
        return protocol.respond(body + hexDigits(static_cast<unsigned>(drivesim::lineChecksum(body)), 2))
            .value_or("");
    }
    std::string write(uint16_t address, uint16_t value)
    {
        return send("W11" + hexDigits(address, 4) + hexDigits(value, 4));
    }
    // Reads the state directly without a request on the line. The fallback 0xDEAD makes an address
    // without a value stand out in a failed comparison.
    uint16_t read(uint16_t address) const { return state.read(address).value_or(0xDEAD); }
    // The function number has to be in place before the write to 0x2001 sets it off. 0x1081 plays
    // forward, 0x1082 in reverse.
    void start(uint16_t function)
    {
        write(0x2000, function);
        write(0x2001, 0x0001);
    }
    void servo(bool on) { send(on ? "N12004501" : "N12004500"); }
    // Fetches the record word by word from kRecord. A sample takes four words, so 64 samples are
    // 256 words.
    std::vector<uint16_t> record(size_t words) const
    {
        std::vector<uint16_t> values;
        for (size_t i = 0; i < words; ++i)
            values.push_back(read(static_cast<uint16_t>(kRecord + i)));
        return values;
    }

    // Declared ahead of the protocol because its initializer uses state and faults.
    DriveState state;
    FaultPlan faults;
    DriveProtocol protocol{state, faults, DriveIdentity{}, '1'};
    ExcitationService* service = nullptr;
};

TEST_F(ExcitationServiceTest, PlaysForItsTimeThenHandsOutTheRecordWithItsChecksum)
{
    servo(true);
    // Gives the clock a start other than zero, so the run time has to be counted from the start of
    // the excitation.
    protocol.tick(1000);
    start(0x1081);
    EXPECT_EQ(read(kState), Running);
    EXPECT_EQ(read(0x2000), 0); // the function is taken
    protocol.tick(1000 + 19);   // 80 samples of 250 us take 20 ms
    EXPECT_EQ(read(kState), Running);
    protocol.tick(1000 + 20);
    EXPECT_EQ(read(kState), Done);

    const auto words = record(64 * 4);
    // The checksum is the sum of the words modulo 65536, hence the cast back to 16 bits at each
    // step.
    uint16_t sum = 0;
    for (uint16_t w : words)
        sum = static_cast<uint16_t>(sum + w);
    EXPECT_EQ(read(kChecksum), sum);
    // The torque of the first recorded sample is the reference's plus what the speed loop adds.
    const auto torque = static_cast<int32_t>((uint32_t{words[2]} << 16) | words[3]);
    EXPECT_NEAR(torque / 1000.0, 20.0, 5.0);
    // A block read hands out the same words.
    const std::string reply = send("W1270000004");
    // The reply has 11 characters of header and 2 of checksum, so data start at 13; four words of
    // four digits make 16.
    EXPECT_EQ(reply.substr(13, 16), hexDigits(words[0], 4) + hexDigits(words[1], 4) + hexDigits(words[2], 4) +
                                        hexDigits(words[3], 4));
}

TEST_F(ExcitationServiceTest, TheReverseDirectionIsTheMirrorImage)
{
    servo(true);
    start(0x1081);
    protocol.tick(100);
    // Has to be copied now, as the second run fills the same registers.
    const auto forward = record(64 * 4);
    start(0x1082);
    protocol.tick(200);
    ASSERT_EQ(read(kState), Done);
    const auto reverse = record(64 * 4);
    // Steps by whole two-word values. Equality is held to one unit because rounding may differ
    // between the signs, and it also needs the second run to start from the same conditions as the
    // first.
    for (size_t i = 0; i + 1 < forward.size(); i += 2) {
        const auto f = static_cast<int32_t>((uint32_t{forward[i]} << 16) | forward[i + 1]);
        const auto r = static_cast<int32_t>((uint32_t{reverse[i]} << 16) | reverse[i + 1]);
        EXPECT_NEAR(f, -r, 1) << "word " << i;
    }
}

TEST_F(ExcitationServiceTest, StartsOnlyWithTheServoOnAndAWholeSetUp)
{
    start(0x1081);
    EXPECT_EQ(read(kState), Refused);
    servo(true);
    // A lead-in one sample longer than the 64-sample period. The register takes the value; it is
    // the start that is refused.
    write(kLeadInRegister, 65);
    start(0x1081);
    EXPECT_EQ(read(kState), Refused);
    write(kLeadInRegister, 16);
    send("N1200000000"); // unrelated traffic changes nothing
    // A refusal does not stick: with the set-up mended the same command runs.
    start(0x1081);
    EXPECT_EQ(read(kState), Running);
}

TEST_F(ExcitationServiceTest, AStartWhileRunningChangesNothing)
{
    servo(true);
    protocol.tick(0);
    start(0x1081);
    protocol.tick(15);
    // A restart at 15 ms would end at 35 ms, so Done at 20 ms shows that the first run went on
    // undisturbed.
    start(0x1082);
    protocol.tick(20);
    EXPECT_EQ(read(kState), Done);
}

TEST_F(ExcitationServiceTest, ServoOffOrAnAlarmAbortsTheExcitation)
{
    servo(true);
    start(0x1081);
    servo(false);
    // The abort shows once the clock moves. One millisecond is far short of the 20 ms run, so Done
    // cannot be reached instead.
    protocol.tick(1);
    EXPECT_EQ(read(kState), Aborted);

    servo(true);
    start(0x1081);
    state.raiseAlarm(230);
    protocol.tick(2);
    EXPECT_EQ(read(kState), Aborted);
}

// The two refusals differ in their code: W15 for a value out of range, W14 for a register that
// cannot be written.
TEST_F(ExcitationServiceTest, SetUpOutsideItsLimitsIsRefusedByTheRegisters)
{
    EXPECT_EQ(write(kLengthRegister, 1025).substr(0, 3), "W15");
    EXPECT_EQ(write(kMultiple, 1).substr(0, 3), "W15");
    EXPECT_EQ(write(kMultiple, 21).substr(0, 3), "W15");
    EXPECT_EQ(write(kRotations, 0).substr(0, 3), "W15");
    EXPECT_EQ(write(kState, 2).substr(0, 3), "W14");
    EXPECT_EQ(write(kRecord, 1).substr(0, 3), "W14");
    // The base sampling time in microseconds: a multiple of 2 gives the 250 us used above, and 20
    // gives 2.5 ms.
    EXPECT_EQ(read(0x6001), 125);
    EXPECT_EQ(read(0x6005), 1024);
}

// With a speed loop of 0 Hz nothing holds the axis against the excitation.
class UnheldAxisTest : public ExcitationServiceTest
{
protected:
    UnheldAxisTest()
        : ExcitationServiceTest(AxisParameters{.speedLoopHz = 0.0})
    {}
};

TEST_F(UnheldAxisTest, TurningBeyondTheAllowedRotationsStopsTheAxisAndSwitchesTheServoOff)
{
    // One direction only: the axis runs away without its speed loop.
    for (uint16_t i = 0; i < 64; ++i)
        write(static_cast<uint16_t>(kReference + i), 30000);
    write(kRotations, 1);
    // 80 * 2.5 ms = 200 ms, so the last tick falls on the regular end of the run; the state must
    // still report the rotation limit and not Done.
    write(kMultiple, 20); // 80 samples of 2.5 ms
    servo(true);
    start(0x1081);
    protocol.tick(1);
    EXPECT_EQ(read(kState), Running);
    protocol.tick(200);
    EXPECT_EQ(read(kState), RotationLimit);
    EXPECT_EQ(state.statusWord() & kStatusServoOn, 0);
}

TEST(MechanicalAxisTest, ShaftFrequenciesOfTheTwoMasses)
{
    // The squared ratio of the two frequencies is 3, and for two masses it equals 1 + load inertia
    // / motor inertia: the default load has twice the motor's inertia.
    const MechanicalAxis axis(AxisParameters{});
    EXPECT_NEAR(axis.resonanceHz(), 275.66, 0.01);
    EXPECT_NEAR(axis.antiResonanceHz(), 159.15, 0.01);
}

TEST(MechanicalAxisTest, ARigidAxisAcceleratesWithItsWholeInertia)
{
    // No loop to oppose the torque, and a shaft stiff and damped enough that both masses turn as
    // one.
    AxisParameters p;
    p.speedLoopHz = 0.0;
    p.stiffness = 1e6;
    p.damping = 10.0;
    MechanicalAxis axis(p);
    MechanicalAxis::Sample sample{};
    for (int i = 0; i < 100; ++i)
        sample = axis.step(100.0, 1e-3); // rated torque for 0.1 s
    // Speed is torque / inertia * time in rad/s, and 60 / (2 pi) makes it rpm. The 1 % tolerance
    // leaves room for the remaining twist.
    const double expectedRpm =
        p.ratedTorque / (p.motorInertia + p.loadInertia) * 0.1 * 60 / (2 * std::numbers::pi);
    EXPECT_NEAR(sample.speedRpm, expectedRpm, expectedRpm * 0.01);
    EXPECT_NEAR(sample.torquePercent, 100.0, 1e-9);
}

} // namespace

namespace {

// The axis from drivesim's command line.
struct AxisOptionCase
{
    const char* name;
    QStringList arguments;
    bool accepted;
    // Selects the parameter to compare. Rejected cases leave it null, which is harmless as it is
    // read only after a successful parse.
    double AxisParameters::*field;
    double value;
};

class AxisOptionsTest : public testing::TestWithParam<AxisOptionCase>
{};

TEST_P(AxisOptionsTest, Reads)
{
    const auto& c = GetParam();
    QString error;
    const auto options = parseOptions(
        QStringList{QStringLiteral("drivesim"), QStringLiteral("--link"), QStringLiteral("tty")} +
            c.arguments,
        &error);
    // Stops on a mismatch, so the branches below run only with the outcome the case expects.
    ASSERT_EQ(options.has_value(), c.accepted) << error.toStdString();
    if (options) {
        EXPECT_DOUBLE_EQ(options->axis.*c.field, c.value);
    } else {
        // The message must name the option: mid(2) drops the two dashes, giving
        // axis-motor-inertia.
        EXPECT_TRUE(error.contains(c.arguments.first().mid(2))) << error.toStdString();
    }
}

// Zero is a valid setting for the speed loop and the damping but not for an inertia. The first
// case passes an unrelated option and so checks the default stiffness.
INSTANTIATE_TEST_SUITE_P(
    Options, AxisOptionsTest,
    testing::Values(
        AxisOptionCase{"defaults", {"--node", "1"}, true, &AxisParameters::stiffness, 200.0},
        AxisOptionCase{"stiffness", {"--axis-stiffness", "2e6"}, true, &AxisParameters::stiffness, 2e6},
        AxisOptionCase{"noSpeedLoop", {"--axis-speed-loop", "0"}, true, &AxisParameters::speedLoopHz, 0.0},
        AxisOptionCase{"undamped", {"--axis-damping", "0"}, true, &AxisParameters::damping, 0.0},
        AxisOptionCase{"noInertia", {"--axis-motor-inertia", "0"}, false, nullptr, 0.0},
        AxisOptionCase{"notANumber", {"--axis-load-inertia", "heavy"}, false, nullptr, 0.0},
        AxisOptionCase{"negative", {"--axis-rated-torque", "-1"}, false, nullptr, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
