/*
 * Draws the current profile as one chart series and keeps a frame around one of its segments.
 * OnInitDialog fetches the chart objects that FillChart writes to, so it must run first;
 * OnSetActive then refills the curve each time the page is shown. A frame is worked out in chart
 * pixels, which need the chart's scales, so FillChart only sets a flag and the next repaint
 * computes the first frame. Clicks use the same frameSegmentAt, and the frame is painted over the
 * chart in onRepainted.
 */
#include "cam/CamDataGraphPage.h"

#include "cam/CamProfile.h"
#include "controls/Chart2D.h"
#include "controls/PrintDialog.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Given as the y of points 2 to 10 of an empty profile, so that only point 1 has a real value.
constexpr double kNoValue = 1e308;
constexpr long kEmptyPoints = 10;
constexpr long kNoSymbol = 1;
constexpr long kCircleSymbol = 2; // a lone point, which a line alone does not show

QColor colorOf(long colorref)
{
    // A COLORREF holds red in its lowest byte: 0x00FFFF00 gives red 0, green 255, blue 255.
    return QColor(int(colorref & 0xFF), int((colorref >> 8) & 0xFF), int((colorref >> 16) & 0xFF));
}

void invert(CChartColors colors)
{
    // The mask drops the bits above the 24 colour bits that ~ would set: 0x0000FF becomes
    // 0xFFFF00. A second call restores the first colour, which PrintPage relies on.
    colors.SetBackgroundColor(~colors.GetBackgroundColor() & 0xFFFFFF);
    colors.SetForegroundColor(~colors.GetForegroundColor() & 0xFFFFFF);
}

} // namespace

CCamDataGraphPage::CCamDataGraphPage()
    : cam::CamSheetPage(res::IDD_CAM_DATA_GRAPH, QStringLiteral("Data Graph"))
{
    m_pChart = new CChart2D(this);
    RegisterControl(res::IDC_CAM_CHART, m_pChart);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pChart);
    connect(m_pChart, &CChart2D::MouseDown, this, &CCamDataGraphPage::OnMouseDownChart);
    connect(m_pChart, &CChart2D::Repainted, this,
            [this](QPainter* painter, long, long, long, long) { onRepainted(painter); });
}

bool CCamDataGraphPage::OnInitDialog()
{
    cam::CamSheetPage::OnInitDialog();
    setWindowTitle(fw::TranslateText(QStringLiteral("Data Graph")));
    const CChartAxes axes = m_pChart->GetChartArea().GetAxes();
    m_xAxis = axes.GetItem(QStringLiteral("x"));
    m_yAxis = axes.GetItem(QStringLiteral("y"));
    m_group = m_pChart->GetChartGroups().GetItem(1);
    m_data = m_group.GetData();
    const cam::CamSheetOwner* owner = GetOwner();
    m_pChart->SetProperty13(owner && owner->IsDebug());
    fw::TranslateWindow(this);
    return true;
}

bool CCamDataGraphPage::OnSetActive()
{
    if (cam::CamSheetOwner* owner = GetOwner())
        owner->EnablePrint(true);
    FillChart();
    return true;
}

void CCamDataGraphPage::FillChart()
{
    const CCamProfile* profile = GetProfile();
    if (!profile)
        return;
    // The old frame is in pixels of the former curve and would be wrong on the new one.
    m_frame = QRect();
    m_data.SetBatch(true);
    m_data.SetSeriesCount(1);
    m_group.GetStyles().GetItem(1).GetSymbol().SetProperty1(profile->segments.empty() ? kCircleSymbol
                                                                                      : kNoSymbol);
    if (profile->segments.empty()) {
        m_data.SetPointCount(1, kEmptyPoints);
        m_data.SetX(1, 1, 1.0);
        m_data.SetY(1, 1, 10.0);
        for (long point = 2; point <= kEmptyPoints; ++point) {
            m_data.SetX(1, point, double(point));
            m_data.SetY(1, point, kNoValue);
        }
        m_data.SetBatch(false);
        return;
    }
    // Every point of every segment: a profile of 16 segments of 257 points has 4112.
    long reserved = 0;
    // A segment adds its start, its inner points and its end: 257 points give 1 + 255 + 1. One
    // with fewer than two points still adds its start, hence the minimum of 1.
    for (const auto& segment : profile->segments)
        reserved += std::max(segment->nPoints, 1);
    m_data.SetPointCount(1, reserved);
    long pairs = 0;
    const auto add = [this, &pairs](double x, double y) {
        ++pairs;
        m_data.SetX(1, pairs, x);
        m_data.SetY(1, pairs, y);
    };
    for (const auto& segment : profile->segments) {
        // The first and last points come from the segment's start and end fields, not from the
        // points array or the step. The curve therefore meets masterEnd exactly, even when the
        // steps do not add up to it.
        add(segment->masterStart, segment->slaveStart);
        for (int i = 1; i < segment->nPoints - 1; ++i)
            add(double(segment->masterStart) + double(i) * segment->masterStep,
                segment->points[std::size_t(i)]);
        if (segment->nPoints > 1)
            add(segment->masterEnd, segment->slaveEnd);
    }
    m_data.SetPointCount(1, pairs);
    m_data.SetBatch(false);
    // The frame waits for a repaint, because the pixel positions depend on scales the chart has
    // yet to work out for the new data.
    m_bFramePending = true;
    m_pChart->update();
}

// Needs at least max(nPoints, 1) stored points, since the result of minmax_element is
// dereferenced. Only the first nPoints count: 0, 40, 25 with nPoints 3 gives 0 and 40, whatever
// follows them.
std::pair<int, int> CCamDataGraphPage::GetSlaveRange(const CCamSegment& segment)
{
    const auto used = segment.points.begin() + std::max(segment.nPoints, 1);
    const auto [low, high] = std::minmax_element(segment.points.begin(), used);
    return {*low, *high};
}

void CCamDataGraphPage::OnMouseDownChart(short /*button*/, short /*shift*/, long x, long y)
{
    double master = 0;
    double slave = 0;
    // Only the master position picks the segment; a click far above or below the curve still
    // frames it.
    m_group.Method9(x, y, &master, &slave);
    frameSegmentAt(master);
}

void CCamDataGraphPage::frameSegmentAt(double master)
{
    m_frame = QRect();
    const CCamProfile* profile = GetProfile();
    if (profile) {
        const auto found =
            std::find_if(profile->segments.begin(), profile->segments.end(), [master](const auto& s) {
                // Both ends belong to the range, so where segments 0 to 100 and 100 to 200 meet,
                // position 100 frames the first.
                return s->masterStart <= master && master <= s->masterEnd;
            });
        if (found != profile->segments.end()) {
            const CCamSegment& segment = **found;
            const auto [low, high] = GetSlaveRange(segment);
            long left = 0, top = 0, right = 0, bottom = 0;
            m_group.Method10(segment.masterStart, high, &left, &top);
            m_group.Method10(segment.masterEnd, low, &right, &bottom);
            // The corners are sorted because pixel y usually grows downwards while values grow
            // upwards; QRect needs left/top before right/bottom.
            m_frame = QRect(QPoint(int(std::min(left, right)), int(std::min(top, bottom))),
                            QPoint(int(std::max(left, right)), int(std::max(top, bottom))));
        }
    }
    m_pChart->update();
}

void CCamDataGraphPage::onRepainted(QPainter* painter)
{
    if (m_bFramePending) {
        // The chart has its scales now: frame the first segment.
        m_bFramePending = false;
        // The flag is cleared before this call, since frameSegmentAt asks for another repaint;
        // that one draws the frame. With the flag still set, the chart would repaint without end.
        const CCamProfile* profile = GetProfile();
        if (profile && !profile->segments.empty())
            frameSegmentAt(profile->segments.front()->masterStart);
        return;
    }
    // isNull is true only for the reset frame; a frame of a single pixel has width and height 1
    // and is still drawn.
    if (m_frame.isNull() || !painter)
        return;
    painter->save();
    painter->setPen(QPen(colorOf(FrameColor), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_frame);
    painter->restore();
}

void CCamDataGraphPage::invertColors()
{
    invert(m_pChart->GetColors());
    invert(m_pChart->GetChartArea().GetPlotArea().GetColors());
}

void CCamDataGraphPage::PrintPage()
{
    const CCamProfile* profile = GetProfile();
    if (!profile)
        return;
    const cam::CamSheetOwner* owner = GetOwner();
    const QString title = fw::TranslateText(QStringLiteral("Profile %1")).arg(profile->number);
    m_pChart->printer().setDocName(title);
    if (!controls::RunPrintDialog(m_pChart->printer(), this, owner ? owner->DocumentFile() : QString()))
        return;
    // The colours of the visible chart itself are inverted, so this waits until the print dialog
    // is accepted. The title and colours are put back below whether or not printing worked.
    invertColors();
    m_pChart->GetTitle1().GetText().SetText(title);
    if (!m_pChart->Method18(1, 4, 0, 0, 0, 0))
        fw::MessageBox(fw::TranslateText(QStringLiteral("The printer could not be opened.")), {},
                       fw::MB_OK | fw::MB_ICONSTOP);
    m_pChart->GetTitle1().GetText().SetText(QString());
    invertColors();
}
