/*
 * Measures the widest text in the edit's font, adds the margins and lets the style add its frame,
 * so the result follows the style in use.
 */
#include "controls/EditWidth.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace controls {

int EditWidthFor(const QLineEdit& edit, const QStringList& texts)
{
    const QFontMetrics metrics(edit.font());
    // Stays 0 for an empty list, which leaves the width of margins and frame.
    int widest = 0;
    for (const QString& text : texts)
        widest = qMax(widest, metrics.horizontalAdvance(text));
    constexpr int kTextMargin = 2; // a line edit keeps it on each side of its text
    const QMargins margins = edit.textMargins();
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QSize text(widest + 2 * kTextMargin + margins.left() + margins.right(), metrics.height());
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &edit).width();
}

} // namespace controls
