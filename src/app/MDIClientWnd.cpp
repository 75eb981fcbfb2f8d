#include "app/MDIClientWnd.h"

#include "res/ResourceIds.h"
#include "res/ShellResources.h"

#include <QEvent>
#include <QMdiArea>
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
    if (!m_pArea)
        return;
    const QSize client = m_pArea->viewport()->size();
    if (client.isEmpty())
        return;
    QPixmap background(client);
    QPainter painter(&background);
    OnEraseBkgnd(painter, client);
    painter.end();
    m_pArea->setBackground(QBrush(background));
    m_pArea->viewport()->update();
}

bool CMDIClientWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pArea && watched == m_pArea->viewport() && event->type() == QEvent::Resize)
        OnSize();
    return QObject::eventFilter(watched, event);
}
