#pragma once

#include "fw/CommandTarget.h"
#include "fw/Document.h"

#include <QPointer>
#include <QWidget>

namespace fw {

class ChildFrame;

// A view: a widget that shows a document inside a child frame. A frame makes its views through
// ChildFrame::CreateView, which attaches them to the document.
class View : public QWidget, public CommandTarget
{
    Q_OBJECT
public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    // Null once the document is gone.
    Document* GetDocument() const { return m_pDocument; }
    // The child frame that holds this view (through any splitters); nullptr when none.
    ChildFrame* GetParentFrame() const;

    // Called once when the frame is first shown with its document; the default calls OnUpdate.
    virtual void OnInitialUpdate();
    // Called by Document::UpdateAllViews; the default repaints.
    virtual void OnUpdate(View* sender, qintptr hint, QObject* hintObject);

private:
    friend class Document;
    void setDocument(Document* document) { m_pDocument = document; }

    QPointer<Document> m_pDocument;
};

} // namespace fw
