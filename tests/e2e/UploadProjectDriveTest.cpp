// File > Upload Project against the simulated drive: a new project with the drive's parameters and
// program.
#include "ParameterWindowDriveFixture.h"

#include "fw/ChildFrame.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"
#include "platform/PrivateProfile.h"
#include "program/ProgramDoc.h"
#include "program/ProgramView.h"

#include <algorithm>

namespace {

class UploadProjectDrive : public OnlineDrive
{
protected:
    CProgramDoc* program() const
    {
        return frame->m_pProgramFrame
                   ? qobject_cast<CProgramDoc*>(frame->m_pProgramFrame->GetActiveDocument())
                   : nullptr;
    }
    CParametersDoc* parameters() const
    {
        return frame->m_pParametersFrame
                   ? qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument())
                   : nullptr;
    }
};

TEST_F(UploadProjectDrive, EndsWithANewProjectHoldingTheDrivesParametersAndProgram)
{
    startWith({"--database", folder->filePath("Quintaver_300.mdb")}, "0103=0042\n0201=1234\n");
    ASSERT_TRUE(goOnLine());
    control("program add 44501"); // Servo On
    control("program add 482");   // Home
    command(res::ID_FILE_UPLOAD_PROJECT);
    EXPECT_FALSE(frame->isEnabled());
    ASSERT_TRUE(waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); }, 30000ms))
        << "the progress window closes and the main window is enabled";
    EXPECT_EQ(app->m_nProjectState, 1);
    ASSERT_NE(parameters(), nullptr);
    const parameters::ParameterTable& table = parameters()->Table();
    EXPECT_EQ(table.Value(table.FindRow("Pn103")), "66");
    EXPECT_EQ(table.Value(table.FindRow("Pn201")), "4660");
    for (int row = 1; row <= table.RowCount(); ++row)
        EXPECT_TRUE(table.Row(row).confirmed) << table.Key(row).toStdString();
    ASSERT_NE(program(), nullptr);
    ASSERT_EQ(program()->m_lines.size(), 2);
    EXPECT_EQ(program()->m_lines[0].m_strName, "Servo");
    EXPECT_EQ(program()->m_lines[0].m_values[0], "On");
    EXPECT_EQ(program()->m_lines[1].m_strName, "Home");
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

// The uploaded project is held only by the windows: File > Exit asks to save it. Cancel keeps the program
// and the project open; Yes and the file dialog write it.
TEST_F(UploadProjectDrive, ExitAsksToSaveTheUploadedProject)
{
    startWith({"--database", folder->filePath("Quintaver_300.mdb")}, "0103=0042\n");
    ASSERT_TRUE(goOnLine());
    control("program add 44501");
    command(res::ID_FILE_UPLOAD_PROJECT);
    ASSERT_TRUE(waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); }, 30000ms));
    ASSERT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();

    fw::interaction().answerNextMessageBox(fw::IDCANCEL);
    command(res::ID_APP_EXIT);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Save changes in Untitled ?"});
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(app->m_nProjectState, 1);
    ASSERT_NE(program(), nullptr);
    EXPECT_EQ(program()->m_lines.size(), 1);

    fw::interaction().reset();
    const QString path = folder->filePath("Uploaded.VUZ");
    fw::interaction().answerNextMessageBox(fw::IDYES);
    chooseFile(path);
    command(res::ID_APP_EXIT);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Save changes in Untitled ?"});
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn103", "", 16, path), "66");
    EXPECT_EQ(GetPrivateProfileString("Program", "1", "", 64, path), "Servo,On");
}

// A row whose read the drive refuses keeps the new project's value, marked, and the user is told; the
// upload goes on, and a save writes what the grid shows. With no project open, or with one whose file
// holds another value for the row.
class RefusedRowUploadDrive : public UploadProjectDrive, public ::testing::WithParamInterface<const char*>
{};

TEST_P(RefusedRowUploadDrive, IsMarkedToldAndSavedAsShown)
{
    const QByteArray openFirst = GetParam();
    startWith({"--database", folder->filePath("Quintaver_300.mdb")}, "0103=0042\n0201=1234\n");
    ASSERT_TRUE(goOnLine());
    if (!openFirst.isEmpty()) {
        folder->writeFile("Project.VUZ", "[Versions]\r\nBuild=300\r\n[Parameters]\r\n" + openFirst + "\r\n");
        chooseFile(folder->filePath("Project.VUZ"));
        command(res::ID_FILE_OPEN);
        ASSERT_NE(parameters(), nullptr);
    }
    control("program add 44501");
    control("alarm refuse 0103 7");
    command(res::ID_FILE_UPLOAD_PROJECT);
    ASSERT_TRUE(waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); }, 30000ms))
        << "the progress window closes and the main window is enabled";
    ASSERT_TRUE(morePolls()) << "the polling goes on";
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));

    EXPECT_EQ(app->m_nProjectState, 1);
    ASSERT_NE(parameters(), nullptr);
    const parameters::ParameterTable& table = parameters()->Table();
    const CVSFlexGrid& grid = *parameters()->m_pGrid;
    const int refused = table.FindRow("Pn103");
    EXPECT_EQ(grid.GetCellText(refused, CParametersView::ColMark), "*");
    const QString shownValue = grid.GetCellText(refused, CParametersView::ColValue);
    EXPECT_EQ(shownValue, table.Value(refused));
    EXPECT_EQ(shownValue, table.Row(refused).defaultValue) << "the new project's value";
    for (int row = 1; row <= table.RowCount(); ++row)
        if (row != refused) {
            EXPECT_EQ(grid.GetCellText(row, CParametersView::ColMark), "") << table.Key(row).toStdString();
        }
    EXPECT_EQ(table.Value(table.FindRow("Pn201")), "4660");
    ASSERT_NE(program(), nullptr);
    EXPECT_EQ(program()->m_lines.size(), 1) << "the program follows";
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_EQ(shown.front(), DriveSession::kParametersIncompleteText);

    const QString path = folder->filePath("Uploaded.VUZ");
    chooseFile(path);
    command(res::ID_FILE_SAVE_PROJECT_AS);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn103", "", 16, path), shownValue);
    EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn201", "", 16, path), "4660");
}

INSTANTIATE_TEST_SUITE_P(Projects, RefusedRowUploadDrive, ::testing::Values("", "Pn103=77"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? "AProjectOpen" : "NoProjectOpen");
                         });

// Program lines the drive gives back in a form that cannot be read (a stored line shorter than its
// command's arguments, by two digits too): each keeps its place in the program window as a line not
// read, the lines after it and the parameters are read, and the user is told which lines could not be
// read. Lines that cannot be read in a row stop the reading there.
struct UnreadLinesCase
{
    const char* name;
    std::vector<const char*> stored; // the drive's program
    QStringList shown;               // the program window's lines
    const char* told;
    int lastLineAsked;
};

class UnreadLinesUploadDrive : public UploadProjectDrive,
                               public ::testing::WithParamInterface<UnreadLinesCase>
{
protected:
    // The lines the drive was asked for, by number: the reads in mode 5 (D with the data byte).
    QList<int> linesAsked() const
    {
        QList<int> asked;
        for (const QString& request : ReceivedRequests(drive->transcript()))
            if (request.startsWith(u'N') && (request.mid(2, 1) == u"5" || request.mid(2, 1) == u"D"))
                asked << request.mid(3, 2).toInt(nullptr, 16);
        return asked;
    }
};

TEST_P(UnreadLinesUploadDrive, KeepTheirPlaceAndTheRestOfTheProjectIsRead)
{
    const UnreadLinesCase& c = GetParam();
    startWith({"--database", folder->filePath("Quintaver_300.mdb")}, "0103=0042\n0201=1234\n");
    ASSERT_TRUE(goOnLine());
    for (const char* line : c.stored)
        control(QStringLiteral("program add ") + line);
    command(res::ID_FILE_UPLOAD_PROJECT);
    ASSERT_TRUE(waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); }, 30000ms))
        << "the progress window closes and the main window is enabled";
    ASSERT_TRUE(morePolls()) << "the polling goes on";
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{QString::fromUtf8(c.told)});

    EXPECT_EQ(app->m_nProjectState, 1) << "the project stays";
    ASSERT_NE(parameters(), nullptr);
    const parameters::ParameterTable& table = parameters()->Table();
    EXPECT_EQ(table.Value(table.FindRow("Pn103")), "66");
    EXPECT_EQ(table.Value(table.FindRow("Pn201")), "4660");
    ASSERT_NE(program(), nullptr);
    auto* view = qobject_cast<CProgramView*>(frame->m_pProgramFrame->GetActiveView());
    ASSERT_NE(view, nullptr);
    QStringList shown;
    for (long row = 0; row < long(program()->m_lines.size()); ++row)
        shown << view->GetGrid()->GetCellText(row, 1);
    EXPECT_EQ(shown, c.shown);
    const QList<int> asked = linesAsked();
    ASSERT_FALSE(asked.isEmpty()) << ReceivedRequests(drive->transcript()).join(' ').toStdString();
    EXPECT_EQ(*std::max_element(asked.begin(), asked.end()), c.lastLineAsked);
    frame->commandRouter().UpdateAllCommands();
    EXPECT_TRUE(frame->commandRouter().action(res::ID_FILE_SAVE_PROJECT_AS)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Programs, UnreadLinesUploadDrive,
    ::testing::Values(
        UnreadLinesCase{"LinesApart",
                        {"44501", "444", "482", "444"},
                        {"Servo  On", "Line not read from the drive", "Home", "Line not read from the drive"},
                        "These program lines could not be read from the drive: 2, 4",
                        5},
        UnreadLinesCase{"TwoDigitsShort",
                        {"44501", "444000000", "482", "445"},
                        {"Servo  On", "Line not read from the drive", "Home", "Line not read from the drive"},
                        "These program lines could not be read from the drive: 2, 4",
                        5},
        UnreadLinesCase{"InARow",
                        {"44501", "444", "444", "444", "482"},
                        {"Servo  On", "Line not read from the drive", "Line not read from the drive",
                         "Line not read from the drive"},
                        "These program lines could not be read from the drive: 2, 3, 4\n"
                        "The drive's program could not be read. Upload stopped.",
                        4}),
    [](const auto& info) { return std::string(info.param.name); });

// A project upload cut off before it has read everything: by the line falling silent in the parameters
// or in the program, or by Cancel.
struct CutUpload
{
    const char* name;
    const char* armed;  // a drive fault before the upload; empty: none
    const char* midway; // a drive fault once the upload reads; empty: none
    bool cancelled;     // the user cancels midway
};

class CutUploadDrive : public ParameterWindowDrive, public ::testing::WithParamInterface<CutUpload>
{};

TEST_P(CutUploadDrive, LeavesNoProjectThatCouldBeSavedOverTheGoodOne)
{
    const CutUpload& c = GetParam();
    startOnLine(); // Project.VUZ open
    control("program add 44501");
    command(res::ID_FILE_SAVE_PROJECT);
    const QString path = folder->filePath("Project.VUZ");
    const QByteArray good = folder->readFile("Project.VUZ");
    ASSERT_TRUE(good.contains("[Parameters]"));
    fw::interaction().reset();

    if (*c.armed)
        control(c.armed);
    if (c.cancelled)
        control("delay 30");
    const qsizetype before = ReceivedRequests(drive->transcript()).size();
    command(res::ID_FILE_UPLOAD_PROJECT);
    ASSERT_TRUE(waitFor([&] { return ReceivedRequests(drive->transcript()).size() >= before + 5; }));
    if (*c.midway)
        control(c.midway);
    if (c.cancelled) {
        ASSERT_TRUE(frame->Session().m_pProgressDlg);
        userinput::click(frame->Session().m_pProgressDlg->GetDlgItem(fw::IDCANCEL));
    }
    ASSERT_TRUE(waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); }, 30000ms))
        << "the progress window closes and the main window is enabled";
    control("delay 0");

    // The project read so far is closed: nothing of it can be saved, and the good file stays.
    EXPECT_EQ(app->m_nProjectState, 0);
    EXPECT_EQ(frame->m_pParametersFrame, nullptr);
    EXPECT_EQ(frame->m_pProgramFrame, nullptr);
    frame->commandRouter().UpdateAllCommands();
    for (int save : {res::ID_FILE_SAVE_PROJECT, res::ID_FILE_SAVE_PROJECT_AS})
        EXPECT_FALSE(frame->commandRouter().action(save)->isEnabled()) << save;
    EXPECT_EQ(folder->readFile("Project.VUZ"), good);
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.front().contains(DriveSession::kUploadIncompleteText)) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains(DriveSession::kUploadClosedText)) << shown.front().toStdString();

    // Cancelled, the session goes on polling; the project opens again as it was saved.
    EXPECT_EQ(frame->Session().State().m_bOnLine, c.cancelled);
    if (c.cancelled) {
        EXPECT_TRUE(morePolls());
    }
    chooseFile(path);
    frame->commandRouter().UpdateAllCommands();
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_OPEN));
    EXPECT_EQ(app->m_nProjectState, 2);
}

INSTANTIATE_TEST_SUITE_P(Uploads, CutUploadDrive,
                         ::testing::Values(CutUpload{"SilentInTheParameters", "drop from W 0103", "", false},
                                           CutUpload{"SilentInTheProgram", "", "drop from N 0", false},
                                           CutUpload{"Cancelled", "", "", true}),
                         [](const ::testing::TestParamInfo<CutUpload>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
