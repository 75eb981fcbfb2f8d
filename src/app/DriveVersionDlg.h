#pragma once

#include "fw/Dialog.h"

class QComboBox;

// Asks at start-up which drive generation the user works with, remembers the choice in the
// INI file ([General] OpenBuildVer) and sets the application's database file name.
// Escape closes it without any effect.
class CDriveVersionDlg : public fw::Dialog
{
    Q_OBJECT
public:
    explicit CDriveVersionDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    QComboBox* m_cbVersion = nullptr;
};
