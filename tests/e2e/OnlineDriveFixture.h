#pragma once

// The whole program against the simulated drive on its pseudo-terminal: the drive process, COM1
// mapped to it, and the helpers that drive the program's commands and wait for the drive.
#include "GiveUpDeadline.h"
#include "app/StartupFixture.h"
#include "drivesim/DriveProcess.h"

#include "app/MainFrame.h"
#include "comm/DriveMessage.h"
#include "comm/ParameterUpload.h"
#include "comm/TerminalEngine.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "res/ResourceIds.h"
#include "support/EventLoopWait.h"
#include "support/FatalFailure.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTime>

#include <algorithm>
#include <chrono>
#include <functional>

using namespace std::chrono_literals;

// The requests the drive received, in order, without their checksums.
inline QStringList ReceivedRequests(const QStringList& transcript)
{
    QStringList requests;
    for (const QString& line : transcript) {
        const QStringList parts = line.split(u' ');
        if (parts.size() >= 3 && parts[1] == u"RX")
            requests << parts[2].chopped(2);
    }
    return requests;
}

// The time of day at which the drive received each request (as ReceivedRequests lists them).
inline QList<QTime> ReceivedTimes(const QStringList& transcript)
{
    QList<QTime> times;
    for (const QString& line : transcript) {
        const QStringList parts = line.split(u' ');
        if (parts.size() >= 3 && parts[1] == u"RX")
            times << QTime::fromString(parts[0], QStringLiteral("HH:mm:ss.zzz"));
    }
    return times;
}

inline int RepliesSent(const QStringList& transcript)
{
    return int(std::count_if(transcript.begin(), transcript.end(),
                             [](const QString& line) { return line.section(u' ', 1, 1) == u"TX"; }));
}

class OnlineDrive : public StartupFixture
{
protected:
    // The program's status poll interval, as its settings file gives it.
    int pollingIntervalMs = 100;

    void TearDown() override
    {
        StartupFixture::TearDown(); // the program closes its port first
        drive.reset();
    }

    // Starts the drive with its extra arguments (and registers "ADDR=VALUE" lines), maps COM1 to it
    // and starts the program set for the build (300 by default).
    void startWith(const QStringList& driveArguments, const QByteArray& registers = {},
                   int programBuild = 300)
    {
        startDriveAndProgram(driveArguments, registers, programBuild);
        // Nothing of a test goes on without them: the test ends here instead of in a crash that would end
        // the other cases of the process too.
        EndTestOnFatalFailure("the simulated drive or the program did not start");
    }
    void startDriveAndProgram(QStringList driveArguments, const QByteArray& registers, int programBuild)
    {
        if (!registers.isEmpty()) {
            folder->writeFile("registers.txt", registers);
            driveArguments << "--registers" << folder->filePath("registers.txt");
        }
        drive = std::make_unique<DriveProcess>(QStringList{"--node", "0"} + driveArguments);
        ASSERT_TRUE(drive->startError().isEmpty()) << drive->startError().toStdString();
        drive->closePort();
        mapCom1To(drive->linkPath());
        ASSERT_TRUE(start(choose(programBuild)));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
    }
    void mapCom1To(const QString& device) const
    {
        const QString ini = folder->filePath("VUZ.INI");
        WritePrivateProfileString("PortMap", "COM1", device, ini);
        WritePrivateProfileString("LineSetting", "Port", "1", ini);
        setIni("PollingInterval", QString::number(pollingIntervalMs));
    }

    void command(int id)
    {
        frame->commandRouter().UpdateAllCommands();
        QAction* action = frame->commandRouter().action(id);
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }

    // The deadline by default: what the program does with the drive it does before it would give up a
    // request.
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kGiveUpDeadline)
    {
        return ::waitFor(condition, timeout);
    }
    bool goOnLine()
    {
        command(res::ID_COMM_ONLINE);
        if (waitFor([this] { return frame->Session().State().m_bOnLine; }))
            return true;
        ADD_FAILURE() << "not on-line; shown: " << fw::interaction().shownTexts().join(u'|').toStdString()
                      << "; the drive's transcript ends: "
                      << drive->transcript()
                             .mid(std::max<qsizetype>(0, drive->transcript().size() - 12))
                             .join(u'|')
                             .toStdString();
        return false;
    }
    // Until nothing is queued or on the line; what the caller then does before the event loop runs
    // again reaches the drive before the next status poll.
    bool lineIdle()
    {
        return waitFor([this] {
            const comm::TerminalEngine& engine = frame->Session().Engine();
            return engine.LineIdle() && engine.Queue().empty();
        });
    }
    // Until the drive has received `count` idle polls after its first `after` requests: the program's own
    // poll timer shows that the time went by (a loaded machine stretches it as it stretches the others).
    bool pollsGoBy(qsizetype after, int count)
    {
        const auto isPoll = [](const QString& request) { return request.startsWith(u"N01"); };
        return waitFor([&] {
            const QStringList since = ReceivedRequests(drive->transcript()).mid(after);
            return std::count_if(since.begin(), since.end(), isPoll) >= count;
        });
    }
    // Until `count` more idle polls have reached the drive: what was queued before them has gone too.
    bool morePolls(int count = 3) { return pollsGoBy(ReceivedRequests(drive->transcript()).size(), count); }
    void control(const QString& line)
    {
        const QStringList answer = drive->control(line);
        ASSERT_FALSE(answer.isEmpty());
        ASSERT_EQ(answer.last(), QStringLiteral("OK")) << line.toStdString();
    }
    static QString readRequest(const QString& address)
    {
        return comm::BuildDriveRequest(0, address, {}, 0).value().chopped(3);
    }

    std::unique_ptr<DriveProcess> drive;
    CMainFrame* frame = nullptr;
};
