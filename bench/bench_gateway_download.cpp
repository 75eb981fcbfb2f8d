// File > Download Parameters on the library path: CompoWay/F frames to the simulated drive on its
// pseudo-terminal (direct), or FINS pass-through commands to its gateway on the loopback, which passes
// them on over its own serial line (remote). The drive spends the wire time of every character (7E1,
// ten bits) at 19200 baud on the line it answers on. Reports the download time divided by the wire time
// of the CompoWay/F frames (per write: a command frame of 32 characters and a response of 17).
#include "support/DownloadSetup.h"

#include "comm/GatewayServer.h"

#include <QUdpSocket>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBaud = 19200;
constexpr int kBitsPerCharacter = 10;
constexpr int kWriteExchangeCharacters = 32 + 17;

// A UDP port free at the moment.
quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

void BM_GatewayDownloadParameters(benchmark::State& state)
{
    const bool remote = state.range(0) != 0;
    const quint16 port = freePort();
    bench::DownloadSetup::Options options;
    options.driveArguments = {"--baud", QString::number(kBaud), "--frame", "7E1"};
    if (remote)
        options.driveArguments << "--gateway" << QString::number(port);
    options.prepareIni = [remote](const QString& ini) {
        WritePrivateProfileString("NETWORK", "COMPOWAYF", "1", ini);
        WritePrivateProfileString("NETWORK", "REMOTE", remote ? "1" : "0", ini);
    };
    options.beforeOnLine = [remote, port](CMainFrame& frame) {
        // The gateway layer is made on the program's first turn or here, whichever comes first.
        CGatewayServer* gateway = frame.EnsureGateway() ? frame.Gateway() : nullptr;
        if (!gateway || !frame.Session().State().m_bUseLibrary)
            return false;
        if (!remote)
            return gateway->SetPLCSettings("COM1,19200,Even,7,1", "DRVR", "PORT", true);
        QString config = gateway->GetPLCSetting({}, {}, 0, false, "Default");
        return CGatewayServer::SetConfigSetting(config, "ADDRESS", "PORT", QString::number(port)) &&
               gateway->ChangePLC("Default", config);
    };
    bench::DownloadSetup setup(options);
    if (!setup.ready()) {
        state.SkipWithError("the program did not go on-line through the library");
        return;
    }
    const double wireSeconds =
        double(setup.writes()) * kWriteExchangeCharacters * kBitsPerCharacter / double(kBaud);
    bench::TimeDownloads(state, setup, wireSeconds);
}

BENCHMARK(BM_GatewayDownloadParameters)
    ->ArgName("remote")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
