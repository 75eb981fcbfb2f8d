#pragma once

#include <QAction>
#include <QPointer>
#include <QString>

namespace fw {

// The state an update handler sets for one command id. Bound to the command's QAction
// (menu item and tool-bar button at once); subclasses can drive other elements (status panes).
// Handlers call only what they mean to change: an untouched property keeps its current state.
// Subclasses that override Enable call the base, which records that Enable was called.
class CmdUI
{
public:
    explicit CmdUI(int id, QAction* action = nullptr);
    virtual ~CmdUI() = default;
    CmdUI(const CmdUI&) = delete;
    CmdUI& operator=(const CmdUI&) = delete;

    virtual void Enable(bool on = true);
    // 0 unchecked, 1 checked, 2 indeterminate (shown as checked).
    virtual void SetCheck(int check = 1);
    // A checked mark that stands for one choice out of several.
    virtual void SetRadio(bool on = true);
    virtual void SetText(const QString& text);

    // The state as last set through this object (also without an action).
    bool IsEnabled() const { return m_bEnabled; }
    int GetCheck() const { return m_nCheck; }
    QString GetText() const { return m_strText; }

    QAction* action() const { return m_action; }
    // Whether Enable was called since the last update started (set by the router).
    bool enableChanged() const { return m_bEnableChanged; }
    void resetEnableChanged() { m_bEnableChanged = false; }

    const int m_nID;

protected:
    bool m_bEnableChanged = false;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    QString m_strText;

private:
    QPointer<QAction> m_action;
};

} // namespace fw
