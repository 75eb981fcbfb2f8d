#pragma once

#include "fw/View.h"

// The chart view; it shows nothing yet. Registers itself with the main frame and carries the
// tag "CHARTS".
class CChartsView : public fw::View
{
    Q_OBJECT
public:
    explicit CChartsView(QWidget* parent = nullptr);
};
