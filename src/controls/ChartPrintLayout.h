#pragma once

#include "controls/ChartModel.h"

#include <QRectF>

class QPaintDevice;

// A chart laid out for a page: when the chart of the window's size, scaled into its place on the
// page, would print its smallest text below a legible size, the copy is laid out on fewer chart
// pixels (the same proportions) so that its text keeps that size; labels placed by pixel keep their
// place against the plot.
class ChartPrintLayout
{
public:
    // The smallest text a printed chart shows, in points.
    static constexpr double kMinTextPoints = 6.0;

    // The model must be resolved; target is in the device's pixels.
    ChartPrintLayout(const ChartModel& model, const QPaintDevice& device, const QRectF& target);

    // True when the chart's own layout prints legibly and no copy is needed.
    bool keepsOwnLayout() const { return m_scale >= 1.0; }
    // The chart laid out for the page (resolved); only valid when the own layout is not kept.
    ChartModel& paperModel() { return m_paper; }

private:
    static double smallestPoints(const ChartModel& model);
    void layOut(const ChartModel& model);

    double m_scale = 1.0; // chart pixels of the copy per chart pixel of the window
    ChartModel m_paper;
};
