/*
 * Sets up the main window around an MDI area and answers which child frame, view and document are
 * active. The view and document lookups both go through MDIGetActive, so they agree on what counts
 * as active. A close request runs from closeEvent to OnClose, and m_closeAccepted carries the
 * decision back.
 */
#include "fw/MDIFrame.h"

#include "fw/Application.h"
#include "fw/ChildFrame.h"
#include "fw/CommandRouter.h"
#include "fw/View.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace fw {

MDIFrame::MDIFrame(QWidget* parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
{
    setCentralWidget(m_mdiArea);
    m_router = new CommandRouter(*this);
}

MDIFrame::~MDIFrame() = default;

ChildFrame* MDIFrame::MDIGetActive() const
{
    auto* frame = qobject_cast<ChildFrame*>(m_mdiArea->currentSubWindow());
    // A hidden frame can still be the area's current window, so it is filtered out here.
    return frame && !frame->isHidden() ? frame : nullptr;
}

View* MDIFrame::GetActiveView() const
{
    ChildFrame* frame = MDIGetActive();
    return frame ? frame->GetActiveView() : nullptr;
}

Document* MDIFrame::GetActiveDocument() const
{
    ChildFrame* frame = MDIGetActive();
    return frame ? frame->GetActiveDocument() : nullptr;
}

QList<ChildFrame*> MDIFrame::GetChildFrames() const
{
    QList<ChildFrame*> frames;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (auto* frame = qobject_cast<ChildFrame*>(window))
            frames << frame;
    }
    return frames;
}

void MDIFrame::MDIActivate(ChildFrame* frame)
{
    if (frame)
        frame->ActivateFrame();
}

void MDIFrame::MDINext()
{
    m_mdiArea->activateNextSubWindow();
}

void MDIFrame::MDICascade()
{
    m_mdiArea->cascadeSubWindows();
}

void MDIFrame::MDITile()
{
    m_mdiArea->tileSubWindows();
}

void MDIFrame::AddChildFrame(ChildFrame* frame)
{
    if (!frame)
        return;
    m_mdiArea->addSubWindow(frame);
    // Until the frame is shown, MDIGetActive does not report it, though GetChildFrames lists it.
    frame->hide();
}

void MDIFrame::OnClose()
{
    if (Application* application = app())
        application->CloseAllDocuments(false);
    m_closeAccepted = true;
}

void MDIFrame::closeEvent(QCloseEvent* event)
{
    // Cleared first, so that an earlier accepted close cannot let this one through when an
    // override skips the base OnClose.
    m_closeAccepted = false;
    OnClose();
    event->setAccepted(m_closeAccepted);
}

} // namespace fw
