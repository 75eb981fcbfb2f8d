#pragma once

#include "fw/View.h"

// The parameters view; it shows nothing yet.
class CParametersView : public fw::View
{
    Q_OBJECT
public:
    explicit CParametersView(QWidget* parent = nullptr);
};
