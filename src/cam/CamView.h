#pragma once

#include "fw/View.h"

// The cam view; it shows nothing yet.
class CCamView : public fw::View
{
    Q_OBJECT
public:
    explicit CCamView(QWidget* parent = nullptr);
};
