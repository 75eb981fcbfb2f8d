#pragma once

#include "fw/CommandTarget.h"

#include <QMainWindow>

class QMdiArea;

namespace fw {

class ChildFrame;
class CommandRouter;
class Document;
class View;

// The main window: a QMainWindow whose central widget is the MDI area. It owns the command
// router and is a command target (after the active child frame, before the application).
class MDIFrame : public QMainWindow, public CommandTarget
{
    Q_OBJECT
public:
    explicit MDIFrame(QWidget* parent = nullptr);
    ~MDIFrame() override;

    QMdiArea* mdiArea() const { return m_mdiArea; }
    CommandRouter& commandRouter() const { return *m_router; }

    // The active MDI child (also while the application itself is inactive); nullptr when none.
    ChildFrame* MDIGetActive() const;
    ChildFrame* GetActiveFrame() const { return MDIGetActive(); }
    View* GetActiveView() const;
    Document* GetActiveDocument() const;
    QList<ChildFrame*> GetChildFrames() const;

    void MDIActivate(ChildFrame* frame);
    void MDINext();
    void MDICascade();
    void MDITile();

    // Puts a new child frame into the MDI area, hidden. Used by DocTemplate.
    void AddChildFrame(ChildFrame* frame);

protected:
    // Handles a close request. The default closes every document of the application's
    // templates and lets the window close; an override that returns without calling the
    // base keeps the window open.
    virtual void OnClose();
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* m_mdiArea = nullptr;
    CommandRouter* m_router = nullptr;
    bool m_closeAccepted = false;
};

} // namespace fw
