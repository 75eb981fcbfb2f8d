#pragma once

#include "fw/ChildFrame.h"

// The program MDI frame: registers itself with the main frame, carries the tag "PROG" and hides
// instead of closing.
class CProgramFrame : public fw::ChildFrame
{
    Q_OBJECT
public:
    explicit CProgramFrame(QWidget* parent = nullptr);

    bool OnCreate(fw::CreateContext& context) override;
};
