// The tuning library loaded by name, measuring the simulated drive's mechanical axis over its
// pseudo-terminal, through the session the program uses.
#include "drivesim/DriveProcess.h"
#include "support/EventLoopWait.h"
#include "support/FatalFailure.h"
#include "support/TestAppFolder.h"

#include "loader/AnalysisSession.h"
#include "loader/UxQuiloLoader.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using uxquilo::AnalysisSession;
using RunOutcome = AnalysisSession::RunOutcome;

namespace {

// Has to agree with the Port and COM7 entries that startDriveAndSession() writes, as kBaud has to
// with BaudRate.
constexpr uint16_t kPort = 7;
constexpr uint16_t kAxis = 1;
constexpr int32_t kBaud = 115200;
// In microseconds: a multiple of 2 samples every 250.
constexpr uint16_t kSamplingCycle = 125;

// The axis of the drive's defaults: motor 1e-4, load 2e-4 kg m^2, shaft 200 N m/rad.
const double kResonanceHz = std::sqrt(200.0 * 3e-4 / 2e-8) / (2 * std::numbers::pi);
// About 159.2 Hz, from the load and the shaft alone. The resonance above takes the sum of the
// inertias over their product and comes to about 275.7 Hz.
const double kAntiResonanceHz = std::sqrt(200.0 / 2e-4) / (2 * std::numbers::pi);

// Records what a run reports and can stop it at a chosen phase. The stop is raised inside the
// caption call, so the run finds it at its next stopRequested(). It is not taken back, which is
// enough for one run per observer.
class Observer : public uxquilo::MeasurementObserver
{
public:
    void setExecutionRange(int) override {}
    void setExecutionPosition(int) override {}
    void setExecutionCaption(const QString&) override {}
    void markHalfExecutions(int) override {}
    void setPhaseCaption(const QString& text) override
    {
        phases << text;
        if (text == stopAtPhase)
            stop = true;
    }
    void setTransferProgress(int percent) override { progress << percent; }
    void pumpMessages() override {}
    bool stopRequested() const override { return stop; }

    QString stopAtPhase;
    bool stop = false;
    QStringList phases;
    QList<int> progress;
};

// The drive, the program's INI file that maps COM7 to it, and the library.
class MeasurementEndToEndTest : public testing::Test
{
protected:
    // A failed ASSERT leaves only the function it stands in. The assertions are therefore kept in
    // startDriveAndSession(), and its failure is dealt with here before the test body goes on to
    // use a null session.
    void startDrive(const QStringList& arguments = {}, bool connect = true)
    {
        startDriveAndSession(arguments, connect);
        EndTestOnFatalFailure("the simulated drive or the library session did not start");
    }
    // The order matters: the drive has to run before its link path can go into the INI file, and
    // the file has to be there before the library opens port 7. Without connect the session stays
    // null, so measure() must not be called.
    void startDriveAndSession(const QStringList& arguments, bool connect)
    {
        drive = std::make_unique<DriveProcess>(arguments);
        ASSERT_TRUE(drive->startError().isEmpty()) << drive->startError().toStdString();
        drive->closePort(); // the line is the library's
        folder.writeFile(
            QStringLiteral("VUZ.INI"),
            "[LineSetting]\r\nPort=7\r\nBaudRate=115200\r\nDataBits=7\r\nParity=EVEN\r\nStopBits=1\r\n"
            "[PortMap]\r\nCOM7=" +
                drive->linkPath().toLocal8Bit() + "\r\n");
        ASSERT_TRUE(loader->isAvailable()) << loader->errorString().toStdString();
        if (!connect)
            return;
        session = std::make_unique<AnalysisSession>(*loader->api(), kPort, kBaud, kAxis);
        QString message;
        ASSERT_TRUE(session->connect(&message)) << message.toStdString();
    }

    // The sampling time must match the multiple in the condition: 4 gives 4 * 125 = 500
    // microseconds.
    RunOutcome measure(uint16_t multiple, uint16_t amplitude = 50, uint16_t rotations = 10)
    {
        const FFT_CONDITION condition{multiple, 1, rotations};
        FFT_REF_DATA reference{};
        reference.amplitude = amplitude;
        reference.samplingTime = static_cast<uint16_t>(multiple * kSamplingCycle);
        return session->runMeasurement(condition, reference, observer, &messages);
    }

    // Asks the drive afresh on each call, so it can be polled. The '=' is part of the match, which
    // keeps a key from matching a longer one that begins alike. An unknown key gives an empty
    // string.
    QString dumpValue(const QString& key)
    {
        for (const QString& line : drive->control(QStringLiteral("dump"))) {
            if (line.startsWith(key + u'='))
                return line.mid(key.size() + 1);
        }
        return {};
    }

    // Members are destroyed from the last to the first: the session goes while the library it
    // calls is still loaded, and the drive and the folder outlast both.
    TestAppFolder folder{QStringList{QStringLiteral("VUZ.INI")}};
    std::unique_ptr<DriveProcess> drive;
    std::unique_ptr<uxquilo::UxQuiloLoader> loader = std::make_unique<uxquilo::UxQuiloLoader>();
    std::unique_ptr<AnalysisSession> session;
    Observer observer;
    QStringList messages;
};

struct SamplingCase
{
    const char* name;
    uint16_t multiple;
};

// Adds the parameter through WithParamInterface because the fixture already derives from
// testing::Test, and TestWithParam would bring in a second one.
class MeasurementSamplingTest : public MeasurementEndToEndTest,
                                public testing::WithParamInterface<SamplingCase>
{};

TEST_P(MeasurementSamplingTest, EstimatesWithinOneBin)
{
    startDrive();
    const auto limits = session->readLimits();
    EXPECT_EQ(limits.samplingCycle, kSamplingCycle);
    EXPECT_EQ(limits.minimumPeriod, 2);
    EXPECT_EQ(limits.maximumPeriod, 20);
    EXPECT_EQ(limits.amplitude, 300);

    ASSERT_EQ(measure(GetParam().multiple), RunOutcome::Completed) << messages.join(u'\n').toStdString();
    const auto& result = session->result();
    const double sampleTime = GetParam().multiple * kSamplingCycle * 1e-6;
    // A multiple of 2 gives 1 / (1024 * 0.00025) = 3.90625 Hz. The lowest frequency is one bin,
    // not zero, so the 410th line lies near 1601.6 Hz, within a bin of 0.8 times half the sampling
    // rate, 1600 Hz. A multiple of 4 halves these figures.
    const double bin = 1.0 / (1024 * sampleTime);
    EXPECT_NEAR(result.resolution, bin, 1e-3);
    EXPECT_NEAR(result.minimumFrequency, bin, 1e-3);
    ASSERT_EQ(result.frequency.size(), 410u);
    EXPECT_NEAR(result.frequency.back(), 0.8 / (2 * sampleTime), bin);
    EXPECT_NEAR(result.resonance[0], kResonanceHz, bin);
    // Two masses on one shaft have a single resonance; -1 marks an entry for which none was found.
    EXPECT_EQ(result.resonance[1], -1);
    EXPECT_NEAR(result.antiResonance, kAntiResonanceHz, bin);
    EXPECT_EQ(observer.progress.last(), 100);
    EXPECT_FALSE(dumpValue(QStringLiteral("excitation.state")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sampling, MeasurementSamplingTest,
                         testing::Values(SamplingCase{"every250us", 2}, SamplingCase{"every500us", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shaft is 10000 times stiffer than the default, which raises both frequencies a hundredfold,
// to about 27.6 and 15.9 kHz. The band measured with a multiple of 2 ends near 1.6 kHz.
TEST_F(MeasurementEndToEndTest, AStiffShaftShowsNoResonanceInTheBand)
{
    startDrive({QStringLiteral("--axis-stiffness"), QStringLiteral("2000000")});
    ASSERT_EQ(measure(2), RunOutcome::Completed) << messages.join(u'\n').toStdString();
    EXPECT_EQ(session->result().resonance[0], -1);
    EXPECT_EQ(session->result().antiResonance, -1);
}

TEST_F(MeasurementEndToEndTest, TurningBeyondTheAllowedRotationsFailsWithTheLibrarysError)
{
    // Without a speed loop the full amplitude carries the axis away.
    startDrive({QStringLiteral("--axis-speed-loop"), QStringLiteral("0")});
    // 300 is the amplitude limit the drive reports, and a single rotation is allowed.
    EXPECT_EQ(measure(4, 300, 1), RunOutcome::Failed);
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("%1 - Error in process operation").arg(UX_ERROR_ROTATION_LIMIT)});
    EXPECT_EQ(dumpValue(QStringLiteral("excitation.state")), QStringLiteral("4"));
    const QStringList status = drive->control(QStringLiteral("status"));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.first().toUInt(nullptr, 16) & 0x0004, 0u) << "servo still on";
}

// The stop is raised as the first direction is announced. A stopped run leaves no message, unlike
// a failed one. The two frames searched for write 0x1081 and 0x1082 to register 0x2000 and are
// given without their checksum.
TEST_F(MeasurementEndToEndTest, AStopInTheFirstDirectionKeepsTheSecondFromStarting)
{
    startDrive();
    observer.stopAtPhase = QStringLiteral("Start vibration in one direction");
    EXPECT_EQ(measure(2), RunOutcome::Stopped);
    EXPECT_TRUE(messages.isEmpty());
    const QString transcript = drive->transcript().join(u'\n');
    EXPECT_TRUE(transcript.contains(QLatin1String("W1120001081"))) << "first direction started";
    EXPECT_FALSE(transcript.contains(QLatin1String("W1120001082"))) << "second direction started";
    // The drive notices the servo off on its next tick.
    EXPECT_TRUE(waitFor([&] { return dumpValue(QStringLiteral("excitation.state")) == QLatin1String("3"); }));
}

TEST_F(MeasurementEndToEndTest, AServoTheDriveKeepsOffFailsTheRun)
{
    startDrive();
    drive->control(QStringLiteral("alarm 230"));
    EXPECT_EQ(measure(2), RunOutcome::Failed);
    EXPECT_EQ(messages, QStringList{QStringLiteral("%1 - Error in process operation").arg(UX_ERROR_SERVO)});
    // The run has to give up before the excitation is started, not merely report the error
    // afterwards.
    EXPECT_FALSE(drive->transcript().join(u'\n').contains(QLatin1String("W1120001081")));
}

TEST_F(MeasurementEndToEndTest, AServoSwitchedOnElsewhereKeepsTheRunFromStarting)
{
    startDrive();
    drive->control(QStringLiteral("status servo on"));
    QString message;
    EXPECT_FALSE(session->servoAllowsStart(&message));
    EXPECT_FALSE(message.isEmpty());
    drive->control(QStringLiteral("status servo off"));
    EXPECT_TRUE(session->servoAllowsStart(&message));
}

// Descriptors of this process that lead to the drive's line.
int openDescriptorsTo(const QString& device)
{
    // The drive's path may be a link while a descriptor leads to the device itself, so both sides
    // are resolved before they are compared. The device has to exist, since an unresolvable path
    // gives an empty string.
    const QString target = QFileInfo(device).canonicalFilePath();
    int count = 0;
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
        if (QFileInfo(entry.symLinkTarget()).canonicalFilePath() == target)
            ++count;
    }
    return count;
}

TEST_F(MeasurementEndToEndTest, ClosingTheSessionReleasesThePort)
{
    startDrive();
    EXPECT_EQ(openDescriptorsTo(drive->linkPath()), 1);
    session.reset();
    EXPECT_EQ(openDescriptorsTo(drive->linkPath()), 0);
}

// The port opened through the library directly, then let go without the session's disconnection.
struct ReleaseCase
{
    const char* name;
    // Gets the pointer itself, not the loader, so that a case can destroy it.
    std::function<void(std::unique_ptr<uxquilo::UxQuiloLoader>&)> release;
};

class PortReleaseTest : public MeasurementEndToEndTest, public testing::WithParamInterface<ReleaseCase>
{};

TEST_P(PortReleaseTest, ReleasesThePortHeld)
{
    startDrive({}, false);
    const auto& api = *loader->api();
    ASSERT_EQ(api.UxDLLInitialAPI(UX_API_MODE_SERIAL), 1);
    ASSERT_EQ(api.UxConnectRSOpenComm(kPort, kBaud), 1);
    // Shows that the port is held, so that the 0 below means it was released.
    EXPECT_EQ(openDescriptorsTo(drive->linkPath()), 1);
    // One of the ways unloads the library, so api must not be used after this.
    GetParam().release(loader);
    EXPECT_EQ(openDescriptorsTo(drive->linkPath()), 0);
}

// The first way passes port 8 while 7 is open and still has to close it. The other two do not
// close the port at all and rely on the exit or the unloading to do so.
INSTANTIATE_TEST_SUITE_P(
    Ways, PortReleaseTest,
    testing::Values(
        ReleaseCase{"closingAnyPortNumber",
                    [](auto& loader) { EXPECT_EQ(loader->api()->UxConnectRSCloseComm(kPort + 1), 1); }},
        ReleaseCase{"exitingTheLibrary", [](auto& loader) { EXPECT_EQ(loader->api()->UxDLLExitAPI(), 1); }},
        ReleaseCase{"unloadingTheLibrary", [](auto& loader) { loader.reset(); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
