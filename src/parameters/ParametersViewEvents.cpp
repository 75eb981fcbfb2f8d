#include "parameters/ParametersView.h"

#include "controls/GridKeys.h"
#include "fw/ChildFrame.h"
#include "fw/Dialog.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParameterKey.h"
#include "parameters/ParameterTable.h"
#include "parameters/ParametersHost.h"

// The grid's events: navigation, in-place edits and the drive read of a right click.

namespace {

constexpr short kRightButton = 2;

} // namespace

// ---- grid events

void CParametersView::OnClick()
{
    m_pGrid->SetCurrentCol(ColValue);
    repaintDescription();
}

void CParametersView::OnDblClick()
{
    const long row = m_pGrid->GetCurrentRow();
    const long col = m_pGrid->GetCurrentCol();
    if (row >= 1 && col >= 0)
        m_pGrid->edit(m_pGrid->model()->index(int(row), int(col)));
}

void CParametersView::OnKeyDown(short* keyCode, short)
{
    if (!keyCode)
        return;
    if (*keyCode == controls::KEY_RETURN) {
        OnClick();
        OnDblClick();
    } else if (*keyCode == controls::KEY_UP || *keyCode == controls::KEY_DOWN) {
        OnClick();
    }
}

void CParametersView::OnMouseDown(short button, short, float, float)
{
    const long row = m_pGrid->GetMouseRow();
    if (button == kRightButton && row >= 1 && row < m_pGrid->GetRows())
        m_pGrid->SetCurrentRow(row);
    else
        hideEditDialog();
}

void CParametersView::OnMouseUp(short button, short, float, float)
{
    if (button == kRightButton)
        openEditDialog();
}

void CParametersView::OnBeforeEdit(long row, long col, bool* cancel)
{
    // Only the value is the user's; the other cells come from the catalogue.
    if (col != ColValue) {
        *cancel = true;
    } else if (isLocked(row)) {
        *cancel = true;
        explainLocked(row);
    }
}

void CParametersView::explainLocked(long row)
{
    fw::interaction().messageBox(
        fw::TranslateText(QStringLiteral("%1 can be changed only after the password has been entered with "
                                         "Maintenance > Password."))
            .arg(m_pGrid->GetCellText(row, ColId)),
        {}, fw::MB_OK | fw::MB_ICONINFORMATION, this);
}

void CParametersView::OnValidateEdit(long row, long col, bool* cancel)
{
    if (col != ColValue) {
        *cancel = true;
        return;
    }
    parameters::ParameterTable& rows = table();
    const comm::ValueFormat format = rows.Format(int(row));
    const QString previous = m_pGrid->GetCellText(row, col);
    // Blanks around the number are no part of it.
    const std::optional<QString> normalised =
        rows.ValueTextWithinLimits(int(row), m_pGrid->GetEditText().trimmed());
    if (!normalised) {
        // Refused: the edit ends and the cell keeps its value.
        fw::MessageBeep();
        *cancel = true;
        m_pGrid->CancelEdit();
        return;
    }
    // Stored as the value text of the format ("+7" is kept as "7", "0x10" as "0x0010").
    const QString text = *normalised;
    m_pGrid->SetEditText(text);
    const bool changed = !comm::IsSameValue(text, previous, format);
    rows.SetValue(int(row), text);
    if (changed) {
        rows.MarkChanged(int(row));
        if (isFlagSet(row, ColNeedRestart))
            fw::interaction().messageBox(
                fw::TranslateText(
                    QStringLiteral("This parameter becomes active only after it has been downloaded "
                                   "and the drive has been reset")),
                {}, fw::MB_OK | fw::MB_ICONINFORMATION, this);
    }
    const bool differs = !comm::IsSameValue(text, m_pGrid->GetCellText(row, ColDefault), format);
    colourEditedRow(int(row), differs);
    // A value changed back to its default is a change of the project too: closing must ask first.
    if (changed || differs) {
        if (parameters::ParametersHost* drive = host())
            drive->SetModified(true);
        else if (fw::Document* doc = GetDocument())
            doc->SetModifiedFlag(true);
    }
}

void CParametersView::openEditDialog()
{
    parameters::ParametersHost* drive = host();
    const long mouseRow = m_pGrid->GetMouseRow();
    if (!drive || !drive->IsOnLine() || mouseRow < 1 || mouseRow >= m_pGrid->GetRows()) {
        fw::MessageBeep();
        return;
    }
    const long row = m_pGrid->GetCurrentRow();
    if (isLocked(row)) {
        hideEditDialog();
        explainLocked(row);
        return;
    }
    if (!m_pEditDlg) {
        // The view's own edit window, made on first use; it goes with the view.
        m_pEditDlg = new CParamEditDlg(drive->EditDriveLink(), &table(), this);
        m_pEditDlg->Create(this);
        m_pEditDlg->hide(); // made hidden: placed below before it is first shown
    }
    drive->SetParamEditDlg(m_pEditDlg);
    if (CParamEditDlg* dialog = m_pEditDlg) {
        if (!dialog->isVisible()) {
            if (fw::ChildFrame* frame = GetParentFrame()) {
                // The edit window is a window of its own: the frame's top on the screen.
                dialog->move(frame->frameGeometry().width() / 2, frame->mapToGlobal(QPoint(0, 0)).y());
            }
            dialog->show();
        }
        dialog->raise();
        dialog->activateWindow();
    }
    if (const std::optional<QString> address =
            parameters::RegisterAddressOfKey(m_pGrid->GetCellText(row, ColId)))
        drive->RequestParameterRead(*address);
}

void CParametersView::hideEditDialog()
{
    if (m_pEditDlg)
        m_pEditDlg->hide();
}

void CParametersView::colourEditedRow(int row, bool differsFromDefault)
{
    const long lastCol = m_pGrid->GetCols() - 1;
    if (differsFromDefault) {
        m_pGrid->SetCellRangeProperty(6, row, 1, row, lastCol, kInfoBackground);
    } else {
        m_pGrid->SetCellRangeProperty(6, row, 1, row, lastCol, kButtonFace);
        m_pGrid->SetCellRangeProperty(6, row, ColValue, {}, {}, kWindow);
    }
    if (isFlagSet(row, ColNeedPassword))
        m_pGrid->SetCellRangeProperty(6, row, 1, row, 2, kRed);
}
