#pragma once

#include "fw/View.h"

// The program view; it shows nothing yet.
class CProgramView : public fw::View
{
    Q_OBJECT
public:
    explicit CProgramView(QWidget* parent = nullptr);
};
