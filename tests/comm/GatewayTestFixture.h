#pragma once

// The gateway-PLC layer in a temporary application folder, with the Terminal engine it answers to and
// a main frame stand-in for both.
#include "TerminalTestHost.h"

#include "comm/GatewayHost.h"
#include "comm/GatewayServer.h"
#include "fw/Interaction.h"
#include "platform/PortTable.h"
#include "platform/PrivateProfile.h"
#include "platform/SerialLineFake.h"
#include "support/EventLoopWait.h"
#include "support/QStringPrinter.h"
#include "support/TestAppFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class GatewayTestHost : public TerminalTestHost, public comm::GatewayHost
{
public:
    bool IsDebugOn() const override { return debug; }
    bool IsLogOpen() const override { return TerminalTestHost::IsLogOpen(); }
    void WriteLog(const QString& text) override { TerminalTestHost::WriteLog(text); }
    // As the session does: off-line, and the reason told.
    void GoOffLine(comm::OffLineCause cause, const QString& detail = {}) override
    {
        TerminalTestHost::GoOffLine(cause, detail);
        if (!detail.isEmpty())
            fw::interaction().messageBox(detail);
    }
    void EndConnecting() override { ++connectingEnded; }

    bool debug = false;
    int connectingEnded = 0;
};

class GatewayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fw::interaction().reset();
        engine = std::make_unique<comm::TerminalEngine>(host.state, host,
                                                        std::make_unique<platform::SerialLineFake>(),
                                                        [] { return platform::PortTable::build({}, {}); });
        host.terminal = engine.get();
    }
    void TearDown() override { fw::interaction().reset(); }

    // A layer opened on the folder (the first one made by a test is also `server`).
    CGatewayServer& openServer(quint8 expectedStatus = CGatewayServer::OPEN_READY)
    {
        servers.push_back(std::make_unique<CGatewayServer>(host.state, *engine, host));
        CGatewayServer& opened = *servers.back();
        EXPECT_EQ(opened.Open(folder.path(), {}, {}), expectedStatus);
        return opened;
    }
    CGatewayServer& server() { return *servers.front(); }

    // The entry names of a project file in the folder, in file order.
    QStringList entryNames(const QString& file) const
    {
        QStringList names;
        for (const QByteArray& line : folder.readFile(file).split('\n')) {
            if (line.startsWith("Name="))
                names << QString::fromLatin1(line.mid(5).trimmed());
        }
        return names;
    }
    QString network(const QString& key) const
    {
        return GetPrivateProfileString(QStringLiteral("NETWORK"), key, QStringLiteral("<missing>"), 8192,
                                       folder.filePath(QStringLiteral("VUZ.INI")));
    }
    void setNetwork(const QString& key, const QString& value) const
    {
        WritePrivateProfileString(QStringLiteral("NETWORK"), key, value,
                                  folder.filePath(QStringLiteral("VUZ.INI")));
    }

    TestAppFolder folder{{QStringLiteral("nothing")}};
    GatewayTestHost host;
    std::unique_ptr<comm::TerminalEngine> engine;
    std::vector<std::unique_ptr<CGatewayServer>> servers;
};
