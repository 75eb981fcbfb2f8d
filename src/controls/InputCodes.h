#pragma once

#include <Qt>

namespace controls {

// Shift argument of the controls' key and mouse events: 1 Shift, 2 Ctrl, 4 Alt.
short shiftStateOf(Qt::KeyboardModifiers modifiers);
// Mouse button argument of the controls' mouse events: 1 left, 2 right, 4 middle.
short buttonCodeOf(Qt::MouseButtons buttons);

} // namespace controls
