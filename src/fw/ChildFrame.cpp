#include "fw/ChildFrame.h"

#include "fw/DocTemplate.h"
#include "fw/Document.h"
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
    created->setParent(this);
    if (context.document)
        context.document->AddView(created);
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
        const bool wasCurrent = area && area->currentSubWindow() == this;
        hide();
        if (!wasCurrent)
            return;
        QMdiSubWindow* next = nullptr;
        const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = history.rbegin(); it != history.rend() && !next; ++it) {
            if (*it != this && !(*it)->isHidden())
                next = *it;
        }
        area->setActiveSubWindow(next);
        return;
    }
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

void ChildFrame::onFocusChanged(QWidget*, QWidget* now)
{
    if (!now || !isAncestorOf(now))
        return;
    for (QWidget* widget = now; widget && widget != this; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<View*>(widget)) {
            m_pActiveView = view;
            return;
        }
    }
}

void ChildFrame::closeAfterEvent()
{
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
    const bool lastFrame = document && document->GetFrames() == std::vector<ChildFrame*>{this};
    if (lastFrame)
        document->OnCloseDocument(); // destroys this frame too
    else
        DestroyFrame();
}

} // namespace fw
