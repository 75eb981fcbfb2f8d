// A value stepped in the parameter edit window and not yet written when the user goes on: download,
// save, off-line, or the line lost. The value must reach the drive or stay in the grid, marked, and
// a write the drive refuses leaves the grid with the drive's value.
#include "ParameterWindowDriveFixture.h"

#include "platform/PrivateProfile.h"

#include <tuple>

namespace {

class ParameterEditDrive : public ParameterWindowDrive
{
protected:
    // Pn109 holds 3 on the drive; the edit window shows it and a step makes it 4, not yet written.
    CParamEditDlg* stepPn109Up()
    {
        startOnLine("0109=0003\n");
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        row = table->FindRow("Pn109");
        CParamEditDlg* dialog = openEditWindow("Pn109");
        if (!dialog || dialog->DigitText() != "00003")
            return nullptr;
        clickUp(*dialog, 4);
        EXPECT_TRUE(dialog->IsValuePending());
        return dialog;
    }
    // Pn109 holds 3 on the drive and in the grid; 4 is typed into its cell, the editor left open.
    bool typePn109WithoutEnter(const QString& text)
    {
        startOnLine("0109=0003\n");
        if (::testing::Test::HasFatalFailure())
            return false;
        row = table->FindRow("Pn109");
        typeWithoutEnter("Pn109", text);
        return !::testing::Test::HasFatalFailure() && grid->isEditing();
    }
    QString gridValue() const { return table->Row(row).value; }
    bool confirmed() const { return table->Row(row).confirmed; }

    int row = 0;
};

class ParameterEditLeave;

struct LeaveCase
{
    const char* name;
    void (ParameterEditLeave::*leave)();
    bool
        steppedOnDrive; // a step in the edit window reaches the drive; otherwise it stays in the grid, marked
    bool typedOnDrive;  // so does a value typed into the grid
};

// The case, and whether the value is typed into the grid's cell (without Enter) instead of stepped.
class ParameterEditLeave : public ParameterEditDrive,
                           public ::testing::WithParamInterface<std::tuple<LeaveCase, bool>>
{
public:
    void download()
    {
        command(res::ID_FILE_DOWNLOAD_PARAMETERS);
        ASSERT_TRUE(lockWriteAnswered(1));
        EXPECT_EQ(fw::interaction().shownTexts(), QStringList{});
    }
    void save()
    {
        command(res::ID_FILE_SAVE_PROJECT);
        EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn109", "", 16, folder->filePath("Project.VUZ")),
                  "4");
        ASSERT_TRUE(morePolls());
    }
    void goOffLine()
    {
        command(res::ID_COMM_OFFLINE);
        ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }));
    }
    void openAnotherEditWindow()
    {
        ASSERT_NE(openEditWindow("Pn100"), nullptr);
        ASSERT_EQ(frame->m_pParamEditDlg->windowTitle(), "Pn100");
        ASSERT_TRUE(morePolls());
    }
    void loseTheLine()
    {
        control("drop 1000");
        ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }, 2 * kGiveUpDeadline));
    }
};

TEST_P(ParameterEditLeave, TheValueReachesTheDriveOrStaysInTheGridMarked)
{
    const auto& [c, typed] = GetParam();
    CParamEditDlg* dialog = nullptr;
    if (typed) {
        ASSERT_TRUE(typePn109WithoutEnter("4"));
    } else {
        dialog = stepPn109Up();
        ASSERT_NE(dialog, nullptr);
    }
    (this->*c.leave)();
    if (dialog) {
        ASSERT_TRUE(waitFor([dialog] { return !dialog->IsValuePending(); }));
    }
    control("drop 0");

    const bool onDrive = typed ? c.typedOnDrive : c.steppedOnDrive;
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(gridValue(), "4");
    EXPECT_EQ(confirmed(), onDrive);
    if (onDrive) {
        EXPECT_EQ(registers().value("0109"), 4);
    }
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(frame->Session().m_pProgressDlg);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ParameterEditLeave,
    ::testing::Combine(::testing::Values(LeaveCase{"Download", &ParameterEditLeave::download, true, true},
                                         LeaveCase{"SaveProject", &ParameterEditLeave::save, true, false},
                                         LeaveCase{"OtherEditWindow",
                                                   &ParameterEditLeave::openAnotherEditWindow, true, false},
                                         LeaveCase{"OffLine", &ParameterEditLeave::goOffLine, false, false},
                                         LeaveCase{"LineLost", &ParameterEditLeave::loseTheLine, false,
                                                   false}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<LeaveCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Typed" : "Stepped");
    });

// The write of the step refused, with the window still on Pn109 or already on another parameter.
class ParameterEditRefused : public ParameterEditDrive, public ::testing::WithParamInterface<bool>
{};

TEST_P(ParameterEditRefused, TheRowAndTheWindowShowTheValueTheDriveKept)
{
    const bool movedOn = GetParam();
    CParamEditDlg* dialog = stepPn109Up();
    ASSERT_NE(dialog, nullptr);
    control("alarm refuse 0109 6");
    if (movedOn) {
        ASSERT_NE(openEditWindow("Pn100"), nullptr);
    }
    ASSERT_TRUE(waitFor([dialog] { return dialog->windowTitle() == "Pn109-ERROR"; }));
    ASSERT_TRUE(morePolls());

    EXPECT_EQ(registers().value("0109"), 3);
    EXPECT_EQ(gridValue(), "3");
    EXPECT_FALSE(confirmed());
    EXPECT_EQ(dialog->EditedRegister(), movedOn ? "0100" : "0109");
    if (!movedOn) {
        EXPECT_EQ(dialog->DigitText(), "00003");
    }
    EXPECT_EQ(frame->m_infoMessages.Count(), 1) << "the drive's error";
}

INSTANTIATE_TEST_SUITE_P(Windows, ParameterEditRefused, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MovedOn" : "StillOnIt");
                         });

// A value typed into the row and then the edit window opened on it: the window shows the drive's value,
// the row keeps the typed one until the window writes a value of its own.
TEST_F(ParameterEditDrive, TheEditWindowsReadLeavesTheValueTypedIntoTheRow)
{
    startOnLine("0109=0003\n");
    row = table->FindRow("Pn109");
    typeValue("Pn109", "5");
    CParamEditDlg* dialog = openEditWindow("Pn109");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitFor([dialog] { return dialog->DigitText() == "00003"; }));
    ASSERT_TRUE(morePolls());
    EXPECT_EQ(gridValue(), "5");
    EXPECT_FALSE(confirmed());

    clickUp(*dialog, 4);
    ASSERT_TRUE(waitFor([this] { return confirmed(); }));
    EXPECT_EQ(gridValue(), "4");
    EXPECT_EQ(registers().value("0109"), 4);
}

// The parameters window closed from its caption while its edit window is open: the edit window goes with
// it, after writing the step made just before, and does not come back with View > Parameters.
TEST_F(ParameterEditDrive, TheEditWindowClosesWithItsParametersWindow)
{
    CParamEditDlg* dialog = stepPn109Up();
    ASSERT_NE(dialog, nullptr);
    parametersFrame->close();
    EXPECT_FALSE(parametersFrame->isVisible());
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(waitFor([this] { return confirmed(); }));
    EXPECT_EQ(gridValue(), "4");
    EXPECT_EQ(registers().value("0109"), 4);

    command(res::ID_VIEW_PARAMETERS);
    EXPECT_TRUE(parametersFrame->isVisible());
    EXPECT_FALSE(dialog->isVisible());
}

// A value typed back to its default in a project that saved another: closing asks, and Yes saves it.
TEST_F(ParameterEditDrive, AValueTypedBackToItsDefaultIsSavedOnClose)
{
    startOnLine({}, "[Parameters]\r\nPn109=4\r\n");
    row = table->FindRow("Pn109");
    const QString defaultValue = table->Row(row).defaultValue;
    ASSERT_EQ(gridValue(), "4");
    ASSERT_NE(defaultValue, "4");
    typeValue("Pn109", defaultValue);
    fw::interaction().reset();
    fw::interaction().answerNextMessageBox(fw::IDYES);
    command(res::ID_FILE_CLOSE_PROJECT);
    EXPECT_EQ(fw::interaction().shownTexts().size(), 1) << "the question to save";
    EXPECT_EQ(frame->m_pParametersFrame, nullptr);
    EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn109", "", 16, folder->filePath("Project.VUZ")),
              defaultValue);
}

} // namespace
