/*
 * Packs Qt's modifier and mouse button flags into small bit masks that combine, so Shift with Alt
 * gives 1 | 4 = 5 and no known flag gives 0.
 */
#include "controls/InputCodes.h"

namespace controls {

short shiftStateOf(Qt::KeyboardModifiers modifiers)
{
    short shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

short buttonCodeOf(Qt::MouseButtons buttons)
{
    short code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

} // namespace controls
