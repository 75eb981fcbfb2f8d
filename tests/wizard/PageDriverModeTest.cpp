/*
 * Drives the driver mode page of the wizard through its own controls and checks the parameter
 * texts it leaves in the host's map. Most tests set up the host, open the sheet on this page,
 * change or read controls, then call apply and look up the Pn values. The parameters are words of
 * four hex digits in which separate controls own separate digits, so several cases start from
 * unusual digits and check that those not chosen survive. Host values are set before the sheet
 * opens, because the controls show them from the start.
 */
#include "WizardFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <functional>

using namespace res;

class PageDriverModeTest : public WizardFixture
{
protected:
    // Opens the wizard on the driver mode page for a motor of that kind.
    std::unique_ptr<CWizSheet> openDriverMode(int motorKind = CWizSheet::kRotaryMotor, int serialEncoder = 0)
    {
        // Kind and encoder are set before the page becomes active, so its first display can
        // already go by them. The check is an EXPECT because a gtest ASSERT cannot be used in a
        // function that returns a value.
        std::unique_ptr<CWizSheet> sheet = openSheet();
        sheet->m_nMotorKind = motorKind;
        sheet->m_bSerialEncoder = serialEncoder;
        EXPECT_TRUE(sheet->SetActivePage(CWizSheet::kDriverModePage));
        return sheet;
    }

public:
    // Leaves the page and applies it, as Finish does.
    static void apply(CWizSheet& sheet)
    {
        // The state of the controls goes into the page first and from there into the map, so the
        // order matters. A failing ASSERT leaves just this helper: the test runs on and compares a
        // map that was not updated.
        ASSERT_TRUE(sheet.m_pageDriverMode.UpdateData(true));
        sheet.m_pageDriverMode.UpdateParameterMap();
    }

    static void check(CWizSheet& sheet, int id)
    {
        sheet.m_pageDriverMode.GetDlgItemAs<QRadioButton>(id)->setChecked(true);
    }

    static bool enabled(CWizSheet& sheet, int id)
    {
        return sheet.m_pageDriverMode.GetDlgItem(id)->isEnabled();
    }
};

TEST_F(PageDriverModeTest, CompowayFControlsNeedTheLibraryAndBuild320)
{
    struct Case
    {
        const char* file;
        int build;
        int libraryStatus;
        bool enabled;
    };
    // Both conditions count for the controls: status 3 disables them at build 320, and builds 300
    // and 291 disable them although the status is 0.
    const Case cases[] = {
        {"Quintaver.mdb", 320, 0, true},
        {"Quintaver.mdb", 320, 3, false},
        {"Quintaver_300.mdb", 300, 0, false},
        {"Quintaver_291.mdb", 291, 0, false},
    };
    for (const Case& c : cases) {
        host.openDatabase(c.file, c.build);
        host.commLibraryStatus = c.libraryStatus;
        std::unique_ptr<CWizSheet> sheet = openDriverMode();
        for (int id : {IDC_DRIVER_USE_COMPOWAYF, IDC_DRIVER_COMPOWAYF_NODE, IDC_DRIVER_COMPOWAYF_BAUD})
            EXPECT_EQ(enabled(*sheet, id), c.enabled)
                << c.file << " status " << c.libraryStatus << " id " << id;
        apply(*sheet);
        // Writing depends on the build alone. At build 320 with status 3 the controls are
        // disabled, yet Pn2F0 and Pn2F1 still reach the map; below 320 neither is written.
        const bool version320 = c.build >= 320;
        EXPECT_EQ(mapValue(host.map, "Pn2F0") != "<none>", version320) << c.file;
        EXPECT_EQ(mapValue(host.map, "Pn2F1") != "<none>", version320) << c.file;
    }
}

TEST_F(PageDriverModeTest, NodeAndBaudRateMakeTheLastThreeDigitsOfPn2F1)
{
    struct Case
    {
        const char* name;
        const char* startPn2F1;
        const char* shownNode;
        const char* shownBaud; // empty: no selection
        int node;              // chosen, -1: left alone
        int baudCode;          // chosen, -1: left alone
        const char* applied;
    };
    // The last two digits are the node in decimal and the second digit is the baud code, so node
    // 12 with code 9 turns 0601 into 0x0912. Code 2 in 0205 is shown as 9600 and therefore written
    // back as 6 although nobody touched the box. Code A leaves the box without a selection and
    // survives in 0x0A99.
    const Case cases[] = {
        {"node 5 at 9600 from zero", "0000", "0", "9600", 5, -1, "0x0605"},
        {"the catalogue default", "0601", "1", "9600", 12, 9, "0x0912"},
        {"a baud code below 3 shows 9600", "0205", "5", "9600", -1, -1, "0x0605"},
        {"a baud code above 9 matches no rate and keeps its digit", "0A07", "7", "", 99, -1, "0x0A99"},
        {"the first digit is kept", "F301", "1", "1200", 0, 8, "0xF800"},
    };
    for (const Case& c : cases) {
        host.defaults["Pn2F1"] = c.startPn2F1;
        std::unique_ptr<CWizSheet> sheet = openDriverMode();
        QComboBox* node = driverCombo(*sheet, IDC_DRIVER_COMPOWAYF_NODE);
        QComboBox* baud = driverCombo(*sheet, IDC_DRIVER_COMPOWAYF_BAUD);
        EXPECT_EQ(node->currentText(), c.shownNode) << c.name;
        EXPECT_EQ(baud->currentText(), c.shownBaud) << c.name;
        // Node 0 is a real choice, so -1 marks a box to leave alone and the comparison has to
        // include 0.
        if (c.node >= 0)
            chooseComboData(node, c.node);
        if (c.baudCode >= 0)
            chooseComboData(baud, c.baudCode);
        apply(*sheet);
        EXPECT_EQ(mapValue(host.map, "Pn2F1"), c.applied) << c.name;
    }
}

TEST_F(PageDriverModeTest, BaudRatesCarryTheirCodes)
{
    std::unique_ptr<CWizSheet> sheet = openDriverMode();
    QComboBox* baud = driverCombo(*sheet, IDC_DRIVER_COMPOWAYF_BAUD);
    QStringList shown;
    // The item data are the digits written to Pn2F1, not positions in the list: 1200 sits at index
    // 0 but carries 3.
    for (int i = 0; i < baud->count(); ++i)
        shown << baud->itemText(i) + "=" + baud->itemData(i).toString();
    EXPECT_EQ(shown, (QStringList{"1200=3", "2400=4", "4800=5", "9600=6", "19200=7", "38400=8", "57600=9"}));
    // Two decimal digits give 100 nodes, and one hex digit gives 16 axes.
    EXPECT_EQ(driverCombo(*sheet, IDC_DRIVER_COMPOWAYF_NODE)->count(), 100);
    EXPECT_EQ(driverCombo(*sheet, IDC_DRIVER_AXIS)->count(), 16);
}

TEST_F(PageDriverModeTest, ChoicesBecomeDigitsOfPn000Pn191Pn2F0)
{
    struct Case
    {
        const char* name;
        const char* startPn000;
        std::function<void(PageDriverModeTest&, CWizSheet&)> choose;
        const char* pn000;
        const char* pn191;
        const char* pn2F0;
    };
    // Pn000 has the axis in its second digit, the control mode in the third and the direction in
    // the last. Axis 11 is B, pulse train C and reverse 1, which makes 0x0BC1 out of 00D0. The
    // first digit of Pn191 is 1 with I/O on. The radio decides that in pulse train mode, while
    // programming writes 1 and the option board 0 whatever is checked.
    const std::vector<Case> cases = {
        {"defaults kept", "00D0", [](PageDriverModeTest&, CWizSheet&) {}, "0x00D0", "0x1000", "0x0000"},
        {"axis 11, reverse, pulse train and CompoWay/F", "00D0",
         [](PageDriverModeTest& t, CWizSheet& s) {
             t.chooseComboData(t.driverCombo(s, IDC_DRIVER_AXIS), 11);
             t.chooseComboData(t.driverCombo(s, IDC_DRIVER_CONTROL_MODE), CWizSheet::kPulseTrainMode);
             check(s, IDC_DRIVER_REVERSE);
             check(s, IDC_DRIVER_IO_ENABLE);
             s.m_pageDriverMode.GetDlgItemAs<QCheckBox>(IDC_DRIVER_USE_COMPOWAYF)->setChecked(true);
         },
         "0x0BC1", "0x1000", "0x0001"},
        {"pulse train with I/O disabled", "00D0",
         [](PageDriverModeTest& t, CWizSheet& s) {
             t.chooseComboData(t.driverCombo(s, IDC_DRIVER_CONTROL_MODE), CWizSheet::kPulseTrainMode);
             check(s, IDC_DRIVER_IO_DISABLE);
         },
         "0x00C0", "0x0000", "0x0000"},
        {"programming forces I/O on", "00D0",
         [](PageDriverModeTest&, CWizSheet& s) { check(s, IDC_DRIVER_IO_DISABLE); }, "0x00D0", "0x1000",
         "0x0000"},
        {"the option board forces I/O off", "00D0",
         [](PageDriverModeTest& t, CWizSheet& s) {
             t.chooseComboData(t.driverCombo(s, IDC_DRIVER_CONTROL_MODE), CWizSheet::kOptionBoardMode);
             check(s, IDC_DRIVER_IO_ENABLE);
         },
         "0x0010", "0x0000", "0x0000"},
        {"an unknown control mode digit is kept", "00A0", [](PageDriverModeTest&, CWizSheet&) {}, "0x00A0",
         "0x0000", "0x0000"},
        {"a direction digit with no radio is kept", "00D5", [](PageDriverModeTest&, CWizSheet&) {}, "0x00D5",
         "0x1000", "0x0000"},
    };
    for (const Case& c : cases) {
        host.defaults["Pn000"] = c.startPn000;
        std::unique_ptr<CWizSheet> sheet = openDriverMode();
        c.choose(*this, *sheet);
        apply(*sheet);
        EXPECT_EQ(mapValue(host.map, "Pn000"), c.pn000) << c.name;
        EXPECT_EQ(mapValue(host.map, "Pn191"), c.pn191) << c.name;
        EXPECT_EQ(mapValue(host.map, "Pn2F0"), c.pn2F0) << c.name;
    }
}

TEST_F(PageDriverModeTest, CommutationSetsPn190Pn191AndForLinearMotorsPn080)
{
    struct Case
    {
        const char* name;
        // 1 stands for a new project and 2 for a rerun, as the case names tell.
        int projectState;
        int motorKind;
        int serialEncoder;
        const char* pn190;
        const char* pn191;
        const char* pn080;
        int commutationRadio; // 0: leave
        // A 2 in the last digit of Pn191 locks the group on a rerun, and 0203 passes through
        // unchanged. A serial encoder disables the group as well: a new project keeps Pn190 at
        // 0002, but a rerun turns 0003 into 0x0000 and clears the sensor digit of Pn191 and Pn080.
        bool groupEnabled;
        const char* applied190;
        const char* applied191;
        const char* applied080;
    };
    // The second digit of Pn190 is 1 for software, 2 for U,V,W and 3 for the inverted signals; the
    // last digit of Pn191 is 0 for software and 1 for sensors. Pn080 ends in 1 for a linear motor
    // with software commutation, so choosing U,V,W takes it from 0001 to 0x0000. The leading 1 in
    // the applied Pn191 is the I/O digit of programming mode and has nothing to do with
    // commutation.
    const Case cases[] = {
        {"new rotary project, software", 1, 1, 0, "0102", "0000", "0000", 0, true, "0x0102", "0x1000",
         "0x0000"},
        {"new linear project, software", 1, 2, 0, "0103", "0000", "0000", 0, true, "0x0103", "0x1000",
         "0x0001"},
        {"sensors U,V,W", 1, 2, 0, "0103", "0000", "0001", IDC_DRIVER_COMMUTATION_UVW, true, "0x0203",
         "0x1001", "0x0000"},
        {"sensors /U,/V,/W on a rotary motor", 1, 1, 0, "0102", "0000", "0000",
         IDC_DRIVER_COMMUTATION_INVERTED_UVW, true, "0x0302", "0x1001", "0x0000"},
        {"rerun back to software", 2, 1, 0, "0202", "0001", "0000", IDC_DRIVER_COMMUTATION_SOFTWARE, true,
         "0x0102", "0x1000", "0x0000"},
        {"rerun keeps sensors read from the map", 2, 1, 0, "0302", "0001", "0000", 0, true, "0x0302",
         "0x1001", "0x0000"},
        {"rerun locked by Pn191 digit 0 of 2", 2, 2, 0, "0203", "0002", "0001", 0, false, "0x0203", "0x1002",
         "0x0001"},
        {"serial encoder on a new project", 1, 1, 1, "0002", "0000", "0000", 0, false, "0x0002", "0x1000",
         "0x0000"},
        {"serial encoder on a rerun", 2, 2, 1, "0003", "0001", "0001", 0, false, "0x0000", "0x1000",
         "0x0000"},
    };
    for (const Case& c : cases) {
        host.projectState = c.projectState;
        const QMap<QString, QString> values{{"Pn000", "00D0"},  {"Pn190", c.pn190}, {"Pn191", c.pn191},
                                            {"Pn080", c.pn080}, {"Pn2F0", "0000"},  {"Pn2F1", "0601"}};
        // Defaults and view values get the same texts, so a new project and a rerun start alike
        // whichever of the two the page reads.
        host.defaults = values;
        host.viewValues = values;
        std::unique_ptr<CWizSheet> sheet = openDriverMode(c.motorKind, c.serialEncoder);
        EXPECT_EQ(enabled(*sheet, IDC_DRIVER_COMMUTATION_GROUP), c.groupEnabled) << c.name;
        EXPECT_EQ(enabled(*sheet, IDC_DRIVER_COMMUTATION_UVW), c.groupEnabled) << c.name;
        if (c.commutationRadio)
            check(*sheet, c.commutationRadio);
        apply(*sheet);
        EXPECT_EQ(mapValue(host.map, "Pn190"), c.applied190) << c.name;
        EXPECT_EQ(mapValue(host.map, "Pn191"), c.applied191) << c.name;
        EXPECT_EQ(mapValue(host.map, "Pn080"), c.applied080) << c.name;
    }
}

TEST_F(PageDriverModeTest, ControlModeSetsExplanationButtonsAndIOGroup)
{
    std::unique_ptr<CWizSheet> sheet = openDriverMode();
    // A lambda, so that the text is read anew after each change of mode.
    const auto explanation = [&] { return sheet->m_pageDriverMode.GetDlgItemText(IDC_DRIVER_EXPLANATION); };
    EXPECT_EQ(explanation(), "For executing an internal program or commands sent by a host.");
    EXPECT_TRUE(enabled(*sheet, IDC_DRIVER_IO_GROUP));

    chooseComboData(driverCombo(*sheet, IDC_DRIVER_CONTROL_MODE), CWizSheet::kOptionBoardMode);
    EXPECT_TRUE(explanation().startsWith("Only when Quarvel option board is connected."));
    EXPECT_FALSE(enabled(*sheet, IDC_DRIVER_IO_GROUP));
    EXPECT_FALSE(enabled(*sheet, IDC_DRIVER_IO_ENABLE));
    // isHidden tells whether the button itself was hidden; isVisible would also depend on the
    // sheet being on screen.
    EXPECT_FALSE(sheet->GetDlgItem(fw::ID_WIZFINISH)->isHidden());

    chooseComboData(driverCombo(*sheet, IDC_DRIVER_CONTROL_MODE), CWizSheet::kPulseTrainMode);
    EXPECT_EQ(explanation(), "Functions only as a Pulse-train follower.");
    EXPECT_TRUE(enabled(*sheet, IDC_DRIVER_IO_ENABLE));
    // Pulse train mode takes Finish away and leaves Next, so the user has to go on to another
    // page, while the option board above still offers Finish here.
    EXPECT_TRUE(sheet->GetDlgItem(fw::ID_WIZFINISH)->isHidden());
    EXPECT_TRUE(sheet->GetDlgItem(fw::ID_WIZNEXT)->isEnabled());
    EXPECT_TRUE(sheet->GetDlgItem(fw::ID_WIZBACK)->isEnabled());
}
