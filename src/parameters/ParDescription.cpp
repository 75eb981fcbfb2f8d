/*
 * Shows the description of the grid's current row as read-only text. OnCreate enters the view in
 * the document, and each OnUpdate reads the row again through the document's grid, so the view
 * keeps no copy of its own besides the text shown.
 */
#include "parameters/ParDescription.h"

#include "controls/VSFlexGrid.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

CParDescription::CParDescription(QWidget* parent)
    : fw::View(parent)
    , m_pText(new QPlainTextEdit(this))
{
    setMinimumSize(0, 0);
    m_pText->setReadOnly(true);
    m_pText->setFrameShape(QFrame::NoFrame);
    m_pText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Words too long for the width are broken as well, so no text runs out of sight.
    m_pText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_pText->setMinimumSize(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pText);
}

void CParDescription::OnCreate()
{
    if (auto* doc = qobject_cast<CParametersDoc*>(GetDocument()))
        doc->m_pDescription = this;
}

QString CParDescription::CurrentDescription() const
{
    auto* doc = qobject_cast<CParametersDoc*>(GetDocument());
    CVSFlexGrid* grid = doc ? doc->m_pGrid.data() : nullptr;
    if (!grid)
        return {};
    const long row = grid->GetCurrentRow();
    // Row 0 and rows outside the grid have no description and clear the text.
    if (row < 1 || row >= grid->GetRows())
        return {};
    return grid->GetCellText(row, CParametersView::ColDescription);
}

void CParDescription::ShowCurrentDescription()
{
    const QString text = CurrentDescription();
    // Setting the text again would lose the scroll position and the selection, so an unchanged
    // text is left alone.
    if (m_pText->toPlainText() != text)
        m_pText->setPlainText(text);
}

void CParDescription::OnUpdate(fw::View*, qintptr, QObject*)
{
    ShowCurrentDescription();
}
