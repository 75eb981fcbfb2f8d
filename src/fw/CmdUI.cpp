/*
 * Keeps each value an update handler sets and passes it on to the bound action, if there still is
 * one.
 */
#include "fw/CmdUI.h"

#include <QAction>

namespace fw {

CmdUI::CmdUI(int id, QAction* action)
    : m_nID(id)
    , m_action(action)
{}

void CmdUI::Enable(bool on)
{
    m_bEnableChanged = true;
    m_bEnabled = on;
    if (m_action)
        m_action->setEnabled(on);
}

void CmdUI::SetCheck(int check)
{
    m_nCheck = check;
    if (!m_action)
        return;
    // An action shows a check mark only while it is checkable.
    m_action->setCheckable(true);
    m_action->setChecked(check != 0);
}

void CmdUI::SetRadio(bool on)
{
    SetCheck(on ? 1 : 0);
}

void CmdUI::SetText(const QString& text)
{
    m_strText = text;
    if (m_action)
        m_action->setText(text);
}

} // namespace fw
