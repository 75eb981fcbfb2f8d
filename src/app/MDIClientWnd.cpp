#include "app/MDIClientWnd.h"

#include "res/ResourceIds.h"
#include "res/ShellResources.h"

#include <QEvent>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>

CMDIClientWnd::CMDIClientWnd(QObject* parent)
    : QObject(parent)
{
    LoadBitmap(res::IDB_MDI_BACKGROUND);
}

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
    return !m_bitmap.isNull();
}

QPoint CMDIClientWnd::BitmapOrigin(const QSize& client) const
{
    // Integer division truncates towards zero, as the offsets of a larger bitmap must.
    return {(client.width() - m_bitmap.width()) / 2, (client.height() - m_bitmap.height()) / 2};
}

void CMDIClientWnd::OnEraseBkgnd(QPainter& painter, const QSize& client) const
{
    const QColor workspace = m_pArea ? m_pArea->palette().color(QPalette::Dark) : QColor(Qt::darkGray);
    painter.fillRect(QRect(QPoint(0, 0), client), workspace);
    if (!m_bitmap.isNull())
        painter.drawPixmap(BitmapOrigin(client), m_bitmap);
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
