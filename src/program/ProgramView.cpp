#include "program/ProgramView.h"

#include "program/ProgramDoc.h"

CProgramView::CProgramView(QWidget* parent)
    : fw::View(parent)
{}

CProgramDoc* CProgramView::GetDocument() const
{
    return qobject_cast<CProgramDoc*>(fw::View::GetDocument());
}

void CProgramView::SelectLine(int line, bool /*highlight*/)
{
    const CProgramDoc* document = GetDocument();
    const int count = document ? int(document->m_lines.size()) : 0;
    m_nCurrentLine = qBound(0, line, count);
}
