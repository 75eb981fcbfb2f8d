#pragma once

#include "fw/ChildFrame.h"

// The cam MDI frame: registers itself with the main frame, carries the tag "Cam" and hides
// instead of closing.
class CCamFrame : public fw::ChildFrame
{
    Q_OBJECT
public:
    explicit CCamFrame(QWidget* parent = nullptr);

    bool OnCreate(fw::CreateContext& context) override;
};
