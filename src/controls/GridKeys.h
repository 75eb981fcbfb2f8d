#pragma once

#include "controls/InputCodes.h"

#include <Qt>

class QKeyEvent;

namespace controls {

// Key codes of the grid's key events: the virtual-key numbers callers compare with.
enum GridKeyCode : short {
    KEY_BACK = 0x08,
    KEY_TAB = 0x09,
    KEY_RETURN = 0x0D,
    KEY_SHIFT = 0x10,
    KEY_CONTROL = 0x11,
    KEY_MENU = 0x12,
    KEY_ESCAPE = 0x1B,
    KEY_SPACE = 0x20,
    KEY_PRIOR = 0x21,
    KEY_NEXT = 0x22,
    KEY_END = 0x23,
    KEY_HOME = 0x24,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28,
    KEY_INSERT = 0x2D,
    KEY_DELETE = 0x2E,
    KEY_F1 = 0x70,
};

// The key code of a key event; 0 when the key has none.
short keyCodeOf(const QKeyEvent& event);
// The Qt key of a key code; 0 when unknown.
int qtKeyOf(short keyCode);

} // namespace controls
