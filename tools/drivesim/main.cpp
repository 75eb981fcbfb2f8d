/*
 * Starts the simulated drive and runs it until a signal or a quit request ends the event loop. The
 * options decide first whether it just prints the help or writes a port map and exits. Otherwise
 * the state is seeded from a database, the pseudo-terminal is opened, and the simulator, the
 * gateway and the control server are built around that one state and one transcript. The READY
 * line on stdout comes after all of this has succeeded.
 */
#include "ControlCommands.h"
#include "ControlServer.h"
#include "DriveSimulator.h"
#include "ExcitationService.h"
#include "FinsGateway.h"
#include "Options.h"
#include "PortMapWriter.h"
#include "RegisterSeed.h"
#include "Transcript.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

using namespace drivesim;

namespace {

int fail(const QString& message, int code = 1)
{
    std::fprintf(stderr, "drivesim: %s\n", qPrintable(message));
    return code;
}

// SIGINT, SIGTERM and SIGHUP end the event loop, so that the link and the socket are cleaned up.
int watchTerminationSignals()
{
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGHUP);
    // signalfd delivers only signals that are blocked; otherwise their default action would end
    // the process at once.
    if (sigprocmask(SIG_BLOCK, &mask, nullptr) != 0)
        return -1;
    return signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
}

// Fills the state and settles the identity, where a build or version given as an option wins over
// the database. On failure the state is untouched and error is left for the caller to print.
bool seedState(const Options& options, DriveState& state, DriveIdentity& identity, QString* seededFrom,
               QString* error)
{
    // Without --database the drive takes the database of its build from its own folder.
    const QString database = options.databasePath.isEmpty()
                                 ? databaseForBuild(QCoreApplication::applicationDirPath(), identity.build)
                                 : options.databasePath;
    const auto seed = loadDatabaseSeed(database, error);
    if (!seed)
        return false;
    applySeed(*seed, state);
    if (!options.buildGiven && !seed->build.empty())
        identity.build = seed->build;
    *seededFrom = database;
    std::fprintf(stderr, "drivesim: registers seeded from %s\n", qPrintable(database));
    // Derived after the build is settled, so that it follows a build taken from the database.
    if (!options.versionGiven)
        identity.version = identity.build + "F";
    return true;
}

// The registers of --registers, on top of everything seeded, the services' own registers included.
bool applyRegisterFile(const Options& options, DriveState& state, QString* error)
{
    if (options.registersPath.isEmpty())
        return true;
    const auto registers = loadRegisterFile(options.registersPath, error);
    if (!registers)
        return false;
    applySeed(*registers, state);
    std::fprintf(stderr, "drivesim: registers from %s\n", qPrintable(options.registersPath));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Done before the application object exists, so that threads started later inherit the blocked
    // signals.
    const int signalFd = watchTerminationSignals();
    QCoreApplication app(argc, argv);

    QString error;
    const auto options = parseOptions(app.arguments(), &error);
    if (!options) {
        // parseOptions gives no options for a help request either, and error then holds the text
        // to print. Help goes to stdout with code 0, a bad command line to stderr with code 2.
        const bool help = app.arguments().contains(QStringLiteral("--help")) ||
                          app.arguments().contains(QStringLiteral("-h"));
        if (help) {
            std::fputs(qPrintable(error), stdout);
            return 0;
        }
        return fail(error, 2);
    }
    if (!options->portMapIni.isEmpty()) {
        const QString device = QFileInfo(options->linkPath).absoluteFilePath();
        return writePortMap(options->portMapIni, options->port, device, &error) ? 0 : fail(error);
    }

    // Declared before the simulator and the servers that use it, so it is destroyed after them.
    DriveState state;
    DriveIdentity identity = options->identity;
    QString seededFrom;
    if (!seedState(*options, state, identity, &seededFrom, &error))
        return fail(error);

    Transcript transcript;
    if (!options->transcriptPath.isEmpty() && !transcript.open(options->transcriptPath, &error))
        return fail(error);

    auto link = PtyLink::open(options->linkPath, &error);
    if (!link)
        return fail(error);
    // Read now because the link is moved into the simulator on the next line.
    const QString slave = link->slavePath();
    DriveSimulator simulator(std::move(link), state, identity, options->node, options->timing, transcript);

    simulator.services().add(std::make_unique<ExcitationService>(state, options->axis));
    // Has to follow the adding of the last service, or registers set up by that service could
    // replace values from the file.
    if (!applyRegisterFile(*options, state, &error))
        return fail(error);
    simulator.compoway().setNode(options->compoway.node);
    FinsGateway gateway(simulator.compoway(), simulator.compowayFaults(), options->timing, transcript);
    if (options->compoway.gateway &&
        !gateway.listen(options->compoway.gatewayPort, options->compoway.gatewayUnits, &error))
        return fail(error);
    ControlCommands commands(state, simulator.faults(), &simulator.services());
    ControlServer control(commands, transcript);
    if (!options->controlPath.isEmpty() && !control.listen(options->controlPath, &error))
        return fail(error);
    QObject::connect(&control, &ControlServer::quitRequested, &app, &QCoreApplication::quit);

    // Without a descriptor the drive still runs, just without this way to quit.
    if (signalFd >= 0) {
        auto* notifier = new QSocketNotifier(signalFd, QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [signalFd] {
            signalfd_siginfo info{};
            // Takes the signal off the descriptor, which would otherwise stay readable and fire
            // the notifier again.
            [[maybe_unused]] const ssize_t n = ::read(signalFd, &info, sizeof info);
            QCoreApplication::quit();
        });
    }

    transcript.note("registers seeded from " + seededFrom.toLocal8Bit());
    transcript.note("drivesim on " + slave.toLocal8Bit());
    std::printf("READY %s\n", qPrintable(slave));
    // Output to a pipe is buffered, so without the flush a program waiting for the READY line
    // would not see it while the loop runs.
    std::fflush(stdout);
    const int result = app.exec();
    if (signalFd >= 0)
        ::close(signalFd);
    return result;
}
