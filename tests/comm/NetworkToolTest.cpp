// The network tool as a process: started from a command line with the project file as its last
// argument, known while it runs, not started twice, and closed on request.
#include "comm/NetworkTool.h"
#include "support/EventLoopWait.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

using namespace std::chrono_literals;

TEST(NetworkTool, StartsTheCommandWithTheProjectFileAndClosesIt)
{
    QTemporaryDir folder;
    comm::NetworkTool tool;
    const QString command = QStringLiteral("/bin/sh -c \"echo $0 > started.txt; exec sleep 30\"");
    const qint64 id = tool.LaunchCommand(command, QStringLiteral("RAVAZIV.eze"), folder.path());
    ASSERT_NE(id, 0);
    EXPECT_TRUE(tool.IsNetworkToolRunning());
    EXPECT_EQ(tool.LaunchCommand(command, QStringLiteral("RAVAZIV.eze"), folder.path()), id)
        << "a running tool is not started again";
    QFile started(folder.filePath("started.txt"));
    ASSERT_TRUE(waitFor([&] { return started.exists() && started.size() > 0; }, 5000ms));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll().trimmed(), "RAVAZIV.eze") << "the project file is the tool's argument";

    tool.CloseNetworkTool();
    EXPECT_FALSE(tool.IsNetworkToolRunning());
    EXPECT_EQ(::kill(pid_t(id), 0), -1) << "the process is gone";
    EXPECT_EQ(tool.ProcessId(), 0);
}

TEST(NetworkTool, AProgramThatCannotStartGivesNoProcess)
{
    comm::NetworkTool tool;
    EXPECT_EQ(tool.LaunchNetworkTool(QStringLiteral("/nonexistent/NetTool"), {}, QDir::tempPath()), 0);
    EXPECT_FALSE(tool.IsNetworkToolRunning());
    EXPECT_EQ(tool.LaunchCommand(QStringLiteral("   "), QStringLiteral("x.eze"), QDir::tempPath()), 0);
    tool.CloseNetworkTool(); // nothing to close
}

} // namespace
