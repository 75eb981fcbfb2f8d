/*
 * Lays out the information labels and fills them from the string members. The constructor creates
 * the labels empty, DoDataExchange pairs each with its member, and a model that arrives later goes
 * into m_strDrive and reaches the window through UpdateData.
 */
#include "comm/SystemInfoDlg.h"

#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QGroupBox>
#include <QLabel>

CSystemInfoDlg::CSystemInfoDlg(QWidget* parent)
    : fw::Dialog(parent)
{
    using namespace res;
    setWindowTitle(QStringLiteral("System Information"));
    fw::FormBuilder form(*this);
    form.BeginGroup(QStringLiteral("Drive Information"));
    form.AddLabel(IDC_SYSINFO_DRIVE, {});
    // Hidden but still created, since DoDataExchange names its ID.
    form.AddLabel(IDC_SYSINFO_OPTION_BOARD, {})->hide();
    form.EndGroup();
    QGroupBox* motor = form.BeginGroup(QStringLiteral("Motor"));
    for (int id : {IDC_SYSINFO_DRIVE_VERSION, IDC_SYSINFO_MOTOR_TYPE, IDC_SYSINFO_MOTOR_CAPACITY,
                   IDC_SYSINFO_INPUT_VOLTAGE, IDC_SYSINFO_ENCODER_RESOLUTION, IDC_SYSINFO_ENCODER_VERSION,
                   IDC_SYSINFO_ENCODER_TYPE})
        form.AddLabel(id, {});
    form.EndGroup();
    motor->hide();
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}});
}

bool CSystemInfoDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    fw::TranslateWindow(this);
    return true;
}

void CSystemInfoDlg::DoDataExchange(fw::DataExchange& dx)
{
    using namespace res;
    dx.Text(IDC_SYSINFO_OPTION_BOARD, m_strOptionBoardType);
    dx.Text(IDC_SYSINFO_DRIVE, m_strDrive);
    dx.Text(IDC_SYSINFO_DRIVE_VERSION, m_strDriveVersion);
    dx.Text(IDC_SYSINFO_ENCODER_RESOLUTION, m_strEncoderResolution);
    dx.Text(IDC_SYSINFO_ENCODER_VERSION, m_strEncoderVersion);
    dx.Text(IDC_SYSINFO_ENCODER_TYPE, m_strEncoderType);
    dx.Text(IDC_SYSINFO_INPUT_VOLTAGE, m_strInputVoltage);
    dx.Text(IDC_SYSINFO_MOTOR_TYPE, m_strMotorType);
    dx.Text(IDC_SYSINFO_MOTOR_CAPACITY, m_strMotorCapacity);
}

void CSystemInfoDlg::SetDriveModel(const QString& model)
{
    // Replaces the whole line, label included, not just the part after the label; ShowModelNotRead
    // uses this to put the bare label back.
    m_strDrive = model;
    UpdateData(false);
}

void CSystemInfoDlg::ShowModelNotRead()
{
    // Translated here because TranslateWindow is called once, at opening, and does not reach text
    // set afterwards.
    SetDriveModel(fw::TranslateText(QStringLiteral("Drive :  ")));
}
