#pragma once

#include "fw/ChildFrame.h"

// The parameters MDI frame: registers itself with the main frame, carries the tag "PAR" and hides
// instead of closing.
class CParametersFrame : public fw::ChildFrame
{
    Q_OBJECT
public:
    explicit CParametersFrame(QWidget* parent = nullptr);

    bool OnCreate(fw::CreateContext& context) override;
};
