/*
 * Collects the options for an autotuning run and hands them to the tuning sequence. Opening the
 * form requests the inertia ratio from the drive, and the reply, arriving through
 * ShowInertiaRatio, unlocks Start and the command filter. UpdateData carries values between
 * members and controls by way of DoDataExchange, which also checks the ratio's range. Start copies
 * the choices into the sequence in ApplyChoices, whereas the command filter is written as soon as
 * its box is ticked. Both Start and Cancel clear the window pointers held by the sequence.
 */
#include "tuning/AutotuningDlg.h"

#include "comm/DriveState.h"
#include "comm/TuningSequence.h"
#include "controls/TextLabel.h"
#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"
#include "tuning/TuningHost.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include <initializer_list>

namespace tuning {

namespace {

using namespace res;

// Red: the lowest byte of the packed colour is the red part.
constexpr long kWarningColor = 0x0000FF;
constexpr int kWarningPoints = 8;

// A group of radio buttons and the index of the checked one (-1 for none).
void ExchangeRadio(fw::DataExchange& dx, std::initializer_list<int> ids, int& index)
{
    int position = 0;
    int found = -1;
    for (const int id : ids) {
        // When loading, only the button at index gets 1: index 1 of two buttons gives 0, then 1,
        // and -1 checks none. When saving, the 0 is a starting value for dx.Check to fill in.
        int check = dx.m_bSaveAndValidate ? 0 : int(position == index);
        dx.Check(id, check);
        if (check)
            found = position;
        ++position;
    }
    if (dx.m_bSaveAndValidate)
        index = found;
}

} // namespace

// The sequence, the drive state and the host are held by reference and must outlive the window.
CAutotuningDlg::CAutotuningDlg(comm::TuningSequence& tuning, const comm::DriveState& drive, TuningHost& host,
                               QWidget* parent)
    : fw::Dialog(parent)
    , m_tuning(tuning)
    , m_drive(drive)
    , m_host(host)
{
    setWindowTitle(QStringLiteral("Autotuning"));
    buildForm();
}

void CAutotuningDlg::buildForm()
{
    fw::FormBuilder form(*this);
    auto* warning = new CTextLabel(this);
    warning->SetText(
        QStringLiteral("Pressing Start in Fine Tuning moves the axis.\nMove the axis to the centre of "
                       "its travel first."));
    form.AddControl(IDC_TUNING_WARNING, warning);
    form.BeginGroup(QStringLiteral("Tuning"));
    form.AddRadioButton(IDC_TUNING_FAST, QStringLiteral("Fast Tuning"));
    form.AddRadioButton(IDC_TUNING_FINE, QStringLiteral("Fine Tuning"));
    form.EndGroup();
    form.BeginGroup(QStringLiteral("Parameters"));
    form.AddRadioButton(IDC_TUNING_USER_PARAMETERS, QStringLiteral("With User Parameters"));
    form.AddRadioButton(IDC_TUNING_AUTO_SELECT, QStringLiteral("Auto Select Parameters"));
    form.EndGroup();
    form.AddLabel(IDC_TUNING_RATIO_LABEL, m_strRatioLabel);
    form.AddEdit(IDC_TUNING_RATIO);
    form.AddCheckBox(IDC_TUNING_OCA, QStringLiteral("Oscillation Canceling Algorithm  (OCA)"));
    form.AddCheckBox(IDC_TUNING_COMMAND_FILTER, QStringLiteral("Automatic Command Filter Setting"));
    form.AddLabel(IDC_TUNING_FILTER_LABEL, m_strCommandFilterLabel);
    form.AddCheckBox(IDC_TUNING_NOTCH_FILTER, QStringLiteral("Notch Filter in Use"));
    const std::vector<QPushButton*> buttons =
        form.AddButtonRow({{IDC_TUNING_SET_PARAMETERS, QStringLiteral("Set Parameters")},
                           {fw::IDOK, QStringLiteral("Start")},
                           {fw::IDCANCEL, QStringLiteral("Cancel")}});
    // front() is Set Parameters because it comes first in the row above; a button put before it
    // would take over this connection.
    connect(buttons.front(), &QAbstractButton::clicked, this, &CAutotuningDlg::OnSetParameters);

    // Looks the button up by id, so it must run after the controls have been added to the form.
    auto onClick = [this](int id, void (CAutotuningDlg::*handler)()) {
        connect(qobject_cast<QAbstractButton*>(GetDlgItem(id)), &QAbstractButton::clicked, this, handler);
    };
    onClick(IDC_TUNING_FAST, &CAutotuningDlg::OnFastTuning);
    onClick(IDC_TUNING_FINE, &CAutotuningDlg::OnFineTuning);
    onClick(IDC_TUNING_COMMAND_FILTER, &CAutotuningDlg::OnAutomaticCommandFilterSetting);
    onClick(IDC_TUNING_NOTCH_FILTER, &CAutotuningDlg::OnNotchFilterInUse);
}

void CAutotuningDlg::DoDataExchange(fw::DataExchange& dx)
{
    // The order of the ids gives the stored index, so it must match the meaning of m_nTuningKind
    // and m_nParameterSource: Fast Tuning is 0, Fine Tuning 1.
    ExchangeRadio(dx, {IDC_TUNING_FAST, IDC_TUNING_FINE}, m_nTuningKind);
    ExchangeRadio(dx, {IDC_TUNING_USER_PARAMETERS, IDC_TUNING_AUTO_SELECT}, m_nParameterSource);
    dx.Check(IDC_TUNING_COMMAND_FILTER, m_bCommandFilter);
    dx.Check(IDC_TUNING_NOTCH_FILTER, m_bNotchFilter);
    dx.Check(IDC_TUNING_OCA, m_bOca);
    dx.Text(IDC_TUNING_RATIO_LABEL, m_strRatioLabel);
    dx.Text(IDC_TUNING_FILTER_LABEL, m_strCommandFilterLabel);
    // Read into a local so that a refused entry never reaches m_nInertiaRatio. The limits
    // themselves are allowed: 10000 passes, 10001 fails. The message spells out the range and has
    // to change together with kMaxInertiaRatio.
    int ratio = m_nInertiaRatio;
    dx.Int(IDC_TUNING_RATIO, ratio);
    if (dx.m_bSaveAndValidate && !dx.failed() && (ratio < 0 || ratio > kMaxInertiaRatio)) {
        dx.Fail(IDC_TUNING_RATIO,
                fw::TranslateText(QStringLiteral("Please enter an integer between 0 and 10000.")));
        return;
    }
    if (!dx.failed())
        m_nInertiaRatio = ratio;
}

void CAutotuningDlg::enable(int id, bool on)
{
    if (QWidget* control = GetDlgItem(id))
        control->setEnabled(on);
}

// An id with no control, or with one that is not a button, counts as not checked.
bool CAutotuningDlg::checked(int id) const
{
    const auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    return button && button->isChecked();
}

void CAutotuningDlg::enableParameterSource(bool on)
{
    enable(IDC_TUNING_USER_PARAMETERS, on);
    enable(IDC_TUNING_AUTO_SELECT, on);
}

bool CAutotuningDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    m_tuning.RequestInertiaRatio();
    // Fast Tuning with Auto Select is the starting choice, and the parameter source is greyed out
    // to match, as OnFastTuning does. These members reach the controls only with UpdateData(false)
    // below, so they must be set before it.
    m_nTuningKind = 0;
    m_nParameterSource = 1;
    enableParameterSource(false);
    enable(fw::IDOK, false);
    enable(IDC_TUNING_COMMAND_FILTER, false);
    bool versionOk = false;
    // The version text is read as hexadecimal: "0304" becomes 0x304 and switches the OCA box off,
    // "0303" leaves it usable. Text that does not parse leaves it usable too, unless the motor is
    // linear.
    const int version = m_drive.m_strDriveVersion.toInt(&versionOk, 16);
    if (m_drive.m_bLinearMotor || (versionOk && version >= kOcaFirstVersion)) {
        m_bOca = false;
        enable(IDC_TUNING_OCA, false);
    }
    m_strCommandFilterLabel = QStringLiteral("Pn216: ") + QString::number(m_nCommandFilterValue);
    GetDlgItem(IDC_TUNING_FILTER_LABEL)->hide();
    UpdateData(false);
    if (auto* warning = GetDlgItemAs<CTextLabel>(IDC_TUNING_WARNING))
        warning->SetTextColor(kWarningColor).SetFontSize(kWarningPoints);
    fw::TranslateWindow(this);
    return true;
}

// A reply without a usable ratio changes nothing, so Start stays disabled. The ratio goes straight
// into its own field, as a full UpdateData(false) would overwrite what the user has chosen
// meanwhile.
bool CAutotuningDlg::ShowInertiaRatio(const QString& reply)
{
    const std::optional<int> ratio = m_tuning.TakeInertiaRatioReply(reply);
    if (ratio) {
        m_nInertiaRatio = *ratio;
        SetDlgItemInt(IDC_TUNING_RATIO, m_nInertiaRatio);
        enable(fw::IDOK, true);
        enable(IDC_TUNING_COMMAND_FILTER, true);
    }
    return true;
}

// Only greys out the parameter source; the selected button stays selected and is back in use when
// Fine Tuning is clicked.
void CAutotuningDlg::OnFastTuning()
{
    enableParameterSource(false);
}

void CAutotuningDlg::OnFineTuning()
{
    enableParameterSource(true);
}

void CAutotuningDlg::OnAutomaticCommandFilterSetting()
{
    m_bCommandFilter = checked(IDC_TUNING_COMMAND_FILTER);
    m_strCommandFilterLabel = QStringLiteral("Pn216: ") + QString::number(m_nCommandFilterValue);
    QWidget* label = GetDlgItem(IDC_TUNING_FILTER_LABEL);
    SetDlgItemText(IDC_TUNING_FILTER_LABEL, m_strCommandFilterLabel);
    label->setVisible(m_bCommandFilter);
    // Sent on the click, not on Start, so a refusal can come back while the form is open;
    // ShowCommandFilterRefused then takes the tick away.
    if (m_bCommandFilter)
        m_tuning.WriteCommandFilter(m_nCommandFilterValue);
}

void CAutotuningDlg::ShowCommandFilterRefused()
{
    m_bCommandFilter = false;
    // setChecked does not emit clicked, so OnAutomaticCommandFilterSetting does not run again from
    // here; the member and the label are therefore reset by hand.
    if (auto* box = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_TUNING_COMMAND_FILTER)))
        box->setChecked(false);
    GetDlgItem(IDC_TUNING_FILTER_LABEL)->hide();
}

void CAutotuningDlg::OnNotchFilterInUse()
{
    m_bNotchFilter = checked(IDC_TUNING_NOTCH_FILTER);
    m_strNotchFilterValue = m_bNotchFilter ? QStringLiteral("0001") : QStringLiteral("0000");
}

void CAutotuningDlg::OnSetParameters()
{
    // The message has this window as its parent and so comes before the closing. The form ends as
    // cancelled whether or not the host could show the parameters.
    if (!m_host.ShowAutoTuningParameters())
        fw::interaction().messageBox(
            fw::TranslateText(
                QStringLiteral("No project is currently open. Therefore parameters cannot be set.")),
            {}, fw::MB_OK | fw::MB_ICONINFORMATION, this);
    OnCancel();
}

void CAutotuningDlg::OnOK()
{
    // Start and a call through comm::TuningOptionsWindow share this one path, so the ratio is
    // checked in both cases.
    ApplyChoices();
}

void CAutotuningDlg::ApplyChoices()
{
    // A ratio that is not valid keeps the window open and the choices as they were.
    if (!UpdateData(true))
        return;
    // The members are still read after this call, so ending the dialog must not destroy the
    // object.
    EndDialog(fw::IDOK);
    m_tuning.SetOptionsWindow(nullptr, nullptr);
    comm::TuningChoices& choices = m_tuning.Choices();
    choices.m_bOca = m_bOca;
    choices.m_bFastTuning = m_nTuningKind == 0;
    choices.m_bUserParameters = m_nParameterSource == 0;
    // The cast loses nothing, as UpdateData has limited the ratio to 0 to 10000, well within a
    // short.
    choices.m_nInertiaRatio = short(m_nInertiaRatio);
}

void CAutotuningDlg::OnCancel()
{
    // The sequence is detached before the base class closes the window, so it no longer holds a
    // pointer to it by then.
    m_tuning.SetOptionsWindow(nullptr, nullptr);
    fw::Dialog::OnCancel();
}

} // namespace tuning
