#include "controls/GridColors.h"

namespace controls {

namespace {

constexpr qint64 kSystemColorFlag = 0x80000000LL;

QPalette::ColorRole roleOfSystemColor(int index)
{
    switch (index) {
    case 2:  // active caption
    case 13: // highlight
        return QPalette::Highlight;
    case 7:  // menu text
    case 9:  // caption text
    case 19: // inactive caption text
        return QPalette::WindowText;
    case 8: // window text
        return QPalette::Text;
    case 14: // highlight text
        return QPalette::HighlightedText;
    case 0:  // scroll bar
    case 15: // button face
        return QPalette::Button;
    case 6:  // window frame
    case 16: // button shadow
        return QPalette::Dark;
    case 17: // grey text
        return QPalette::PlaceholderText;
    case 18: // button text
        return QPalette::ButtonText;
    case 20: // button highlight
        return QPalette::Light;
    case 21: // 3D dark shadow
        return QPalette::Shadow;
    case 22: // 3D light
        return QPalette::Midlight;
    case 23: // info text
        return QPalette::ToolTipText;
    case 24: // info background
        return QPalette::ToolTipBase;
    case 5: // window
        return QPalette::Base;
    default: // desktop, menu, application workspace and the rest
        return QPalette::Window;
    }
}

} // namespace

QColor colorFromColorRef(qint64 colorRef, const QPalette& palette)
{
    if (colorRef & kSystemColorFlag)
        return palette.color(QPalette::Active, roleOfSystemColor(int(colorRef & 0xFF)));
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

qint64 colorRefFromColor(const QColor& color)
{
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

} // namespace controls
