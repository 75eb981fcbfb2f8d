#pragma once

#include "controls/ChartModel.h"
#include "controls/ChartObjects.h"

#include <QWidget>

#include <memory>

class QHelpEvent;
class QPainter;
class QPrinter;

// The 2-D chart: two groups of series over a shared x axis ("y" for group 1,
// "y2" for group 2), labels, markers and titles, painted by one render path for
// the screen, the printer and bitmap files. Chart pixels are widget pixels.
class CChart2D : public QWidget, private ChartModelObserver
{
    Q_OBJECT

public:
    explicit CChart2D(QWidget* parent = nullptr);
    ~CChart2D() override;

    // Places the chart in its parent with a control id (the "controlId" property).
    bool Create(QWidget* parent, const QRect& rect, int controlId);

    CChartTitle GetTitle1() const;
    CChartTitle GetTitle2() const;
    CChartLegend GetLegend() const;
    CChartColors GetColors() const;
    CChartArea GetChartArea() const;
    CChartGroups GetChartGroups() const;
    CChartLabels GetChartLabels() const;

    // TRUE before a run of changes, FALSE after; nothing repaints in between.
    bool GetBatch() const;
    void SetBatch(bool batch);
    bool GetProperty13() const;
    void SetProperty13(bool value);

    // Draws the chart into a painter, scaled into the rectangle (left, top,
    // right, bottom); the two last values are presentation settings.
    bool Method17(QPainter* painter, long left, long top, long right, long bottom, long, long);
    // Prints the chart on one page of the chart's printer, as large as fits.
    bool Method18(long, long, long, long, long, long);
    // Saves the chart as a Windows bitmap file of the chart's size; false when it cannot be written.
    bool Method20(const QString& fileName, long);

    // The printer of Method18 (the system's default printer until changed).
    QPrinter& printer();

    // The chart as a picture of its own size (what Method20 writes).
    QImage toImage() const;
    // The one render path: the chart of the current size drawn into target.
    void render(QPainter& painter, const QRectF& target) const;

signals:
    // Buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; chart pixels.
    void MouseDown(short button, short shift, long x, long y);
    void MouseMove(short button, short shift, long x, long y);
    void MouseUp(short button, short shift, long x, long y);
    void Click();
    void DblClick();
    // Raised at the end of each screen paint; handlers may draw on the chart with
    // the painter (it is only valid during the call). The rectangle is the chart's.
    void Repainted(QPainter* painter, long left, long top, long right, long bottom);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool showTitleToolTip(const QHelpEvent& event);
    void chartModelChanged() override;
    QSize chartModelSize() const override { return size(); }

    std::shared_ptr<ChartModel> m_model;
    std::unique_ptr<QPrinter> m_printer;
    bool m_afterDoubleClick = false;
    bool m_pressed = false;
};
