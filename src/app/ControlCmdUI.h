#pragma once

#include "fw/CmdUI.h"

#include <QPointer>
#include <QWidget>

// The update state of a control of a modeless window that follows the frame's flags as its menu
// items do: each update pass enables or disables the control.
class ControlCmdUI : public fw::CmdUI
{
public:
    ControlCmdUI(int id, QWidget* control);
    void Enable(bool on = true) override;

private:
    QPointer<QWidget> m_control;
};
