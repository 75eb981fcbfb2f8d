#pragma once

#include "cam/CamSheetPage.h"
#include "controls/ChartObjects.h"

#include <QRect>

#include <utility>

class CChart2D;
class CCamSegment;
class QPainter;

// The "Data Graph" page: the whole current profile as one curve of master against slave; a click
// frames the segment under it.
class CCamDataGraphPage : public cam::CamSheetPage
{
    Q_OBJECT
public:
    static constexpr long FrameColor = 0x00FFFF00; // cyan, COLORREF

    CCamDataGraphPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;

    CChart2D* GetChart() const { return m_pChart; }
    // The framed segment in chart pixels; empty when none is framed.
    QRect GetFrame() const { return m_frame; }

    void FillChart();
    // Frames the first segment whose master range holds the master position under the pixel.
    void OnMouseDownChart(short button, short shift, long x, long y);
    // Prints the chart with the profile number as its title, in inverted colours.
    void PrintPage();

    // The smallest and largest point of the segment.
    static std::pair<int, int> GetSlaveRange(const CCamSegment& segment);

private:
    void frameSegmentAt(double master);
    void onRepainted(QPainter* painter);
    void invertColors();

    CChart2D* m_pChart = nullptr; // owned through the Qt parent
    CChartAxis m_xAxis;
    CChartAxis m_yAxis;
    CChartGroup m_group;
    CChartData m_data;
    QRect m_frame;
    bool m_bFramePending = false;
};
