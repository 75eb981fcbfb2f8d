/*
 * Translates Qt keys to the grid's key codes and back, by arithmetic for digits, letters and
 * function keys and through one shared table for the rest. Some Qt keys share a code, so a round
 * trip may return a different key.
 */
#include "controls/GridKeys.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace controls {

namespace {

// Order matters for qtKeyOf, which takes the first match: KEY_TAB gives Key_Tab, not Key_Backtab,
// and KEY_RETURN gives Key_Return, not Key_Enter.
constexpr std::array<std::pair<int, short>, 21> kKeys{{
    {Qt::Key_Backspace, KEY_BACK},  {Qt::Key_Tab, KEY_TAB},       {Qt::Key_Backtab, KEY_TAB},
    {Qt::Key_Return, KEY_RETURN},   {Qt::Key_Enter, KEY_RETURN},  {Qt::Key_Shift, KEY_SHIFT},
    {Qt::Key_Control, KEY_CONTROL}, {Qt::Key_Alt, KEY_MENU},      {Qt::Key_Escape, KEY_ESCAPE},
    {Qt::Key_Space, KEY_SPACE},     {Qt::Key_PageUp, KEY_PRIOR},  {Qt::Key_PageDown, KEY_NEXT},
    {Qt::Key_End, KEY_END},         {Qt::Key_Home, KEY_HOME},     {Qt::Key_Left, KEY_LEFT},
    {Qt::Key_Up, KEY_UP},           {Qt::Key_Right, KEY_RIGHT},   {Qt::Key_Down, KEY_DOWN},
    {Qt::Key_Insert, KEY_INSERT},   {Qt::Key_Delete, KEY_DELETE}, {Qt::Key_unknown, 0},
}};

} // namespace

short keyCodeOf(const QKeyEvent& event)
{
    const int key = event.key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return short(key); // digits and letters share their ASCII numbers
    // Both ranges are consecutive, so F5 becomes 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return short(KEY_F1 + (key - Qt::Key_F1));
    for (const auto& [qtKey, code] : kKeys) {
        if (qtKey == key)
            return code;
    }
    return 0;
}

int qtKeyOf(short keyCode)
{
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z'))
        return keyCode;
    if (keyCode >= KEY_F1 && keyCode < KEY_F1 + 24)
        return Qt::Key_F1 + (keyCode - KEY_F1);
    for (const auto& [qtKey, code] : kKeys) {
        // Zero means "no code", so it must not match the table's Key_unknown entry.
        if (code == keyCode && code != 0)
            return qtKey;
    }
    return 0;
}

} // namespace controls
