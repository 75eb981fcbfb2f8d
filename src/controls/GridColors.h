#pragma once

#include <QColor>
#include <QPalette>

namespace controls {

// COLORREF 0x00BBGGRR to a colour; values with the top bit set name a system colour by its index
// (0x8000000F button face, 0x80000005 window, 0x80000018 info background ...), taken from the palette.
QColor colorFromColorRef(qint64 colorRef, const QPalette& palette);

// COLORREF 0x00BBGGRR to a colour, the top byte ignored.
inline QColor colorFromRgbRef(qint64 colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

// The COLORREF of an RGB colour.
qint64 colorRefFromColor(const QColor& color);

} // namespace controls
