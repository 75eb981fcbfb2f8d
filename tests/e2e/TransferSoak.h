#pragma once

// Parameter downloads and uploads of the whole program against the simulated drive, one after the other,
// with a fault injected into most of them at a random request: replies dropped, delayed beyond the
// time-out, with a wrong checksum, split, joined or refused, a drive that falls silent, and a
// pseudo-terminal that disappears. After every transfer the drive holds, register by register, either
// what it held before or the project's value (and the project's value wherever the program shows the row
// as confirmed); uploaded rows shown as confirmed hold the drive's values; the project file on disk has
// not changed; and the event loop still answers a timer.
#include "OnlineDriveFixture.h"

#include "comm/ParameterDownload.h"
#include "fw/ChildFrame.h"
#include "parameters/ParametersDoc.h"

#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include <cstdio>

struct SoakCounts
{
    int transfers = 0;
    int downloads = 0;
    int uploads = 0;
    int faultsInjected = 0;
    int complete = 0;         // every row confirmed, nothing to report
    int reportedFailures = 0; // rows left marked, a message, or off-line
    int wrongValues = 0;      // registers or rows that hold a value they must not hold
    int silentFailures = 0;   // transfers that ended as complete with a wrong value
    int lostProjectData = 0;  // transfers after which the project file had changed
    int unresponsive = 0;     // transfers after which a timer did not fire within a second
    int hung = 0;             // transfers that did not end
    int driveRestarts = 0;
    QMap<QString, int> faults; // injected faults by kind
    QStringList problems;      // what the wrong values and the other findings were

    void print() const
    {
        QStringList kinds;
        for (auto it = faults.begin(); it != faults.end(); ++it)
            kinds << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        std::printf("transfers %d (downloads %d, uploads %d); faults %d (%s)\n"
                    "complete %d, reported failures %d, drive restarts %d\n"
                    "wrong values %d, silent failures %d, lost project data %d, unresponsive %d, hung %d\n",
                    transfers, downloads, uploads, faultsInjected,
                    qPrintable(kinds.join(QStringLiteral(", "))), complete, reportedFailures, driveRestarts,
                    wrongValues, silentFailures, lostProjectData, unresponsive, hung);
        for (const QString& problem : problems.mid(0, 40))
            std::printf("  %s\n", qPrintable(problem));
        std::fflush(stdout);
    }
};

class TransferSoak : public OnlineDrive
{
protected:
    enum class Fault { None, Drop, DelayBeyondTimeout, Corrupt, Split, Join, ErrorReply, Silence, PtyGone };
    using Registers = QMap<QString, quint16>;

    // The seed comes from QUINTAVER_SOAK_SEED when it is set.
    SoakCounts run(int transfers)
    {
        bool seeded = false;
        const quint32 seed = quint32(qEnvironmentVariableIntValue("QUINTAVER_SOAK_SEED", &seeded));
        m_seed = seeded ? seed : QRandomGenerator::global()->generate();
        m_random.seed(m_seed);
        std::printf("soak seed %u\n", m_seed);
        startDrive();
        if (::testing::Test::HasFatalFailure())
            return m_counts;
        folder->writeFile("Soak.VUZ", "[Versions]\r\nBuild=300\r\n[Program]\r\n1=Servo,On\r\n");
        m_projectPath = folder->filePath("Soak.VUZ");
        m_projectBytes = folder->readFile("Soak.VUZ");
        if (!goOnLine()) {
            ADD_FAILURE() << "the program does not go on-line";
            return m_counts;
        }
        QObject::connect(&frame->Engine(), &comm::TerminalEngine::requestSent, frame,
                         [this](const QString&) { onRequestSent(); });
        for (int transfer = 0; transfer < transfers; ++transfer) {
            if (!runTransfer(transfer))
                break;
        }
        m_counts.print();
        return m_counts;
    }

private:
    static constexpr auto kTransferLimit = 120000ms;
    static constexpr int kTimeoutMs = comm::TerminalEngine::kTimeoutTicks * comm::TerminalEngine::kTickMs;

    // ---- the drive

    void startDrive()
    {
        if (!drive) {
            startWith({"--database", folder->filePath("Quintaver_300.mdb")});
            return;
        }
        drive = std::make_unique<DriveProcess>(
            QStringList{"--node", "0", "--database", folder->filePath("Quintaver_300.mdb")});
        ASSERT_TRUE(drive->startError().isEmpty()) << drive->startError().toStdString();
        drive->closePort();
        mapCom1To(drive->linkPath());
        ++m_counts.driveRestarts;
    }

    Registers dump() const
    {
        Registers values;
        for (const QString& line : drive->control("dump")) {
            const QString key = line.section(u'=', 0, 0);
            bool hex = false;
            key.toUInt(&hex, 16);
            if (key.size() == 4 && hex)
                values[key] = quint16(line.section(u'=', 1).toUInt(nullptr, 16));
        }
        return values;
    }

    // ---- the project

    parameters::ParameterTable* table() const
    {
        auto* document = frame->m_pParametersFrame
                             ? qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument())
                             : nullptr;
        return document ? &document->Table() : nullptr;
    }

    static quint16 RegisterValue(const QString& value, bool hex)
    {
        return hex ? quint16(value.mid(2).toUInt(nullptr, 16)) : quint16(value.toInt());
    }

    // New values within their limits for some decimal rows that need no restart.
    void changeSomeValues(parameters::ParameterTable& rows)
    {
        for (int change = 0; change < 30; ++change) {
            const int row = 1 + int(m_random.bounded(rows.RowCount()));
            const parameters::ParameterRow& r = rows.Row(row);
            bool minimumRead = false;
            bool maximumRead = false;
            const int minimum = r.minimum.toInt(&minimumRead);
            const int maximum = r.maximum.toInt(&maximumRead);
            if (r.hex || r.needRestart || !minimumRead || !maximumRead || maximum <= minimum)
                continue;
            rows.SetValue(row,
                          QString::number(minimum + int(m_random.bounded(quint32(maximum - minimum) + 1))));
        }
    }

    // ---- faults

    Fault chooseFault()
    {
        const int roll = int(m_random.bounded(100));
        const struct
        {
            int below;
            Fault fault;
        } weights[] = {{25, Fault::None},       {35, Fault::Drop},    {45, Fault::DelayBeyondTimeout},
                       {55, Fault::Corrupt},    {65, Fault::Split},   {75, Fault::Join},
                       {90, Fault::ErrorReply}, {95, Fault::Silence}, {100, Fault::PtyGone}};
        for (const auto& weight : weights) {
            if (roll < weight.below)
                return weight.fault;
        }
        return Fault::None;
    }

    static QString FaultName(Fault fault)
    {
        switch (fault) {
        case Fault::None:
            return QStringLiteral("none");
        case Fault::Drop:
            return QStringLiteral("drop");
        case Fault::DelayBeyondTimeout:
            return QStringLiteral("delay");
        case Fault::Corrupt:
            return QStringLiteral("corrupt");
        case Fault::Split:
            return QStringLiteral("split");
        case Fault::Join:
            return QStringLiteral("join");
        case Fault::ErrorReply:
            return QStringLiteral("error");
        case Fault::Silence:
            return QStringLiteral("silence");
        case Fault::PtyGone:
            return QStringLiteral("pty gone");
        }
        return {};
    }

    // Every request of the transfer counts; the fault goes out just before the chosen one.
    void onRequestSent()
    {
        ++m_sent;
        if (m_undoDelayAt == m_sent) {
            drive->control(QStringLiteral("delay 0"));
            m_undoDelayAt = 0;
        }
        if (m_fault == Fault::None || m_armed || m_sent < m_faultAt)
            return;
        m_armed = true;
        ++m_counts.faultsInjected;
        ++m_counts.faults[FaultName(m_fault)];
        switch (m_fault) {
        case Fault::None:
            break;
        case Fault::Drop:
            drive->control(QStringLiteral("drop %1").arg(1 + m_random.bounded(2)));
            break;
        case Fault::DelayBeyondTimeout:
            drive->control(QStringLiteral("delay %1").arg(kTimeoutMs + 500));
            m_undoDelayAt = m_sent + 1; // the re-send is answered at once; the late reply comes after it
            break;
        case Fault::Corrupt:
            drive->control(QStringLiteral("corrupt"));
            break;
        case Fault::Split:
            drive->control(QStringLiteral("split 0 %1").arg(1 + m_random.bounded(300)));
            break;
        case Fault::Join:
            drive->control(QStringLiteral("join"));
            break;
        case Fault::ErrorReply:
            drive->control(QStringLiteral("error w %1").arg(5 + m_random.bounded(3)));
            break;
        case Fault::Silence:
            drive->control(QStringLiteral("drop 10"));
            break;
        case Fault::PtyGone:
            drive->process().kill();
            drive->process().waitForFinished(5000);
            break;
        }
    }

    // ---- one transfer

    bool transferEnded() const
    {
        if (!frame->m_drive.m_bOnLine)
            return true;
        return !frame->m_pProgressDlg && frame->isEnabled() && frame->m_drive.m_nRequestTag == 0 &&
               frame->Engine().Queue().empty() && frame->Engine().LineIdle();
    }

    bool timerAnswers()
    {
        bool fired = false;
        QTimer::singleShot(0, frame, [&fired] { fired = true; });
        return waitFor([&fired] { return fired; }, 1000ms);
    }

    bool runTransfer(int transfer)
    {
        const bool download = m_random.bounded(100) < 60;
        m_fault = chooseFault();
        m_armed = false;
        m_sent = 0;
        m_undoDelayAt = 0;
        ++m_counts.transfers;
        ++(download ? m_counts.downloads : m_counts.uploads);

        if (!frame->m_drive.m_bOnLine && !reconnect())
            return false;
        if (!app->OpenProject(m_projectPath)) {
            ADD_FAILURE() << "transfer " << transfer << ": the project does not open";
            return false;
        }
        parameters::ParameterTable* rows = table();
        if (!rows || rows->RowCount() == 0) {
            ADD_FAILURE() << "transfer " << transfer << ": no parameters";
            return false;
        }
        if (download) {
            changeSomeValues(*rows);
            frame->m_drive.m_nWizardParametersPending = m_random.bounded(100) < 30 ? 1 : 0;
        }
        std::vector<parameters::ParameterRow> project;
        for (int row = 1; row <= rows->RowCount(); ++row)
            project.push_back(rows->Row(row));
        const Registers before = dump();
        // A fault at any request of the transfer: rows, the lock writes, the program part.
        m_faultAt = 1 + int(m_random.bounded(quint32(rows->RowCount()) + 2));
        fw::interaction().reset();

        frame->commandRouter().UpdateAllCommands();
        QAction* action = frame->commandRouter().action(download ? res::ID_FILE_DOWNLOAD_PARAMETERS
                                                                 : res::ID_FILE_UPLOAD_PROJECT);
        if (!action->isEnabled()) {
            ADD_FAILURE() << "transfer " << transfer << ": the command is not available";
            return false;
        }
        action->trigger();
        const bool ended = waitFor([this] { return transferEnded(); }, kTransferLimit);
        const QString name = QStringLiteral("transfer %1 (%2, %3 at request %4)")
                                 .arg(transfer)
                                 .arg(download ? QStringLiteral("download") : QStringLiteral("upload"))
                                 .arg(FaultName(m_fault))
                                 .arg(m_faultAt);
        if (!ended) {
            ++m_counts.hung;
            m_counts.problems << name + QStringLiteral(": did not end");
        }
        // Off-line in the middle of a transfer: its window waits for the user, who cancels it.
        if (!frame->m_drive.m_bOnLine && frame->m_pProgressDlg)
            frame->m_pProgressDlg->OnCancel();
        if (frame->Engine().IsTicking())
            waitQuietly(50ms); // a late reply still on its way
        if (!timerAnswers()) {
            ++m_counts.unresponsive;
            m_counts.problems << name + QStringLiteral(": a timer did not fire");
        }
        if (folder->readFile("Soak.VUZ") != m_projectBytes) {
            ++m_counts.lostProjectData;
            m_counts.problems << name + QStringLiteral(": the project file changed");
        }
        const bool driveGone = drive->process().state() == QProcess::NotRunning;
        if (!driveGone) {
            // Faults the transfer did not use up do not reach the next one.
            drive->control(QStringLiteral("delay 0"));
            drive->control(QStringLiteral("drop 0"));
        }
        const bool reported =
            !frame->m_drive.m_bOnLine || !fw::interaction().shownTexts().isEmpty() || anyRowMarked();
        ++(reported ? m_counts.reportedFailures : m_counts.complete);
        if (!driveGone) {
            const Registers after = dump();
            const int wrong =
                download ? checkDownload(name, project, before, after) : checkUpload(name, after);
            m_counts.wrongValues += wrong;
            if (wrong > 0 && !reported)
                ++m_counts.silentFailures;
            // What the drive held for the next transfer is not the old values any more.
        } else {
            drive.reset();
            startDrive();
        }
        return true;
    }

    bool anyRowMarked() const
    {
        const parameters::ParameterTable* rows = table();
        for (int row = 1; rows && row <= rows->RowCount(); ++row) {
            if (!rows->Row(row).confirmed)
                return true;
        }
        return false;
    }

    // Every row's register holds its old value or the project's; confirmed rows the project's; and no
    // other register changed but the lock.
    int checkDownload(const QString& name, const std::vector<parameters::ParameterRow>& project,
                      const Registers& before, const Registers& after)
    {
        int wrong = 0;
        const parameters::ParameterTable* rows = table();
        QSet<QString> written;
        for (size_t i = 0; i < project.size(); ++i) {
            const parameters::ParameterRow& row = project[i];
            const QString address = comm::ParameterDownload::RegisterOf(row.key);
            written.insert(address);
            const quint16 wanted = RegisterValue(row.value, row.hex);
            const quint16 held = after.value(address);
            const bool confirmed = rows && rows->IsRow(int(i) + 1) && rows->Row(int(i) + 1).confirmed;
            if (held == wanted || (!confirmed && held == before.value(address)))
                continue;
            ++wrong;
            m_counts.problems << name + QStringLiteral(": %1 holds %2, the project %3, before %4%5")
                                            .arg(row.key)
                                            .arg(held)
                                            .arg(wanted)
                                            .arg(before.value(address))
                                            .arg(confirmed ? QStringLiteral(" (shown as confirmed)")
                                                           : QString());
        }
        for (auto it = after.begin(); it != after.end(); ++it) {
            if (!written.contains(it.key()) && it.key() != comm::ParameterDownload::kLockRegister &&
                before.value(it.key()) != it.value()) {
                ++wrong;
                m_counts.problems << name + QStringLiteral(": register %1 changed from %2 to %3")
                                                .arg(it.key())
                                                .arg(before.value(it.key()))
                                                .arg(it.value());
            }
        }
        return wrong;
    }

    // Rows shown as confirmed hold the drive's values.
    int checkUpload(const QString& name, const Registers& drive)
    {
        int wrong = 0;
        const parameters::ParameterTable* rows = table();
        for (int row = 1; rows && row <= rows->RowCount(); ++row) {
            const parameters::ParameterRow& r = rows->Row(row);
            const QString address = comm::ParameterDownload::RegisterOf(r.key);
            if (!r.confirmed || RegisterValue(r.value, r.hex) == drive.value(address))
                continue;
            ++wrong;
            m_counts.problems << name + QStringLiteral(": %1 shows %2, the drive holds %3")
                                            .arg(r.key, r.value)
                                            .arg(drive.value(address));
        }
        return wrong;
    }

    bool reconnect()
    {
        if (frame->m_pProgressDlg)
            frame->m_pProgressDlg->OnCancel();
        for (int attempt = 0; attempt < 3; ++attempt) {
            frame->commandRouter().UpdateAllCommands();
            QAction* online = frame->commandRouter().action(res::ID_COMM_ONLINE);
            if (online->isEnabled())
                online->trigger();
            if (waitFor([this] { return frame->m_drive.m_bOnLine; }, 10000ms))
                return true;
        }
        ADD_FAILURE() << "the program does not go on-line again";
        return false;
    }

    SoakCounts m_counts;
    QRandomGenerator m_random;
    quint32 m_seed = 0;
    QString m_projectPath;
    QByteArray m_projectBytes;
    Fault m_fault = Fault::None;
    bool m_armed = false;
    int m_sent = 0;
    int m_faultAt = 0;
    int m_undoDelayAt = 0;
};
