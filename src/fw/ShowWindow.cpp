#include "fw/ShowWindow.h"

#include <QScreen>
#include <QWidget>

namespace fw {

namespace {

// A window maximised at its first show covers the screen's free area also where the window system
// leaves maximising to the application, instead of keeping a default size too small for its bars.
void coverScreenBeforeFirstShow(QWidget* window)
{
    if (!window->isWindow() || window->isVisible() || window->testAttribute(Qt::WA_Resized))
        return;
    if (const QScreen* screen = window->screen())
        window->setGeometry(screen->availableGeometry());
}

} // namespace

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
        coverScreenBeforeFirstShow(window);
        window->showMaximized();
        break;
    default:
        window->show();
        break;
    }
    return wasVisible;
}

} // namespace fw
