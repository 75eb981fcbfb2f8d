/*
 * Loads the pulse train parameters into members in OnInitDialog, trades them with the controls in
 * DoDataExchange and writes them back in UpdateParameterMap. Digit 0 of Pn200 carries two choices
 * at once, so it is split into form and logic on loading and joined again on writing. The
 * completed width is shown in every control mode but taken from the edit and stored only where
 * ownsCompletedWidth allows it. OnWizardNext tests the gear members, so the edits must have been
 * exchanged into them first.
 */
#include "wizard/PagePulseTrain.h"

#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "parameters/ParameterMap.h"
#include "res/ResourceIds.h"
#include "wizard/HexValueText.h"
#include "wizard/WizSheet.h"

using namespace res;
using wizard::HexValueText;

namespace {
constexpr int kMaxCompletedWidth = 250;
constexpr int kMaxGearTerm = 65535;
// Digits 0 to 4 are the pulse forms with positive logic, and 5 to 9 are the same forms in the same
// order with negative logic.
constexpr int kNegativeLogicOffset = 5;
} // namespace

CPagePulseTrain::CPagePulseTrain(CWizSheet& sheet)
    : CWizPage(sheet, IDD_WIZ_PULSE_TRAIN,
               {QStringLiteral("Pulse Train"),
                QStringLiteral("Enables specification of pulse generator input for position control.")})
{
    fw::FormBuilder form(*this);
    form.BeginColumns();
    form.BeginGroup(QStringLiteral("Reference pulse form"));
    form.AddRadioButton(IDC_PULSE_TRAIN_SIGN_PULSE, QStringLiteral("Sign + Pulse train"));
    form.AddRadioButton(IDC_PULSE_TRAIN_FORWARD_REVERSE, QStringLiteral("Forward Pulse + Reverse Pulse"));
    form.AddRadioButton(IDC_PULSE_TRAIN_AB_X1, QStringLiteral("AB x1"));
    form.AddRadioButton(IDC_PULSE_TRAIN_AB_X2, QStringLiteral("AB x2 "));
    form.AddRadioButton(IDC_PULSE_TRAIN_AB_X4, QStringLiteral("AB x4"));
    form.NextColumn();
    form.BeginGroup(QStringLiteral("Reference pulse logic"));
    form.AddRadioButton(IDC_PULSE_TRAIN_POSITIVE_LOGIC, QStringLiteral("Positive logic"));
    form.AddRadioButton(IDC_PULSE_TRAIN_NEGATIVE_LOGIC, QStringLiteral("Negative logic"));
    form.EndColumns();
    form.BeginGroup(QStringLiteral("Electronic gear ratio: one input pulse = numerator / denominator "
                                   "[ Encoder count ]"));
    form.AddEdit(IDC_PULSE_TRAIN_GEAR_NUMERATOR, QStringLiteral("Numerator"));
    form.AddEdit(IDC_PULSE_TRAIN_GEAR_DENOMINATOR, QStringLiteral("Denominator"));
    form.BeginGroup(QStringLiteral("Position completed width"));
    form.AddEdit(IDC_PULSE_TRAIN_COMPLETED_WIDTH, QStringLiteral("[ Reference Unit ]"));
    form.EndGroup();
    keepControlsAtTop();
}

bool CPagePulseTrain::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    m_nGearNumerator = mapNumber(QStringLiteral("Pn202"));
    m_nGearDenominator = mapNumber(QStringLiteral("Pn203"));
    m_nCompletedWidth = mapNumber(QStringLiteral("Pn500"));
    m_nPulseForm = HexValueText(Sheet().MapValue(QStringLiteral("Pn200"))).DecimalDigit(0);
    m_nLogic = kPositiveLogic;
    // A digit of 7 is above kABx4, so it becomes form 2 (AB x1) with negative logic; a digit of 3
    // stays form 3 (AB x2) with positive logic.
    if (m_nPulseForm > kABx4) {
        m_nPulseForm -= kNegativeLogicOffset;
        m_nLogic = kNegativeLogic;
    }
    UpdateData(false);
    TranslatePage();
    return true;
}

// The exchange, the enabling of the edit and the write to the map all ask this one question, so
// they cannot disagree about who sets Pn500.
bool CPagePulseTrain::ownsCompletedWidth() const
{
    // In control mode 13 the Advanced Setting dialog sets the position completed width.
    return Sheet().m_nControlMode != CWizSheet::kProgrammingMode;
}

void CPagePulseTrain::DoDataExchange(fw::DataExchange& dx)
{
    // Loading shows the width in every mode. Saving skips it when another dialog sets it, so a
    // width outside 0 to 250 that the user cannot edit here does not hold up the page.
    if (!dx.m_bSaveAndValidate || ownsCompletedWidth())
        exchangeNumber(dx, IDC_PULSE_TRAIN_COMPLETED_WIDTH, m_nCompletedWidth, 0, kMaxCompletedWidth);
    exchangeNumber(dx, IDC_PULSE_TRAIN_GEAR_NUMERATOR, m_nGearNumerator, 1, kMaxGearTerm);
    exchangeNumber(dx, IDC_PULSE_TRAIN_GEAR_DENOMINATOR, m_nGearDenominator, 1, kMaxGearTerm);
    // The order of the ids must match PulseForm, and that of the next call Logic, because
    // exchangeRadios works with positions in the list.
    exchangeRadios(dx,
                   {IDC_PULSE_TRAIN_SIGN_PULSE, IDC_PULSE_TRAIN_FORWARD_REVERSE, IDC_PULSE_TRAIN_AB_X1,
                    IDC_PULSE_TRAIN_AB_X2, IDC_PULSE_TRAIN_AB_X4},
                   m_nPulseForm);
    exchangeRadios(dx, {IDC_PULSE_TRAIN_POSITIVE_LOGIC, IDC_PULSE_TRAIN_NEGATIVE_LOGIC}, m_nLogic);
}

bool CPagePulseTrain::OnSetActive()
{
    ShowBanner();
    // This is decided at each activation, so the edit follows a control mode changed since the
    // last visit.
    enableControls({IDC_PULSE_TRAIN_COMPLETED_WIDTH}, ownsCompletedWidth());
    return CWizPage::OnSetActive();
}

int CPagePulseTrain::OnWizardNext()
{
    // For example, 300 / 2 gives 150, which is above 100, so the message appears and the page
    // stays.
    return nextWithRatioInLimit(m_nGearNumerator, m_nGearDenominator,
                                QStringLiteral("The Electronic gear ratio is not in the limit.\n(0.01 <= "
                                               "Electronic gear ratio <= 100 )"),
                                IDC_PULSE_TRAIN_GEAR_NUMERATOR);
}

int CPagePulseTrain::OnWizardBack()
{
    return Sheet().m_nControlMode == CWizSheet::kPulseTrainMode ? IDD_WIZ_DRIVER_MODE : 0;
}

void CPagePulseTrain::UpdateParameterMap()
{
    // Without a window the members may still be at their initial 0 and -1, which must not replace
    // the stored parameters.
    if (!HasWindow())
        return;
    parameters::ParameterMap& map = Sheet().ParameterMap();
    // Editing starts from the present Pn200 so that its other digits survive; only digit 0 is
    // replaced below.
    HexValueText pn200(Sheet().MapValue(QStringLiteral("Pn200"), QStringLiteral("0x0000")));
    // A form or logic without a choice keeps the digit.
    if (m_nPulseForm >= 0 && m_nLogic >= 0) {
        // Form 3 with negative logic gives 8. The largest sum is 4 + 5 = 9, so the number has a
        // single character and at(0) takes all of it.
        const int digit = m_nPulseForm + (m_nLogic == kNegativeLogic ? kNegativeLogicOffset : 0);
        pn200.SetDigit(0, QString::number(digit).at(0));
    }
    map.SetAt(QStringLiteral("Pn200"), pn200.Text());
    map.SetAt(QStringLiteral("Pn202"), QString::number(m_nGearNumerator));
    map.SetAt(QStringLiteral("Pn203"), QString::number(m_nGearDenominator));
    if (ownsCompletedWidth())
        map.SetAt(QStringLiteral("Pn500"), QString::number(m_nCompletedWidth));
}
