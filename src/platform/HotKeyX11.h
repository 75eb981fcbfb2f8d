#pragma once

// The X11 side of the global hot key, kept apart because the X11 headers define macros that
// collide with Qt's names. Without an X11 display every function returns false.
namespace platform::x11 {

// Grabs F9 on the root window (with and without Caps/Num Lock); keyCode receives its key code.
bool GrabKeyF9(unsigned& keyCode);
void UngrabKey(unsigned keyCode);
// Whether a native xcb event is a press of that key.
bool IsKeyPress(const void* xcbEvent, unsigned keyCode);
bool ReadLockKeys(bool& caps, bool& num, bool& scroll);

} // namespace platform::x11
