// A user's walk on the library path, direct CompoWay/F and through the gateway PLC: the link chosen in
// the settings and kept over a restart, program transfers, System Information and the variables watch,
// and what the link's faults leave behind (messages, windows, polling, the drive's store).
#include "GatewayDriveFixture.h"

#include "comm/SystemInfoDlg.h"
#include "comm/TransferProgressDlg.h"
#include "program/VariablesDlg.h"

#include <QDialog>

namespace {

class GatewayWalk : public GatewayDrive
{
protected:
    // A new project (program and cam documents) before going on-line, as DownloadsDrive makes it.
    void newProject()
    {
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        app->OnFileNewProject();
        ASSERT_NE(program(), nullptr);
    }
    void fillProgram(int lines)
    {
        program()->m_lines.clear();
        for (int i = 0; i < lines; ++i)
            program()->m_lines << lineOf(69, {i % 2 ? "Off" : "On"}); // Servo
        program()->UpdateAllViews(nullptr);
    }
    QList<CTransferProgressDlg*> progressWindows() const
    {
        QList<CTransferProgressDlg*> open;
        for (CTransferProgressDlg* window : frame->findChildren<CTransferProgressDlg*>())
            if (window->isVisible())
                open << window;
        return open;
    }
    void expectIdleSession()
    {
        EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }))
            << "nothing of the transfer left on the line";
        EXPECT_TRUE(progressWindows().isEmpty());
        EXPECT_TRUE(frame->isEnabled());
    }
    // Commands the link carried to the drive go on: polling is on.
    bool moreAnswered(Path path, int count = 3)
    {
        const int before = answered(path);
        return waitFor([&] { return answered(path) >= before + count; });
    }
    QStringList shownTexts() const { return fw::interaction().shownTexts(); }
};

class GatewayWalkPath : public GatewayWalk, public ::testing::WithParamInterface<Path>
{};

TEST_P(GatewayWalkPath, AProgramGoesDownAndComesBackWithUploadProject)
{
    startOnLibrary(GetParam());
    newProject();
    ASSERT_TRUE(onLine());
    fillProgram(3);
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored());
    EXPECT_EQ(drive->dumped("program.lines"), "3");
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();

    fw::interaction().answerNextMessageBox(fw::IDNO); // the new project is not saved first
    command(res::ID_FILE_UPLOAD_PROJECT);
    // Every parameter is read first, one command each.
    ASSERT_TRUE(waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); }, 120000ms));
    ASSERT_NE(program(), nullptr);
    ASSERT_EQ(program()->m_lines.size(), 3);
    EXPECT_EQ(program()->m_lines[1].m_strName, "Servo");
    EXPECT_TRUE(moreAnswered(GetParam())) << "polling goes on";
    expectIdleSession();
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
}

TEST_P(GatewayWalkPath, SystemInformationShowsTheDrivesModel)
{
    startOnLibrary(GetParam(), {"--model", "QA LINK 5"});
    ASSERT_TRUE(onLine());
    QString shownDrive;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& information = dynamic_cast<CSystemInfoDlg&>(dialog);
        waitFor([&] { return information.GetDlgItemText(res::IDC_SYSINFO_DRIVE) != "Drive :  "; });
        shownDrive = information.GetDlgItemText(res::IDC_SYSINFO_DRIVE);
        userinput::click(information.GetDlgItem(fw::IDOK));
    });
    command(res::ID_HELP_SYSTEM_INFO);
    EXPECT_EQ(shownDrive, "QA LINK 5");
    EXPECT_EQ(frame->m_pSystemInfoDlg, nullptr);
    EXPECT_TRUE(moreAnswered(GetParam()));
    expectIdleSession();
}

TEST_P(GatewayWalkPath, TheWatchShowsTheDrivesValues)
{
    startOnLibrary(GetParam());
    control("var User2 -77");
    control("var LoopCounter 12");
    ASSERT_TRUE(onLine());
    CVariablesDlg* variables = frame->m_pVariablesDlg;
    ASSERT_NE(variables, nullptr);
    CVSFlexGrid& list = *variables->ListGrid();
    for (const char* name : {"User2", "LoopCounter"}) {
        list.SetCurrentRow(list.FindRow(name, 1, CVariablesDlg::ListName));
        variables->OnAddToWatch();
    }
    const auto values = [variables] {
        QStringList texts;
        CVSFlexGrid& watch = *variables->WatchGrid();
        for (long row = CVariablesDlg::kWatchHeaderRows; row < watch.GetRows(); ++row)
            texts << watch.GetCellText(row, CVariablesDlg::WatchValue);
        return texts;
    };
    ASSERT_TRUE(waitFor([&] {
        return values() == QStringList{"12", "-77"};
    })) << values().join(' ').toStdString();
    control("var LoopCounter 13");
    EXPECT_TRUE(waitFor([&] { return values() == QStringList{"13", "-77"}; })) << "the next polls";
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
}

// A reply that comes later than most but within the link's time-out changes nothing.
TEST_P(GatewayWalkPath, ASlowDriveWithinTheTimeOutDownloadsEveryParameter)
{
    startOnLibrary(GetParam());
    openChangedParameters();
    ASSERT_TRUE(onLine());
    control("slow 40 100 600");
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(waitFor([this] { return !frame->Session().m_pProgressDlg; }, 120000ms));
    const QMap<QString, quint16> onDrive = registers();
    for (long row = 1; row < grid->GetRows(); ++row) {
        if (grid->GetCellText(row, CParametersView::ColNeedPassword) == "TRUE")
            continue;
        SCOPED_TRACE(grid->GetCellText(row, CParametersView::ColId).toStdString());
        EXPECT_EQ(onDrive.value(gridAddress(row)), gridValue(row));
        EXPECT_EQ(grid->GetCellText(row, CParametersView::ColMark), "");
    }
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
    expectIdleSession();
}

// The drive refuses to open the program download: the download ends with its window, the user is told,
// and polling goes on.
TEST_P(GatewayWalkPath, ARefusedProgramDownloadEndsWithItsWindowAndPollingGoesOn)
{
    startOnLibrary(GetParam());
    newProject();
    ASSERT_TRUE(onLine());
    fillProgram(2);
    ASSERT_TRUE(lineIdle());
    control("error for 5E 15");
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitFor([this] { return frame->m_infoMessages.Count() > 0 || !shownTexts().isEmpty(); }))
        << "the drive's error is shown";
    EXPECT_EQ(drive->dumped("program.lines"), "0");
    EXPECT_TRUE(moreAnswered(GetParam()));
    expectIdleSession();
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
}

INSTANTIATE_TEST_SUITE_P(Paths, GatewayWalkPath, ::testing::Values(Path::Direct, Path::Remote),
                         [](const auto& info) { return PathName(info.param); });

struct IdentificationRefusal
{
    const char* name;
    Path path;
    const char* command; // the start-up command the drive refuses with end code 0F
};

class GatewayIdentification : public GatewayWalk, public ::testing::WithParamInterface<IdentificationRefusal>
{};

// Without the version or the build the drive is never identified: one message, the connection closed, no
// polling, and On - Line is offered again.
TEST_P(GatewayIdentification, ARefusedVersionOrBuildRequestEndsTheConnectionWithItsMessage)
{
    const IdentificationRefusal& c = GetParam();
    startOnLibrary(c.path);
    control(QStringLiteral("cwf endcode 0F 0401 for %1").arg(QLatin1String(c.command)));
    command(res::ID_COMM_ONLINE);
    ASSERT_TRUE(waitFor([this] { return !shownTexts().isEmpty(); }));
    ASSERT_TRUE(waitFor([this] { return !frame->Session().PollTimer().isActive(); }))
        << "polls of a drive that is not on-line";
    EXPECT_EQ(shownTexts(), QStringList{"(0F30050401) Data error. "});
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_FALSE(frame->Session().State().m_bConnecting);
    EXPECT_FALSE(gateway->IsPLCOpen());
    EXPECT_TRUE(commandEnabled(res::ID_COMM_ONLINE));
    fw::interaction().reset();
    EXPECT_TRUE(onLine()) << "the next On - Line";
}

INSTANTIATE_TEST_SUITE_P(Requests, GatewayIdentification,
                         ::testing::Values(IdentificationRefusal{"DirectVersion", Path::Direct, "3F"},
                                           IdentificationRefusal{"DirectBuild", Path::Direct, "78"},
                                           IdentificationRefusal{"RemoteVersion", Path::Remote, "3F"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the drive goes

struct LossCase
{
    const char* name;
    Path path;
    bool duringTransfer;
    const char* fault; // a drivesim control command, or "kill" for the drive's end of the line going away
    QString message;
};

class GatewayLoss : public GatewayWalk, public ::testing::WithParamInterface<LossCase>
{
protected:
    // The frames the drive received after its last answer.
    int unansweredFrames()
    {
        int count = 0;
        for (const QString& line : drive->transcript()) {
            const QString kind = line.section(u' ', 1, 1);
            if (kind == u"TX")
                count = 0;
            else if (kind == u"RX")
                ++count;
        }
        return count;
    }
};

// The drive's end of the serial line, or the gateway PLC, goes away, or the drive falls silent: the session
// goes off-line with the message the serial link gives, the transfer's window ends, nothing polls; the next
// drive is reached with On - Line.
TEST_P(GatewayLoss, EndsTheSessionWithOneMessageAndNoWindowLeftOpen)
{
    const LossCase& c = GetParam();
    constexpr int kRetries = 2;
    startOnLibrary(c.path);
    if (c.path == Path::Direct) {
        gateway->m_DirectPLC.NumberOfRetries = QString::number(kRetries);
        setDirectLink("CompoWayF", "NumberOfRetries", QString::number(kRetries));
    }
    openChangedParameters();
    ASSERT_TRUE(onLine());
    ASSERT_TRUE(moreAnswered(c.path, 2));
    fw::interaction().reset();
    if (c.duringTransfer) {
        control("delay 200"); // the download's answers are on their way when the line goes
        command(res::ID_FILE_DOWNLOAD_PARAMETERS);
        ASSERT_TRUE(waitFor([this] { return frame->Session().m_pProgressDlg != nullptr; }));
    }
    const bool killed = QLatin1String(c.fault) == "kill";
    if (killed) {
        drive->process().kill();
        ASSERT_TRUE(drive->process().waitForFinished(10000));
    } else {
        control(c.fault);
    }
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }, 60000ms));
    ASSERT_TRUE(waitFor([this] { return progressWindows().isEmpty() && frame->isEnabled(); }));
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.front().startsWith(c.message)) << shown.front().toStdString();
    expectIdleSession();
    EXPECT_FALSE(frame->Session().PollTimer().isActive());
    EXPECT_FALSE(gateway->IsPLCOpen());
    EXPECT_FALSE(frame->Session().State().m_bConnecting);
    if (c.path == Path::Direct && !killed) {
        EXPECT_EQ(unansweredFrames(), 1 + kRetries) << "the retries of the link, once";
    }
    if (killed)
        return;
    control("drop 0");
    control("fins drop 0");
    control("delay 0");
    fw::interaction().reset();
    EXPECT_TRUE(onLine()) << "the drive is reached again";
}

INSTANTIATE_TEST_SUITE_P(
    Losses, GatewayLoss,
    ::testing::Values(
        LossCase{"DirectIdle", Path::Direct, false, "kill", GatewayWalk::kLineLostText},
        LossCase{"DirectDuringDownload", Path::Direct, true, "kill", GatewayWalk::kLineLostText},
        LossCase{"RemoteIdle", Path::Remote, false, "kill", GatewayWalk::kNoAnswerText},
        LossCase{"RemoteDuringDownload", Path::Remote, true, "kill", GatewayWalk::kNoAnswerText},
        LossCase{"DirectDriveSilent", Path::Direct, false, "drop 1000", GatewayWalk::kNoAnswerText},
        LossCase{"DirectDriveSilentDuringDownload", Path::Direct, true, "drop 1000",
                 GatewayWalk::kNoAnswerText},
        // The gateway answers for the drive behind it that does not.
        LossCase{"RemoteDriveSilent", Path::Remote, false, "drop 1000", GatewayWalk::kNoAnswerText},
        LossCase{"RemoteGatewaySilentDuringDownload", Path::Remote, true, "fins drop 1000",
                 GatewayWalk::kNoAnswerText}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what the serial line brings

TEST_F(GatewayWalk, NoiseBeforeAFrameIsTakenInStride)
{
    startOnLibrary(Path::Direct);
    ASSERT_TRUE(onLine());
    ASSERT_TRUE(moreAnswered(Path::Direct, 2));
    control("noise 12");
    ASSERT_TRUE(moreAnswered(Path::Direct, 3));
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
}

// Every answer comes after the direct link's time-out (1000 ms); the retries bring each one in, and the
// late answers of the earlier attempts come while the next command waits. What the user is shown is the
// drive's own answer to the request, never another one's: the model, or the session ends as with a drive
// that does not answer.
TEST_F(GatewayWalk, ALinkSlowerThanItsTimeOutNeverShowsAnotherRequestsAnswer)
{
    startOnLibrary(Path::Direct, {"--model", "QA LINK 5"});
    gateway->m_DirectPLC.NumberOfRetries = QStringLiteral("2");
    setDirectLink("CompoWayF", "NumberOfRetries", "2");
    ASSERT_TRUE(onLine());
    ASSERT_TRUE(lineIdle());
    control("delay 1300");
    ASSERT_TRUE(moreAnswered(Path::Direct, 4)) << "the polls' late answers are on their way";
    QString shownDrive;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& information = dynamic_cast<CSystemInfoDlg&>(dialog);
        waitFor([&] {
            return information.GetDlgItemText(res::IDC_SYSINFO_DRIVE) != "Drive :  " ||
                   !frame->Session().State().m_bOnLine;
        });
        shownDrive = information.GetDlgItemText(res::IDC_SYSINFO_DRIVE);
        userinput::click(information.GetDlgItem(fw::IDOK));
    });
    command(res::ID_HELP_SYSTEM_INFO);
    if (frame->Session().State().m_bOnLine) {
        EXPECT_EQ(shownDrive, "QA LINK 5");
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
    } else {
        EXPECT_EQ(shownDrive, "Drive :  ") << "nothing but the drive's own answer";
        EXPECT_EQ(shownTexts(), QStringList{GatewayWalk::kNoAnswerText});
        EXPECT_FALSE(frame->Session().PollTimer().isActive());
    }
}

// ---- the link the user chose

TEST_F(GatewayWalk, TheLinkChosenInTheSettingsIsTheOneAfterARestart)
{
    startWith({"--database", folder->filePath("Quintaver_300.mdb"), "--gateway", "0"});
    ASSERT_EQ(frame->Session().State().m_bUseLibrary, 0);
    command(res::ID_COMM_COMPOWAYF);
    ASSERT_EQ(frame->Session().State().m_bUseLibrary, 1);
    gateway = frame->Gateway();
    ASSERT_NE(gateway, nullptr);
    // The gateway PLC answers at the simulated one's port: the master project keeps it.
    QString config = gateway->GetPLCSetting({}, {}, 0, false, "Default");
    ASSERT_TRUE(CGatewayServer::SetConfigSetting(config, "ADDRESS", "PORT", drive->dumped("fins.port")));
    ASSERT_TRUE(gateway->ChangePLC("Default", config));
    ASSERT_TRUE(gateway->SaveRemoteProjectCopy());
    fw::interaction().answerNextModal([](QDialog& dialog) {
        auto& selection = dynamic_cast<CNetworkSelectionDlg&>(dialog);
        auto* type = selection.GetDlgItemAs<QComboBox>(res::IDC_NETWORK_CONNECTION_TYPE);
        if (type->currentIndex() != CNetworkSelectionDlg::Remote)
            userinput::key(type, Qt::Key_Down);
        userinput::click(selection.GetDlgItem(fw::IDOK));
    });
    command(res::ID_COMM_SETTING);
    ASSERT_EQ(gateway->m_bDirect, 0);

    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_EQ(frame->Session().State().m_bUseLibrary, 1);
    EXPECT_EQ(gateway->m_bDirect, 0) << "through the gateway PLC";
    ASSERT_TRUE(onLine());
    EXPECT_GT(answered(Path::Remote), 0);
}

} // namespace
