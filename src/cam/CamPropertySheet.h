#pragma once

#include "cam/CamDataGraphPage.h"
#include "cam/CamDataListPage.h"
#include "cam/CamGearUnitPage.h"
#include "cam/CamPositionSettingPage.h"
#include "cam/CamSheetPage.h"
#include "fw/PropertySheet.h"

class CCamProfile;

// The four pages of the Electronic Cam dialog on its current profile, shown inside the dialog (no
// buttons of its own: Escape reaches the dialog).
class CCamPropertySheet : public fw::PropertySheet
{
    Q_OBJECT
public:
    enum PageIndex { FlowChartPage = 0, PositionSettingPage = 1, DataListPage = 2, DataGraphPage = 3 };

    explicit CCamPropertySheet(cam::CamSheetOwner& owner, QWidget* parent = nullptr);
    ~CCamPropertySheet() override;

    // Creates every page (each is activated once in turn) inside the parent; the Flow Chart page is
    // left active.
    void CreateInside(QWidget* parent);

    CCamProfile* GetProfile() const { return m_pProfile; }
    void SetProfile(CCamProfile* profile) { m_pProfile = profile; }
    cam::CamSheetOwner* GetOwner() const { return &m_owner; }

    CCamGearUnitPage& GetGearUnitPage() { return m_gearUnitPage; }
    CCamPositionSettingPage& GetPositionSettingPage() { return m_positionSettingPage; }
    CCamDataListPage& GetDataListPage() { return m_dataListPage; }
    CCamDataGraphPage& GetDataGraphPage() { return m_dataGraphPage; }

protected:
    void OnOK() override;
    void OnCancel() override;

private:
    cam::CamSheetOwner& m_owner;
    CCamProfile* m_pProfile = nullptr;
    CCamGearUnitPage m_gearUnitPage;
    CCamPositionSettingPage m_positionSettingPage;
    CCamDataListPage m_dataListPage;
    CCamDataGraphPage m_dataGraphPage;
};
