/*
 * An MDI child window that hosts the views of a document, tracks which view is active and keeps
 * itself inside its client area. Focus changes move the active view, from which GetActiveDocument
 * finds the document. Move, resize and state events record in m_placed where the frame was put;
 * keepInside fits the frame from that record whenever the client resizes or the frame is shown. A
 * close request is never carried out inside its own event: the frame is either hidden or destroyed
 * later from the event loop.
 */
#include "fw/ChildFrame.h"

#include "fw/DocTemplate.h"
#include "fw/Document.h"
#include "fw/FitInside.h"
#include "fw/MDIFrame.h"
#include "fw/ShowWindow.h"
#include "fw/View.h"
#include "fw/WindowTag.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>

namespace fw {

ChildFrame::ChildFrame(QWidget* parent)
    : QMdiSubWindow(parent)
{
    // The frame is deleted through DestroyFrame, so Qt must not delete it on a close as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, &ChildFrame::onFocusChanged);
}

ChildFrame::~ChildFrame()
{
    // The views die after this destructor and move the focus on their way out.
    disconnect(m_focusConnection);
}

bool ChildFrame::OnCreate(CreateContext& context)
{
    return OnCreateClient(context);
}

bool ChildFrame::OnCreateClient(CreateContext& context)
{
    if (!context.docTemplate)
        return false;
    std::unique_ptr<View> view = context.docTemplate->CreateView();
    if (!view)
        return false;
    setWidget(CreateView(std::move(view), context));
    return true;
}

View* ChildFrame::CreateView(std::unique_ptr<View> view, CreateContext& context)
{
    if (!view)
        return nullptr;
    View* created = view.release();
    // From here the frame owns the view as its Qt parent, and GetViews finds it among the
    // children.
    created->setParent(this);
    if (context.document)
        context.document->AddView(created);
    // The first view created becomes the active one; later ones wait for the focus or
    // SetActiveView.
    if (!m_pActiveView)
        m_pActiveView = created;
    return created;
}

void ChildFrame::SetActiveView(View* view)
{
    m_pActiveView = view;
}

Document* ChildFrame::GetActiveDocument() const
{
    View* view = m_pActiveView;
    // With no active view the first child view stands in; a frame without views has no document.
    if (!view) {
        const QList<View*> views = GetViews();
        view = views.isEmpty() ? nullptr : views.front();
    }
    return view ? view->GetDocument() : nullptr;
}

QList<View*> ChildFrame::GetViews() const
{
    return findChildren<View*>();
}

MDIFrame* ChildFrame::GetMDIFrame() const
{
    QMdiArea* area = mdiArea();
    return area ? qobject_cast<MDIFrame*>(area->window()) : nullptr;
}

void ChildFrame::InitialUpdateFrame(Document* document, bool makeVisible)
{
    const QList<View*> views = GetViews();
    if (!m_pActiveView && !views.isEmpty())
        m_pActiveView = views.front();
    for (View* view : views)
        view->OnInitialUpdate();
    if (document)
        setWindowTitle(document->GetTitle());
    if (makeVisible)
        ActivateFrame();
}

void ChildFrame::ActivateFrame(int showCommand)
{
    QMdiArea* area = mdiArea();
    if (showCommand == SW_HIDE) {
        // Read before hide(), so that it tells whether this frame was current while still shown.
        const bool wasCurrent = area && area->currentSubWindow() == this;
        hide();
        if (!wasCurrent)
            return;
        QMdiSubWindow* next = nullptr;
        const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        // The history ends with the most recently activated window, hence the walk from the back.
        // With A, B and this frame in that order and B hidden, A is chosen; if none is left, next
        // stays null and no window is active.
        for (auto it = history.rbegin(); it != history.rend() && !next; ++it) {
            if (*it != this && !(*it)->isHidden())
                next = *it;
        }
        area->setActiveSubWindow(next);
        return;
    }
    // A negative command leaves the choice to the frame: it opens maximized when another active
    // frame is maximized, otherwise with SW_SHOW.
    if (showCommand < 0) {
        const MDIFrame* frame = GetMDIFrame();
        const ChildFrame* active = frame ? frame->MDIGetActive() : nullptr;
        showCommand = active && active != this && active->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOW;
    }
    ShowWindow(this, showCommand);
    if (area)
        area->setActiveSubWindow(this);
}

void ChildFrame::SetWindowTag(const QString& tag)
{
    fw::SetWindowTag(this, tag);
}

QString ChildFrame::GetWindowTag() const
{
    return fw::GetWindowTag(this);
}

void ChildFrame::DestroyFrame()
{
    delete this;
}

void ChildFrame::OnClose()
{
    if (m_bHideOnClose) {
        // Back to the normal state first, so the frame is not hidden while maximized or minimized.
        ShowWindow(this, SW_SHOWNORMAL);
        ActivateFrame(SW_HIDE);
        return;
    }
    closeAfterEvent();
}

void ChildFrame::closeEvent(QCloseEvent* event)
{
    // Destruction never happens inside the frame's own event: OnClose decides what follows.
    event->ignore();
    OnClose();
}

QRect ChildFrame::NormalGeometry() const
{
    // While maximized or minimized, geometry() is not the normal place, so the recorded one is
    // used, fitted to the client's present size.
    if (isNormalState() || !m_placed.isValid())
        return geometry();
    const QWidget* client = parentWidget();
    return client ? fitted(m_placed, client->size()) : m_placed;
}

void ChildFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        watchClient();
    } else if (event->type() == QEvent::WindowStateChange) {
        // Leaving the normal state: where it was is where a restore goes (also before a first show).
        if (m_bWasNormal && !isNormalState() && !geometry().isEmpty())
            m_placed = geometry();
        // The event arrives after the state has changed, so this flag is the only record of the
        // state before it.
        m_bWasNormal = isNormalState();
    }
    QMdiSubWindow::changeEvent(event);
}

bool ChildFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedClient && event->type() == QEvent::Resize)
        keepInside();
    return QMdiSubWindow::eventFilter(watched, event);
}

void ChildFrame::showEvent(QShowEvent* event)
{
    // keepInside skips invisible frames; this makes up for client resizes missed while hidden.
    QMdiSubWindow::showEvent(event);
    keepInside();
}

void ChildFrame::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    recordPlacement();
}

void ChildFrame::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    recordPlacement();
}

void ChildFrame::watchClient()
{
    // The event filter follows the parent: it leaves the old client before it goes to the new one,
    // so a former client's resizes no longer move the frame.
    if (m_watchedClient == parentWidget())
        return;
    if (m_watchedClient)
        m_watchedClient->removeEventFilter(this);
    m_watchedClient = parentWidget();
    if (m_watchedClient)
        m_watchedClient->installEventFilter(this);
}

void ChildFrame::recordPlacement()
{
    // The setGeometry in keepInside comes back here through the move and resize events. Without
    // the flag the fitted rectangle would overwrite the place the frame was put.
    if (m_bAdjusting || !isNormalState())
        return;
    m_placed = geometry();
    keepInside();
}

QRect ChildFrame::fitted(const QRect& placed, const QSize& client) const
{
    // Never below what the frame needs to be used, nor larger than it was put.
    const QSize least = minimumSizeHint().expandedTo(minimumSize()).boundedTo(placed.size());
    // With no minimum size set, a hint of 120 by 80 and a frame placed at 100 by 200 give a least
    // size of 100 by 80.
    return TrimInside(placed, client, least);
}

void ChildFrame::keepInside()
{
    const QWidget* client = parentWidget();
    if (!client || !isVisible() || !isNormalState() || m_bAdjusting)
        return;
    // Fitted from the recorded place rather than the current geometry, so repeated client resizes
    // do not build on earlier trims.
    const QRect target = fitted(m_placed.isValid() ? m_placed : geometry(), client->size());
    if (target == geometry())
        return;
    m_bAdjusting = true;
    setGeometry(target);
    m_bAdjusting = false;
}

void ChildFrame::onFocusChanged(QWidget*, QWidget* now)
{
    // When the focus leaves the frame or the program, the last active view stays active.
    if (!now || !isAncestorOf(now))
        return;
    // The focus often sits on a control inside a view, so the nearest enclosing View is searched
    // for upwards.
    for (QWidget* widget = now; widget && widget != this; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<View*>(widget)) {
            m_pActiveView = view;
            return;
        }
    }
}

void ChildFrame::closeAfterEvent()
{
    // Queued on qApp, so the call runs only after control returns to the event loop. The QPointer
    // turns it into nothing if the frame has been destroyed by then, for example by a second
    // queued close.
    QMetaObject::invokeMethod(
        qApp,
        [frame = QPointer<ChildFrame>(this)] {
            if (frame)
                frame->closeNow();
        },
        Qt::QueuedConnection);
}

void ChildFrame::closeNow()
{
    Document* document = GetActiveDocument();
    // The document closes only if this is its sole frame. With a second frame open, or without a
    // document, just this frame goes.
    const bool lastFrame = document && document->GetFrames() == std::vector<ChildFrame*>{this};
    // Either branch destroys this object, so no member may be used afterwards.
    if (lastFrame)
        document->OnCloseDocument(); // destroys this frame too
    else
        DestroyFrame();
}

} // namespace fw
