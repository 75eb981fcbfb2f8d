// File > Upload Project against the simulated drive: a new project with the drive's parameters and
// program.
#include "OnlineDriveFixture.h"

#include "fw/ChildFrame.h"
#include "parameters/ParametersDoc.h"
#include "program/ProgramDoc.h"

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
    EXPECT_EQ(frame->Session().State().m_nRequestTag, 0);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

TEST_F(UploadProjectDrive, ALostConnectionMidwaySaysTheUploadIsIncomplete)
{
    startWith({"--database", folder->filePath("Quintaver_300.mdb")}, "0103=0042\n");
    ASSERT_TRUE(goOnLine());
    control("program add 44501");
    control("delay 150");
    const int before = int(ReceivedRequests(drive->transcript()).size());
    command(res::ID_FILE_UPLOAD_PROJECT);
    ASSERT_TRUE(waitFor([&] { return ReceivedRequests(drive->transcript()).size() >= before + 5; }));
    control("drop 1000");
    // Three time-outs of a transfer request, then the session ends.
    ASSERT_TRUE(waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); }, 30000ms))
        << "the progress window closes and the main window is enabled";
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.front().contains("The project upload is incomplete")) << shown.front().toStdString();

    ASSERT_NE(program(), nullptr);
    EXPECT_TRUE(program()->m_lines.isEmpty());
}

} // namespace
