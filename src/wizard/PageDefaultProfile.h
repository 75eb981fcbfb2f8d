#pragma once

#include "wizard/WizPage.h"

// The default profile page (control mode 13): default speed, acceleration and jerk of motions.
// The page keeps the map's values of its parameters as they are.
class CPageDefaultProfile : public CWizPage
{
    Q_OBJECT
public:
    explicit CPageDefaultProfile(CWizSheet& sheet);

    bool OnSetActive() override;
    void UpdateParameterMap();
};
