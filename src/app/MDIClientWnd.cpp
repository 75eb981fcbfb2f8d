#include "app/MDIClientWnd.h"

#include "res/ResourceIds.h"
#include "res/ShellResources.h"

#include <QEvent>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>

CMDIClientWnd::CMDIClientWnd(QObject* parent)
    : QObject(parent)
{}

bool CMDIClientWnd::SubclassWindow(QMdiArea* area)
{
    if (!area || m_pArea)
        return false;
    m_pArea = area;
    // The area fills nothing itself: its viewport is painted here, wholly.
    m_pArea->setBackground(Qt::NoBrush);
    m_pArea->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pArea->viewport()->installEventFilter(this);
    OnSize();
    return true;
}

bool CMDIClientWnd::LoadBitmap(int id)
{
    m_bitmap = res::LoadBitmap(id);
    return !m_bitmap->isNull();
}

const QPixmap& CMDIClientWnd::bitmap() const
{
    // The background is read when it is first painted.
    if (!m_bitmap)
        m_bitmap = res::LoadBitmap(res::IDB_MDI_BACKGROUND);
    return *m_bitmap;
}

QPoint CMDIClientWnd::BitmapOrigin(const QSize& client) const
{
    // Integer division truncates towards zero, as the offsets of a larger bitmap must.
    const QSize size = bitmap().size();
    return {(client.width() - size.width()) / 2, (client.height() - size.height()) / 2};
}

void CMDIClientWnd::OnEraseBkgnd(QPainter& painter, const QSize& client) const
{
    const QColor workspace = m_pArea ? m_pArea->palette().color(QPalette::Dark) : QColor(Qt::darkGray);
    painter.fillRect(QRect(QPoint(0, 0), client), workspace);
    if (!bitmap().isNull())
        painter.drawPixmap(BitmapOrigin(client), bitmap());
}

void CMDIClientWnd::OnSize()
{
    // The bitmap moves with the centre: all of the client is painted again.
    if (m_pArea)
        m_pArea->viewport()->update();
}

bool CMDIClientWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pArea && watched == m_pArea->viewport()) {
        if (event->type() == QEvent::Resize)
            OnSize();
        else if (event->type() == QEvent::Paint)
            paintBackground(static_cast<QPaintEvent&>(*event));
    }
    return QObject::eventFilter(watched, event);
}

void CMDIClientWnd::paintBackground(const QPaintEvent& event) const
{
    QWidget* viewport = m_pArea->viewport();
    QPainter painter(viewport);
    painter.setClipRegion(event.region());
    OnEraseBkgnd(painter, viewport->size());
}
