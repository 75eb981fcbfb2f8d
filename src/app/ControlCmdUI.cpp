/*
 * Passes each enable state on to a widget while it exists.
 */
#include "app/ControlCmdUI.h"

ControlCmdUI::ControlCmdUI(int id, QWidget* control)
    : fw::CmdUI(id)
    , m_control(control)
{}

void ControlCmdUI::Enable(bool on)
{
    fw::CmdUI::Enable(on);
    if (m_control)
        m_control->setEnabled(on);
}
