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

    // The build the dialog opens with: the choice kept in the INI file, the newest without one.
    static int PreselectedBuild();
    // The database file name OK gives for the build (a build not in the list keeps currentName) and the
    // user-interface language: the language's own database when the folder holds it.
    static QString DatabaseName(int build, const QString& currentName, const QString& language,
                                const QString& folder);

    QComboBox* m_cbVersion = nullptr;
};
