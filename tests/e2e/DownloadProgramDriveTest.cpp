// File > Download Program against the simulated drive: the drive's stored program, the way back through
// Upload Project, the store states, the refusals and Cancel.
#include "DownloadsDriveFixture.h"

#include "app/ColoredDialogBar.h"
#include "comm/HistoryDlg.h"
#include "comm/InfoDlg.h"
#include "comm/ProgramDownload.h"
#include "controls/VSFlexGrid.h"
#include "program/VariablesDlg.h"
#include "support/GridInput.h"
#include "support/UserInput.h"

#include <QRegularExpression>

namespace {

// A program line and the line the drive stores for it: mode digit C, command code, the argument flags
// byte (bit i: argument i+1 names a variable), then the argument fields.
struct LineCase
{
    int opCode;
    QStringList values;
    const char* stored;
};

const std::vector<LineCase> kLines = {
    {69, {"On"}, "C450001"},                                        // Servo: 8-bit list
    {65, {"-1000", "500", "100"}, "C4100FFFFFC18000001F400000064"}, // MoveAbsolute
    {67, {"User1", "1000", "200", "300", "0", "Incremental"}, "C430100000001000003E8000000C80000012C000001"},
    {81, {"LoopCounter", "-7"}, "C51000301FFFFFFF9"},                 // SetVariable
    {89, {"User2", "ActualPosition"}, "C590000020100"},               // CopyVariable
    {75, {"User3", "Greater", "-3", "2"}, "C4B00000302FFFFFFFD0002"}, // JumpIf
    {111, {"Output2", "1"}, "C6F000201"},                             // SetOutput
    {102, {"OverrideValue"}, "C66010302"},                            // SetTorqueLimit
    {79, {"150"}, "C4F0096"},                                         // SpeedOverride
    {68, {"2147483647"}, "C44007FFFFFFF"},                            // Delay
    {116, {"3", "PulseTrain", "Cyclic"}, "C7400030101"},              // CamStart
    {66, {}, "C4200"},                                                // EndProgram
};

class DownloadProgramDrive : public DownloadsDrive
{
protected:
    void fillProgram(int lines)
    {
        program()->m_lines.clear();
        for (int i = 0; i < lines; ++i)
            program()->m_lines << lineOf(69, {i % 2 ? "Off" : "On"});
    }
    QStringList storedProgram()
    {
        QStringList lines;
        const int count = drive->dumped("program.lines").toInt();
        for (int i = 1; i <= count; ++i)
            lines << drive->dumped(QStringLiteral("program.%1").arg(i));
        return lines;
    }
};

TEST_F(DownloadProgramDrive, TheDriveStoresTheProgramAndUploadGivesItBack)
{
    startOnLine();
    QStringList expected;
    for (const LineCase& c : kLines) {
        program()->m_lines << lineOf(c.opCode, c.values);
        expected << QString::fromLatin1(c.stored);
    }
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_TRUE(programView()->IsShaded());
    ASSERT_TRUE(waitForTransferEnd());
    EXPECT_FALSE(commandEnabled(res::ID_FILE_DOWNLOAD_PROGRAM)) << "disabled while the drive stores";
    EXPECT_FALSE(commandEnabled(res::ID_FILE_DOWNLOAD_CAM));
    ASSERT_TRUE(waitForStored());
    EXPECT_EQ(storeStatesSent(), (QStringList{"B2", "B0"}));
    EXPECT_TRUE(commandEnabled(res::ID_FILE_DOWNLOAD_PROGRAM)) << "B0 enables the downloads again";
    EXPECT_TRUE(programView()->IsShaded()) << "a normal end leaves the grid shaded";
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
    EXPECT_EQ(storedProgram(), expected);
    // The History rows 1, 2, ... hold the lines.
    CVSFlexGrid* history = frame->HistoryDlg().Grid();
    EXPECT_EQ(history->GetCellText(1, CHistoryDlg::COL_COMMAND), "Servo  On");
    EXPECT_EQ(history->GetCellText(int(kLines.size()), CHistoryDlg::COL_COMMAND), "EndProgram");
    EXPECT_EQ(history->GetCellText(2, CHistoryDlg::COL_MODE), "PROGRAM");

    const QList<CProgramLine> downloaded = program()->m_lines;
    frame->SetModified(false);
    command(res::ID_FILE_UPLOAD_PROJECT);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_NE(program(), nullptr);
    ASSERT_EQ(program()->m_lines.size(), downloaded.size());
    for (qsizetype i = 0; i < downloaded.size(); ++i) {
        const CProgramLine& back = program()->m_lines[i];
        EXPECT_EQ(back.m_strName, downloaded[i].m_strName) << i;
        for (int v = 0; v < CProgramLine::kValueCount; ++v)
            EXPECT_EQ(back.m_values[size_t(v)], downloaded[i].m_values[size_t(v)])
                << back.m_strName.toStdString() << " value " << v + 1;
    }
}

TEST_F(DownloadProgramDrive, ADownloadStartedBeforeTheCapabilitiesAreReadKeepsItsLineNumbers)
{
    startWith({"--database", folder->filePath("Quintaver_300.mdb")});
    app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
    app->OnFileNewProject();
    ASSERT_NE(program(), nullptr);
    // On-line after the build's reply; the capability word comes a little later.
    control("delay 150");
    ASSERT_TRUE(goOnLine());
    fillProgram(6);
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    control("delay 0");
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored());
    EXPECT_EQ(storedProgram(),
              (QStringList{"C450001", "C450000", "C450001", "C450000", "C450001", "C450000"}));
}

// A watched variable is asked for after the status polls; while the program goes to the drive its
// requests wait, so the download's traffic is its own, and the watch goes on after the store.
TEST_F(DownloadProgramDrive, WatchedVariablesWaitWhileTheProgramGoesToTheDrive)
{
    startOnLine();
    control("var User1 5");
    command(res::ID_VIEW_VARIABLES);
    CVariablesDlg* variables = frame->m_pVariablesDlg;
    ASSERT_NE(variables, nullptr);
    CVSFlexGrid& list = *variables->ListGrid();
    gridinput::clickCell(list, list.FindRow("User1", 1, CVariablesDlg::ListName), CVariablesDlg::ListName);
    userinput::click(variables->AddToWatchButton());
    const auto watched = [variables] {
        return variables->WatchGrid()->GetCellText(CVariablesDlg::kWatchHeaderRows,
                                                   CVariablesDlg::WatchValue);
    };
    ASSERT_TRUE(waitFor([&] { return watched() == "5"; }));

    fillProgram(30);
    const qsizetype before = ReceivedRequests(drive->transcript()).size();
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored());
    EXPECT_EQ(storedProgram().size(), 30);
    const QStringList sent = ReceivedRequests(drive->transcript()).mid(before);
    const auto command = [](const QString& request) { return request.mid(5, 2); };
    const auto start =
        std::find_if(sent.begin(), sent.end(), [&](const QString& r) { return command(r) == "5E"; });
    const auto store = std::find_if(start, sent.end(), [&](const QString& r) { return command(r) == "60"; });
    ASSERT_NE(store, sent.end());
    EXPECT_EQ(std::count_if(start, store, [&](const QString& r) { return command(r) == "62"; }), 0)
        << QStringList(start, store).join(' ').toStdString();

    control("var User1 7");
    EXPECT_TRUE(waitFor([&] { return watched() == "7"; })) << "the watch goes on";
}

// A line the drive refuses would leave a gap in the stored program: the rest is not sent and the
// program is not stored.
TEST_F(DownloadProgramDrive, ALineTheDriveRefusesVoidsTheDownload)
{
    startOnLine();
    fillProgram(6);
    int linesSent = 0;
    QObject::connect(&frame->Session().Engine(), &comm::TerminalEngine::requestSent, frame,
                     [this, &linesSent](const QString& request) {
                         if (request.startsWith(u'N') &&
                             (request.mid(2, 1) == u"C" || request.mid(2, 1) == u"4") && ++linesSent == 3)
                             drive->control(QStringLiteral("error n 02"));
                     });
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored());
    ASSERT_TRUE(morePolls());
    EXPECT_EQ(linesSent, 3);
    EXPECT_TRUE(receivedCommands("60").isEmpty()) << "nothing is stored";
    EXPECT_EQ(storedProgram(), QStringList{});
    EXPECT_FALSE(programView()->IsShaded());
    EXPECT_TRUE(commandEnabled(res::ID_FILE_DOWNLOAD_PROGRAM));
}

// The drive does not store the program: it refuses the store command itself (sent after the last line's
// reply), stores nothing and reports no store state; or it fails the store (B2, then B1) and keeps the
// program it had. The storing ends, the grid no longer passes for the drive's program, and the download
// run again stores it.
struct StoreNotDoneCase
{
    const char* name;
    bool refused; // the store command refused; otherwise the store failed
};

class DownloadProgramStoreNotDone : public DownloadProgramDrive,
                                    public ::testing::WithParamInterface<StoreNotDoneCase>
{
protected:
    QString storeBarText() const { return frame->m_wndStoreStateBar->GetDlgItemText(res::IDC_BAR_TEXT); }
};

TEST_P(DownloadProgramStoreNotDone, EndsTheStoringLeavesTheGridWhiteAndTheNextDownloadStores)
{
    const StoreNotDoneCase& c = GetParam();
    startOnLine();
    control("program add 44501");
    fillProgram(3);
    int replies = 0;
    const auto armed = QObject::connect(&frame->Session().ProgramDownload(), &comm::ProgramDownload::stepped,
                                        frame, [this, &replies] {
                                            if (++replies == 3)
                                                drive->control(QStringLiteral("error n 02"));
                                        });
    if (!c.refused) {
        QObject::disconnect(armed);
        control("store fail");
    }
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    EXPECT_TRUE(waitForStored()) << "the storing ends";
    ASSERT_TRUE(morePolls());
    QObject::disconnect(armed);
    EXPECT_EQ(receivedCommands("60").size(), 1);
    EXPECT_EQ(storeStatesSent(), c.refused ? QStringList{} : (QStringList{"B2", "B1"}));
    if (c.refused) {
        ASSERT_EQ(frame->m_infoMessages.Count(), 1);
        const QString told = frame->m_infoMessages.Windows().front()->Text();
        EXPECT_TRUE(told.endsWith("Error 2 - Bad argument in the command")) << told.toStdString();
    } else {
        EXPECT_EQ(frame->m_infoMessages.Count(), 0);
        EXPECT_TRUE(frame->m_wndStoreStateBar->isVisible());
        EXPECT_EQ(storeBarText(), "Error in Program or ECam store ");
    }
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
    EXPECT_EQ(storedProgram(), QStringList{"44501"}) << "the drive keeps its program";
    EXPECT_FALSE(programView()->IsShaded()) << "the grid is not the drive's program";
    EXPECT_EQ(program()->m_lines.size(), 3) << "the document keeps its lines";
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(commandEnabled(res::ID_FILE_DOWNLOAD_PROGRAM));
    EXPECT_TRUE(commandEnabled(res::ID_FILE_UPLOAD_PROJECT));

    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored());
    EXPECT_EQ(storedProgram(), (QStringList{"C450001", "C450000", "C450001"}));
    EXPECT_TRUE(programView()->IsShaded());
    EXPECT_FALSE(frame->m_wndStoreStateBar->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Stores, DownloadProgramStoreNotDone,
                         ::testing::Values(StoreNotDoneCase{"Refused", true},
                                           StoreNotDoneCase{"Failed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drive refuses the start command (a program runs): it opens no download, so nothing more of the
// download is sent and no store state will come.
class DownloadProgramStartRefused : public DownloadProgramDrive, public ::testing::WithParamInterface<int>
{};

TEST_P(DownloadProgramStartRefused, EndsTheDownloadWithTheDrivesErrorOnly)
{
    startOnLine();
    control("program add 44501");
    fillProgram(GetParam());
    control("error for 5E 15");
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored()) << "the storing ends without a store state";
    ASSERT_TRUE(morePolls());
    const QStringList sent = ReceivedRequests(drive->transcript());
    const qsizetype start = sent.lastIndexOf(QRegularExpression("^N....5E01$"));
    ASSERT_GE(start, 0);
    for (const QString& request : sent.mid(start + 1))
        EXPECT_TRUE(request.startsWith("N01"))
            << "after the refusal only the polls: " << request.toStdString();
    EXPECT_EQ(frame->m_infoMessages.Count(), 1) << "the drive's error, and no error of a line after it";
    EXPECT_EQ(storedProgram(), QStringList{"44501"});
    EXPECT_FALSE(programView()->IsShaded());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(commandEnabled(res::ID_FILE_DOWNLOAD_PROGRAM));
    EXPECT_TRUE(commandEnabled(res::ID_FILE_UPLOAD_PROJECT));
}

INSTANTIATE_TEST_SUITE_P(Programs, DownloadProgramStartRefused, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? std::string("ThreeLines") : std::string("Empty");
                         });

TEST_F(DownloadProgramDrive, AProgramBeyondWhatTheDriveAddressesIsRefusedBeforeAnythingIsSent)
{
    startOnLine(); // 1024 program lines; a one-byte line number reaches 255
    control("program add 44501");
    fillProgram(256);
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"Program length is too long. It should not exceed 255 lines"});
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(frame->Session().m_pProgressDlg);
    EXPECT_FALSE(frame->Session().State().m_bStoring);
    EXPECT_FALSE(programView()->IsShaded());
    ASSERT_TRUE(morePolls());
    EXPECT_TRUE(receivedCommands("5E").isEmpty()) << "not even the start command";
    EXPECT_EQ(drive->dumped("program.1"), "44501") << "the stored program is untouched";
}

TEST_F(DownloadProgramDrive, CancelInTheMiddleClearsTheHistoryAndTheGridIsWhiteAgain)
{
    startOnLine();
    control("delay 20");
    fillProgram(60);
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitFor([this] { return frame->HistoryDlg().m_nEntryIndex >= 5; }));
    ASSERT_TRUE(frame->Session().m_pProgressDlg);
    frame->Session().m_pProgressDlg->OnCancel();
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(programView()->IsShaded());
    EXPECT_FALSE(frame->Session().State().m_bStoring);
    EXPECT_EQ(frame->HistoryDlg().m_nEntryIndex, frame->Session().State().m_nProgramLineLimit);
    // The line in flight is answered; nothing more of the program goes and nothing is stored.
    ASSERT_TRUE(waitFor([this] {
        return frame->Session().Engine().Queue().empty() && frame->Session().State().m_nRequestTag == 0;
    }));
    ASSERT_TRUE(morePolls());
    EXPECT_EQ(receivedCommands("5E").size(), 2) << "the start command, and again for the cancelled line";
    EXPECT_TRUE(receivedCommands("60").isEmpty());
    QStringList programLines;
    for (const QString& request : ReceivedRequests(drive->transcript()))
        if (request.mid(2, 1) == u"C")
            programLines << request;
    EXPECT_LT(programLines.size(), 60);
    CVSFlexGrid* history = frame->HistoryDlg().Grid();
    for (long row = 1; row < history->GetRows(); ++row)
        ASSERT_TRUE(history->GetRowHidden(row)) << row;
    EXPECT_FALSE(programView()->IsShaded());
}

TEST_F(DownloadProgramDrive, GoingOffLineEndsTheStoringAndWhitensTheGrid)
{
    startOnLine();
    fillProgram(3);
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(frame->Session().State().m_bStoring);
    command(res::ID_COMM_OFFLINE);
    EXPECT_FALSE(frame->Session().State().m_bStoring);
    EXPECT_FALSE(programView()->IsShaded());
    ASSERT_TRUE(goOnLine());
    EXPECT_TRUE(commandEnabled(res::ID_FILE_DOWNLOAD_PROGRAM)) << "no store report is waited for any more";
}

// The line goes silent partway through the lines: the download ends with the connection, its window
// closes, the main window can be used, nothing is stored and the drive keeps the program it had.
TEST_F(DownloadProgramDrive, ALineLostPartwayEndsTheDownloadAndTheDriveKeepsItsProgram)
{
    startOnLine();
    control("program add 44501");
    fillProgram(12);
    int linesSent = 0;
    QObject::connect(&frame->Session().Engine(), &comm::TerminalEngine::requestSent, frame,
                     [this, &linesSent](const QString& request) {
                         if (request.startsWith(u'N') && request.mid(2, 1) == u"C" && ++linesSent == 4)
                             drive->control(QStringLiteral("drop 100000"));
                     });
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }, kTransferTimeout));
    ASSERT_TRUE(waitForTransferEnd());
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(frame->Session().State().m_bStoring);
    EXPECT_FALSE(programView()->IsShaded());
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The drive does not answer. The connection was closed."});
    EXPECT_TRUE(receivedCommands("60").isEmpty()) << "nothing is stored";
    EXPECT_EQ(drive->dumped("program.lines"), "1");
    EXPECT_EQ(drive->dumped("program.1"), "44501");
    EXPECT_EQ(program()->m_lines.size(), 12) << "the document keeps its lines";

    // Back on-line, the download runs again and stores the program.
    control("drop 0");
    fw::interaction().reset();
    ASSERT_TRUE(goOnLine());
    ASSERT_TRUE(commandEnabled(res::ID_FILE_DOWNLOAD_PROGRAM));
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored());
    EXPECT_EQ(storedProgram().size(), 12);
}

// A program read back from the drive with a line of no known command and an argument naming no known
// variable: the program window shows them by their codes.
TEST_F(DownloadProgramDrive, UploadedLinesOfNoKnownCommandOrVariableAreShownByTheirCodes)
{
    startOnLine();
    control("program clear");
    control("program add 44400000064");       // Delay 100
    control("program add 4F3");               // a code of no command
    control("program add C5102000100000064"); // SetVariable User1, variable 100 (none)
    control("program add 444000000C8");       // Delay 200
    frame->SetModified(false);
    command(res::ID_FILE_UPLOAD_PROJECT);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_NE(program(), nullptr);
    ASSERT_EQ(program()->m_lines.size(), 4) << fw::interaction().shownTexts().join('|').toStdString();
    CVSFlexGrid* grid = programView()->GetGrid();
    QStringList shown;
    for (long row = 0; row < 4; ++row)
        shown << grid->GetCellText(row, 1);
    EXPECT_EQ(shown, (QStringList{"Delay  100", "(243) Unknown Command",
                                  "SetVariable  User1  (100) Unknown Variable", "Delay  200"}));
}

// A program read back from the drive that holds a line the drive cannot take: Download Program refuses
// it before anything is sent, naming the first such line; the drive keeps its program and the window
// stays usable.
struct UnsendableUpload
{
    const char* name;
    std::vector<const char*> stored; // the drive's program, as it stores it
    const char* told;
};

class DownloadProgramUnsendable : public DownloadProgramDrive,
                                  public ::testing::WithParamInterface<UnsendableUpload>
{};

TEST_P(DownloadProgramUnsendable, IsRefusedBeforeAnythingIsSent)
{
    const UnsendableUpload& c = GetParam();
    startOnLine();
    control("program clear");
    QStringList stored;
    for (const char* line : c.stored) {
        control(QStringLiteral("program add ") + line);
        stored << QString::fromLatin1(line);
    }
    frame->SetModified(false);
    command(res::ID_FILE_UPLOAD_PROJECT);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_NE(program(), nullptr);
    ASSERT_EQ(program()->m_lines.size(), qsizetype(c.stored.size()))
        << fw::interaction().shownTexts().join('|').toStdString();
    fw::interaction().reset();

    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{QString::fromUtf8(c.told)});
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(frame->Session().m_pProgressDlg);
    EXPECT_FALSE(frame->Session().State().m_bStoring);
    EXPECT_FALSE(programView()->IsShaded());
    ASSERT_TRUE(morePolls());
    EXPECT_TRUE(receivedCommands("5E").isEmpty()) << "not even the start command";
    EXPECT_EQ(storedProgram(), stored) << "the drive keeps its program";
    EXPECT_EQ(program()->m_lines.size(), qsizetype(c.stored.size())) << "the document keeps its lines";
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(commandEnabled(res::ID_FILE_DOWNLOAD_PROGRAM));
    EXPECT_TRUE(commandEnabled(res::ID_FILE_UPLOAD_PROJECT));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DownloadProgramUnsendable,
    ::testing::Values(UnsendableUpload{"NoCommand",
                                       {"44400000064", "4F3", "C5102000100000064", "444000000C8"},
                                       "This program line holds no command and cannot be sent to the drive:\n"
                                       "2) (243) Unknown Command"},
                      UnsendableUpload{
                          "UnknownVariable",
                          {"44400000064", "444000000C8", "C5102000100000064"},
                          "This value cannot be sent to the drive:\n3) SetVariable, Value = \"(100) Unknown "
                          "Variable\""},
                      UnsendableUpload{"LineNotRead",
                                       {"44400000064", "444", "444000000C8"},
                                       "This program line holds no command and cannot be sent to the drive:\n"
                                       "2) Line not read from the drive"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
