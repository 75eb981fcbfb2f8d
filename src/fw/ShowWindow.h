#pragma once

class QWidget;

namespace fw {

// Show commands with the numbers that callers and stored window placements use.
enum ShowCommand : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_NORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_MAXIMIZE = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8,
    SW_RESTORE = 9,
};

// Applies a show command to any window (child frame, modeless dialog, tool window).
// Returns whether the window was visible before. Unknown commands only show the window.
bool ShowWindow(QWidget* window, int showCommand);

} // namespace fw
