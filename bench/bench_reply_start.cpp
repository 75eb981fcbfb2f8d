// Finding the reply in a received line: a reply behind noise of reply letters, up to the most the
// Terminal engine keeps without a CR. The time grows with the line, not with its square.
#include "comm/DriveMessage.h"
#include "comm/TerminalEngine.h"

#include <benchmark/benchmark.h>

namespace {

// Noise of the given length whose every character could begin a reply, then a good status reply.
QString NoisyLine(qsizetype noise, const char* pattern)
{
    const QString unit = QString::fromLatin1(pattern);
    QString line;
    line.reserve(noise + 16);
    while (line.size() < noise)
        line += unit;
    line.truncate(noise);
    const QString reply = QStringLiteral("N0000000006");
    return line + reply + comm::ChecksumText(comm::ComputeChecksum(reply)) + QLatin1Char('\r');
}

void ReplyStart(benchmark::State& state, const char* pattern)
{
    const QString line = NoisyLine(state.range(0), pattern);
    for (auto _ : state)
        benchmark::DoNotOptimize(comm::TerminalEngine::ReplyStart(line));
    state.SetComplexityN(state.range(0));
}

void BM_ReplyStartLetters(benchmark::State& state)
{
    ReplyStart(state, "WN");
}

// Every N begins a well-formed reply whose checksum is wrong.
void BM_ReplyStartWellFormed(benchmark::State& state)
{
    ReplyStart(state, "N0A0000");
}

} // namespace

BENCHMARK(BM_ReplyStartLetters)->RangeMultiplier(4)->Range(1024, 65536)->Complexity();
BENCHMARK(BM_ReplyStartWellFormed)->RangeMultiplier(4)->Range(1024, 65536)->Complexity();
