#pragma once

#include "wizard/WizPage.h"

// The encoder output page: the PG divider of a rotary or linear motor.
// The page keeps the map's values of its parameters as they are.
class CPagePGDivider : public CWizPage
{
    Q_OBJECT
public:
    explicit CPagePGDivider(CWizSheet& sheet);

    bool OnSetActive() override;
    void UpdateParameterMap();
};
