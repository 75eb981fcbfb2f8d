// The library's measurement against the simulated drive's protocol in this process: one request at a
// time, the drive's clock moving on by a millisecond with each.
#include "DriveProtocol.h"
#include "ExcitationService.h"

#include "library/FftMeasurement.h"

#include <gtest/gtest.h>

#include <functional>

using namespace uxquilo;

namespace {

// Joins the two sides without a port or a thread: a request is answered inside sendLine() and the
// reply waits for the next readLine().
class ProtocolLine : public drive::LineTransport
{
public:
    explicit ProtocolLine(drivesim::DriveProtocol& protocol)
        : m_protocol(protocol)
    {}
    bool sendLine(const std::string& text) override
    {
        // The drive's time passes only here, so polling is what carries an excitation to its end.
        // A period of 1024 samples at 250 us alone needs 256 requests.
        m_protocol.tick(++m_nowMs);
        m_reply = m_protocol.respond(text);
        // The library's side expects lines without their terminator. The test for emptiness
        // matters because pop_back() on an empty string is undefined.
        if (m_reply && !m_reply->empty())
            m_reply->pop_back(); // the CR
        return true;
    }
    std::optional<std::string> readLine(std::chrono::milliseconds) override
    {
        // Hands a reply out once and leaves nothing behind, so a second read sees silence.
        return std::exchange(m_reply, {});
    }
    std::chrono::microseconds wireTime(size_t) const override { return {}; }

private:
    drivesim::DriveProtocol& m_protocol;
    std::optional<std::string> m_reply;
    int64_t m_nowMs = 0;
};

class LibraryAgainstDriveTest : public testing::Test
{
protected:
    LibraryAgainstDriveTest()
    {
        protocol.services().add(
            std::make_unique<drivesim::ExcitationService>(state, drivesim::AxisParameters{}));
    }

    // A valid set of reference data that the tests change one field at a time; fields not named
    // here stay zero. 250 us fits the multiple of 2 in the conditions below.
    static FFT_REF_DATA reference(uint16_t samplingTime = 250, float frequency = 1600.0f)
    {
        FFT_REF_DATA r{};
        r.waveform = 1;
        r.channel = 1;
        r.amplitude = 50;
        r.samplingTime = samplingTime;
        r.scale = 1.0f;
        r.measurementFrequency = frequency;
        return r;
    }

    bool transferReference()
    {
        // Multiple of the base sampling time, number of executions, allowed rotations.
        const FFT_CONDITION condition{2, 1, 10};
        const FFT_REF_DATA data = reference();
        // The order is required: the reference is checked against the conditions, and the transfer
        // needs a reference. The first refusal ends the chain and leaves its error in place.
        if (!measurement.setCondition(&condition) || !measurement.makeReference(&data) ||
            !measurement.startReferenceTransfer())
            return false;
        TRANSFER_MONITOR monitor{};
        // The monitor starts zeroed, so at least one call is made; a failed call ends the loop
        // instead of polling on.
        while (monitor.state < UX_TRANSFER_DONE) {
            if (!measurement.monitorReferenceTransfer(&monitor))
                return false;
        }
        return true;
    }

    // One direction from servo on to the start of the upload. The servo has to be on before the
    // vibration starts, and the record is requested only after the excitation has finished.
    bool excite(uint16_t direction)
    {
        int32_t servo = 0;
        uint16_t vibration = 0;
        if (!measurement.servoOn(&servo) || !measurement.startVibration(direction))
            return false;
        while (vibration < UX_VIBRATION_DONE) {
            if (!measurement.vibrationState(&vibration))
                return false;
        }
        return measurement.servoOff(&servo) && measurement.startTraceTransfer();
    }

    // Completes what excite() began. A record that fails its check shows up here as false.
    bool upload()
    {
        TRANSFER_MONITOR monitor{};
        while (monitor.state < UX_TRANSFER_DONE) {
            if (!measurement.monitorTraceTransfer(&monitor))
                return false;
        }
        return true;
    }

    // The order matters: protocol uses state and faults, line uses protocol, link uses line and
    // measurement uses link. Destruction runs the other way, so no member outlives what it refers
    // to.
    drivesim::DriveState state;
    drivesim::FaultPlan faults;
    drivesim::DriveProtocol protocol{state, faults, drivesim::DriveIdentity{}, '1'};
    ProtocolLine line{protocol};
    drive::DriveLink link{line, '1'};
    FftMeasurement measurement{link};
};

TEST_F(LibraryAgainstDriveTest, MeasuresTheAxis)
{
    ASSERT_TRUE(transferReference()) << measurement.error();
    // The conditions ask for one execution, so one record a direction makes up the whole
    // measurement.
    for (uint16_t direction : {UX_DIRECTION_FORWARD, UX_DIRECTION_REVERSE})
        ASSERT_TRUE(excite(direction) && upload()) << measurement.error();
    float minimum = 0, resolution = 0;
    uint16_t count = 0, resonanceCount = 0, antiCount = 0, anti = 0;
    uint16_t resonances[3] = {};
    ASSERT_TRUE(measurement.dataSize(&minimum, &resolution, &count));
    // 1600 Hz / 3.90625 Hz = 409.6, rounded to 410 bins, where 3.90625 is 1 / (1024 * 250 us).
    EXPECT_EQ(count, 410);
    EXPECT_FLOAT_EQ(resolution, 3.90625f);
    ASSERT_TRUE(measurement.resonancePoints(&resonanceCount, resonances, &antiCount, &anti));
    EXPECT_EQ(resonanceCount, 1);
    // The points are whole hertz, and one bin of tolerance covers both that rounding and the
    // spacing of the spectrum.
    EXPECT_NEAR(resonances[0], 275.66, resolution);
    EXPECT_EQ(antiCount, 1);
    EXPECT_NEAR(anti, 159.15, resolution);
    // array() is given a pointer and no length, so the buffers have to hold the count reported by
    // dataSize().
    std::vector<double> gain(count), phase(count);
    EXPECT_TRUE(measurement.array(UX_ARRAY_GAIN, gain.data()));
    EXPECT_TRUE(measurement.array(UX_ARRAY_PHASE, phase.data()));
    EXPECT_FALSE(measurement.array(5, gain.data()));
}

TEST_F(LibraryAgainstDriveTest, ARecordThatDoesNotMatchItsChecksumIsRefused)
{
    ASSERT_TRUE(transferReference());
    ASSERT_TRUE(excite(UX_DIRECTION_FORWARD));
    // Done between the end of the excitation and the upload, when the drive's checksum is already
    // fixed. Adding 1 alters a sum modulo 65536 even where the word wraps from 65535 to 0.
    state.setValue(0x7005, static_cast<uint16_t>(state.read(0x7005).value_or(0) + 1));
    EXPECT_FALSE(upload());
    EXPECT_EQ(measurement.error(), UX_ERROR_DATA);
    float minimum = 0, resolution = 0;
    uint16_t count = 0;
    // The refused record leaves no result, and this call replaces the data error with its own.
    EXPECT_FALSE(measurement.dataSize(&minimum, &resolution, &count));
    EXPECT_EQ(measurement.error(), UX_ERROR_NO_RESULT);
}

// Conditions and reference data outside what the drive and the band allow.
struct ArgumentCase
{
    const char* name;
    FFT_CONDITION condition;
    // Applied to valid reference data, so a case departs from it in one respect.
    std::function<void(FFT_REF_DATA&)> change;
};

class LibraryArgumentTest : public LibraryAgainstDriveTest, public testing::WithParamInterface<ArgumentCase>
{};

TEST_P(LibraryArgumentTest, IsRefused)
{
    const auto& c = GetParam();
    FFT_REF_DATA data = reference();
    c.change(data);
    // Either call may be the one that refuses. If the conditions fail, the reference is not
    // attempted and their error is the one checked.
    EXPECT_FALSE(measurement.setCondition(&c.condition) && measurement.makeReference(&data));
    EXPECT_EQ(measurement.error(), UX_ERROR_BAD_ARGUMENT);
}

// For cases about the conditions alone. An empty std::function in its place would throw when
// called.
void unchanged(FFT_REF_DATA&) {}

// Several values sit just past an edge: 6 executions, 1001 rotations, multiples 1 and 21,
// amplitude 301. The scale counts towards the amplitude, 50 * 7 = 350. A sampling time of 300 us
// is not 2 * 125 us, and 2000 Hz is exactly Nyquist at 250 us.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LibraryArgumentTest,
    testing::Values(
        ArgumentCase{"noExecution", {2, 0, 1}, unchanged},
        ArgumentCase{"sixExecutions", {2, 6, 1}, unchanged}, ArgumentCase{"noRotation", {2, 1, 0}, unchanged},
        ArgumentCase{"tooManyRotations", {2, 1, 1001}, unchanged},
        ArgumentCase{"multipleBelowRange", {1, 1, 1}, unchanged},
        ArgumentCase{"multipleAboveRange", {21, 1, 1}, unchanged},
        ArgumentCase{"otherWaveform", {2, 1, 1}, [](FFT_REF_DATA& r) { r.waveform = 2; }},
        ArgumentCase{"samplingTimeNotTheMultiple", {2, 1, 1}, [](FFT_REF_DATA& r) { r.samplingTime = 300; }},
        ArgumentCase{"noAmplitude", {2, 1, 1}, [](FFT_REF_DATA& r) { r.amplitude = 0; }},
        ArgumentCase{"aboveTheAmplitudeLimit", {2, 1, 1}, [](FFT_REF_DATA& r) { r.amplitude = 301; }},
        ArgumentCase{"scaledAboveTheLimit", {2, 1, 1}, [](FFT_REF_DATA& r) { r.scale = 7.0f; }},
        ArgumentCase{"bandBeyondNyquist", {2, 1, 1}, [](FFT_REF_DATA& r) { r.measurementFrequency = 2000; }},
        ArgumentCase{"noBand", {2, 1, 1}, [](FFT_REF_DATA& r) { r.measurementFrequency = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls out of order.
struct SequenceCase
{
    const char* name;
    // Receives a measurement on which nothing has been called yet.
    std::function<bool(FftMeasurement&)> call;
    int error;
};

class LibrarySequenceTest : public LibraryAgainstDriveTest, public testing::WithParamInterface<SequenceCase>
{};

TEST_P(LibrarySequenceTest, IsRefused)
{
    EXPECT_FALSE(GetParam().call(measurement));
    EXPECT_EQ(measurement.error(), GetParam().error);
}

// The first case passes all-zero data and still gets the sequence error, so the order of calls is
// checked before the contents. For the vibration it is the reverse: direction 3 is a bad argument
// although the reference is absent too.
INSTANTIATE_TEST_SUITE_P(
    Calls, LibrarySequenceTest,
    testing::Values(SequenceCase{"referenceBeforeConditions",
                                 [](FftMeasurement& m) {
                                     const FFT_REF_DATA data{};
                                     return m.makeReference(&data);
                                 },
                                 UX_ERROR_SEQUENCE},
                    SequenceCase{"transferWithoutReference",
                                 [](FftMeasurement& m) { return m.startReferenceTransfer(); },
                                 UX_ERROR_SEQUENCE},
                    SequenceCase{"vibrationWithoutReference",
                                 [](FftMeasurement& m) { return m.startVibration(UX_DIRECTION_FORWARD); },
                                 UX_ERROR_SEQUENCE},
                    SequenceCase{"uploadWithoutExcitation",
                                 [](FftMeasurement& m) { return m.startTraceTransfer(); }, UX_ERROR_SEQUENCE},
                    SequenceCase{"otherDirection", [](FftMeasurement& m) { return m.startVibration(3); },
                                 UX_ERROR_BAD_ARGUMENT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibraryAgainstDriveTest, NoVibrationWithoutTheServoOn)
{
    // With the reference in place the call is no longer out of sequence, which leaves the servo as
    // the one reason to refuse.
    ASSERT_TRUE(transferReference());
    EXPECT_FALSE(measurement.startVibration(UX_DIRECTION_FORWARD));
    EXPECT_EQ(measurement.error(), UX_ERROR_SERVO);
}

} // namespace
