#pragma once

#include "controls/ChartLayout.h"
#include "controls/ChartModel.h"

class QColor;
class QFont;
class QPainter;
class QPen;

// Paints a resolved chart model in chart pixels; the caller's painter
// transform places it on the screen, a printer page or a picture.
class ChartRenderer
{
public:
    ChartRenderer(const ChartModel& model, QPainter& painter);
    void paint();

private:
    void paintBackgrounds();
    void paintGrids();
    void paintSeries();
    void paintGroup(int group);
    void paintAxes();
    void paintAxis(const ChartAxisNode& axis);
    void paintValueAxisTitles();
    void paintMarkers();
    void paintTitles();
    void paintLegend();
    void paintLabels();
    void paintLabel(const ChartLabelNode& label);
    QFont fontOf(const ChartFontNode& node) const;
    QColor backgroundOf(const ChartColorsNode& colors) const;
    QColor foregroundOf(const ChartColorsNode& colors) const;
    QPen linePen(const ChartLineStyleNode& line, const QColor& background) const;

    const ChartModel& m_model;
    QPainter& m_painter;
    ChartLayout m_layout;
    double m_fontScale = 1.0; // chart font resolution over the device's
    bool m_bPaper = false;    // a printer: lines in colours that read on paper
};
