/*
 * Runs the two sides of a crash test in one binary, with an environment variable telling the child
 * which file to write. The child stores reference copies, measures its write time and reports it
 * on standard output before it starts its endless loop. The parent waits for that report, sleeps
 * for a random time scaled to it, kills the child and compares the file with both references. The
 * ready line therefore has to come after the references are complete.
 */
#include "KilledWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace killed_writer {

namespace {

constexpr char kFileVariable[] = "QUINTAVER_KILLED_WRITER_FILE";
// The write time in microseconds and a newline follow this prefix; StartChild parses exactly that
// form.
constexpr char kReady[] = "killed-writer ready ";
constexpr int kStartTimeoutMs = 120000; // a child that starts the whole program under the sanitizers

QString ReferencePath(const QString& path, int version)
{
    return path + QStringLiteral(".version%1").arg(version);
}

// A missing or unreadable file gives the same empty array as an empty one, so KillWriter also asks
// whether the file exists.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The flush has to come first, since _Exit ends the process without any regular clean-up and the
// parent needs the message for its report.
[[noreturn]] void Stop(const char* why)
{
    std::printf("killed-writer %s\n", why);
    std::fflush(stdout);
    std::_Exit(3);
}

// The time one write takes, in microseconds, measured over a few writes.
qint64 WriteTime(const std::function<bool(const QString&, int)>& write, const QString& path)
{
    constexpr int kWrites = 4;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kWrites; ++i) {
        if (!write(path, i % 2))
            Stop("cannot write");
    }
    // The mean is kept at 1 or more, so it cannot be mistaken for StartChild's -1. Four writes in
    // 10 ms give 2500.
    return qMax<qint64>(1, clock.nsecsElapsed() / 1000 / kWrites);
}

// Starts the child and waits for its ready line; the write time it reported, or -1.
qint64 StartChild(QProcess& child, const QString& writerTest, const QString& path, QString& output)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFileVariable), path);
    child.setProcessEnvironment(environment);
    // Error output joins standard output, so a failed start is reported with whatever the child
    // printed on either.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                          QStringLiteral("--gtest_filter=") + writerTest});
    QElapsedTimer clock;
    clock.start();
    QByteArray pending;
    while (clock.elapsed() < kStartTimeoutMs && child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(50);
        pending += child.readAll();
        const qsizetype at = pending.indexOf(kReady);
        // A read may end in the middle of the number, so it is parsed only once its newline has
        // arrived.
        if (at >= 0 && pending.indexOf('\n', at) > at) {
            output = QString::fromLocal8Bit(pending);
            return pending.mid(at + qsizetype(sizeof kReady) - 1).split('\n').first().toLongLong();
        }
    }
    output = QString::fromLocal8Bit(pending + child.readAll());
    return -1;
}

} // namespace

void RunWriter(const std::function<bool(const QString& path, int version)>& write)
{
    const QString path = qEnvironmentVariable(kFileVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of a killed-writer test";
    for (const int version : {0, 1}) {
        // QFile::copy refuses to overwrite, so this relies on a folder without earlier references;
        // KillWriter creates a new one for each child.
        if (!write(path, version) || !QFile::copy(path, ReferencePath(path, version)))
            Stop("cannot write the references");
    }
    const qint64 writeTime = WriteTime(write, path);
    // What a version writes must not change from one write to the next, or nothing could be compared.
    for (const int version : {0, 1}) {
        if (!write(path, version) || Contents(path) != Contents(ReferencePath(path, version)))
            Stop("writes differ from one time to the next");
    }
    // Output to a pipe is buffered, and the loop below never returns, so without the flush the
    // parent would wait in vain for this line.
    std::printf("%s%lld\n", kReady, static_cast<long long>(writeTime));
    std::fflush(stdout);
    for (int version = 0;; version = 1 - version) {
        if (!write(path, version))
            Stop("cannot write");
    }
}

Outcome KillWriter(const QString& writerTest, const QString& fileName, int kills)
{
    Outcome outcome;
    bool seeded = false;
    // The flag decides, not the value, so 0 counts as a given seed.
    const quint32 seed = quint32(qEnvironmentVariableIntValue("QUINTAVER_CRASH_SEED", &seeded));
    outcome.seed = seeded ? seed : QRandomGenerator::global()->generate();
    QRandomGenerator random(outcome.seed);
    for (int kill = 0; kill < kills; ++kill) {
        // Declared before the child, the folder is destroyed after it.
        QTemporaryDir folder;
        const QString path = folder.filePath(fileName);
        QProcess child;
        QString output;
        const qint64 writeTime = StartChild(child, writerTest, path, output);
        if (writeTime < 0) {
            // A failed start is not added to outcome.kills, so the count falls short of the number
            // asked for.
            outcome.problems
                << QStringLiteral("kill %1: the writer did not start: %2").arg(kill).arg(output.right(2000));
            child.kill();
            child.waitForFinished();
            continue;
        }
        // Anywhere within the next two writes.
        const qint64 delay = qint64(random.bounded(quint32(2 * writeTime + 1)));
        // The bound is exclusive: a write time of 2500 gives a delay from 0 to 5000 microseconds,
        // which can fall in either version's write.
        QThread::usleep(unsigned(delay));
        child.kill();
        // The file is read only after the child has ended, when it can no longer change it.
        child.waitForFinished();
        ++outcome.kills;
        const QByteArray contents = Contents(path);
        // An empty file that still exists goes on to the comparison and counts as damaged unless a
        // reference is empty too.
        if (contents.isEmpty() && !QFile::exists(path))
            outcome.problems << QStringLiteral("kill %1 after %2 us: the file is gone").arg(kill).arg(delay);
        else if (contents == Contents(ReferencePath(path, 0)) || contents == Contents(ReferencePath(path, 1)))
            ++outcome.wholeFiles;
        else
            outcome.problems << QStringLiteral(
                                    "kill %1 after %2 us (write time %3 us): %4 bytes, neither version")
                                    .arg(kill)
                                    .arg(delay)
                                    .arg(writeTime)
                                    .arg(contents.size());
    }
    return outcome;
}

void ExpectWholeAfterKills(const QString& writerTest, const QString& fileName, int kills)
{
    const Outcome outcome = KillWriter(writerTest, fileName, kills);
    std::printf("%s: %d kills, %d whole files (seed %u)\n", qPrintable(fileName), outcome.kills,
                outcome.wholeFiles, outcome.seed);
    // Catches children that never started, which the next check would miss because it compares
    // only with the kills that took place.
    EXPECT_EQ(outcome.kills, kills);
    EXPECT_EQ(outcome.wholeFiles, outcome.kills);
    EXPECT_TRUE(outcome.problems.isEmpty()) << "seed " << outcome.seed << "\n"
                                            << outcome.problems.join(u'\n').toStdString();
}

} // namespace killed_writer
