#pragma once

#include "wizard/WizPage.h"

// The output signal allocation page.
// The page keeps the map's values of its parameters as they are.
class CPageOutputs : public CWizPage
{
    Q_OBJECT
public:
    explicit CPageOutputs(CWizSheet& sheet);

    bool OnSetActive() override;
    void UpdateParameterMap();
};
