#include "fw/ShowWindow.h"

#include <QWidget>

namespace fw {

bool ShowWindow(QWidget* window, int showCommand)
{
    if (!window)
        return false;
    const bool wasVisible = window->isVisible();
    switch (showCommand) {
    case SW_HIDE:
        window->hide();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        window->showNormal();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        window->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        window->showMaximized();
        break;
    default:
        window->show();
        break;
    }
    return wasVisible;
}

} // namespace fw
