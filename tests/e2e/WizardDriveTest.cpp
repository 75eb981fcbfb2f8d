// New Project through the set-up wizard against the simulated drive of build 320: a whole run in
// each control mode puts the motor's and the wizard's values into the parameters grid, and Download
// Parameters carries them to the drive between the unlock and the lock.
#include "ParameterTransferFixture.h"

#include "controls/VSFlexGrid.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"
#include "platform/PrivateProfile.h"
#include "wizard/AdvancedSettingDlg.h"
#include "wizard/WizardFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <map>
#include <ostream>

namespace {

using View = CParametersView;
using PageAction = std::function<void(CWizSheet&)>;

// The sample motor series copied into the application folder.
struct MotorStore : WizardFixture
{
    using WizardFixture::copyMotorSeries;
};

// One case of the kRuns table. The values in chosen are compared as text with what the wizard
// left, so they must be written as the program writes them: "0x0311" would not match "0x311".
struct WizardRun
{
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique among the
    // cases and free of spaces and punctuation.
    const char* name;
    // The data value of the control mode's combo box entry, not its position in the list.
    int mode;
    const char* series;
    const char* model;
    std::map<int, PageAction> onPage; // what the user does on a page before leaving it
    QMap<QString, QString> chosen;    // values the choices and the motor file give
};

// GoogleTest finds this by argument-dependent lookup when it prints a failing case; without it the
// struct would be dumped as raw bytes.
void PrintTo(const WizardRun& run, std::ostream* out)
{
    *out << run.name;
}

// Works for radio buttons and check boxes alike. setChecked emits toggled but not clicked, so page
// code that listens to clicked does not run from here.
void check(fw::Dialog& page, int id)
{
    page.GetDlgItemAs<QAbstractButton>(id)->setChecked(true);
}

void type(fw::Dialog& page, int id, const QString& text)
{
    WizardFixture::typeInto(page, id, text);
}

class WizardDrive : public ParameterTransfer, public ::testing::WithParamInterface<WizardRun>
{
protected:
    // The drive of build 320 on its own database, the program set for it, on-line, no project.
    void startOnLine()
    {
        // The motor files have to be in place before the wizard opens, since chooseMotor picks the
        // series and model from them.
        MotorStore::copyMotorSeries(TestAppFolder::buildAppFolder() + "/Motors", folder->filePath("Motors"));
        startWith({"--build", "320", "--database", folder->filePath("Quintaver.mdb")}, {}, 320);
        ASSERT_TRUE(goOnLine());
        // Going on-line makes the program send requests of its own. Waiting until seven have
        // arrived keeps the start of the session apart from what the test does next.
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        // The later checks that no text was shown count from here.
        fw::interaction().reset();
    }

    // File > New Project with the wizard run as the case says, to its Finish.
    void newProjectThroughTheWizard(const WizardRun& run)
    {
        // Stays false when an ASSERT inside the handler fails, because such an ASSERT returns from
        // the lambda and not from this method. The check after the command then stops the helper.
        bool finished = false;
        // The handler must be set before the command is given: the wizard is modal, and the
        // command does not come back until the wizard has closed.
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            auto& sheet = dynamic_cast<CWizSheet&>(dialog);
            // Looks up the active page at each call, so the same lambda serves whichever page the
            // sheet has reached. A page without an entry in the case is left as it stands.
            const auto act = [&] {
                const auto action = run.onPage.find(sheet.GetActiveIndex());
                if (action != run.onPage.end())
                    action->second(sheet);
            };
            WizardFixture::chooseMotor(sheet, run.series, run.model);
            act();
            ASSERT_TRUE(sheet.PressButton(fw::PSBTN_NEXT));
            // The mode is set before the driver mode page's own action and before the loop looks
            // at Next, because the mode decides which pages follow.
            WizardFixture::chooseComboData(
                sheet.m_pageDriverMode.GetDlgItemAs<QComboBox>(res::IDC_DRIVER_CONTROL_MODE), run.mode);
            // Next is hidden on the last page of a run, which ends the loop there. With the option
            // board that is already the driver mode page, so the loop body does not run at all.
            while (!sheet.GetDlgItem(fw::ID_WIZNEXT)->isHidden()) {
                act();
                ASSERT_TRUE(sheet.PressButton(fw::PSBTN_NEXT)) << "on page " << sheet.GetActiveIndex();
            }
            // The last page has no Next to press, so its action is done here. The OptionBoard case
            // depends on this: its one action belongs to the driver mode page.
            act();
            finished = sheet.PressButton(fw::PSBTN_FINISH);
        });
        command(res::ID_FILE_NEW);
        ASSERT_TRUE(finished);
        ASSERT_NE(frame->m_pParametersFrame, nullptr);
        auto* doc = qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        grid = doc->m_pGrid;
        ASSERT_NE(grid, nullptr);
        // A grid with hardly any rows would let the row loops of the test pass with little
        // compared.
        ASSERT_GT(grid->GetRows(), 10);
    }

    QString cell(long row, int col) const { return grid->GetCellText(row, col); }
    bool hexRow(long row) const { return cell(row, View::ColHex) == "TRUE"; }

    // What the wizard left for a grid row: its map value, else the motor file's, else nothing.
    QString wizardValue(const QString& key)
    {
        // The map is asked first because a value set on a page takes precedence over the one in
        // the motor's file. An empty result means that the wizard has no value for the key.
        QString value;
        if (frame->WizardHost().GetParameterMap().Lookup(key, value))
            return value;
        return GetPrivateProfileString("Parameters", key, {}, 512, folder->filePath("Wizard.zbw"));
    }

    CVSFlexGrid* grid = nullptr;
};

TEST_P(WizardDrive, AWholeRunEndsWithItsValuesOnTheDrive)
{
    const WizardRun& run = GetParam();
    startOnLine();
    newProjectThroughTheWizard(run);
    // An ASSERT in a helper ends that helper only. Without this check the test would go on with a
    // grid that is still null.
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();

    // The grid shows every value the wizard set, the motor's among them.
    QMap<QString, QString> wizardRows;
    // Row 0 holds the headings. Rows for which the wizard has no value are passed over, so
    // wizardRows ends up with just the keys that the download is checked for.
    for (long row = 1; row < grid->GetRows(); ++row) {
        const QString key = cell(row, View::ColId);
        const QString value = wizardValue(key);
        if (value.isEmpty())
            continue;
        wizardRows[key] = value;
        EXPECT_EQ(cell(row, View::ColValue), value) << key.toStdString();
    }
    // Guards against the wizard and the grid agreeing on a wrong value: the expected ones are
    // written out in the case. A key missing from wizardRows reads as an empty string and fails.
    for (auto chosen = run.chosen.cbegin(); chosen != run.chosen.cend(); ++chosen)
        EXPECT_EQ(wizardRows.value(chosen.key()), chosen.value()) << chosen.key().toStdString();

    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());
    const QStringList written = writes();
    // first() and last() may not be called on an empty list, so the size is asserted before them.
    ASSERT_GE(written.size(), 2);
    EXPECT_EQ(written.first(), "20049153");
    EXPECT_EQ(written.last(), "20049999");
    // Together with the check on the last write, this shows that the lock is not sent early and
    // then again at the end.
    EXPECT_EQ(written.count("20049999"), 1);

    const QMap<QString, quint16> onDrive = registers();
    for (auto value = wizardRows.cbegin(); value != wizardRows.cend(); ++value) {
        const long row = grid->FindRow(value.key(), 1, View::ColId);
        // The row's Hex column tells RegisterValue how to read the text, so that the number
        // compared is the one the grid means. A register that is not in the map reads as 0.
        EXPECT_EQ(onDrive.value(RegisterOfKey(value.key())), RegisterValue(value.value(), hexRow(row)))
            << value.key().toStdString() << " = " << value.value().toStdString();
        EXPECT_EQ(cell(row, View::ColMark), "") << value.key().toStdString();
    }
    EXPECT_EQ(frame->Session().State().m_nWizardParametersPending, 0);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

const WizardRun kRuns[] = {
    {"OptionBoard",
     CWizSheet::kOptionBoardMode,
     "QRS",
     "QRS-200",
     {{CWizSheet::kDriverModePage,
       [](CWizSheet& sheet) {
           CPageDriverMode& page = sheet.m_pageDriverMode;
           // Axis 3 appears as the 3 in Pn000=0x0311. Node 5 and baud entry 7 share one parameter,
           // the baud in the high byte and the node in the low one: Pn2F1=0x0705.
           WizardFixture::chooseComboData(page.GetDlgItemAs<QComboBox>(res::IDC_DRIVER_AXIS), 3);
           check(page, res::IDC_DRIVER_REVERSE);
           check(page, res::IDC_DRIVER_USE_COMPOWAYF);
           WizardFixture::chooseComboData(page.GetDlgItemAs<QComboBox>(res::IDC_DRIVER_COMPOWAYF_NODE), 5);
           WizardFixture::chooseComboData(page.GetDlgItemAs<QComboBox>(res::IDC_DRIVER_COMPOWAYF_BAUD), 7);
       }}},
     {{"Pn000", "0x0311"},
      {"Pn190", "0x0102"},
      {"Pn191", "0x0000"},
      {"Pn2F0", "0x0001"},
      {"Pn2F1", "0x0705"},
      {"Pn192", "2048"}}},
    {"PulseTrain",
     CWizSheet::kPulseTrainMode,
     "QLX",
     "QLX-2080A", // serial encoder, linear: the scale pitch is asked for
     {{CWizSheet::kMotorSelectPage,
       [](CWizSheet& sheet) { sheet.m_pageMotorSelect.SetDlgItemText(res::IDC_MOTOR_SELECT_PN280, "25"); }},
      {CWizSheet::kPulseTrainPage,
       [](CWizSheet& sheet) {
           check(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_AB_X2);
           check(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_NEGATIVE_LOGIC);
           // The gear ratio 5/4 goes into Pn202 and Pn203 and the width into Pn500. The
           // Programming case reaches the same Pn500 through the advanced settings instead.
           type(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_GEAR_NUMERATOR, "5");
           type(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_GEAR_DENOMINATOR, "4");
           type(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_COMPLETED_WIDTH, "30");
       }},
      {CWizSheet::kInputPage, [](CWizSheet& sheet) { sheet.m_pageInput.PinGrid().toggleCheckCell(2, 6); }},
      {CWizSheet::kOutputsPage,
       [](CWizSheet& sheet) {
           sheet.m_pageOutputs.AllocationGrid().toggleCheckCell(1, 1);
           sheet.m_pageOutputs.PolarityGrid().toggleCheckCell(0, 3);
       }},
      {CWizSheet::kPGDividerPage,
       [](CWizSheet& sheet) { type(sheet.m_pagePGDivider, res::IDC_PG_DIVIDER_VALUE, "200"); }}},
     {{"Pn000", "0x00C0"},
      {"Pn200", "0x0008"},
      {"Pn202", "5"},
      {"Pn203", "4"},
      {"Pn500", "30"},
      {"Pn50A", "0x2601"},
      {"Pn2D1", "0x8884"},
      {"Pn50E", "0x3002"},
      {"Pn50F", "0x0000"},
      {"Pn512", "0x0100"},
      {"Pn280", "25"},
      {"Pn281", "200"}}},
    {"Programming",
     CWizSheet::kProgrammingMode,
     "QLX",
     "QLX-1020",
     {{CWizSheet::kUserUnitsPage,
       [](CWizSheet& sheet) {
           type(sheet.m_pageUserUnits, res::IDC_USER_UNITS_POSITION_NUMERATOR, "5");
           type(sheet.m_pageUserUnits, res::IDC_USER_UNITS_POSITION_DENOMINATOR, "4");
           // Too large for one 16-bit register, so it is split into two: 200000 = 3 * 65536 +
           // 3392, which gives Pn2B9=3 and Pn2B8=3392.
           type(sheet.m_pageUserUnits, res::IDC_USER_UNITS_ACCEL_NUMERATOR, "200000");
       }},
      {CWizSheet::kDefaultProfilePage,
       [](CWizSheet& sheet) {
           CVSFlexGrid& grid = sheet.m_pageDefaultProfile.Grid();
           // 70000 = 1 * 65536 + 4464 gives Pn2A3=1 and Pn2A2=4464. The acceleration 131072 is
           // exactly 2 * 65536, the case of a low word of 0: Pn2A5=2, Pn2A4=0.
           WizardFixture::typeIntoCell(grid, CPageDefaultProfile::kSpeedRow, CPageDefaultProfile::kValueCol,
                                       "70000");
           WizardFixture::typeIntoCell(grid, CPageDefaultProfile::kAccelerationRow,
                                       CPageDefaultProfile::kValueCol, "131072");
           WizardFixture::typeIntoCell(grid, CPageDefaultProfile::kJerkRow, CPageDefaultProfile::kValueCol,
                                       "40");
           // A second modal dialog inside the wizard's own handler. Its answer has to be set
           // before OnAdvancedSetting opens it, and it must close itself with OK for the call to
           // return.
           fw::interaction().answerNextModal([](QDialog& dialog) {
               auto& advanced = dynamic_cast<CAdvancedSettingDlg&>(dialog);
               WizardFixture::typeIntoCell(advanced.Grid(), 0, CAdvancedSettingDlg::kValueCol, "7");
               WizardFixture::typeIntoCell(advanced.Grid(), 2, CAdvancedSettingDlg::kValueCol, "12");
               // 131073 = 2 * 65536 + 1, so both words differ from 0 and from each other: Pn2A1=2,
               // Pn2A0=1. Swapped words would show.
               type(advanced, res::IDC_ADVANCED_SETTING_ROTATION_BASE, "131073");
               advanced.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
           });
           sheet.m_pageDefaultProfile.OnAdvancedSetting();
       }},
      {CWizSheet::kAnalogInputsPage,
       [](CWizSheet& sheet) {
           type(sheet.m_pageAnalogInputs, res::IDC_ANALOG_SPEED_GAIN, "2000");
           type(sheet.m_pageAnalogInputs, res::IDC_ANALOG_TORQUE_GAIN, "80");
       }},
      {CWizSheet::kPulseTrainPage,
       [](CWizSheet& sheet) { check(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_AB_X1); }},
      {CWizSheet::kInputPage,
       [](CWizSheet& sheet) { sheet.m_pageInput.SignalGrid().toggleCheckCell(3, CPageInput::kPolarityCol); }},
      {CWizSheet::kOutputsPage,
       [](CWizSheet& sheet) { sheet.m_pageOutputs.AllocationGrid().toggleCheckCell(10, 0); }},
      {CWizSheet::kPGDividerPage,
       [](CWizSheet& sheet) { type(sheet.m_pagePGDivider, res::IDC_PG_DIVIDER_VALUE, "65536"); }}},
     {{"Pn000", "0x00D0"}, {"Pn080", "0x0001"}, {"Pn190", "0x0103"}, {"Pn191", "0x1000"}, {"Pn2B0", "5"},
      {"Pn2B2", "4"},      {"Pn2B8", "3392"},   {"Pn2B9", "3"},      {"Pn2A3", "1"},      {"Pn2A2", "4464"},
      {"Pn2A5", "2"},      {"Pn2A4", "0"},      {"Pn2A6", "40"},     {"Pn2C0", "7"},      {"Pn500", "12"},
      {"Pn2A1", "2"},      {"Pn2A0", "1"},      {"Pn300", "2000"},   {"Pn400", "80"},     {"Pn200", "0x0002"},
      {"Pn50E", "0x3000"}, {"Pn2D2", "0x0001"}, {"Pn281", "0"},      {"Pn199", "4"}}},
};

// Makes one test per case, with the case's name at the end, such as
// ControlModes/WizardDrive.AWholeRunEndsWithItsValuesOnTheDrive/PulseTrain.
INSTANTIATE_TEST_SUITE_P(ControlModes, WizardDrive, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<WizardRun>& info) { return info.param.name; });

} // namespace
