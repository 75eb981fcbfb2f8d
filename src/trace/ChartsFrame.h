#pragma once

#include "fw/ChildFrame.h"

// The chart MDI frame: registers itself with the main frame, carries the tag "Chart" and hides
// instead of closing.
class CChartsFrame : public fw::ChildFrame
{
    Q_OBJECT
public:
    explicit CChartsFrame(QWidget* parent = nullptr);

    bool OnCreate(fw::CreateContext& context) override;
};
