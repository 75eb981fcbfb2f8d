#pragma once

#include "fw/CmdUI.h"

#include <QIcon>
#include <QWidget>

class QLabel;

// One indicator pane of the main frame's status bar: an optional icon and a text, of a given width
// or wider when the icon and the text need it. A disabled pane shows no text.
class MainFrameStatusPane : public QWidget
{
    Q_OBJECT
public:
    MainFrameStatusPane(int id, int width, const QString& text, QWidget* parent = nullptr);

    int id() const { return m_nID; }
    QString text() const { return m_strText; }
    void setText(const QString& text);
    bool hasIcon() const { return !m_icon.isNull(); }
    QIcon icon() const { return m_icon; }
    // The icon resource shown (0 when none).
    int iconId() const { return m_nIconId; }
    void setIcon(int iconId);
    void setPaneEnabled(bool enabled);
    bool paneEnabled() const { return m_bEnabled; }
    // The text as shown (empty while disabled).
    QString shownText() const;

private:
    void refresh();
    void fitWidth();

    const int m_nID;
    const int m_nWidth;
    QLabel* m_pIconLabel = nullptr;
    QLabel* m_pTextLabel = nullptr;
    QString m_strText;
    QIcon m_icon;
    int m_nIconId = 0;
    bool m_bEnabled = true;
};

// The update of a pane: Enable and SetText reach the pane.
class MainFrameStatusPaneUI : public fw::CmdUI
{
public:
    explicit MainFrameStatusPaneUI(MainFrameStatusPane& pane);
    void Enable(bool on = true) override;
    void SetText(const QString& text) override;
    MainFrameStatusPane& pane() { return m_pane; }

private:
    MainFrameStatusPane& m_pane;
};
