/*
 * Edits the map's Pn300 and Pn400 as two range-limited integers. Values go from the map to the
 * members and on to the edits when the page opens; a saving data exchange brings them back to the
 * members, and UpdateParameterMap writes those to the map. The exchange therefore has to run
 * before UpdateParameterMap for new entries to count.
 */
#include "wizard/PageAnalogInputs.h"

#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "parameters/ParameterMap.h"
#include "res/ResourceIds.h"
#include "wizard/WizSheet.h"

using namespace res;

namespace {
// In the units of the edit labels, speed runs from 1.50 to 30.00 V and torque from 1.0 to 10.0 V.
constexpr int kMinSpeedGain = 150;
constexpr int kMaxSpeedGain = 3000;
constexpr int kMinTorqueGain = 10;
constexpr int kMaxTorqueGain = 100;
} // namespace

CPageAnalogInputs::CPageAnalogInputs(CWizSheet& sheet)
    : CWizPage(sheet, IDD_WIZ_ANALOG_INPUTS,
               {QStringLiteral("Analog Input"),
                QStringLiteral("Set only in case of analog speed or torque reference command.\nDefines the "
                               "ratio between analog signal and reference speed or torque.")})
{
    fw::FormBuilder form(*this);
    form.BeginGroup(QStringLiteral("Speed reference input gain"));
    form.AddEdit(IDC_ANALOG_SPEED_GAIN, QStringLiteral("[ 0.01 V/rated speed ]"));
    form.BeginGroup(QStringLiteral("Torque reference input gain"));
    form.AddEdit(IDC_ANALOG_TORQUE_GAIN, QStringLiteral("[ 0.1 V/rated torque ]"));
    form.EndGroup();
    keepControlsAtTop();
}

bool CPageAnalogInputs::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    // The members must be filled before UpdateData(false), which copies them to the edits.
    m_nSpeedGain = mapNumber(QStringLiteral("Pn300"));
    m_nTorqueGain = mapNumber(QStringLiteral("Pn400"));
    UpdateData(false);
    TranslatePage();
    return true;
}

void CPageAnalogInputs::DoDataExchange(fw::DataExchange& dx)
{
    exchangeNumber(dx, IDC_ANALOG_SPEED_GAIN, m_nSpeedGain, kMinSpeedGain, kMaxSpeedGain);
    exchangeNumber(dx, IDC_ANALOG_TORQUE_GAIN, m_nTorqueGain, kMinTorqueGain, kMaxTorqueGain);
}

bool CPageAnalogInputs::OnSetActive()
{
    ShowBanner();
    return CWizPage::OnSetActive();
}

void CPageAnalogInputs::UpdateParameterMap()
{
    // A page without a window may still have its initial zeros, which would overwrite the map's
    // gains.
    if (!HasWindow())
        return;
    parameters::ParameterMap& map = Sheet().ParameterMap();
    map.SetAt(QStringLiteral("Pn300"), QString::number(m_nSpeedGain));
    map.SetAt(QStringLiteral("Pn400"), QString::number(m_nTorqueGain));
}
