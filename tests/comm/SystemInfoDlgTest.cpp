// The system information window: the drive's model as the identification reply gives it, the version
// and build of the drive; the motor lines stay hidden.
#include "comm/SystemInfoDlg.h"
#include "res/ResourceIds.h"
#include "support/QStringPrinter.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(SystemInfoWindow, ShowsTheDriveLinesOnlyAndTheModelOnceItIsKnown)
{
    CSystemInfoDlg dialog;
    dialog.SetDriveSoftware(QStringLiteral("300"), QStringLiteral("301"));
    dialog.OnInitDialog();
    dialog.show();
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_SYSINFO_DRIVE), "Drive :  ");
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_SYSINFO_DRIVE_VERSION),
              "Drive Software Version :  300 ( Build 301 )");
    dialog.SetDriveModel(QStringLiteral("TVN-A04"));
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_SYSINFO_DRIVE), "TVN-A04");

    QStringList visible;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            visible << label->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            visible << group->title();
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            visible << button->text();
    }
    visible.sort();
    EXPECT_EQ(visible, (QStringList{"Drive Information", "Drive Software Version :  300 ( Build 301 )", "OK",
                                    "TVN-A04"}));
}

} // namespace
