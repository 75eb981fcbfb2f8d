/*
 * Edits a single number that belongs to one of two parameters, picked by the sheet's motor kind.
 * The number travels from the parameter map into m_nOutputPulses, to and from the edit in
 * DoDataExchange, and back to the map in UpdateParameterMap. The encoder and motor choices live in
 * the sheet and can change between visits, so the key, range, texts and visible controls are
 * worked out from the sheet at the time of use. OnSetActive also rereads the number if it was read
 * for another motor kind.
 */
#include "wizard/PagePGDivider.h"

#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "parameters/ParameterMap.h"
#include "res/ResourceIds.h"
#include "wizard/WizSheet.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace res;

namespace {

constexpr int kRotaryMinimum = 16;
constexpr int kRotaryMaximum = 16384;
constexpr int kLinearMinimum = 1;
constexpr int kLinearMaximum = 256;

QString promptFor(bool serialEncoder)
{
    return serialEncoder ? QStringLiteral("Enter the number of output pulses")
                         : QStringLiteral("Enter the ratio of output pulses to input pulses ( incoming from "
                                          "encoder ). E.g. for 1:2 ratio set 32768.");
}

QFrame* makeLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace

// The motor kind matters only with a serial encoder. Without one the range is 0 to 65536 with both
// ends accepted, and StoredValue gives 0 for either end.
CPagePGDivider::Range CPagePGDivider::RangeFor(bool serialEncoder, int motorKind)
{
    if (!serialEncoder)
        return {0, kRatioDenominator};
    if (motorKind == CWizSheet::kLinearMotor)
        return {kLinearMinimum, kLinearMaximum};
    return {kRotaryMinimum, kRotaryMaximum};
}

// Only the full ratio is changed: without a serial encoder 65536 becomes 0 while 32768 stays
// 32768. With a serial encoder the number is a pulse count and passes through as it is.
int CPagePGDivider::StoredValue(int value, bool serialEncoder)
{
    return !serialEncoder && value == kRatioDenominator ? 0 : value;
}

CPagePGDivider::CPagePGDivider(CWizSheet& sheet)
    : CWizPage(sheet, IDD_WIZ_PG_DIVIDER,
               {QStringLiteral("Encoder Output Settings"),
                QStringLiteral("Output pulses (PG out divider) required for host-controlled applications.")})
{
    fw::FormBuilder form(*this);
    form.AddLabel(IDC_PG_DIVIDER_PROMPT, {})->setWordWrap(true);
    form.AddLabel(IDC_PG_DIVIDER_PARAMETER, {});

    // "[ Pulses Out Ratio ] / Pulses Input = value / 65536 [ unit ]"
    auto* ratio = new QWidget;
    auto* grid = new QGridLayout(ratio);
    // Besides placing the control, this registers it under its id, because OnSetActive later sets
    // texts and visibility by id alone.
    const auto add = [&](int id, QWidget* control, int row, int col) {
        grid->addWidget(control, row, col);
        RegisterControl(id, control);
    };
    add(IDC_PG_DIVIDER_RATIO_TEXT, new QLabel(QStringLiteral("[ Pulses Out Ratio ] "), ratio), 0, 0);
    add(IDC_PG_DIVIDER_INPUT_LINE, makeLine(ratio), 1, 0);
    add(IDC_PG_DIVIDER_INPUT_TEXT, new QLabel(QStringLiteral("Pulses Input"), ratio), 2, 0);
    add(IDC_PG_DIVIDER_EQUALS, new QLabel(QStringLiteral("="), ratio), 1, 1);
    add(IDC_PG_DIVIDER_VALUE, new QLineEdit(ratio), 0, 2);
    add(IDC_PG_DIVIDER_RATIO_LINE, makeLine(ratio), 1, 2);
    add(IDC_PG_DIVIDER_DENOMINATOR, new QLabel(QString::number(kRatioDenominator), ratio), 2, 2);
    add(IDC_PG_DIVIDER_UNIT, new QLabel(ratio), 0, 3);
    // Column 4 holds nothing and takes the spare width, which keeps the parts of the fraction
    // close together at the left.
    grid->setColumnStretch(4, 1);
    form.AddControl(0, ratio);
    keepControlsAtTop();
}

bool CPagePGDivider::isLinear() const
{
    return Sheet().m_nMotorKind == CWizSheet::kLinearMotor;
}

QString CPagePGDivider::parameterKey() const
{
    return isLinear() ? QStringLiteral("Pn281") : QStringLiteral("Pn201");
}

void CPagePGDivider::BuildControls()
{
    // The prompt keeps the room of its longest text.
    SetDlgItemText(IDC_PG_DIVIDER_PROMPT, Tr(promptFor(false)));
}

bool CPagePGDivider::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    EnsureBuilt();
    readValue();
    UpdateData(false);
    TranslatePage();
    return true;
}

void CPagePGDivider::readValue()
{
    // The kind is noted even when the lookup below finds nothing, so OnSetActive does not read
    // again until the motor kind changes once more.
    m_nValueMotorKind = Sheet().m_nMotorKind;
    QString value;
    // A key absent from the map leaves m_nOutputPulses as it was, which is 1 on a fresh page.
    if (Sheet().ParameterMap().Lookup(parameterKey(), value))
        m_nOutputPulses = mapNumber(parameterKey());
}

void CPagePGDivider::DoDataExchange(fw::DataExchange& dx)
{
    // The flag serves for one exchange only: it is cleared here, so the next exchange checks the
    // range again.
    if (m_bSkipCheck) {
        m_bSkipCheck = 0;
        return;
    }
    const Range range = RangeFor(Sheet().m_bSerialEncoder != 0, Sheet().m_nMotorKind);
    exchangeNumber(dx, IDC_PG_DIVIDER_VALUE, m_nOutputPulses, range.minimum, range.maximum);
}

bool CPagePGDivider::OnSetActive()
{
    // Another kind of motor chosen since: the value shown is that of its own parameter.
    if (m_nValueMotorKind != Sheet().m_nMotorKind) {
        readValue();
        // The edit still shows the number of the former motor kind until the new one is pushed
        // into it.
        UpdateData(false);
    }
    ShowBanner();
    SetDlgItemText(IDC_PG_DIVIDER_UNIT,
                   Tr(isLinear() ? QStringLiteral("[ count / pitch ]") : QStringLiteral("[ pulse / rev ]")));
    SetDlgItemText(IDC_PG_DIVIDER_PARAMETER, Tr(QStringLiteral("PG Divider: ") + parameterKey()));

    const bool serialEncoder = Sheet().m_bSerialEncoder != 0;
    // The edit itself stays visible in both layouts: above the 65536 as a numerator, or alone with
    // its unit as a pulse count.
    showControls({IDC_PG_DIVIDER_DENOMINATOR, IDC_PG_DIVIDER_RATIO_LINE, IDC_PG_DIVIDER_INPUT_LINE,
                  IDC_PG_DIVIDER_RATIO_TEXT, IDC_PG_DIVIDER_INPUT_TEXT, IDC_PG_DIVIDER_EQUALS},
                 !serialEncoder);
    showControls({IDC_PG_DIVIDER_UNIT}, serialEncoder);
    SetDlgItemText(IDC_PG_DIVIDER_PROMPT, Tr(promptFor(serialEncoder)));
    SetButtonsByPosition();
    return CWizPage::OnSetActive();
}

int CPagePGDivider::OnWizardBack()
{
    // Going back does not need a valid value; the typed text stays in the edit.
    m_bSkipCheck = 1;
    return 0;
}

void CPagePGDivider::UpdateParameterMap()
{
    // Without a window the member may still hold its initial 1 instead of a number read from the
    // map, so the parameter is left alone.
    if (!HasWindow())
        return;
    const int stored = StoredValue(m_nOutputPulses, Sheet().m_bSerialEncoder != 0);
    Sheet().ParameterMap().SetAt(parameterKey(), QString::number(stored));
}
