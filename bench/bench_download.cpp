// File > Download Parameters of the whole program against the simulated drive, which spends the wire
// time of every character (7E1: ten bits) at the given baud rate. Reports the download time divided by
// the pure wire time of the same traffic (the unlock write, one write per row and the lock write, each
// request and its echo fourteen characters): time_per_wire without the time by which the simulated drive
// itself sent its replies late on a busy machine, raw_time_per_wire as measured.
#include "support/DownloadSetup.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kBitsPerCharacter = 10; // start, 7 data, parity, stop
constexpr int kWriteExchangeCharacters = 28;

void BM_DownloadParameters(benchmark::State& state)
{
    const int baud = int(state.range(0));
    bench::DownloadSetup setup({{"--baud", QString::number(baud), "--frame", "7E1"}, {}, {}});
    if (!setup.ready()) {
        state.SkipWithError("the program did not go on-line with the simulated drive");
        return;
    }
    const double wireSeconds =
        double(setup.writes()) * kWriteExchangeCharacters * kBitsPerCharacter / double(baud);
    bench::TimeDownloads(state, setup, wireSeconds);
}

BENCHMARK(BM_DownloadParameters)
    ->Arg(19200)
    ->Arg(115200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
