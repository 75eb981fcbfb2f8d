#pragma once

#include "fw/Dialog.h"

#include <QString>

// Help > System Information: the connected drive's model (asked from the drive while the window opens)
// and the software version and build that it reported when going on-line. The motor and option-board
// lines are laid out but hidden: nothing fills them.
class CSystemInfoDlg : public fw::Dialog
{
    Q_OBJECT
public:
    explicit CSystemInfoDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // The model name from the identification reply.
    void SetDriveModel(const QString& model);
    // The version and build texts of the drive ("300").
    void SetDriveSoftware(const QString& version, const QString& build);

    QString m_strOptionBoardType = QStringLiteral("Option Board Type :  ");
    QString m_strDrive = QStringLiteral("Drive :  ");
    QString m_strDriveVersion = QStringLiteral("Drive Software Version :  ");
    QString m_strEncoderResolution = QStringLiteral("Encoder Resolution :  ");
    QString m_strEncoderVersion = QStringLiteral("Encoder Software Version :  ");
    QString m_strEncoderType = QStringLiteral("Encoder Type :  ");
    QString m_strInputVoltage = QStringLiteral("Input Voltage :  ");
    QString m_strMotorType = QStringLiteral("Motor Type :  ");
    QString m_strMotorCapacity = QStringLiteral("Motor Capacity :  ");

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
