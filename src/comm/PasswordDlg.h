#pragma once

#include "fw/Dialog.h"

#include <QString>

// What the password dialog needs of the drive connection (the main frame provides it).
class PasswordDriveLink
{
public:
    virtual ~PasswordDriveLink() = default;

    virtual bool IsOnLine() const = 0;
    // Sets the request tag and queues a "W" request (four hexadecimal address digits, four data
    // digits, mode 0 read or 1 write) through the Terminal engine.
    virtual void SendDriveRequest(int requestTag, const QString& address, const QString& data, int mode) = 0;
};

// Asks for the 4-digit access code of the special-purpose motor functions. OK with the right code
// ends with IDOK and, on-line, unlocks the drive with one write; a wrong code keeps it open.
class CPasswordDlg : public fw::Dialog
{
    Q_OBJECT
public:
    static constexpr int kUnlockRequestTag = 9;
    static inline const QString kUnlockRegister = QStringLiteral("2004");
    static inline const QString kUnlockValue = QStringLiteral("9153");

    explicit CPasswordDlg(PasswordDriveLink& drive, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    QString m_strEntry;
    QString m_strNotice;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    PasswordDriveLink& m_drive;
};
