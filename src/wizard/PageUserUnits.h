#pragma once

#include "wizard/WizPage.h"

// The user units page (control mode 13): the ratios of the user's position, speed and
// acceleration units to encoder counts.
// The page keeps the map's values of its parameters as they are.
class CPageUserUnits : public CWizPage
{
    Q_OBJECT
public:
    explicit CPageUserUnits(CWizSheet& sheet);

    bool OnSetActive() override;
    void UpdateParameterMap();
};
