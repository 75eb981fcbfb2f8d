/*
 * A widget that shows one shared chart model and draws it through a single render path on the
 * screen, on paper and into an image. The getters hand out handles that share the model, and a
 * change to the model comes back through its observer pointer as a repaint request. The layout is
 * resolved again before each drawing and each title tool tip, so both work from the model's
 * current state. Mouse events leave as signals with numeric button and shift codes.
 */
#include "controls/Chart2D.h"

#include "controls/ChartLayout.h"
#include "controls/ChartPrintLayout.h"
#include "controls/ChartRenderer.h"
#include "controls/InputCodes.h"

#include <QImage>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QToolTip>

CChart2D::CChart2D(QWidget* parent)
    : QWidget(parent)
    , m_model(std::make_shared<ChartModel>())
{
    m_model->observer = this;
    // Without tracking, Qt reports moves only while a button is held, and MouseMove would stay
    // silent on hovering.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so the drawing has to cover the whole
    // widget or old pixels stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CChart2D::~CChart2D()
{
    // Handles held elsewhere keep the model; it must not call back into a dead widget.
    m_model->observer = nullptr;
}

// setParent hides the widget, so show has to come after it; the geometry is relative to the new
// parent and is therefore set after it too.
bool CChart2D::Create(QWidget* parent, const QRect& rect, int controlId)
{
    setParent(parent);
    setGeometry(rect);
    setProperty("controlId", controlId);
    show();
    return true;
}

// The handle takes the shared model along with the pointer into it, so the header stays alive even
// if the handle outlives the widget.
CChartTitle CChart2D::GetTitle1() const
{
    return CChartTitle(m_model, &m_model->header);
}

CChartTitle CChart2D::GetTitle2() const
{
    return CChartTitle(m_model, &m_model->footer);
}

CChartLegend CChart2D::GetLegend() const
{
    return CChartLegend(m_model, &m_model->legend);
}

CChartColors CChart2D::GetColors() const
{
    return CChartColors(m_model, &m_model->colors);
}

CChartArea CChart2D::GetChartArea() const
{
    return CChartArea(m_model);
}

CChartGroups CChart2D::GetChartGroups() const
{
    return CChartGroups(m_model);
}

CChartLabels CChart2D::GetChartLabels() const
{
    return CChartLabels(m_model);
}

bool CChart2D::GetBatch() const
{
    return m_model->batch;
}

void CChart2D::SetBatch(bool batch)
{
    m_model->batch = batch;
    m_model->changed();
}

bool CChart2D::GetProperty13() const
{
    return m_model->property13;
}

// Unlike SetBatch this does not call changed(), so setting the value asks for no repaint by
// itself.
void CChart2D::SetProperty13(bool value)
{
    m_model->property13 = value;
}

namespace {

// The resolved model drawn into target, scaled from its own size.
void renderModel(const ChartModel& model, QPainter& painter, const QRectF& target)
{
    const QSize chartSize = model.size;
    // An empty chart size would make the scale factors below divide by zero.
    if (chartSize.isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // The two directions scale separately: a 400 x 300 chart in an 800 x 900 target is stretched
    // by 2 and 3. A caller that wants the proportions kept must pass a target that has them.
    painter.scale(target.width() / chartSize.width(), target.height() / chartSize.height());
    // Set after the scaling, so it is in chart units, and intersected so that a clip the caller
    // set still holds.
    painter.setClipRect(QRect(QPoint(0, 0), chartSize), Qt::IntersectClip);
    ChartRenderer(model, painter).paint();
    painter.restore();
}

} // namespace

void CChart2D::render(QPainter& painter, const QRectF& target) const
{
    ChartLayout::resolve(*m_model);
    // On paper the chart is laid out anew where its own layout would print its text too small.
    if (dynamic_cast<const QPagedPaintDevice*>(painter.device())) {
        ChartPrintLayout paper(*m_model, *painter.device(), target);
        if (!paper.keepsOwnLayout()) {
            renderModel(paper.paperModel(), painter, target);
            return;
        }
    }
    renderModel(*m_model, painter, target);
}

// Draws on the caller's painter, which must already be active and stays so. The right and bottom
// edges are exclusive: left 10 and right 110 give a width of 100.
bool CChart2D::Method17(QPainter* painter, long left, long top, long right, long bottom, long, long)
{
    if (!painter || !painter->isActive() || right <= left || bottom <= top)
        return false;
    render(*painter, QRectF(QPointF(left, top), QPointF(right, bottom)));
    return true;
}

// Created at first use and then kept, so later changes to its settings last; the orientation
// follows the widget's size at that first call only.
QPrinter& CChart2D::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A chart wider than tall fills more of a page across.
        if (width() > height())
            m_printer->setPageOrientation(QPageLayout::Landscape);
    }
    return *m_printer;
}

bool CChart2D::Method18(long, long, long, long, long, long)
{
    QPrinter& target = printer();
    QPainter painter;
    if (!painter.begin(&target))
        return false;
    // The paint rectangle is measured from the paper's corner but the painter's origin is the
    // printable area's, so the rectangle is moved to 0, 0.
    const QRectF page = target.pageLayout()
                            .paintRectPixels(target.resolution())
                            .translated(-target.pageLayout().paintRectPixels(target.resolution()).topLeft());
    // The largest size with the chart's proportions, centred across and placed at the top: a 400 x
    // 800 chart on a 4000 x 6000 page becomes 3000 x 6000 with 500 free on each side.
    const QSizeF chart = QSizeF(size()).scaled(page.size(), Qt::KeepAspectRatio);
    const QRectF rect(page.left() + (page.width() - chart.width()) / 2, page.top(), chart.width(),
                      chart.height());
    render(painter, rect);
    return painter.end();
}

QImage CChart2D::toImage() const
{
    QImage image(size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so whatever the chart leaves undrawn comes out black.
    image.fill(Qt::black);
    QPainter painter(&image);
    render(painter, QRectF(QPointF(0, 0), QSizeF(size())));
    return image;
}

bool CChart2D::Method20(const QString& fileName, long)
{
    if (fileName.isEmpty() || size().isEmpty())
        return false;
    // Written beside the old file and renamed over it, so an interrupted export leaves the old one whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !toImage().save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    // The old file is replaced only here; a failure to write out or rename is reported as false.
    return file.commit();
}

void CChart2D::chartModelChanged()
{
    // Only schedules a paint, so several changes in a row are merged into one.
    update();
}

bool CChart2D::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && showTitleToolTip(static_cast<const QHelpEvent&>(*event)))
        return true;
    // Where no shortened title is hit, the widget's ordinary tool tip handling still applies.
    return QWidget::event(event);
}

// A value axis's title shortened on the chart shows whole in a tool tip over it.
bool CChart2D::showTitleToolTip(const QHelpEvent& event)
{
    ChartLayout::resolve(*m_model);
    for (const ChartLayout::AxisTitle& title : ChartLayout(*m_model).valueAxisTitles(*m_model)) {
        if (title.elided() && title.rect.contains(event.pos())) {
            QToolTip::showText(event.globalPos(), title.text, this, title.rect);
            return true;
        }
    }
    return false;
}

void CChart2D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    render(painter, QRectF(rect()));
    // Emitted while the painter is still active, so a directly connected slot can draw over the
    // chart; the pointer is dead once this handler returns.
    emit Repainted(&painter, 0, 0, width(), height());
}

void CChart2D::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    const QPoint p = event->position().toPoint();
    emit MouseDown(controls::buttonCodeOf(event->button()), controls::shiftStateOf(event->modifiers()), p.x(),
                   p.y());
}

void CChart2D::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A move has no button of its own, so the buttons held down are reported.
    emit MouseMove(controls::buttonCodeOf(event->buttons()), controls::shiftStateOf(event->modifiers()),
                   p.x(), p.y());
}

void CChart2D::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const bool click = m_pressed && !m_afterDoubleClick && rect().contains(p);
    // Both flags are reset before the signals, so a slot that runs its own event loop starts from
    // a clear state.
    m_pressed = false;
    m_afterDoubleClick = false;
    emit MouseUp(controls::buttonCodeOf(event->button()), controls::shiftStateOf(event->modifiers()), p.x(),
                 p.y());
    if (click)
        emit Click();
}

// Qt sends this in place of the second press, so the signals run MouseDown, MouseUp, Click,
// DblClick, MouseUp.
void CChart2D::mouseDoubleClickEvent(QMouseEvent*)
{
    // A double click ends in a mouse up without a second click.
    m_pressed = true;
    m_afterDoubleClick = true;
    emit DblClick();
}
