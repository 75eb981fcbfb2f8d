// Request/reply round trips through the simulated drive on a pseudo-terminal: the program's codec builds
// and reads the messages, the simulator answers, with and without the wire time of 19200 baud, 7E1.
#include "comm/DriveMessage.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The link /proc/self/exe is resolved to the running binary and its last path section dropped, so
// drivesim is looked for beside the benchmark whatever the current directory: /a/b/bench gives
// /a/b/drivesim.
QString simulatorPath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2) +
           QStringLiteral("/drivesim");
}

// drivesim started for the length of one benchmark, the serial end opened raw.
class SimulatedDrive
{
public:
    // Any failure on the way leaves m_port at -1, which ready() reports; callers check that before
    // the first exchange.
    explicit SimulatedDrive(int baud)
    {
        // These byte arrays are made before the fork, so the child has only to redirect its output
        // and call execl with pointers that are already valid.
        const QByteArray link = QFile::encodeName(m_dir.filePath(QStringLiteral("tty")));
        const QByteArray program = QFile::encodeName(simulatorPath());
        const QByteArray baudText = QByteArray::number(baud);
        int out[2];
        if (::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::execl(program.constData(), program.constData(), "--link", link.constData(), "--baud",
                    baudText.constData(), "--frame", "7E1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // Waits up to ten seconds for the child's first output, taken as the sign that the link
        // can be opened. The parent has closed its own write end, so if the child exits early the
        // pipe ends, read returns 0 and the port stays unopened.
        char ready[256] = {};
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 10000) > 0 && ::read(out[0], ready, sizeof ready - 1) > 0)
            m_port = ::open(link.constData(), O_RDWR | O_NOCTTY);
        ::close(out[0]);
        // Raw mode turns off echo, line buffering and the translation of CR to LF. With that
        // translation on, exchange() would not find the CR that ends a reply.
        if (m_port >= 0) {
            termios settings{};
            ::tcgetattr(m_port, &settings);
            ::cfmakeraw(&settings);
            ::tcsetattr(m_port, TCSANOW, &settings);
        }
    }

    ~SimulatedDrive()
    {
        if (m_port >= 0)
            ::close(m_port);
        // The test matters because kill with a pid of -1 would signal every process this one may
        // signal. Waiting after the signal reaps the child, so none is left behind between
        // benchmarks.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    bool ready() const { return m_port >= 0; }

    // One request out, its reply (up to the CR) back.
    QByteArray exchange(const QString& request)
    {
        const QByteArray bytes = request.toLatin1();
        // A short write counts as a failure; an empty result stands for every kind of failure
        // here.
        if (::write(m_port, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size())
            return {};
        QByteArray reply;
        char buffer[8192];
        // A reply may arrive in several pieces, so reading goes on until the last byte held is a
        // CR. The five seconds apply to each wait, not to the whole reply.
        while (!reply.endsWith('\r')) {
            pollfd p{m_port, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                return {};
            const ssize_t n = ::read(m_port, buffer, sizeof buffer);
            if (n <= 0)
                return {};
            reply.append(buffer, n);
        }
        return reply;
    }

private:
    // Removed after the destructor body has run, so the folder with the link outlives the child.
    QTemporaryDir m_dir;
    pid_t m_pid = -1;
    int m_port = -1;
};

// The benchmark argument is the baud rate. Starting the simulator lies outside the timed loop;
// building and checking the DriveReply lies inside it.
void runExchanges(benchmark::State& state, const QString& request)
{
    SimulatedDrive drive(static_cast<int>(state.range(0)));
    if (!drive.ready()) {
        state.SkipWithError("drivesim did not start");
        return;
    }
    for (auto _ : state) {
        const comm::DriveReply reply(QString::fromLatin1(drive.exchange(request)));
        if (!reply.hasValidChecksum()) {
            state.SkipWithError("reply without a valid checksum");
            return;
        }
        benchmark::DoNotOptimize(reply.body());
    }
}

void BM_StatusPoll(benchmark::State& state)
{
    comm::CommandRequest poll;
    runExchanges(state, comm::BuildCommandRequest(1, poll));
}

void BM_RegisterRead(benchmark::State& state)
{
    runExchanges(
        state, comm::BuildDriveRequest(1, QStringLiteral("02C6"), {}, comm::DRIVE_READ).value_or(QString()));
}

// A block read of 1000 words, the size of one trace channel.
void BM_BlockRead(benchmark::State& state)
{
    // The count is given in hexadecimal: 03E8 is 1000.
    runExchanges(state, comm::BuildDriveRequest(1, QStringLiteral("0000"), QStringLiteral("03E8"),
                                                comm::DRIVE_BLOCK_READ)
                            .value_or(QString()));
}

} // namespace

// At 19200 baud one ten-bit character takes about 0.52 ms; the argument 0 is the run without wire
// time.
BENCHMARK(BM_StatusPoll)->Arg(0)->Arg(19200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterRead)->Arg(0)->Arg(19200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockRead)->Arg(0)->Arg(19200)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
