/*
 * Links a view to its document and its child frame; by default the first and every later update
 * end in a repaint.
 */
#include "fw/View.h"

#include "fw/ChildFrame.h"
#include "fw/Document.h"

namespace fw {

View::View(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

View::~View()
{
    // The pointer is a QPointer and is already null when the document was destroyed first.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

ChildFrame* View::GetParentFrame() const
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<ChildFrame*>(widget))
            return frame;
    }
    return nullptr;
}

void View::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void View::OnUpdate(View*, qintptr, QObject*)
{
    update();
}

} // namespace fw
