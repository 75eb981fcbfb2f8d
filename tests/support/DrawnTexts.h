/*
 * Renders a widget into a paint device that keeps no pixels and collects the text items instead.
 * The device is also its own paint engine, so text drawn by the painter comes straight back to it,
 * while shapes and pixmaps are dropped. Each text is stored with its box already mapped through
 * the painter's transform, and the list is copied out before the recorder goes.
 */
#pragma once

// The texts a widget paints, each with the box it takes on the widget: taken from the paint calls of the
// widget's own paint event, as the screen gets them.
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QScreen>
#include <QTransform>
#include <QWidget>

#include <vector>

namespace drawntexts {

struct Text
{
    QString text;
    QRectF box; // widget pixels, from the font's ascent to its descent
};

class Recorder : public QPaintDevice, private QPaintEngine
{
public:
    // Claiming every feature makes the painter leave transforms to the engine, so positions arrive
    // untransformed and drawTextItem must map them itself.
    explicit Recorder(const QSize& size)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_size(size)
    {}
    const std::vector<Text>& texts() const { return m_texts; }

    QPaintEngine* paintEngine() const override { return const_cast<Recorder*>(this); }

protected:
    // The resolution follows the primary screen, or 96 without one, because fonts sized in points
    // take their pixel size from it. At 96 dpi a width of 96 pixels reports 25 mm.
    int metric(PaintDeviceMetric metric) const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / dpi);
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }
    // The point lies on the baseline, so the top is found by subtracting the ascent: at (10, 20)
    // with ascent 12, descent 3 and width 40, the box is (10, 8) sized 40 by 15.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        m_texts.push_back({item.text(), state->transform().mapRect(box)});
    }

    QSize m_size;
    std::vector<Text> m_texts;
};

// What the widget paints now.
inline std::vector<Text> paintedBy(QWidget& widget)
{
    // The empty region means the whole widget, and the empty flags leave out child widgets, so
    // their texts are not recorded.
    Recorder recorder(widget.size());
    widget.render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    return recorder.texts();
}

} // namespace drawntexts
