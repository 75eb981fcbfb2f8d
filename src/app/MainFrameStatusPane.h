#pragma once

#include "fw/CmdUI.h"

#include <QIcon>
#include <QStringList>
#include <QWidget>

class QLabel;
class StatusPaneIcon;

// One indicator pane of the main frame's status bar: an optional icon and a text. The pane is as wide
// as its widest text (the shown one and those reserved for it) and its icon need, and no wider, so that
// the prompt pane keeps the rest of the bar. A disabled pane shows no text.
class MainFrameStatusPane : public QWidget
{
    Q_OBJECT
public:
    MainFrameStatusPane(int id, const QString& text, QWidget* parent = nullptr);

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
    // Keeps room for these texts and, with icon set, for an icon, so that the pane keeps its width
    // while its text and icon change.
    void reserve(const QStringList& texts, bool icon);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void fitWidth();
    int textWidth(const QString& text) const;
    void measureReservedTexts();

    const int m_nID;
    StatusPaneIcon* m_pIconView = nullptr;
    QLabel* m_pTextLabel = nullptr;
    QString m_strText;
    QStringList m_reservedTexts;
    bool m_bReserveIcon = false;
    int m_nReservedWidth = 0; // of the widest reserved text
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
