#include "parameters/ParDescription.h"

#include "controls/VSFlexGrid.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"

#include <QPainter>

CParDescription::CParDescription(QWidget* parent)
    : fw::View(parent)
{
    setMinimumSize(0, 0);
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
    if (row < 1 || row >= grid->GetRows())
        return {};
    return grid->GetCellText(row, CParametersView::ColDescription);
}

void CParDescription::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, CurrentDescription());
}
