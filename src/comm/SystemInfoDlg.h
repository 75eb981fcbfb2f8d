#pragma once

#include "fw/Dialog.h"

#include <QString>

// Help > System Information: the connected drive's model, asked from the drive while the window opens.
// The other lines (software version, motor, option board) are laid out but hidden: nothing fills them.
class CSystemInfoDlg : public fw::Dialog
{
    Q_OBJECT
public:
    explicit CSystemInfoDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // The model name from the identification reply.
    void SetDriveModel(const QString& model);
    // The drive gave no model: the Drive line shows its label alone, as before an answer.
    void ShowModelNotRead();

    static inline const QString kModelNotReadText = QStringLiteral("The drive did not report its model.");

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
