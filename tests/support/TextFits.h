#pragma once

// Whether a control shows its text whole at the size it was laid out with, measured with the
// control's own font (the fonts differ from machine to machine).
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <gtest/gtest.h>

namespace textfits {

// Spaces at the end of a line take no room: a line breaks there.
inline int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (QString line : text.split(u'\n')) {
        while (line.endsWith(u' '))
            line.chop(1);
        widest = qMax(widest, metrics.horizontalAdvance(line.remove(u'&')));
    }
    return widest;
}

inline ::testing::AssertionResult fits(const QString& what, int needed, int available)
{
    if (needed <= available)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << '"' << what.toStdString() << "\" needs " << needed << " px, has " << available;
}

// A label's lines, a line edit's text, a button's text or a group box's title; other controls pass.
inline ::testing::AssertionResult ShowsWhole(const QWidget& control)
{
    const QFontMetrics metrics(control.font());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        const int indent = label->indent() > 0 ? label->indent() : 0;
        const int available = label->contentsRect().width() - 2 * label->margin() - indent;
        // The height the label asks for its lines at the width it has.
        const int needed =
            label->hasHeightForWidth() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        if (label->height() < needed)
            return ::testing::AssertionFailure() << '"' << label->text().toStdString() << "\" is cut below";
        return fits(label->text(), widestLine(metrics, label->text()), available);
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        // A line edit keeps a frame and a margin of 2 pixels on each side of its text.
        const int frame =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QMargins margins = edit->textMargins();
        return fits(edit->text(), metrics.horizontalAdvance(edit->text()),
                    edit->contentsRect().width() - 2 * frame - 4 - margins.left() - margins.right());
    }
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control))
        return fits(static_cast<const QAbstractButton&>(control).text(), control.sizeHint().width(),
                    control.width());
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        // What the style puts around a push button's text (its size hint adds a minimum width).
        const QStyle* style = button->style();
        const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                          2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width();
        return fits(button->text(), widestLine(metrics, button->text()) + icon + frame, button->width());
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return fits(group->title(), title.left() + widestLine(metrics, group->title()), group->width());
    }
    return ::testing::AssertionSuccess();
}

// Every label, button and group box the window shows.
inline ::testing::AssertionResult EveryTextShowsWhole(const QWidget& window)
{
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisible())
            continue;
        if (::testing::AssertionResult result = ShowsWhole(*control); !result)
            return result;
    }
    return ::testing::AssertionSuccess();
}

// A cell of a list or grid: its text, between the margins the style keeps, inside the cell, and the
// cell inside the view.
inline ::testing::AssertionResult CellShowsWhole(const QAbstractItemView& view, const QModelIndex& index)
{
    const QRect cell = view.visualRect(index);
    if (!view.viewport()->rect().contains(cell))
        return ::testing::AssertionFailure()
               << "cell " << index.row() << "," << index.column() << " lies outside the view";
    const QString text = index.data().toString();
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return fits(text, QFontMetrics(view.font()).horizontalAdvance(text) + 2 * margin, cell.width());
}

// The window with its frame on a screen of the size.
inline ::testing::AssertionResult FitsScreen(const QWidget& window, const QSize& screen = {1366, 768})
{
    const QSize size = window.frameGeometry().size();
    if (size.width() <= screen.width() && size.height() <= screen.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << window.windowTitle().toStdString() << " is " << size.width() << " x " << size.height();
}

} // namespace textfits
