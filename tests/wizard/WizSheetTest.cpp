/*
 * Runs the wizard sheet from its starting values to Finish or Cancel and checks what is left
 * behind: the pages visited, the parameter map, the copied motor file and the host's pending
 * flags. For a modal run a test gives runWizard a script that picks a motor, chooses a control
 * mode and presses the sheet's buttons; the mode decides which pages follow. The map is then
 * compared with a snapshot taken at the start of the script, or with the catalogue defaults
 * overlaid with the expected changes. The banner and layout tests open the sheet without a modal
 * run and measure its widgets directly.
 */
#include "WizardFixture.h"

#include "wizard/AdvancedSettingDlg.h"

#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

// These keys enter the starting map from build 320 on; with an older database they have to be
// absent, not merely empty.
const QStringList kVersion320Keys{"Pn2A0", "Pn2A1", "Pn2F0", "Pn2F1"};

// Keys that the motor selection and driver mode pages may write.
const QStringList kFirstTwoPagesKeys{"Pn000", "Pn080", "Pn190", "Pn191", "Pn2F0", "Pn2F1", "Pn280"};

QMap<QString, QString> mapContents(const parameters::ParameterMap& map, const QStringList& keys)
{
    QMap<QString, QString> contents;
    for (const QString& key : keys)
        contents[key] = mapValue(map, key);
    return contents;
}

// The complete set of keys that CollectParameters puts in the map on build 320, 46 in all. The
// test of the starting values compares the map's count with this list, so a new starting parameter
// has to be added here too.
QStringList startingKeys()
{
    QStringList keys{"Pn000", "Pn080", "Pn190", "Pn191", "Pn2A0", "Pn2A1", "Pn2F0", "Pn2F1"};
    for (const char* key :
         {"Pn2B0", "Pn2B1", "Pn2B2", "Pn2B3", "Pn2B4", "Pn2B5", "Pn2B6", "Pn2B7", "Pn2B8", "Pn2B9",
          "Pn2BA", "Pn2BB", "Pn2A3", "Pn2A2", "Pn2A5", "Pn2A4", "Pn2A6", "Pn2C0", "Pn2C4", "Pn500",
          "Pn300", "Pn400", "Pn200", "Pn202", "Pn203", "Pn50A", "Pn50B", "Pn50C", "Pn50D", "Pn2D1",
          "Pn2C7", "Pn50E", "Pn50F", "Pn510", "Pn2D2", "Pn512", "Pn201", "Pn281"})
        keys << key;
    return keys;
}

} // namespace

class WizSheetTest : public WizardFixture
{
protected:
    // Runs the wizard modally; the script drives it and records the pages it stood on.
    int runWizard(CWizSheet& sheet, const std::function<void()>& script)
    {
        // The script has to be registered before DoModal, which doesn't return until the sheet is
        // closed; a script therefore ends with Finish or Cancel. An ASSERT that fails in a script
        // returns from the script only, not from the test.
        fw::interaction().answerNextModal([&](QDialog&) { script(); });
        return sheet.DoModal();
    }

    void record(CWizSheet& sheet) { visited.push_back(sheet.GetActiveIndex()); }

    // Presses Next until it is refused or hidden, recording each page.
    void nextToTheEnd(CWizSheet& sheet)
    {
        // Only pages that are arrived at get recorded, so a caller that wants the page it starts
        // from calls record first.
        while (sheet.PressButton(fw::PSBTN_NEXT))
            record(sheet);
    }

    // Takes its own copy of the snapshot because keys are removed from it. The snapshot has to
    // come from inside the run, before the first choice is made.
    void expectOnlyFirstTwoPagesChanged(QMap<QString, QString> before)
    {
        QMap<QString, QString> after = mapContents(host.map, startingKeys());
        for (const QString& key : kFirstTwoPagesKeys) {
            // The keys are dropped from both sides, since these pages may or may not have changed
            // them. Removing one that a snapshot doesn't hold, such as Pn280, does nothing.
            before.remove(key);
            after.remove(key);
        }
        EXPECT_EQ(after, before);
    }

    // Page indexes in the order of arrival. Google Test builds a new fixture for each test, so the
    // list starts empty.
    std::vector<int> visited;
};

TEST_F(WizSheetTest, StartingValuesComeFromTheCatalogueOfEachDatabase)
{
    struct Case
    {
        const char* file;
        int build;
    };
    for (const Case& c :
         {Case{"Quintaver.mdb", 320}, Case{"Quintaver_300.mdb", 300}, Case{"Quintaver_291.mdb", 291}}) {
        host.openDatabase(c.file, c.build);
        // A leftover from an earlier run: CollectParameters has to clear the map before it fills
        // it, or this key would survive and spoil the count too.
        host.map.SetAt("Pn999", "stale");
        CWizSheet sheet(host);
        sheet.CollectParameters();

        const bool version320 = c.build >= 320;
        // Build 320 gives all 46 keys; 300 and 291 give 46 - 4 = 42.
        EXPECT_EQ(host.map.GetCount(), startingKeys().size() - (version320 ? 0 : kVersion320Keys.size()))
            << c.file;
        EXPECT_EQ(mapValue(host.map, "Pn999"), "<none>") << c.file;
        EXPECT_EQ(mapValue(host.map, "Pn000"), "0x00D0") << c.file;
        EXPECT_EQ(mapValue(host.map, "Pn190"), "0x0102") << c.file;
        EXPECT_EQ(mapValue(host.map, "Pn201"), "2048") << c.file;
        EXPECT_EQ(mapValue(host.map, "Pn2B0"), "1") << c.file;
        EXPECT_EQ(mapValue(host.map, "Pn280"), "<none>") << c.file; // the motor page adds it
        for (const QString& key : kVersion320Keys)
            EXPECT_EQ(mapValue(host.map, key) != "<none>", version320) << c.file << " " << key.toStdString();
        if (version320) {
            EXPECT_EQ(mapValue(host.map, "Pn2F1"), "0x0601");
        }
    }
}

TEST_F(WizSheetTest, ARerunStartsFromTheParametersViewWithHexTextsNormalised)
{
    // In this state the starting values are read from the parameters view instead of the
    // catalogue, which would have given 0x00D0 for Pn000.
    host.projectState = 2;
    host.viewValues = {
        {"Pn000", "00C1"}, {"Pn080", "0x12"}, {"Pn190", "12"}, {"Pn201", "100"}, {"Pn200", "junk"}};
    CWizSheet sheet(host);
    sheet.CollectParameters();
    // Hex parameters get one 0x prefix and are padded to four digits, so "12" and "0x12" both end
    // as 0x0012. Decimal ones such as Pn201 are taken as they stand.
    EXPECT_EQ(mapValue(host.map, "Pn000"), "0x00C1");
    EXPECT_EQ(mapValue(host.map, "Pn080"), "0x0012"); // never "0x0x12"
    EXPECT_EQ(mapValue(host.map, "Pn190"), "0x0012");
    EXPECT_EQ(mapValue(host.map, "Pn201"), "100");
    // The text isn't checked for being a number: four characters need no padding and just get the
    // prefix.
    EXPECT_EQ(mapValue(host.map, "Pn200"), "0xjunk");
    // Without a parameters view every value is empty.
    EXPECT_EQ(mapValue(host.map, "Pn191"), "0x");
    // viewValues has no entry for Pn191 or Pn202. The empty hex text gets the prefix but no zeros,
    // the empty decimal text stays empty.
    EXPECT_EQ(mapValue(host.map, "Pn202"), "");
}

TEST_F(WizSheetTest, PulseTrainModeSkipsUserUnitsProfileAndAnalogPages)
{
    CWizSheet sheet(host);
    sheet.SetWizardMode();
    QMap<QString, QString> before;
    const int result = runWizard(sheet, [&] {
        // Taken inside the script, when the sheet has opened and the pages have not been touched
        // yet.
        before = mapContents(host.map, startingKeys());
        record(sheet);
        chooseMotor(sheet, "QRS", "QRS-200");
        ASSERT_TRUE(sheet.PressButton(fw::PSBTN_NEXT));
        record(sheet);
        // The mode has to be chosen before Next is pressed, because it decides whether page 2 or
        // page 5 comes next.
        chooseComboData(driverCombo(sheet, res::IDC_DRIVER_CONTROL_MODE), CWizSheet::kPulseTrainMode);
        nextToTheEnd(sheet);
        // Back from the pulse train page returns to the driver mode page.
        while (sheet.GetActiveIndex() != CWizSheet::kPulseTrainPage && sheet.PressButton(fw::PSBTN_BACK))
            ;
        // This step back has to skip pages 4, 3 and 2 just as the way forward did; the next
        // recorded index shows it.
        ASSERT_TRUE(sheet.PressButton(fw::PSBTN_BACK));
        record(sheet);
        nextToTheEnd(sheet);
        ASSERT_TRUE(sheet.PressButton(fw::PSBTN_FINISH));
    });
    EXPECT_EQ(result, fw::ID_WIZFINISH);
    // Page 0 is the motor selection, 1 the driver mode and 5 the pulse train page. The second 1 is
    // the return by Back, after which the same five pages follow again; the steps back from 9 to 5
    // are not recorded.
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 5, 6, 7, 8, 9, 1, 5, 6, 7, 8, 9}));
    // A page gets its window when it is first activated, so a page without one was never entered,
    // not even in passing.
    for (int page : {CWizSheet::kUserUnitsPage, CWizSheet::kDefaultProfilePage, CWizSheet::kAnalogInputsPage})
        EXPECT_FALSE(sheet.GetPage(page)->HasWindow()) << page;
    EXPECT_EQ(sheet.m_nControlMode, CWizSheet::kPulseTrainMode);
    // The second digit from the right follows the control mode: C for pulse train, D for
    // programming and 1 for the option board.
    EXPECT_EQ(mapValue(host.map, "Pn000"), "0x00C0");
    EXPECT_EQ(host.motorFilePending, 1);
    EXPECT_EQ(appFile("Wizard.zbw"), appFile("Motors/QRS/QRS-200.zbm"));
    // The pages after the driver mode page keep their values as they were.
    expectOnlyFirstTwoPagesChanged(before);
}

TEST_F(WizSheetTest, ProgrammingModeVisitsEveryPage)
{
    CWizSheet sheet(host);
    sheet.SetWizardMode();
    const int result = runWizard(sheet, [&] {
        // No control mode is chosen in this script: the starting Pn000 of 0x00D0 already stands
        // for programming mode.
        record(sheet);
        chooseMotor(sheet, "QRS", "QRS-200");
        nextToTheEnd(sheet);
        ASSERT_TRUE(sheet.PressButton(fw::PSBTN_BACK));
        record(sheet);
        ASSERT_TRUE(sheet.PressButton(fw::PSBTN_NEXT));
        record(sheet);
        // Checked after a step back and forward again, so Next has to be hidden on each arrival at
        // the last page, not just on the first.
        EXPECT_TRUE(sheet.GetDlgItem(fw::ID_WIZNEXT)->isHidden());
        ASSERT_TRUE(sheet.PressButton(fw::PSBTN_FINISH));
    });
    EXPECT_EQ(result, fw::ID_WIZFINISH);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 9}));
    EXPECT_EQ(sheet.m_nControlMode, CWizSheet::kProgrammingMode);
    EXPECT_EQ(mapValue(host.map, "Pn000"), "0x00D0");
}

TEST_F(WizSheetTest, OptionBoardModeFinishesOnTheDriverModePageApplyingTheFirstTwoPages)
{
    CWizSheet sheet(host);
    sheet.SetWizardMode();
    QMap<QString, QString> before;
    const int result = runWizard(sheet, [&] {
        before = mapContents(host.map, startingKeys());
        chooseMotor(sheet, "QRS", "QRS-200");
        ASSERT_TRUE(sheet.PressButton(fw::PSBTN_NEXT));
        EXPECT_FALSE(sheet.GetDlgItem(fw::ID_WIZNEXT)->isHidden());
        // chooseComboData emits activated itself, since Qt sends that signal for a user's choice
        // but not for setCurrentIndex. The buttons have to change at once, while the page is still
        // open.
        chooseComboData(driverCombo(sheet, res::IDC_DRIVER_CONTROL_MODE), CWizSheet::kOptionBoardMode);
        EXPECT_TRUE(sheet.GetDlgItem(fw::ID_WIZNEXT)->isHidden());
        // PressButton refuses a hidden button, which is also what ends the loop in nextToTheEnd.
        EXPECT_FALSE(sheet.PressButton(fw::PSBTN_NEXT));
        ASSERT_TRUE(sheet.PressButton(fw::PSBTN_FINISH));
    });
    EXPECT_EQ(result, fw::ID_WIZFINISH);
    for (int page = CWizSheet::kUserUnitsPage; page <= CWizSheet::kFinalPage; ++page)
        EXPECT_FALSE(sheet.GetPage(page)->HasWindow()) << page;
    EXPECT_EQ(mapValue(host.map, "Pn000"), "0x0010");
    EXPECT_EQ(mapValue(host.map, "Pn191"), "0x0000"); // the option board forces I/O off
    EXPECT_EQ(host.motorFilePending, 1);
    EXPECT_EQ(host.wizardParametersPending, 1);
    expectOnlyFirstTwoPagesChanged(before);
}

TEST_F(WizSheetTest, CancelLeavesTheStartingValues)
{
    CWizSheet sheet(host);
    sheet.SetWizardMode();
    QMap<QString, QString> before;
    const int result = runWizard(sheet, [&] {
        before = mapContents(host.map, startingKeys());
        chooseMotor(sheet, "QRS", "QRS-200");
        // By now the motor page has been left and the mode changed, so the run has choices to
        // throw away. Neither leaving a page nor choosing a mode may show in the map after Cancel.
        sheet.PressButton(fw::PSBTN_NEXT);
        chooseComboData(driverCombo(sheet, res::IDC_DRIVER_CONTROL_MODE), CWizSheet::kOptionBoardMode);
        sheet.GetDlgItemAs<QPushButton>(fw::IDCANCEL)->click();
    });
    EXPECT_EQ(result, fw::IDCANCEL);
    EXPECT_EQ(mapContents(host.map, startingKeys()), before);
    // -1 is the value of a host that was given no motor file; the finished runs above leave 1.
    EXPECT_EQ(host.motorFilePending, -1);
    EXPECT_FALSE(appFileExists("Wizard.zbw"));
}

TEST_F(WizSheetTest, TheBannerShowsTheActivePage)
{
    std::unique_ptr<CWizSheet> sheet = openSheet();
    // One reference serves the whole test: changing the page gives the same banner a new title and
    // description.
    CBannerWnd& banner = sheet->Banner();
    EXPECT_TRUE(banner.IsCreated());
    EXPECT_EQ(banner.GetTitleFontHeight(), 20);
    EXPECT_EQ(banner.GetDescriptionFontHeight(), 16);
    EXPECT_EQ(banner.GetBannerHeight(), 65);
    EXPECT_EQ(banner.GetBackgroundColor(), QColor(0xFF, 0xFF, 0xE1));
    // 65 is the least height. The banner may grow beyond it, so the widget's real height is tested
    // with "at least".
    EXPECT_GE(banner.height(), 65);
    EXPECT_EQ(banner.GetTitle(), "Motor Selection");
    // The page's top left corner is mapped to the sheet, so that its y can be compared with the
    // banner's geometry; the banner has to end above it.
    EXPECT_LT(banner.geometry().bottom(), sheet->GetActivePage()->mapTo(sheet.get(), QPoint(0, 0)).y());

    chooseMotor(*sheet, "QRS", "QRS-200");
    ASSERT_TRUE(sheet->PressButton(fw::PSBTN_NEXT));
    EXPECT_EQ(banner.GetTitle(), "Basic Selection");
    EXPECT_EQ(banner.GetDescription(), "Basic control mode selection and communication setting.");
}

namespace {

// The map as a new project on the build-320 database starts it: the catalogue defaults.
QMap<QString, QString> startingMap()
{
    return {
        {"Pn000", "0x00D0"}, {"Pn080", "0x0000"}, {"Pn190", "0x0102"}, {"Pn191", "0x0000"},
        {"Pn2A0", "0"},      {"Pn2A1", "0"},      {"Pn2F0", "0x0000"}, {"Pn2F1", "0x0601"},
        {"Pn2B0", "1"},      {"Pn2B1", "0"},      {"Pn2B2", "1"},      {"Pn2B3", "0"},
        {"Pn2B4", "1"},      {"Pn2B5", "0"},      {"Pn2B6", "1"},      {"Pn2B7", "0"},
        {"Pn2B8", "1"},      {"Pn2B9", "0"},      {"Pn2BA", "1"},      {"Pn2BB", "0"},
        {"Pn2A3", "0"},      {"Pn2A2", "1000"},   {"Pn2A5", "0"},      {"Pn2A4", "10000"},
        {"Pn2A6", "0"},      {"Pn2C0", "10"},     {"Pn2C4", "10"},     {"Pn500", "7"},
        {"Pn300", "600"},    {"Pn400", "30"},     {"Pn200", "0x0000"}, {"Pn202", "4"},
        {"Pn203", "1"},      {"Pn50A", "0x2801"}, {"Pn50B", "0x8813"}, {"Pn50C", "0x8888"},
        {"Pn50D", "0x8888"}, {"Pn2D1", "0x8864"}, {"Pn2C7", "0x8885"}, {"Pn50E", "0x3001"},
        {"Pn50F", "0x0200"}, {"Pn510", "0x0000"}, {"Pn2D2", "0x0000"}, {"Pn512", "0x0000"},
        {"Pn201", "2048"},   {"Pn281", "20"},     {"Pn280", "<none>"},
    };
}

void typeIntoPage(fw::Dialog& page, int id, const QString& text)
{
    WizardFixture::typeInto(page, id, text);
}

void checkRadio(fw::Dialog& page, int id)
{
    // setChecked emits toggled but not clicked, so the page has to take the choice from the
    // button's state or from toggled.
    page.GetDlgItemAs<QRadioButton>(id)->setChecked(true);
}

} // namespace

TEST_F(WizSheetTest, AWholeRunEndsWithTheMapOfTheChoicesMade)
{
    using Action = std::function<void(CWizSheet&)>;
    struct Case
    {
        const char* name;
        int mode;
        const char* series;
        const char* model;
        std::map<int, Action> onPage; // what the user does on a page before leaving it
        // Only the differences from startingMap. A key left out here is still compared and has to
        // keep its default, so a side effect on another parameter fails the case.
        QMap<QString, QString> changed;
    };
    // One case for each control mode, with different motors, so that together they cover the short
    // way to Finish, the way that skips three pages and the full way.
    const Case cases[] = {
        {"option board: only the motor and the basic selection",
         CWizSheet::kOptionBoardMode,
         "QRS",
         "QRS-200",
         {},
         {{"Pn000", "0x0010"}}},
        {"pulse train, a rotary motor with serial encoder",
         CWizSheet::kPulseTrainMode,
         "QRS",
         "QRS-400S",
         {{CWizSheet::kPulseTrainPage,
           [](CWizSheet& sheet) {
               checkRadio(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_AB_X4);
               checkRadio(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_NEGATIVE_LOGIC);
               typeIntoPage(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_GEAR_NUMERATOR, "3");
               typeIntoPage(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_GEAR_DENOMINATOR, "2");
               typeIntoPage(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_COMPLETED_WIDTH, "20");
           }},
          {CWizSheet::kInputPage,
           [](CWizSheet& sheet) { sheet.m_pageInput.PinGrid().toggleCheckCell(2, 6); }},
          {CWizSheet::kOutputsPage,
           [](CWizSheet& sheet) {
               // Output 2 belonged to /BK, so this one click changes two parameters: /COIN goes
               // from 1 to 2 in Pn50E and /BK from 2 to 0 in Pn50F.
               sheet.m_pageOutputs.AllocationGrid().toggleCheckCell(1, 1);
               sheet.m_pageOutputs.PolarityGrid().toggleCheckCell(0, 3);
           }},
          {CWizSheet::kPGDividerPage,
           [](CWizSheet& sheet) {
               typeIntoPage(sheet.m_pagePGDivider, res::IDC_PG_DIVIDER_VALUE, "16384");
           }}},
         {{"Pn000", "0x00C0"},
          {"Pn190", "0x0002"},
          {"Pn200", "0x0009"},
          {"Pn202", "3"},
          {"Pn203", "2"},
          {"Pn500", "20"},
          {"Pn50A", "0x2601"}, // /P-CON on input 6,
          {"Pn2D1", "0x8884"}, // which New Move Enable had
          {"Pn50E", "0x3002"}, // /COIN on output 2,
          {"Pn50F", "0x0000"}, // which /BK had
          {"Pn512", "0x0100"},
          {"Pn201", "16384"}}},
        {"programming, a linear motor without serial encoder",
         CWizSheet::kProgrammingMode,
         "QLX",
         "QLX-1020",
         {{CWizSheet::kUserUnitsPage,
           [](CWizSheet& sheet) {
               typeIntoPage(sheet.m_pageUserUnits, res::IDC_USER_UNITS_POSITION_NUMERATOR, "3");
               typeIntoPage(sheet.m_pageUserUnits, res::IDC_USER_UNITS_POSITION_DENOMINATOR, "2");
               // Too big for 16 bits, so it is split over two parameters: 100000 = 1 * 65536 +
               // 34464, with 34464 in Pn2B4 and 1 in Pn2B5.
               typeIntoPage(sheet.m_pageUserUnits, res::IDC_USER_UNITS_SPEED_NUMERATOR, "100000");
           }},
          {CWizSheet::kDefaultProfilePage,
           [](CWizSheet& sheet) {
               CVSFlexGrid& grid = sheet.m_pageDefaultProfile.Grid();
               // Chosen to fill the low word: 16842751 = 256 * 65536 + 65535, so Pn2A3 gets 256
               // and Pn2A2 gets 65535. The acceleration of 65536 is the next step up, with 1 in
               // Pn2A5 and 0 in Pn2A4.
               typeIntoCell(grid, CPageDefaultProfile::kSpeedRow, CPageDefaultProfile::kValueCol, "16842751");
               typeIntoCell(grid, CPageDefaultProfile::kAccelerationRow, CPageDefaultProfile::kValueCol,
                            "65536");
               typeIntoCell(grid, CPageDefaultProfile::kJerkRow, CPageDefaultProfile::kValueCol, "500");
               // Registered before OnAdvancedSetting opens the dialog, because that call doesn't
               // return until the dialog is closed. The wizard's own modal run has already used up
               // its answer, so this one goes to the inner dialog.
               fw::interaction().answerNextModal([](QDialog& dialog) {
                   auto& advanced = *qobject_cast<CAdvancedSettingDlg*>(&dialog);
                   typeIntoCell(advanced.Grid(), 0, CAdvancedSettingDlg::kValueCol, "5");
                   typeIntoCell(advanced.Grid(), 1, CAdvancedSettingDlg::kValueCol, "6");
                   typeIntoCell(advanced.Grid(), 2, CAdvancedSettingDlg::kValueCol, "9");
                   // Split like the other large values: 70000 = 1 * 65536 + 4464, giving 1 in
                   // Pn2A1 and 4464 in Pn2A0.
                   typeIntoPage(advanced, res::IDC_ADVANCED_SETTING_ROTATION_BASE, "70000");
                   advanced.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
               });
               sheet.m_pageDefaultProfile.OnAdvancedSetting();
           }},
          {CWizSheet::kAnalogInputsPage,
           [](CWizSheet& sheet) {
               typeIntoPage(sheet.m_pageAnalogInputs, res::IDC_ANALOG_SPEED_GAIN, "1000");
               typeIntoPage(sheet.m_pageAnalogInputs, res::IDC_ANALOG_TORQUE_GAIN, "50");
           }},
          {CWizSheet::kPulseTrainPage,
           [](CWizSheet& sheet) {
               checkRadio(sheet.m_pagePulseTrain, res::IDC_PULSE_TRAIN_FORWARD_REVERSE);
           }},
          {CWizSheet::kInputPage,
           [](CWizSheet& sheet) {
               // The home switch has to join P-OT on input 2 first; then the polarity set on row 3
               // holds for both, and both digits become B.
               sheet.m_pageInput.PinGrid().toggleCheckCell(17, 2);
               sheet.m_pageInput.SignalGrid().toggleCheckCell(3, CPageInput::kPolarityCol);
           }},
          {CWizSheet::kOutputsPage,
           [](CWizSheet& sheet) { sheet.m_pageOutputs.AllocationGrid().toggleCheckCell(10, 0); }},
          {CWizSheet::kPGDividerPage,
           [](CWizSheet& sheet) {
               typeIntoPage(sheet.m_pagePGDivider, res::IDC_PG_DIVIDER_VALUE, "65536");
           }}},
         {{"Pn080", "0x0001"},                      // software commutation of a linear motor
          {"Pn190", "0x0103"}, {"Pn191", "0x1000"}, // programming enables the I/O option board
          {"Pn2B0", "3"},      {"Pn2B2", "2"},      {"Pn2B4", "34464"}, {"Pn2B5", "1"},   {"Pn2A3", "256"},
          {"Pn2A2", "65535"},  {"Pn2A5", "1"},      {"Pn2A4", "0"},     {"Pn2A6", "500"}, {"Pn2C0", "5"},
          {"Pn2C4", "6"},      {"Pn500", "9"}, // the Advanced Setting's, not the pulse train page's
          {"Pn2A1", "1"},      {"Pn2A0", "4464"},   {"Pn300", "1000"},  {"Pn400", "50"},  {"Pn200", "0x0001"},
          {"Pn50A", "0xB801"}, // P-OT reversed on input 2,
          {"Pn2C7", "0x888B"}, // shared with the home switch
          {"Pn50E", "0x3000"}, // /COIN loses output 1
          {"Pn2D2", "0x0001"}, // to /FAST
          {"Pn281", "0"}}},
    };
    for (const Case& c : cases) {
        // Empties what the previous case left, so that a value this run fails to write can't be
        // mistaken for a result.
        host.map.RemoveAll();
        CWizSheet sheet(host);
        sheet.SetWizardMode();
        // Looks up the page that is active at the time of the call; a page without an entry is
        // passed through unchanged.
        const auto act = [&] {
            const auto action = c.onPage.find(sheet.GetActiveIndex());
            if (action != c.onPage.end())
                action->second(sheet);
        };
        const int result = runWizard(sheet, [&] {
            chooseMotor(sheet, c.series, c.model);
            ASSERT_TRUE(sheet.PressButton(fw::PSBTN_NEXT));
            chooseComboData(driverCombo(sheet, res::IDC_DRIVER_CONTROL_MODE), c.mode);
            // In option board mode Next is hidden as soon as the mode is chosen, so the loop body
            // never runs and Finish is pressed on the driver mode page.
            while (!sheet.GetDlgItem(fw::ID_WIZNEXT)->isHidden()) {
                act();
                // The ASSERT also ends the loop: a page that refuses to be left would otherwise
                // keep Next visible and be tried forever.
                ASSERT_TRUE(sheet.PressButton(fw::PSBTN_NEXT))
                    << c.name << " on page " << sheet.GetActiveIndex();
            }
            // The loop ends on arriving at the page without Next, before acting on it, so that
            // page gets its turn here.
            act();
            ASSERT_TRUE(sheet.PressButton(fw::PSBTN_FINISH)) << c.name;
        });
        EXPECT_EQ(result, fw::ID_WIZFINISH) << c.name;
        QMap<QString, QString> expected = startingMap();
        for (auto change = c.changed.cbegin(); change != c.changed.cend(); ++change)
            expected[change.key()] = change.value();
        // Compares the keys of the expected map, which are the 46 starting ones and Pn280.
        EXPECT_EQ(mapContents(host.map, expected.keys()), expected) << c.name;
        // The texts are reset in SetUp and not between cases, so a message shown in one case also
        // fails the ones after it.
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty()) << c.name;
    }
}

namespace {

// The page's shown controls that stick out of the sheet or are squeezed below their minimum width.
QStringList controlsCutOff(const CWizSheet& sheet)
{
    // Each entry names the widget's class and its place, so that comparing with an empty list
    // prints what is cut off and where.
    QStringList cut;
    const QWidget* page = sheet.GetActivePage();
    for (const QWidget* control : page->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if the sheet did, so controls hidden by
        // the page's current choices are left out.
        if (!control->isVisibleTo(&sheet))
            continue;
        const QRect placed(control->mapTo(&sheet, QPoint(0, 0)), control->size());
        // In a sheet 600 wide, a control at x 560 and 80 wide would reach 639 and be reported. The
        // second test finds controls that fit only because the layout squeezed them.
        if (!sheet.rect().contains(placed) || control->width() < control->minimumWidth()) {
            cut << QStringLiteral("%1 at %2,%3 size %4x%5")
                       .arg(control->metaObject()->className())
                       .arg(placed.x())
                       .arg(placed.y())
                       .arg(placed.width())
                       .arg(placed.height());
        }
    }
    return cut;
}

// Lets the deferred layout requests of a page that has just been filled reach the sheet.
void settleLayout()
{
    // Handling one layout request can post another, as a changed size passes from a control to its
    // page and on to the sheet, so a single pass may not be enough.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
}

} // namespace

TEST_F(WizSheetTest, EveryPageShowsItsControlsAndBannerTextWhole)
{
    std::unique_ptr<CWizSheet> sheet = openSheet();
    sheet->m_nControlMode = CWizSheet::kProgrammingMode;
    for (int page = 0; page < sheet->GetPageCount(); ++page) {
        // openSheet has already made page 0 the active one.
        if (page > 0) {
            ASSERT_TRUE(sheet->SetActivePage(page)) << page;
        }
        // Without this the geometry below could still be that of the layout before the page was
        // filled.
        settleLayout();
        EXPECT_EQ(controlsCutOff(*sheet), QStringList()) << "page " << page;

        const CBannerWnd& banner = sheet->Banner();
        const QRect description = banner.DescriptionRect();
        // Wraps the text at the width it really has, in a box whose height of 1048576 is
        // practically unlimited, to find the height it needs. A bottom edge below the real
        // rectangle's means that lines are cut off.
        const QRect needed =
            QFontMetrics(banner.DescriptionFont())
                .boundingRect(QRect(description.topLeft(), QSize(description.width(), 1 << 20)),
                              Qt::AlignLeft | Qt::TextWordWrap, banner.GetDescription());
        EXPECT_LE(needed.bottom(), description.bottom()) << "page " << page;
        // The title needs room for one line of its font and has to end above the description.
        EXPECT_GE(banner.TitleRect().height(), QFontMetrics(banner.TitleFont()).height()) << "page " << page;
        EXPECT_LT(banner.TitleRect().bottom(), description.top()) << "page " << page;
    }
}
