#pragma once

#include "fw/Dialog.h"

// Help ▸ About: product name, software version with the drive build of the open database,
// and the trademark line.
class CAboutDlg : public fw::Dialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;

    static const char* const kSoftwareVersion;
};
