/*
 * Edits three ratios as six whole numbers, each kept in the map as a high and a low parameter. The
 * kRatios table ties each member to its edit and its pair of keys, and loading, exchanging and
 * writing all loop over it. A row that is missing or has its keys swapped would therefore go wrong
 * in every one of these steps. Loading joins the two halves into one number and UpdateParameterMap
 * splits it again.
 */
#include "wizard/PageUserUnits.h"

#include "comm/ParameterValueText.h"
#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "parameters/ParameterMap.h"
#include "res/ResourceIds.h"
#include "wizard/NumberEntry.h"
#include "wizard/WizSheet.h"

using namespace res;

// In the order the apply writes them: position, speed, acceleration, numerator first.
const CPageUserUnits::Ratio CPageUserUnits::kRatios[] = {
    {&CPageUserUnits::m_nPositionNumerator, IDC_USER_UNITS_POSITION_NUMERATOR, "Pn2B1", "Pn2B0"},
    {&CPageUserUnits::m_nPositionDenominator, IDC_USER_UNITS_POSITION_DENOMINATOR, "Pn2B3", "Pn2B2"},
    {&CPageUserUnits::m_nSpeedNumerator, IDC_USER_UNITS_SPEED_NUMERATOR, "Pn2B5", "Pn2B4"},
    {&CPageUserUnits::m_nSpeedDenominator, IDC_USER_UNITS_SPEED_DENOMINATOR, "Pn2B7", "Pn2B6"},
    {&CPageUserUnits::m_nAccelNumerator, IDC_USER_UNITS_ACCEL_NUMERATOR, "Pn2B9", "Pn2B8"},
    {&CPageUserUnits::m_nAccelDenominator, IDC_USER_UNITS_ACCEL_DENOMINATOR, "Pn2BB", "Pn2BA"},
};

CPageUserUnits::CPageUserUnits(CWizSheet& sheet)
    : CWizPage(sheet, IDD_WIZ_USER_UNITS,
               {QStringLiteral("User Units"),
                QStringLiteral(
                    "The drive allows you to set your own units for position, speed and acceleration.")})
{
    fw::FormBuilder form(*this);
    form.BeginGroup(QStringLiteral("1 User Position Unit ="));
    form.AddEdit(IDC_USER_UNITS_POSITION_NUMERATOR, QStringLiteral("[ Encoder counts ]"));
    form.AddEdit(IDC_USER_UNITS_POSITION_DENOMINATOR, QStringLiteral("/"));
    form.BeginGroup(QStringLiteral("1 User Speed Unit ="));
    form.AddEdit(IDC_USER_UNITS_SPEED_NUMERATOR, QStringLiteral("[ Encoder counts ]"));
    form.AddEdit(IDC_USER_UNITS_SPEED_DENOMINATOR, QStringLiteral("/ [ msec ]"));
    form.BeginGroup(QStringLiteral("1 User Acceleration Unit ="));
    form.AddEdit(IDC_USER_UNITS_ACCEL_NUMERATOR, QStringLiteral("[ Encoder counts ]"));
    form.AddEdit(IDC_USER_UNITS_ACCEL_DENOMINATOR, QStringLiteral("/ [ (10*msec)^2 ]"));
    form.EndGroup();
    keepControlsAtTop();
}

bool CPageUserUnits::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    for (const Ratio& ratio : kRatios) {
        const QString combined =
            comm::CombineInt32Value(Sheet().MapValue(ratio.highKey), Sheet().MapValue(ratio.lowKey));
        // The pointer to member selects the field named by the table row, which lets one loop fill
        // all six fields.
        this->*ratio.member = wizard::MapNumberOf(combined);
    }
    UpdateData(false);
    TranslatePage();
    return true;
}

void CPageUserUnits::DoDataExchange(fw::DataExchange& dx)
{
    // The minimum of 1 keeps zero out of the denominators. The maximum, 0x3FFFFFFF or 1073741823,
    // fits in an int.
    for (const Ratio& ratio : kRatios)
        exchangeNumber(dx, ratio.editId, this->*ratio.member, 1, kMaxRatioTerm);
}

bool CPageUserUnits::OnSetActive()
{
    ShowBanner();
    return CWizPage::OnSetActive();
}

int CPageUserUnits::OnWizardNext()
{
    // Only the position ratio is held to the limits; the speed and acceleration terms are checked
    // one by one in the exchange.
    return nextWithRatioInLimit(
        m_nPositionNumerator, m_nPositionDenominator,
        QStringLiteral("The User position unit quotient is not in the limit.\n(0.01 <= "
                       "quotient <= 100 )"),
        IDC_USER_UNITS_POSITION_NUMERATOR);
}

void CPageUserUnits::UpdateParameterMap()
{
    // Without a window the members may still be 0, which is below the minimum the edits accept.
    if (!HasWindow())
        return;
    parameters::ParameterMap& map = Sheet().ParameterMap();
    for (const Ratio& ratio : kRatios) {
        QString high;
        QString low;
        // When a number cannot be split, neither half is written, so the map never gets a new half
        // beside an old one.
        if (!comm::SplitInt32Value(QString::number(this->*ratio.member), high, low))
            continue;
        map.SetAt(QString::fromLatin1(ratio.lowKey), low);
        map.SetAt(QString::fromLatin1(ratio.highKey), high);
    }
}
