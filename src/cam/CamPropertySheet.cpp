#include "cam/CamPropertySheet.h"

#include "fw/Interaction.h"

#include <QPushButton>

CCamPropertySheet::CCamPropertySheet(cam::CamSheetOwner& owner, QWidget* parent)
    : fw::PropertySheet(QString(), parent)
    , m_owner(owner)
{
    AddPage(&m_gearUnitPage);
    AddPage(&m_positionSettingPage);
    AddPage(&m_dataListPage);
    AddPage(&m_dataGraphPage);
}

CCamPropertySheet::~CCamPropertySheet() = default;

void CCamPropertySheet::CreateInside(QWidget* parent)
{
    setParent(parent, Qt::Widget);
    OnInitDialog();
    // The dialog around the sheet has the buttons.
    for (const int id : {int(fw::ID_WIZBACK), int(fw::ID_WIZNEXT), int(fw::ID_WIZFINISH), int(fw::IDOK),
                         int(fw::IDCANCEL), int(fw::ID_APPLY_NOW)}) {
        if (QWidget* button = GetDlgItem(id))
            button->hide();
    }
    for (int page = 0; page < GetPageCount(); ++page)
        SetActivePage(page);
    SetActivePage(FlowChartPage);
    show();
}

void CCamPropertySheet::OnOK()
{
    // Enter inside a page does not end the sheet.
}

void CCamPropertySheet::OnCancel()
{
    // Escape inside a page closes the dialog around the sheet.
    auto* dialog = qobject_cast<QDialog*>(window());
    if (dialog && dialog != this)
        dialog->reject();
}
