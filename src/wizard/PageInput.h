#pragma once

#include "wizard/WizPage.h"

// The input signal allocation page.
// The page keeps the map's values of its parameters as they are.
class CPageInput : public CWizPage
{
    Q_OBJECT
public:
    explicit CPageInput(CWizSheet& sheet);

    bool OnSetActive() override;
    void UpdateParameterMap();
};
