#pragma once

// What a soak of transfers found, printed at its end.
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>

struct SoakCounts
{
    int transfers = 0;
    int parameterDownloads = 0;
    int programDownloads = 0;
    int camDownloads = 0;
    int uploads = 0;
    int faultsInjected = 0;
    int complete = 0;           // ended without anything to report
    int reportedFailures = 0;   // rows left marked, a message, an error window or bar, or off-line
    int wrongValues = 0;        // registers, rows, program lines or cam profiles that hold what they must not
    int silentFailures = 0;     // transfers that ended as complete with a wrong value
    int lostProjectData = 0;    // transfers after which the project file had changed
    int unresponsive = 0;       // transfers after which a timer did not fire within a second
    int hung = 0;               // transfers that did not end
    int windowsLeftOpen = 0;    // transfers after which a progress window was still open
    int mainWindowDisabled = 0; // transfers after which the main window stayed disabled
    int driveRestarts = 0;
    QMap<QString, int> faults; // injected faults by kind
    QStringList problems;      // what the wrong values and the other findings were

    void print() const
    {
        QStringList kinds;
        for (auto it = faults.begin(); it != faults.end(); ++it)
            kinds << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        std::printf(
            "transfers %d (parameter downloads %d, program downloads %d, cam downloads %d, uploads %d)\n"
            "faults %d (%s)\n"
            "complete %d, reported failures %d, drive restarts %d\n"
            "wrong values %d, silent failures %d, lost project data %d, unresponsive %d, hung %d\n"
            "progress windows left open %d, main window left disabled %d\n",
            transfers, parameterDownloads, programDownloads, camDownloads, uploads, faultsInjected,
            qPrintable(kinds.join(QStringLiteral(", "))), complete, reportedFailures, driveRestarts,
            wrongValues, silentFailures, lostProjectData, unresponsive, hung, windowsLeftOpen,
            mainWindowDisabled);
        for (const QString& problem : problems.mid(0, 40))
            std::printf("  %s\n", qPrintable(problem));
        std::fflush(stdout);
    }
};
