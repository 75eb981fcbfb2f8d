#include "controls/ChartPrintLayout.h"

#include "controls/ChartLayout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// The resolution at which the chart's point sizes become chart pixels, as the renderer has it.
double textDotsPerInch()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::round(screen->logicalDotsPerInchY()) : 96.0;
}

// Pixels of the window's chart within this distance of a plot edge keep their distance to it (labels
// placed against an edge); farther in they keep their share of the plot.
constexpr double kEdgeBand = 100.0;

// A pixel of the window's chart on the copy: outside the plot it keeps its distance to the near edge
// of the plot; inside, near an edge likewise, the rest of the plot stretched between.
double mapAcross(double value, double from0, double from1, double to0, double to1)
{
    if (value <= from0)
        return to0 + (value - from0);
    if (value >= from1)
        return to1 + (value - from1);
    if (from1 - from0 <= 2 * kEdgeBand || to1 - to0 <= 2 * kEdgeBand)
        return to0 + (value - from0) * (to1 - to0) / (from1 - from0);
    if (value - from0 <= kEdgeBand)
        return to0 + (value - from0);
    if (from1 - value <= kEdgeBand)
        return to1 - (from1 - value);
    return to0 + kEdgeBand +
           (value - from0 - kEdgeBand) * (to1 - to0 - 2 * kEdgeBand) / (from1 - from0 - 2 * kEdgeBand);
}

} // namespace

ChartPrintLayout::ChartPrintLayout(const ChartModel& model, const QPaintDevice& device, const QRectF& target)
{
    const QSize size = model.size;
    const double smallest = smallestPoints(model);
    const int deviceDpi = device.logicalDpiY();
    if (size.isEmpty() || target.isEmpty() || smallest <= 0 || deviceDpi <= 0)
        return;
    const double devicePerChart = std::min(target.width() / size.width(), target.height() / size.height());
    const double printedPoints = smallest * textDotsPerInch() / deviceDpi * devicePerChart;
    m_scale = printedPoints / kMinTextPoints;
    if (m_scale < 1.0)
        layOut(model);
}

double ChartPrintLayout::smallestPoints(const ChartModel& model)
{
    double smallest = 0.0;
    const auto take = [&smallest](const ChartFontNode& font, bool shown) {
        if (shown && font.size > 0 && (smallest <= 0 || font.size < smallest))
            smallest = font.size;
    };
    for (const ChartAxisNode& axis : model.area.axes)
        take(axis.font, true);
    take(model.header.font, !model.header.text.text.isEmpty());
    take(model.footer.font, !model.footer.text.text.isEmpty());
    for (const ChartLabelNode& label : model.labels)
        take(label.font, label.shown && !label.text.text.isEmpty());
    return smallest;
}

void ChartPrintLayout::layOut(const ChartModel& model)
{
    const QRect plot = ChartLayout(model).plotRect();
    m_paper = model;
    m_paper.observer = nullptr;
    m_paper.size = QSize(std::max(1, qRound(model.size.width() * m_scale)),
                         std::max(1, qRound(model.size.height() * m_scale)));
    ChartLayout::resolve(m_paper);
    const QRect paperPlot = ChartLayout(m_paper).plotRect();
    for (ChartLabelNode& label : m_paper.labels) {
        if (label.attach != 0)
            continue;
        label.pixel.x = qRound(
            mapAcross(double(label.pixel.x), plot.left(), plot.right(), paperPlot.left(), paperPlot.right()));
        label.pixel.y = qRound(
            mapAcross(double(label.pixel.y), plot.top(), plot.bottom(), paperPlot.top(), paperPlot.bottom()));
    }
}
