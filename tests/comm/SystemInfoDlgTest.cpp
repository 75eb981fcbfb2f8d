// The system information window: the drive's model as the identification reply gives it; the other
// lines stay hidden.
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
    dialog.OnInitDialog();
    dialog.show();
    // Until a model is set the line holds its bare caption; SetDriveModel replaces the whole text,
    // caption included.
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_SYSINFO_DRIVE), "Drive :  ");
    dialog.SetDriveModel(QStringLiteral("TVN-A04"));
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_SYSINFO_DRIVE), "TVN-A04");

    QStringList visible;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        // A child counts as visible only when its parents are shown too, hence the show() above.
        // Lines the dialog hides drop out here.
        if (!widget->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            visible << label->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            visible << group->title();
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            visible << button->text();
    }
    // findChildren follows the object tree, so sorting keeps the comparison independent of the
    // order in which the controls were created.
    visible.sort();
    EXPECT_EQ(visible, (QStringList{"Drive Information", "OK", "TVN-A04"}));
}

} // namespace
