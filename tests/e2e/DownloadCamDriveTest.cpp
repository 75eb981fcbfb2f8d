// File > Download Cam against the simulated drive: the drive's stored profiles, the chunks of point
// steps, the limits, a drive error during the download and the store states.
#include "DownloadsDriveFixture.h"

#include "cam/CamPointGeneration.h"
#include "cam/CamPositionSettingPage.h"
#include "cam/CamProfile.h"
#include "cam/ElectronicCamDlg.h"
#include "controls/VSFlexGrid.h"
#include "platform/PrivateProfile.h"
#include "support/UserInput.h"

#include <QFileDialog>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Adds a view of the point steps to the downloads fixture, so that tests can compare what was sent
// on the line as well as what the drive stored.
class DownloadCamDrive : public DownloadsDrive
{
protected:
    // The point-step requests as the drive received them: count and steps.
    QStringList pointRequests() const
    {
        QStringList tails;
        // Characters 5 and 6 of a request are the command code; the data follows from 7 on. For
        // 7Eh that is a count in two hex digits and then four digits for each step.
        for (const QString& request : receivedCommands("7E"))
            tails << request.mid(7);
        return tails;
    }
};

TEST_F(DownloadCamDrive, TheMarkedProfilesAreStoredStepByStep)
{
    startOnLine();
    // A segment is given as end of master, master step and end of slave, each end counted from the
    // start of the profile. The second one here covers master 100 to 130 and slave 100 to 70,
    // which makes three steps of -10.
    addProfile(3, {{100, 20, 100}, {130, 10, 70}}); // 6 points: steps of 20; then 4 points: steps of -10
    addProfile(7, {{50, 50, 5}});
    // The last argument leaves profile 9 unmarked, so it must appear neither in the requests nor
    // in the drive.
    addProfile(9, {{40, 10, 40}}, false);
    command(res::ID_FILE_DOWNLOAD_CAM);
    ASSERT_TRUE(frame->Session().m_pProgressDlg);
    // 7Bh; 7Ch, 7Dh, two 7Eh, 7Dh, 7Eh; 7Ch, 7Dh, 7Eh; 7Fh; 60h.
    EXPECT_EQ(frame->Session().m_pProgressDlg->ProgressBar()->maximum(), 12) << "one step per request";
    ASSERT_TRUE(waitForTransferEnd());
    // Steps are differences between neighbouring points in 16-bit two's complement: 20 is 0014 and
    // -10 is FFF6. A request takes at most four, so the five steps of the first segment are split
    // into 04 and 01.
    EXPECT_EQ(pointRequests(), (QStringList{"040014001400140014", "010014", "03FFF6FFF6FFF6", "010005"}))
        << "a segment of 6 points goes as 4 steps, then 1";
    ASSERT_TRUE(waitForStored());
    EXPECT_EQ(storeStatesSent(), (QStringList{"B2", "B0"}));
    EXPECT_TRUE(commandEnabled(res::ID_FILE_DOWNLOAD_CAM)) << "B0 enables the downloads again";
    EXPECT_TRUE(commandEnabled(res::ID_FILE_DOWNLOAD_PROGRAM));
    EXPECT_EQ(drive->dumped("cam.profiles"), "3,7");
    // The dump gives the master length, the master step and then the slave steps, here five of 20.
    EXPECT_EQ(drive->dumped("cam.3.1"), "100 20 20 20 20 20 20");
    EXPECT_EQ(drive->dumped("cam.3.2"), "30 10 -10 -10 -10");
    EXPECT_EQ(drive->dumped("cam.7.1"), "50 50 5");
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

struct LimitCase
{
    // Also becomes the end of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::pair<int, std::vector<StraightSegment>>> profiles;
    const char* message;
};

// Runs the same refusal check for each limit, on the fixture of the other cam tests.
class DownloadCamLimits : public DownloadCamDrive, public ::testing::WithParamInterface<LimitCase>
{};

TEST_P(DownloadCamLimits, AreRefusedWithNothingSent)
{
    startOnLine();
    for (const auto& [number, segments] : GetParam().profiles)
        addProfile(number, segments);
    command(res::ID_FILE_DOWNLOAD_CAM);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{QString::fromLatin1(GetParam().message)});
    EXPECT_FALSE(frame->Session().m_pProgressDlg);
    EXPECT_TRUE(frame->isEnabled());
    // Lets the poll go round again first, so that a request sent by mistake would have reached the
    // drive before the check.
    ASSERT_TRUE(morePolls());
    EXPECT_TRUE(receivedCommands("7B").isEmpty());
}

// Each case goes just one over its limit: five profiles where four are allowed, and 200 + 57 = 257
// steps where 256 are. Neither segment of the second case breaks the limit alone, so the steps
// must be added up over the profile.
INSTANTIATE_TEST_SUITE_P(Limits, DownloadCamLimits,
                         ::testing::Values(LimitCase{"five_profiles",
                                                     {{1, {{10, 10, 1}}},
                                                      {2, {{10, 10, 1}}},
                                                      {3, {{10, 10, 1}}},
                                                      {4, {{10, 10, 1}}},
                                                      {5, {{10, 10, 1}}}},
                                                     "The number of profile for download exceeds 4"},
                                           LimitCase{"257_steps",
                                                     {{1, {{200, 1, 200}, {257, 1, 257}}}},
                                                     "The number of points exceeds 256"}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DownloadCamDrive, ACamErrorOfTheDriveClosesTheProgressWindow)
{
    startOnLine();
    addProfile(1, {{100, 10, 100}});
    // The drive answers the first cam request with an error, whatever the poll asked before it.
    QObject::connect(&frame->Session().Engine(), &comm::TerminalEngine::requestSent, frame,
                     [this, armed = false](const QString& request) mutable {
                         // The error is set while the request is on its way, so it is this request
                         // that gets it and not a status poll before it. The flag lives in the
                         // lambda and turns true only once the drive has accepted the control
                         // command, which keeps later 7Bh requests from setting another error.
                         if (!armed && request.mid(5, 2) == u"7B")
                             armed = drive->control(QStringLiteral("error n 23")).value(0) == u"OK";
                     });
    command(res::ID_FILE_DOWNLOAD_CAM);
    ASSERT_TRUE(waitForTransferEnd());
    // The download ended before its store command, so no store state will come to clear this flag;
    // left set, it would keep the downloads disabled.
    EXPECT_FALSE(frame->Session().State().m_bStoring) << "nothing is being stored";
    EXPECT_TRUE(commandEnabled(res::ID_FILE_DOWNLOAD_CAM));
    // The poll goes on: whatever the download still had to send would have gone before it.
    ASSERT_TRUE(morePolls(2));
    // Exactly one: the refused request is not repeated either.
    EXPECT_EQ(receivedCommands("7B").size(), 1);
    EXPECT_TRUE(receivedCommands("7C").isEmpty()) << "the rest of a void download is not sent";
    EXPECT_TRUE(receivedCommands("60").isEmpty());
}

} // namespace

namespace {

// Here the error comes in the middle of a download, after requests the drive has already accepted,
// and is of another kind than in the test before.
TEST_F(DownloadCamDrive, ARequestRefusedWithAnotherErrorVoidsTheDownloadToo)
{
    startOnLine();
    addProfile(3, {{100, 20, 100}});
    addProfile(7, {{50, 50, 5}});
    // The drive refuses the start of profile 7: its segment would go into profile 3.
    QObject::connect(&frame->Session().Engine(), &comm::TerminalEngine::requestSent, frame,
                     [this](const QString& request) {
                         // The command code together with the profile number, so the start of
                         // profile 3 passes and only that of profile 7 is refused.
                         if (request.mid(5, 4) == u"7C07")
                             drive->control(QStringLiteral("error n 02"));
                     });
    command(res::ID_FILE_DOWNLOAD_CAM);
    ASSERT_TRUE(waitForTransferEnd());
    EXPECT_TRUE(waitForStored());
    ASSERT_TRUE(morePolls());
    // Neither the closing request nor the store command may follow, or the drive would keep a
    // half-sent set.
    EXPECT_TRUE(receivedCommands("7F").isEmpty());
    EXPECT_TRUE(receivedCommands("60").isEmpty());
    // Profile 3 had been accepted in full, yet nothing is stored because the download was never
    // closed.
    EXPECT_EQ(drive->dumped("cam.profiles"), "");
}

TEST_F(DownloadCamDrive, ARefusedStoreCommandEndsTheStoring)
{
    startOnLine();
    addProfile(1, {{100, 10, 100}});
    // The drive refuses the store command itself: it stores nothing and reports no store state.
    QObject::connect(&frame->Session().Engine(), &comm::TerminalEngine::requestSent, frame,
                     [this](const QString& request) {
                         // Only the last request is refused, so all the cam data has arrived and
                         // the transfer itself ends normally.
                         if (request.mid(5, 2) == u"60")
                             drive->control(QStringLiteral("error n 02"));
                     });
    command(res::ID_FILE_DOWNLOAD_CAM);
    ASSERT_TRUE(waitForTransferEnd());
    // Storing normally ends with the state B0 from the drive. Here the error reply has to end it,
    // or the menu commands checked below would stay disabled.
    EXPECT_TRUE(waitForStored()) << "no store state comes for a refused store";
    EXPECT_TRUE(commandEnabled(res::ID_FILE_DOWNLOAD_CAM));
    EXPECT_TRUE(commandEnabled(res::ID_FILE_UPLOAD_PROJECT));
    EXPECT_EQ(drive->dumped("cam.profiles"), "");
}

TEST_F(DownloadCamDrive, AProfileOfTheProjectFileWithARefusedSegmentIsNeitherLoadedNorDownloaded)
{
    startOnLine();
    const QString path = folder->filePath("Cams.VUZ");
    // Sets up the answer to the next file dialog, so it has to be called before the command that
    // opens the dialog. It serves both the saving and the opening.
    const auto chooseProject = [path] {
        fw::interaction().answerNextModal([path](QDialog& shown) {
            auto& files = dynamic_cast<QFileDialog&>(shown);
            files.selectFile(path);
            // QFileDialog declares accept() protected; through the QDialog base it is public, and
            // the virtual call still reaches the file dialog's own version.
            static_cast<QDialog&>(files).accept();
        });
    };
    chooseProject();
    // Saving first gives a complete, valid project file, in which only the cam sections are then
    // replaced.
    command(res::ID_FILE_SAVE_PROJECT_AS);
    ASSERT_TRUE(QFile::exists(path));
    // Edited by hand: the second segment of profile 7 has a master step of 0.
    WritePrivateProfileString("ECAM", "Profiles", "3,7,", path);
    // A segment line holds master start and end, slave start and end, the master step and the
    // curve. This profile matches the one of the first test, so the drive should end up with the
    // same steps.
    WritePrivateProfileSection("Profile_3",
                               {"Segment1=0,100,0,100,20,Straight Line", "Points1=0,20,40,60,80,100",
                                "Segment2=100,130,100,70,10,Straight Line", "Points2=100,90,80,70"},
                               path);
    // The first and third segments are valid. They must be dropped all the same, since a profile
    // without its middle part would run another curve.
    WritePrivateProfileSection("Profile_7",
                               {"Segment1=0,50,0,5,50,Straight Line", "Points1=0,5",
                                "Segment2=50,60,5,5,0,Straight Line", "Points2=5,5",
                                "Segment3=60,70,5,10,10,Straight Line", "Points3=5,10"},
                               path);
    // The bytes after the manual edit, kept for comparison at the end of the test.
    const QByteArray written = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // Forgets the messages so far, so the list below holds only what opening the file shows.
    fw::interaction().reset();
    chooseProject();
    command(res::ID_FILE_OPEN);
    EXPECT_EQ(
        fw::interaction().shownTexts(),
        QStringList{"These cam entries of " + path +
                    " are not valid and were not loaded:\n[Profile_7] Segment2: the master step is not "
                    "from 1 to 65535, so profile 7 was not loaded\nSaving the project leaves them out."});
    ASSERT_NE(cams(), nullptr);
    ASSERT_EQ(cams()->Profiles().size(), 1u);
    EXPECT_EQ(cams()->Profiles().front()->number, 3);
    // Leaving out profile 7 does not count as a change, so the user is not led to save over the
    // entries in the file.
    EXPECT_FALSE(frame->IsModified());

    fw::interaction().reset();
    command(res::ID_FILE_DOWNLOAD_CAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored());
    EXPECT_EQ(drive->dumped("cam.profiles"), "3");
    // The valid profile arrives whole, with the same steps as when it was built in memory.
    EXPECT_EQ(drive->dumped("cam.3.1"), "100 20 20 20 20 20 20");
    EXPECT_EQ(drive->dumped("cam.3.2"), "30 10 -10 -10 -10");
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
    // Neither opening nor downloading may write to the project: profile 7 must still be there for
    // the user to correct.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), written) << "the file is as the user left it";
}

} // namespace

namespace {

// "Delete anyway" leaves the next segment where it was, so the profile no longer starts at slave 0. The drive
// takes only the steps between points: it would run that curve 30000 below the graph. The user is told so
// before anything is sent, and No sends nothing.
TEST_F(DownloadCamDrive, AGapLeftByDeleteAnywayIsToldBeforeTheDownload)
{
    startOnLine();
    // Two segments of one step each: slave 0 to 30000, then 30000 to 60000.
    addProfile(5, {{100, 100, 30000}, {200, 100, 60000}});
    // The first segment deleted: the second cannot start at slave 0 (one step of 60000), so it is kept.
    fw::interaction().answerNextMessageBox(fw::IDYES);
    // Both answers are set before the command, because the editor runs modally inside it. The
    // clicks select the first segment, delete it, which brings up the message box answered with
    // Yes, and close the editor with OK.
    fw::interaction().answerNextModal([](QDialog& shown) {
        auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
        CCamPositionSettingPage& page = editor.GetSheet().GetPositionSettingPage();
        CVSFlexGrid& segments = *page.GetGrid();
        userinput::click(segments.viewport(), segments.visualRect(segments.model()->index(1, 2)).center());
        userinput::click(page.GetDlgItemAs<QPushButton>(res::IDC_CAM_DELETE_SEGMENT));
        userinput::click(editor.GetDlgItemAs<QPushButton>(fw::IDOK));
    });
    command(res::ID_TOOLS_ELECTRONIC_CAM);
    ASSERT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_TRUE(
        fw::interaction().shownTexts().front().startsWith("Can't set the next segment automatically."));
    // What remains is the former second segment, now number 1 but still starting at slave 30000.
    ASSERT_EQ(cams()->Profiles().front()->segments.size(), 1u);

    const QString told =
        "Profile 5: segment 1 starts at slave 30000, but the profile reaches slave 0 there.\n"
        "The drive follows the profile step by step, so from there on it would run the curve "
        "30000 below the graph.\nDownload anyway?";
    // No has to come first: its check that no 7Bh request was received would fail after the
    // download that Yes starts.
    for (const int answer : {fw::IDNO, fw::IDYES}) {
        SCOPED_TRACE(answer == fw::IDYES ? "Yes" : "No");
        fw::interaction().reset();
        fw::interaction().answerNextMessageBox(answer);
        command(res::ID_FILE_DOWNLOAD_CAM);
        EXPECT_EQ(fw::interaction().shownTexts(), QStringList{told});
        if (answer == fw::IDNO) {
            EXPECT_FALSE(frame->Session().m_pProgressDlg);
            ASSERT_TRUE(morePolls());
            EXPECT_TRUE(receivedCommands("7B").isEmpty());
        } else {
            ASSERT_TRUE(waitForTransferEnd());
            ASSERT_TRUE(waitForStored());
            // The single step is 60000 - 30000 = 30000. The dump holds no starting slave, which is
            // why the user has to be warned about the gap.
            EXPECT_EQ(drive->dumped("cam.5.1"), "100 100 30000");
        }
    }
}

} // namespace
