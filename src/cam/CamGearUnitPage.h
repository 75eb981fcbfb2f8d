#pragma once

#include "cam/CamSheetPage.h"

// The "Flow Chart" page: a picture of how a cam profile is made and downloaded. It prints nothing.
class CCamGearUnitPage : public cam::CamSheetPage
{
    Q_OBJECT
public:
    CCamGearUnitPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;
};
