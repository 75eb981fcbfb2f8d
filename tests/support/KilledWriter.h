#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Writers killed in the middle of a write. The test binary starts itself again as a child that runs one
// disabled test, the writer: it saves a file over and over, alternating two versions of its contents.
// The parent kills the child with SIGKILL after a random short time and checks that the file is still
// one whole version, byte for byte.
//
//   TEST(ChartFileWriter, DISABLED_Chart) { killed_writer::RunWriter([](const QString& path, int version)
//   {...}); } TEST(ChartFileCrash, KilledWritesLeaveAWholeFile)
//   {
//       killed_writer::ExpectWholeAfterKills("ChartFileWriter.DISABLED_Chart", "chart.dat",
//       killed_writer::kKillsInCi);
//   }
//
// The long run (100 kills per file kind) is the disabled tests named DISABLED_HundredKills...:
//   test_<suite> --gtest_also_run_disabled_tests --gtest_filter='*Crash.*Kill*'
namespace killed_writer {

inline constexpr int kKillsInCi = 5;
inline constexpr int kKillsInLongRun = 100;

// The child's part: writes version 0 and version 1 once and keeps a copy of each as the reference,
// then writes them in turn until it is killed. write(path, version) must leave the file holding that
// version; it returns false when it could not write. Skips the test when this process is not a child.
void RunWriter(const std::function<bool(const QString& path, int version)>& write);

struct Outcome
{
    int kills = 0;
    int wholeFiles = 0;
    quint32 seed = 0;     // QUINTAVER_CRASH_SEED repeats the delays
    QStringList problems; // one line for every kill that found the file damaged or missing
};

// The parent's part: kills the child that runs writerTest (a "Suite.DISABLED_Name" filter) the given
// number of times, each time with a new file named fileName in a fresh folder.
Outcome KillWriter(const QString& writerTest, const QString& fileName, int kills);

// KillWriter, expecting every kill to leave a whole file; prints the counts.
void ExpectWholeAfterKills(const QString& writerTest, const QString& fileName, int kills);

} // namespace killed_writer
