/*
 * Checks the pulse train, analog inputs and PG divider pages of CWizSheet: what they show for
 * given parameters, which input Next refuses, and what UpdateParameterMap leaves in host.map. Most
 * tests loop over a table, open a new sheet at the page in question, type, press Next and compare
 * the shown messages before they read the map. The mode, motor kind and encoder type given to
 * openPage decide which fields are enabled or visible, which range applies and which parameter is
 * written.
 */
#include "WizardFixture.h"

#include <QLabel>
#include <QRadioButton>

using namespace res;

namespace {

const QString kGearMessage =
    "The Electronic gear ratio is not in the limit.\n(0.01 <= Electronic gear ratio <= 100 )";

// The order matters: a position in this array is the pulse form number that the tests expect in
// the lowest digit of Pn200.
const int kPulseFormIds[] = {IDC_PULSE_TRAIN_SIGN_PULSE, IDC_PULSE_TRAIN_FORWARD_REVERSE,
                             IDC_PULSE_TRAIN_AB_X1, IDC_PULSE_TRAIN_AB_X2, IDC_PULSE_TRAIN_AB_X4};

} // namespace

class PagePulseTrainTest : public WizardFixture
{
protected:
    static bool checked(fw::Dialog& page, int id) { return page.GetDlgItemAs<QRadioButton>(id)->isChecked(); }
    // Sets the button directly instead of clicking it. Qt then emits toggled but not clicked, and
    // buttons in the same exclusive group are released.
    static void check(fw::Dialog& page, int id) { page.GetDlgItemAs<QRadioButton>(id)->setChecked(true); }
};

TEST_F(PagePulseTrainTest, DigitZeroOfPn200IsThePulseFormAndItsLogic)
{
    struct Case
    {
        const char* pn200;
        int shownForm;
        bool negative;
        int chosenForm; // -1: left as shown
        bool chooseNegative;
        const char* written;
    };
    // The lowest hex digit is the form 0 to 4, plus 5 for negative logic: 7 means form 2 negative
    // and 9 means form 4 negative. The upper three digits must survive, so 1230 with form 4 and
    // negative logic chosen becomes 0x1239. The digit A lies outside the scheme, is shown as form
    // 0 with positive logic and is written back as 0.
    const Case cases[] = {
        {"F127", 2, true, -1, true, "0xF127"},   {"0004", 4, false, -1, false, "0x0004"},
        {"000A", 0, false, -1, false, "0x0000"}, // a letter shows Sign + Pulse train
        {"1230", 0, false, 4, true, "0x1239"},   {"0009", 4, true, 1, false, "0x0001"},
    };
    for (const Case& c : cases) {
        host.defaults["Pn200"] = c.pn200;
        std::unique_ptr<CWizSheet> sheet = openPage(CWizSheet::kPulseTrainPage, CWizSheet::kPulseTrainMode);
        CPagePulseTrain& page = sheet->m_pagePulseTrain;
        EXPECT_TRUE(checked(page, kPulseFormIds[c.shownForm])) << c.pn200;
        EXPECT_TRUE(
            checked(page, c.negative ? IDC_PULSE_TRAIN_NEGATIVE_LOGIC : IDC_PULSE_TRAIN_POSITIVE_LOGIC))
            << c.pn200;
        // With -1 no form is touched, which shows that the page writes back the form it loaded.
        if (c.chosenForm >= 0)
            check(page, kPulseFormIds[c.chosenForm]);
        check(page, c.chooseNegative ? IDC_PULSE_TRAIN_NEGATIVE_LOGIC : IDC_PULSE_TRAIN_POSITIVE_LOGIC);
        ASSERT_TRUE(sheet->PressButton(fw::PSBTN_NEXT)) << c.pn200;
        page.UpdateParameterMap();
        EXPECT_EQ(mapValue(host.map, "Pn200"), c.written) << c.pn200;
    }
}

TEST_F(PagePulseTrainTest, NextNeedsAGearRatioFromAHundredthToAHundred)
{
    struct Case
    {
        const char* numerator;
        const char* denominator;
        const char* message; // empty: Next goes on; "gear": the gear ratio message
    };
    // 65535/655 is about 100.05. Integer division would cut it to 100 and let it pass, so this
    // case demands an exact comparison. A denominator of 0 is caught by the integer range before
    // any ratio is formed.
    const Case cases[] = {
        {"1", "100", ""},
        {"100", "1", ""},
        {"1", "101", "gear"},
        {"65535", "655", "gear"},
        {"1", "0", "Please enter an integer between 1 and 65535."},
        {"65536", "1", "Please enter an integer between 1 and 65535."},
        {"3x", "1", "Please enter an integer between 1 and 65535."},
    };
    for (const Case& c : cases) {
        fw::interaction().reset();
        std::unique_ptr<CWizSheet> sheet = openPage(CWizSheet::kPulseTrainPage, CWizSheet::kPulseTrainMode);
        CPagePulseTrain& page = sheet->m_pagePulseTrain;
        typeInto(page, IDC_PULSE_TRAIN_GEAR_NUMERATOR, c.numerator);
        typeInto(page, IDC_PULSE_TRAIN_GEAR_DENOMINATOR, c.denominator);
        const QString expected = QString(c.message) == "gear" ? kGearMessage : QString(c.message);
        // The message tells the two refusals apart: the range text for a bad number, the gear text
        // for valid numbers with a bad ratio.
        EXPECT_EQ(sheet->PressButton(fw::PSBTN_NEXT), expected.isEmpty())
            << c.numerator << "/" << c.denominator;
        EXPECT_EQ(fw::interaction().shownTexts(), expected.isEmpty() ? QStringList() : QStringList{expected})
            << c.numerator << "/" << c.denominator;
    }
}

TEST_F(PagePulseTrainTest, ThePositionCompletedWidthIsThePagesOnlyOutsideProgrammingMode)
{
    struct Case
    {
        int mode;
        bool enabled;
        const char* pn500;
    };
    for (const Case& c :
         {Case{CWizSheet::kPulseTrainMode, true, "25"}, Case{CWizSheet::kProgrammingMode, false, "99"}}) {
        std::unique_ptr<CWizSheet> sheet = openPage(CWizSheet::kPulseTrainPage, c.mode);
        CPagePulseTrain& page = sheet->m_pagePulseTrain;
        EXPECT_EQ(editText(page, IDC_PULSE_TRAIN_COMPLETED_WIDTH), "7");
        EXPECT_EQ(page.GetDlgItem(IDC_PULSE_TRAIN_COMPLETED_WIDTH)->isEnabled(), c.enabled);
        // Set after the page has loaded its 7, so the final value shows who wrote last. In pulse
        // train mode the page replaces 99 with 25; in programming mode it must leave 99 alone.
        host.map.SetAt("Pn500", "99"); // as the Advanced Setting dialog stores it
        // In programming mode the disabled edit is not checked either.
        typeInto(page, IDC_PULSE_TRAIN_COMPLETED_WIDTH, c.enabled ? "25" : "300");
        typeInto(page, IDC_PULSE_TRAIN_GEAR_NUMERATOR, "3");
        ASSERT_TRUE(sheet->PressButton(fw::PSBTN_NEXT)) << c.mode;
        page.UpdateParameterMap();
        EXPECT_EQ(mapValue(host.map, "Pn500"), c.pn500) << c.mode;
        // The gear ratio is written in both modes, so the page did update the map even where it
        // left Pn500 untouched.
        EXPECT_EQ(mapValue(host.map, "Pn202"), "3") << c.mode;
        EXPECT_EQ(mapValue(host.map, "Pn203"), "1") << c.mode;
    }
}

TEST_F(PagePulseTrainTest, AnalogGainsAreCheckedAgainstTheirRanges)
{
    struct Case
    {
        const char* speed;
        const char* torque;
        const char* message;
    };
    // The limits themselves are accepted, 150 to 3000 for speed and 10 to 100 for torque. Text
    // after a number, as in 600 V, makes the entry invalid.
    const Case cases[] = {
        {"150", "100", ""},
        {"3000", "10", ""},
        {"149", "50", "Please enter an integer between 150 and 3000."},
        {"600", "101", "Please enter an integer between 10 and 100."},
        {"600 V", "30", "Please enter an integer between 150 and 3000."},
    };
    for (const Case& c : cases) {
        fw::interaction().reset();
        std::unique_ptr<CWizSheet> sheet =
            openPage(CWizSheet::kAnalogInputsPage, CWizSheet::kProgrammingMode);
        CPageAnalogInputs& page = sheet->m_pageAnalogInputs;
        EXPECT_EQ(editText(page, IDC_ANALOG_SPEED_GAIN), "600");
        EXPECT_EQ(editText(page, IDC_ANALOG_TORQUE_GAIN), "30");
        typeInto(page, IDC_ANALOG_SPEED_GAIN, c.speed);
        typeInto(page, IDC_ANALOG_TORQUE_GAIN, c.torque);
        const bool accepted = QString(c.message).isEmpty();
        EXPECT_EQ(sheet->PressButton(fw::PSBTN_NEXT), accepted) << c.speed << " " << c.torque;
        EXPECT_EQ(fw::interaction().shownTexts(), accepted ? QStringList() : QStringList{c.message});
        // Called after a refusal too. The page must then hand over its old values 600 and 30: for
        // 149 and 50 even the valid torque of 50 is not taken, so both gains are accepted together
        // or not at all.
        page.UpdateParameterMap();
        EXPECT_EQ(mapValue(host.map, "Pn300"), accepted ? c.speed : "600");
        EXPECT_EQ(mapValue(host.map, "Pn400"), accepted ? c.torque : "30");
    }
}

TEST_F(PagePulseTrainTest, ThePGDividerRangeFollowsTheMotor)
{
    struct Case
    {
        const char* name;
        int motorKind;
        int serialEncoder;
        const char* typed;
        const char* message; // empty: accepted
        const char* key;
        const char* stored;
    };
    // Without a serial encoder the value is a ratio from 0 to 65536. As 65536 does not fit in 16
    // bits it is stored as 0, the same as a typed 0. With a serial encoder the range is 16 to
    // 16384 for rotary and 1 to 256 for linear motors. Rotary motors use Pn201 and linear ones
    // Pn281, and a refused entry leaves the starting value 2048 or 20 there.
    const Case cases[] = {
        {"ratio 65536 stands for 0", CWizSheet::kRotaryMotor, 0, "65536", "", "Pn201", "0"},
        {"ratio 0", CWizSheet::kRotaryMotor, 0, "0", "", "Pn201", "0"},
        {"ratio 32768 of a linear motor", CWizSheet::kLinearMotor, 0, "32768", "", "Pn281", "32768"},
        {"ratio 65537", CWizSheet::kRotaryMotor, 0, "65537", "Please enter an integer between 0 and 65536.",
         "Pn201", "2048"},
        {"serial rotary 15", CWizSheet::kRotaryMotor, 1, "15",
         "Please enter an integer between 16 and 16384.", "Pn201", "2048"},
        {"serial rotary 16", CWizSheet::kRotaryMotor, 1, "16", "", "Pn201", "16"},
        {"serial rotary 16384", CWizSheet::kRotaryMotor, 1, "16384", "", "Pn201", "16384"},
        {"serial rotary 65536 is no ratio", CWizSheet::kRotaryMotor, 1, "65536",
         "Please enter an integer between 16 and 16384.", "Pn201", "2048"},
        {"serial linear 1", CWizSheet::kLinearMotor, 1, "1", "", "Pn281", "1"},
        {"serial linear 256", CWizSheet::kLinearMotor, 1, "256", "", "Pn281", "256"},
        {"serial linear 257", CWizSheet::kLinearMotor, 1, "257", "Please enter an integer between 1 and 256.",
         "Pn281", "20"},
        {"serial linear 0", CWizSheet::kLinearMotor, 1, "0", "Please enter an integer between 1 and 256.",
         "Pn281", "20"},
    };
    for (const Case& c : cases) {
        fw::interaction().reset();
        std::unique_ptr<CWizSheet> sheet =
            openPage(CWizSheet::kPGDividerPage, CWizSheet::kProgrammingMode, c.motorKind, c.serialEncoder);
        CPagePGDivider& page = sheet->m_pagePGDivider;
        typeInto(page, IDC_PG_DIVIDER_VALUE, c.typed);
        const bool accepted = QString(c.message).isEmpty();
        EXPECT_EQ(sheet->PressButton(fw::PSBTN_NEXT), accepted) << c.name;
        EXPECT_EQ(fw::interaction().shownTexts(), accepted ? QStringList() : QStringList{c.message})
            << c.name;
        page.UpdateParameterMap();
        EXPECT_EQ(mapValue(host.map, c.key), c.stored) << c.name;
    }
}

TEST_F(PagePulseTrainTest, BackFromThePGDividerNeedsNoValidValueAndKeepsTheText)
{
    std::unique_ptr<CWizSheet> sheet =
        openPage(CWizSheet::kPGDividerPage, CWizSheet::kProgrammingMode, CWizSheet::kRotaryMotor, 1);
    CPagePGDivider& page = sheet->m_pagePGDivider;
    // 15 is one below the serial rotary minimum, so Next would refuse it while Back must not.
    typeInto(page, IDC_PG_DIVIDER_VALUE, "15");
    ASSERT_TRUE(sheet->PressButton(fw::PSBTN_BACK));
    EXPECT_EQ(sheet->GetActiveIndex(), CWizSheet::kOutputsPage);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    // Next from the outputs page leads back to the divider page, which must show the typed text
    // again instead of reloading the stored value.
    ASSERT_TRUE(sheet->PressButton(fw::PSBTN_NEXT));
    EXPECT_EQ(editText(page, IDC_PG_DIVIDER_VALUE), "15");
    // Going on still needs a valid value.
    EXPECT_FALSE(sheet->PressButton(fw::PSBTN_NEXT));
    // The messages are not cleared during this test, so a single entry also proves that Back and
    // the return were silent.
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Please enter an integer between 16 and 16384."});
}

TEST_F(PagePulseTrainTest, ThePGDividerPageShowsTheRatioOrTheNumberOfPulses)
{
    struct Case
    {
        int motorKind;
        int serialEncoder;
        const char* unit;
        const char* parameter;
    };
    // The unit depends on the motor kind alone and its text is set in all four cases, although it
    // is visible only with a serial encoder.
    const Case cases[] = {
        {CWizSheet::kRotaryMotor, 0, "[ pulse / rev ]", "PG Divider: Pn201"},
        {CWizSheet::kLinearMotor, 0, "[ count / pitch ]", "PG Divider: Pn281"},
        {CWizSheet::kRotaryMotor, 1, "[ pulse / rev ]", "PG Divider: Pn201"},
        {CWizSheet::kLinearMotor, 1, "[ count / pitch ]", "PG Divider: Pn281"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CWizSheet> sheet =
            openPage(CWizSheet::kPGDividerPage, CWizSheet::kProgrammingMode, c.motorKind, c.serialEncoder);
        CPagePGDivider& page = sheet->m_pagePGDivider;
        EXPECT_EQ(page.GetDlgItemText(IDC_PG_DIVIDER_UNIT), c.unit);
        EXPECT_EQ(page.GetDlgItemText(IDC_PG_DIVIDER_PARAMETER), c.parameter);
        // isVisible is true only if the parents are shown as well, so this relies on openPage
        // having the page on screen.
        EXPECT_EQ(page.GetDlgItem(IDC_PG_DIVIDER_UNIT)->isVisible(), c.serialEncoder != 0);
        // These controls belong to the ratio display and must appear or vanish as a group,
        // opposite to the unit. The id is streamed so that a failure names the control concerned.
        for (int id : {IDC_PG_DIVIDER_DENOMINATOR, IDC_PG_DIVIDER_RATIO_LINE, IDC_PG_DIVIDER_INPUT_LINE,
                       IDC_PG_DIVIDER_RATIO_TEXT, IDC_PG_DIVIDER_INPUT_TEXT, IDC_PG_DIVIDER_EQUALS})
            EXPECT_EQ(page.GetDlgItem(id)->isVisible(), c.serialEncoder == 0) << id;
        EXPECT_EQ(page.GetDlgItemText(IDC_PG_DIVIDER_PROMPT).startsWith("Enter the number of output pulses"),
                  c.serialEncoder != 0);
        EXPECT_EQ(sheet->Banner().GetTitle(), "Encoder Output Settings");
    }
}
