#pragma once

// Transfers against the simulated drive, one after the other, each one of parameter download, program
// download, cam download and Upload Project (parameters and program), with a fault injected into most
// of them at a random request: replies dropped, delayed beyond the time-out, with a wrong checksum,
// split, joined or refused, a drive slower than the time-out on a share of its replies, a drive that
// falls silent, the user going off-line, and a pseudo-terminal that disappears. After every transfer:
// - parameters: each register holds what it held before or the project's value (the project's wherever
//   the row is shown as confirmed), and no other register changed;
// - program and cam: the drive holds the project's program or profiles, or what it held before and the
//   failure was reported; never anything else;
// - upload: rows shown as confirmed hold the drive's values, and an upload that ended without a report
//   holds the drive's program line by line;
// the project file on disk has not changed, no progress window is left, the main window is enabled, and
// the event loop still answers a timer.
#include "DownloadsDriveFixture.h"
#include "TransferSoakCounts.h"
#include "TransferSoakProject.h"

#include "app/ColoredDialogBar.h"
#include "cam/CamPointGeneration.h"
#include "cam/CamProfile.h"
#include "comm/ParameterDownload.h"
#include "comm/TransferProgressDlg.h"
#include "parameters/ParametersDoc.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QTimer>

class TransferSoak : public DownloadsDrive
{
protected:
    // The seed comes from QUINTAVER_SOAK_SEED when it is set. Programs have 20 to longestProgram lines.
    SoakCounts run(int transfers, int longestProgram = 200)
    {
        // The seed as it was printed: an unsigned number.
        bool seeded = false;
        const quint32 seed = qEnvironmentVariable("QUINTAVER_SOAK_SEED").toUInt(&seeded);
        m_seed = seeded ? seed : QRandomGenerator::global()->generate();
        m_random.seed(m_seed);
        m_longestProgram = std::max(20, longestProgram);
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
        QObject::connect(&frame->Session().Engine(), &comm::TerminalEngine::requestSent, frame,
                         [this](const QString& request) { onRequestSent(request); });
        for (int transfer = 0; transfer < transfers; ++transfer) {
            if (!runTransfer(transfer))
                break;
        }
        m_counts.print();
        return m_counts;
    }

private:
    enum class Kind { ParameterDownload, ProgramDownload, CamDownload, Upload };
    enum class Fault {
        None,
        Drop,
        DelayBeyondTimeout,
        Corrupt,
        Split,
        Join,
        ErrorReply,
        SlowDrive,
        Silence,
        OffLine,
        PtyGone
    };
    using Registers = QMap<QString, quint16>;
    using CamStore = QMap<int, QStringList>; // profile number: "range step steps..." by segment

    // What the drive holds, from its dump.
    struct DriveDump
    {
        Registers registers;
        QStringList program;
        CamStore cams;
    };

    static constexpr auto kTransferLimit = 120000ms;
    static constexpr int kTimeoutMs = comm::TerminalEngine::kTimeoutTicks * comm::TerminalEngine::kTickMs;

    // ---- the drive

    // The first start starts the program too; later ones only a new drive on a new pseudo-terminal.
    void startDrive()
    {
        if (!frame) {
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

    DriveDump dump() const
    {
        DriveDump held;
        for (const QString& line : drive->control("dump")) {
            const QString key = line.section(u'=', 0, 0);
            const QString value = line.section(u'=', 1);
            const QStringList parts = key.split(u'.');
            bool hex = false;
            key.toUInt(&hex, 16);
            if (key.size() == 4 && hex) {
                held.registers[key] = quint16(value.toUInt(nullptr, 16));
            } else if (parts.size() == 2 && parts[0] == u"program" && parts[1] != u"lines") {
                held.program << value; // in line order
            } else if (parts.size() == 3 && parts[0] == u"cam") {
                held.cams[parts[1].toInt()] << value; // in segment order
            }
        }
        return held;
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

    // A new program in the open project; its lines are remembered for the uploads that read them back.
    void writeProgram()
    {
        const int lines = 20 + int(m_random.bounded(quint32(m_longestProgram - 19)));
        m_program = soak::RandomProgram(m_random, lines);
        program()->m_lines.clear();
        for (const soak::ProgramLineCase& line : m_program) {
            program()->m_lines << lineOf(line.opCode, line.values);
            m_knownLines.insert(line.stored, line);
        }
    }

    QStringList programStored() const
    {
        QStringList lines;
        for (const soak::ProgramLineCase& line : m_program)
            lines << line.stored;
        return lines;
    }

    // New profiles marked for download in the open project, and one that is not.
    void writeCams()
    {
        m_cams.clear();
        m_camRequests = 3; // the start, the end of the data and the store
        for (const soak::CamProfileCase& profile : soak::RandomCamProfiles(m_random))
            m_cams[profile.number] = addProfile(profile, true);
        for (int number = 9;; ++number) {
            if (!m_cams.contains(number)) {
                addProfile({number, {{100, 10, 100}}}, false);
                break;
            }
        }
    }

    // The profile in the cam document; returns what the drive stores of it.
    QStringList addProfile(const soak::CamProfileCase& made, bool download)
    {
        auto profile = std::make_unique<CCamProfile>();
        profile->download = download;
        QStringList stored;
        int masterStart = 0;
        int slaveStart = 0;
        for (const soak::CamSegmentCase& s : made.segments) {
            auto segment = std::make_unique<CCamSegment>();
            segment->masterStart = masterStart;
            segment->masterEnd = masterStart + s.masterRange;
            segment->slaveStart = slaveStart;
            segment->slaveEnd = slaveStart + s.slaveRange;
            segment->masterStep = s.masterStep;
            segment->curveShape = QStringLiteral("Straight Line");
            EXPECT_EQ(cam::CalcSegmentPoints(*segment), cam::Generation::Done);
            QString steps = QStringLiteral("%1 %2").arg(s.masterRange).arg(s.masterStep);
            for (int point = 1; point < segment->nPoints; ++point)
                steps += QStringLiteral(" %1").arg(segment->points[size_t(point)] -
                                                   segment->points[size_t(point) - 1]);
            stored << steps;
            if (download)
                m_camRequests += 1 + (segment->nPoints - 1 + 3) / 4; // the segment, its steps by four
            masterStart = segment->masterEnd;
            slaveStart = segment->slaveEnd;
            profile->AppendSegment(std::move(segment));
        }
        if (download)
            ++m_camRequests;
        cams()->AddProfile(made.number, 0, std::move(profile));
        return stored;
    }

    // ---- faults

    Kind chooseKind()
    {
        const int roll = int(m_random.bounded(100));
        if (roll < 30)
            return Kind::ParameterDownload;
        if (roll < 55)
            return Kind::ProgramDownload;
        if (roll < 75)
            return Kind::CamDownload;
        return Kind::Upload;
    }

    static QString KindName(Kind kind)
    {
        switch (kind) {
        case Kind::ParameterDownload:
            return QStringLiteral("parameter download");
        case Kind::ProgramDownload:
            return QStringLiteral("program download");
        case Kind::CamDownload:
            return QStringLiteral("cam download");
        case Kind::Upload:
            return QStringLiteral("upload");
        }
        return {};
    }

    static int CommandOf(Kind kind)
    {
        switch (kind) {
        case Kind::ParameterDownload:
            return res::ID_FILE_DOWNLOAD_PARAMETERS;
        case Kind::ProgramDownload:
            return res::ID_FILE_DOWNLOAD_PROGRAM;
        case Kind::CamDownload:
            return res::ID_FILE_DOWNLOAD_CAM;
        case Kind::Upload:
            return res::ID_FILE_UPLOAD_PROJECT;
        }
        return 0;
    }

    Fault chooseFault()
    {
        const int roll = int(m_random.bounded(100));
        const struct
        {
            int below;
            Fault fault;
        } weights[] = {{25, Fault::None},       {33, Fault::Drop},      {41, Fault::DelayBeyondTimeout},
                       {49, Fault::Corrupt},    {57, Fault::Split},     {65, Fault::Join},
                       {79, Fault::ErrorReply}, {87, Fault::SlowDrive}, {91, Fault::Silence},
                       {96, Fault::OffLine},    {100, Fault::PtyGone}};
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
        case Fault::SlowDrive:
            return QStringLiteral("slow");
        case Fault::Silence:
            return QStringLiteral("silence");
        case Fault::OffLine:
            return QStringLiteral("off-line");
        case Fault::PtyGone:
            return QStringLiteral("pty gone");
        }
        return {};
    }

    // A refusal of the request: a register error, or a command error (general ones and cam ones).
    QString errorReplyFor(const QString& request)
    {
        if (request.startsWith(u'W'))
            return QStringLiteral("error w %1").arg(5 + m_random.bounded(3));
        static const char* const kCodes[] = {"02", "04", "0B", "25", "29", "2D"};
        return QStringLiteral("error n %1").arg(QLatin1String(kCodes[m_random.bounded(6)]));
    }

    // Every request of the transfer counts; the fault goes out just before the chosen one.
    void onRequestSent(const QString& request)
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
            drive->control(errorReplyFor(request));
            break;
        case Fault::SlowDrive:
            // From here on a share of the replies is later than a status poll's time-out, some later
            // than any request's re-send.
            drive->control(QStringLiteral("slow %1 1000 1500").arg(5 + m_random.bounded(10)));
            break;
        case Fault::Silence:
            drive->control(QStringLiteral("drop 10"));
            break;
        case Fault::OffLine:
            // The user chooses Off - Line while the transfer runs.
            QTimer::singleShot(0, frame, [this] { command(res::ID_COMM_OFFLINE); });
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
        if (!frame->Session().State().m_bOnLine)
            return true;
        return !frame->Session().m_pProgressDlg && frame->isEnabled() &&
               frame->Session().State().m_nRequestTag == 0 && !frame->Session().State().m_bStoring &&
               frame->Session().Engine().Queue().empty() && frame->Session().Engine().LineIdle();
    }

    // Every progress window is gone once the transfer has ended, however it ended.
    bool progressWindowsGone() const
    {
        const QList<CTransferProgressDlg*> windows = frame->findChildren<CTransferProgressDlg*>();
        return std::none_of(windows.begin(), windows.end(),
                            [](const CTransferProgressDlg* window) { return window->isVisible(); });
    }

    bool timerAnswers()
    {
        bool fired = false;
        QTimer::singleShot(0, frame, [&fired] { fired = true; });
        return waitFor([&fired] { return fired; }, 1000ms);
    }

    // Until the replies the drive still had on their way (late ones, the answers to re-sends) have been
    // taken by the program: the drive has none left to send, and a poll sent after them was answered
    // (the drive answers in order, and the program sends the next poll only after that answer), or the
    // program went off-line meanwhile.
    bool lateRepliesTaken()
    {
        if (!waitFor([this] { return drive->dumped(QStringLiteral("line.queued")) == u"0"; }))
            return false;
        const qsizetype after = ReceivedRequests(drive->transcript()).size();
        return waitFor([&] {
            const QStringList since = ReceivedRequests(drive->transcript()).mid(after);
            return !frame->Session().Engine().IsTicking() ||
                   std::count_if(since.begin(), since.end(),
                                 [](const QString& request) { return request.startsWith(u"N01"); }) >= 2;
        });
    }

    // Sets up the open project for the transfer; the number of requests it will send.
    int prepare(Kind kind, parameters::ParameterTable& rows, const DriveDump& held)
    {
        switch (kind) {
        case Kind::ParameterDownload:
            changeSomeValues(rows);
            frame->Session().StateForTests().m_nWizardParametersPending = m_random.bounded(100) < 30 ? 1 : 0;
            return rows.RowCount() + 2; // the rows and the lock writes
        case Kind::ProgramDownload:
            writeProgram();
            return int(m_program.size());
        case Kind::CamDownload:
            writeCams();
            return m_camRequests;
        case Kind::Upload:
            return rows.RowCount() + int(held.program.size()) + 2; // the rows, the lines and the end mark
        }
        return 1;
    }

    void countKind(Kind kind)
    {
        ++m_counts.transfers;
        switch (kind) {
        case Kind::ParameterDownload:
            ++m_counts.parameterDownloads;
            break;
        case Kind::ProgramDownload:
            ++m_counts.programDownloads;
            break;
        case Kind::CamDownload:
            ++m_counts.camDownloads;
            break;
        case Kind::Upload:
            ++m_counts.uploads;
            break;
        }
    }

    bool runTransfer(int transfer)
    {
        const Kind kind = chooseKind();
        m_fault = chooseFault();
        m_armed = false;
        m_sent = 0;
        m_undoDelayAt = 0;
        countKind(kind);

        if (!frame->Session().State().m_bOnLine && !reconnect())
            return false;
        if (!app->OpenProject(m_projectPath)) {
            ADD_FAILURE() << "transfer " << transfer << ": the project does not open";
            return false;
        }
        parameters::ParameterTable* rows = table();
        if (!rows || rows->RowCount() == 0 || !program() || !cams()) {
            ADD_FAILURE() << "transfer " << transfer << ": no parameters, program or cam document";
            return false;
        }
        const DriveDump before = dump();
        const int requests = prepare(kind, *rows, before);
        std::vector<parameters::ParameterRow> project;
        for (int row = 1; row <= rows->RowCount(); ++row)
            project.push_back(rows->Row(row));
        // A fault at any request of the transfer.
        m_faultAt = 1 + int(m_random.bounded(quint32(std::max(1, requests))));
        // What the last transfer showed is gone: the user closed it.
        fw::interaction().reset();
        frame->m_infoMessages.DestroyAll();
        if (frame->m_wndStoreStateBar)
            frame->m_wndStoreStateBar->hide();

        // Right after going on-line the drive's capabilities (its cam, for one) may still be on their way.
        QAction* action = frame->commandRouter().action(CommandOf(kind));
        const bool available = waitFor([this, action] {
            frame->commandRouter().UpdateAllCommands();
            return action->isEnabled();
        });
        if (!available) {
            ADD_FAILURE() << "transfer " << transfer << ": " << KindName(kind).toStdString()
                          << " is not available";
            return false;
        }
        action->trigger();
        const bool ended = waitFor([this] { return transferEnded(); }, kTransferLimit);
        const QString name = QStringLiteral("transfer %1 (%2, %3 at request %4)")
                                 .arg(transfer)
                                 .arg(KindName(kind), FaultName(m_fault))
                                 .arg(m_faultAt);
        if (!ended) {
            ++m_counts.hung;
            const comm::DriveState& state = frame->Session().State();
            m_counts.problems << name + QStringLiteral(
                                            ": did not end (tag %1, storing %2, window %3, queued %4, "
                                            "line %5, main window %6)")
                                            .arg(state.m_nRequestTag)
                                            .arg(state.m_bStoring)
                                            .arg(!frame->Session().m_pProgressDlg.isNull())
                                            .arg(frame->Session().Engine().Queue().size())
                                            .arg(frame->Session().Engine().LineIdle() ? "idle" : "busy")
                                            .arg(frame->isEnabled() ? "enabled" : "disabled");
        }
        // Going off-line ends the transfer and its window; nothing waits for the user.
        if (!progressWindowsGone()) {
            ++m_counts.windowsLeftOpen;
            m_counts.problems << name + QStringLiteral(": a progress window is left open");
            if (frame->Session().m_pProgressDlg)
                frame->Session().m_pProgressDlg->OnCancel();
        }
        if (!frame->isEnabled()) {
            ++m_counts.mainWindowDisabled;
            m_counts.problems << name + QStringLiteral(": the main window is disabled");
        }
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
            drive->control(QStringLiteral("slow 0 0 0"));
            if (frame->Session().Engine().IsTicking() && !lateRepliesTaken())
                m_counts.problems << name + QStringLiteral(": the drive's late replies did not come through");
        }
        const bool reported = failureShown(kind);
        ++(reported ? m_counts.reportedFailures : m_counts.complete);
        if (!driveGone) {
            const DriveDump after = dump();
            const int wrong = check(kind, name, reported, project, before, after);
            m_counts.wrongValues += wrong;
            if (wrong > 0 && !reported)
                ++m_counts.silentFailures;
        } else {
            startDrive();
        }
        // A transfer that did not end leaves the line: going off-line ends it.
        if (!ended && frame->Session().State().m_bOnLine)
            command(res::ID_COMM_OFFLINE);
        return true;
    }

    // Off-line, a message, a drive error's window, the store's error bar, or (parameters) rows left marked.
    bool failureShown(Kind kind) const
    {
        if (!frame->Session().State().m_bOnLine || !fw::interaction().shownTexts().isEmpty() ||
            frame->m_infoMessages.Count() > 0)
            return true;
        const CColoredDialogBar* bar = frame->m_wndStoreStateBar;
        if (bar && bar->isVisible() && bar->GetDlgItemText(res::IDC_BAR_TEXT).startsWith(u"Error"))
            return true;
        return (kind == Kind::ParameterDownload || kind == Kind::Upload) && anyRowMarked();
    }

    int check(Kind kind, const QString& name, bool reported,
              const std::vector<parameters::ParameterRow>& project, const DriveDump& before,
              const DriveDump& after)
    {
        switch (kind) {
        case Kind::ParameterDownload:
            return checkDownload(name, project, before.registers, after.registers);
        case Kind::ProgramDownload:
            return checkProgramDownload(name, reported, before.program, after.program);
        case Kind::CamDownload:
            return checkCamDownload(name, reported, before.cams, after.cams);
        case Kind::Upload:
            return checkUpload(name, after.registers) +
                   (reported ? 0 : checkUploadedProgram(name, after.program));
        }
        return 0;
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

    static qsizetype FirstDifference(const QStringList& a, const QStringList& b)
    {
        qsizetype i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return i;
    }

    // The drive holds the project's program, or its old one after a reported failure.
    int checkProgramDownload(const QString& name, bool reported, const QStringList& before,
                             const QStringList& after)
    {
        const QStringList wanted = programStored();
        if (after == wanted || (after == before && reported))
            return 0;
        if (after == before) {
            m_counts.problems << name + QStringLiteral(": ended as complete, the drive kept its old program");
            return 1;
        }
        const qsizetype line = FirstDifference(after, wanted);
        m_counts.problems << name + QStringLiteral(": the drive holds %1 lines, the project %2, before %3; "
                                                   "line %4 holds \"%5\", the project \"%6\"")
                                        .arg(after.size())
                                        .arg(wanted.size())
                                        .arg(before.size())
                                        .arg(line + 1)
                                        .arg(after.value(line), wanted.value(line));
        return 1;
    }

    // The drive holds the project's profiles in place of its old ones of the same numbers, or all its old
    // ones after a reported failure.
    int checkCamDownload(const QString& name, bool reported, const CamStore& before, const CamStore& after)
    {
        CamStore wanted = before;
        for (auto it = m_cams.begin(); it != m_cams.end(); ++it)
            wanted[it.key()] = it.value();
        if (after == wanted || (after == before && reported))
            return 0;
        if (after == before) {
            m_counts.problems << name +
                                     QStringLiteral(": ended as complete, the drive kept its old profiles");
            return 1;
        }
        for (auto it = after.begin(); it != after.end(); ++it) {
            if (it.value() != wanted.value(it.key()) && it.value() != before.value(it.key()))
                m_counts.problems << name +
                                         QStringLiteral(": profile %1 holds \"%2\", the project \"%3\"")
                                             .arg(it.key())
                                             .arg(it.value().join(u'|'), wanted.value(it.key()).join(u'|'));
        }
        m_counts.problems << name + QStringLiteral(": the drive holds profiles of the project and old ones");
        return 1;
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

    // The program document holds the drive's program line by line (lines this soak wrote are compared
    // value by value).
    int checkUploadedProgram(const QString& name, const QStringList& drive)
    {
        const QList<CProgramLine>& lines = program()->m_lines;
        if (lines.size() != drive.size()) {
            m_counts.problems << name + QStringLiteral(": %1 lines uploaded, the drive holds %2")
                                            .arg(lines.size())
                                            .arg(drive.size());
            return 1;
        }
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto known = m_knownLines.constFind(drive[i]);
            if (known == m_knownLines.constEnd())
                continue;
            bool same = lines[i].m_nOpCode == known->opCode;
            for (qsizetype v = 0; same && v < known->values.size(); ++v)
                same = lines[i].m_values[size_t(v)] == known->values[v];
            if (same)
                continue;
            m_counts.problems << name + QStringLiteral(": line %1 uploaded as %2 %3, the drive holds \"%4\"")
                                            .arg(i + 1)
                                            .arg(lines[i].m_strName, lines[i].m_values[0], drive[i]);
            return 1;
        }
        return 0;
    }

    bool reconnect()
    {
        if (frame->Session().m_pProgressDlg)
            frame->Session().m_pProgressDlg->OnCancel();
        for (int attempt = 0; attempt < 3; ++attempt) {
            frame->commandRouter().UpdateAllCommands();
            QAction* online = frame->commandRouter().action(res::ID_COMM_ONLINE);
            if (online->isEnabled())
                online->trigger();
            if (waitFor([this] { return frame->Session().State().m_bOnLine; }, 10000ms))
                return true;
        }
        ADD_FAILURE() << "the program does not go on-line again";
        return false;
    }

    SoakCounts m_counts;
    QRandomGenerator m_random;
    quint32 m_seed = 0;
    int m_longestProgram = 200;
    QString m_projectPath;
    QByteArray m_projectBytes;
    std::vector<soak::ProgramLineCase> m_program;       // the program of the last program download
    QHash<QString, soak::ProgramLineCase> m_knownLines; // every line written, by its stored form
    CamStore m_cams;                                    // the profiles of the last cam download
    int m_camRequests = 0;                              // the requests of the last cam download
    Fault m_fault = Fault::None;
    bool m_armed = false;
    int m_sent = 0;
    int m_faultAt = 0;
    int m_undoDelayAt = 0;
};
