/*
 * Fits a rectangle into an area by treating the horizontal and vertical directions as two
 * independent spans.
 */
#include "fw/FitInside.h"

#include <QtGlobal>

namespace fw {

namespace {

struct Span
{
    int start;
    int length;
};

Span moveInside(const Span& placed, int area, int minimum)
{
    // Start 900, length 300 in an area of 1000 moves to start 700. If the minimum exceeds the
    // area, the span starts at 0 and sticks out at the end.
    const int length = qMax(minimum, qMin(placed.length, area));
    return {qMax(0, qMin(placed.start, area - length)), length};
}

Span trimInside(const Span& placed, int area, int minimum)
{
    const int start = qMax(0, placed.start);
    const int end = qMin(placed.start + placed.length, area);
    // With that same span 100 remain inside: a minimum of 100 keeps {900, 100}, a minimum of 150
    // moves it to {700, 300}.
    if (end - start >= minimum)
        return {start, end - start};
    return moveInside(placed, area, minimum);
}

} // namespace

QRect FitInside(const QRect& placed, const QSize& area, const QSize& minimum)
{
    if (area.isEmpty())
        return placed;
    const Span x = moveInside({placed.x(), placed.width()}, area.width(), minimum.width());
    const Span y = moveInside({placed.y(), placed.height()}, area.height(), minimum.height());
    return {x.start, y.start, x.length, y.length};
}

QRect TrimInside(const QRect& placed, const QSize& area, const QSize& minimum)
{
    if (area.isEmpty())
        return placed;
    const Span x = trimInside({placed.x(), placed.width()}, area.width(), minimum.width());
    const Span y = trimInside({placed.y(), placed.height()}, area.height(), minimum.height());
    return {x.start, y.start, x.length, y.length};
}

} // namespace fw
