/*
 * Filters the events of the area's viewport to find new child frames, and those of a frame until
 * its first show, when SizeFrame decides once whether it needs a larger size. A property on the
 * frame records that the decision was made.
 */
#include "fw/DefaultFrameSize.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace fw {

namespace {
constexpr const char* kSizedProperty = "fwDefaultSizeChecked";
}

DefaultFrameSize* DefaultFrameSize::Install(QMdiArea* area)
{
    return area ? new DefaultFrameSize(area) : nullptr;
}

DefaultFrameSize::DefaultFrameSize(QMdiArea* area)
    : QObject(area)
    , m_pViewport(area->viewport())
{
    m_pViewport->installEventFilter(this);
    // Frames already in the area sent their ChildAdded before the filter was there.
    for (QObject* child : area->viewport()->children())
        Watch(child);
}

void DefaultFrameSize::Watch(QObject* child)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(child); frame && !frame->property(kSizedProperty).toBool())
        frame->installEventFilter(this);
}

bool DefaultFrameSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pViewport && event->type() == QEvent::ChildAdded)
        Watch(static_cast<QChildEvent*>(event)->child());
    else if (event->type() == QEvent::Show)
        SizeFrame(qobject_cast<QMdiSubWindow*>(watched));
    return QObject::eventFilter(watched, event);
}

void DefaultFrameSize::SizeFrame(QWidget* frame)
{
    if (!frame || frame->property(kSizedProperty).toBool())
        return;
    frame->setProperty(kSizedProperty, true);
    frame->removeEventFilter(this);
    if (frame->isMaximized() || frame->isMinimized() || frame->height() > frame->minimumSizeHint().height())
        return;
    if (!m_pViewport)
        return;
    const QSize area = m_pViewport->size();
    // An area of 900 by 600 gives 600 by 400, unless the size hint is larger. A frame at x 500
    // then moves to 300 so its right edge stays inside; one wider than the area starts at 0.
    const QSize size = QSize(area.width() * 2 / 3, area.height() * 2 / 3).expandedTo(frame->sizeHint());
    // Where the area put the small frame, moved in as far as the larger one needs.
    const QPoint at(qMax(0, qMin(frame->x(), area.width() - size.width())),
                    qMax(0, qMin(frame->y(), area.height() - size.height())));
    frame->setGeometry(QRect(at, size));
}

} // namespace fw
