/*
 * Looks up the parent sheet afresh on each call with a checked cast, so a page outside a cam sheet
 * gets nullptr for sheet, profile and owner alike.
 */
#include "cam/CamSheetPage.h"

#include "cam/CamPropertySheet.h"

namespace cam {

CCamPropertySheet* CamSheetPage::GetCamSheet() const
{
    return dynamic_cast<CCamPropertySheet*>(GetParentSheet());
}

CCamProfile* CamSheetPage::GetProfile() const
{
    const CCamPropertySheet* sheet = GetCamSheet();
    return sheet ? sheet->GetProfile() : nullptr;
}

CamSheetOwner* CamSheetPage::GetOwner() const
{
    const CCamPropertySheet* sheet = GetCamSheet();
    return sheet ? sheet->GetOwner() : nullptr;
}

} // namespace cam
