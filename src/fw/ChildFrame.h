#pragma once

#include "fw/CommandTarget.h"
#include "fw/View.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

namespace fw {

class DocTemplate;
class Document;
class MDIFrame;
class View;

// What a frame needs to build its views: the document they show and the template that made it.
struct CreateContext
{
    Document* document = nullptr;
    DocTemplate* docTemplate = nullptr;
};

// An MDI child window. Holds one view or a splitter of views, tracks the active view (the view
// that last had the focus), carries a window tag and can hide instead of closing. It stays within
// reach: shown, moved or sized, and whenever the MDI client changes size, it shows the part of where
// it was put that fits into the client, and returns there when the client grows again.
class ChildFrame : public QMdiSubWindow, public CommandTarget
{
    Q_OBJECT
public:
    explicit ChildFrame(QWidget* parent = nullptr);
    ~ChildFrame() override;

    // Creation, called by the template once the frame sits in the MDI area. The default runs
    // OnCreateClient; overrides call the base first and return false on failure.
    virtual bool OnCreate(CreateContext& context);
    // Builds the client area. The default makes one view of the template and sets it as the
    // frame's widget; frames with splitters override it and use CreateView.
    virtual bool OnCreateClient(CreateContext& context);
    // Attaches a view made by the caller to the context's document and returns it; the caller
    // puts it into the frame (setWidget or a splitter pane). The first view becomes active.
    View* CreateView(std::unique_ptr<View> view, CreateContext& context);

    View* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(View* view);
    // The active view's document (or the first view's when none is active).
    Document* GetActiveDocument() const;
    QList<View*> GetViews() const;
    MDIFrame* GetMDIFrame() const;

    // Runs the views' OnInitialUpdate, picks the active view and, when makeVisible, shows and
    // activates the frame.
    virtual void InitialUpdateFrame(Document* document, bool makeVisible);
    // Shows the frame with a show command (-1: as the active frame is) and activates it;
    // SW_HIDE hides it and activates the next visible frame.
    virtual void ActivateFrame(int showCommand = -1);

    void SetWindowTag(const QString& tag);
    QString GetWindowTag() const;

    // When set, closing the window (title-bar button, Ctrl+F4, close()) shows it normally and
    // hides it; the frame and its views live on until their document is closed.
    void SetHideOnClose(bool hide) { m_bHideOnClose = hide; }
    bool HideOnClose() const { return m_bHideOnClose; }

    // The rectangle of the normal state: where the frame is, or, maximised or minimised, where a
    // restore puts it.
    QRect NormalGeometry() const;

    // Destroys the frame now, whatever its close behaviour. Not from within the frame's own
    // event handlers (use close()).
    void DestroyFrame();

protected:
    // Handles a close request. The default hides when HideOnClose is set, otherwise destroys
    // the frame (and closes its document when this was its last frame) once the current event
    // has returned.
    virtual void OnClose();
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);
    void closeAfterEvent();
    void closeNow();
    void watchClient();
    void recordPlacement();
    void keepInside();
    QRect fitted(const QRect& placed, const QSize& client) const;
    bool isNormalState() const { return !isMaximized() && !isMinimized(); }

    QPointer<View> m_pActiveView;
    bool m_bHideOnClose = false;
    QRect m_placed;            // the normal geometry last put by the user or by code
    bool m_bAdjusting = false; // the frame itself is fitting into the client
    bool m_bWasNormal = true;
    QPointer<QWidget> m_watchedClient;
    QMetaObject::Connection m_focusConnection;
};

} // namespace fw
