#pragma once

#include "fw/ChildFrame.h"

// The program MDI frame: registers itself with the main frame, carries the tag "PROG", hides
// instead of closing and prints its view's grid.
class CProgramFrame : public fw::ChildFrame
{
    Q_OBJECT
public:
    explicit CProgramFrame(QWidget* parent = nullptr);

    bool OnCreate(fw::CreateContext& context) override;

    // File > Print Program...: the grid of the active view, with the frame's title and one-inch margins
    // (the printer is chosen first).
    void OnFilePrintProgram();
};
