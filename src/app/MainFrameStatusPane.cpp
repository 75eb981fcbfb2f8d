/*
 * Draws one status bar pane from an icon and a label and holds its width fixed to what they need.
 * Changes of text and enabled state go through refresh, which sets the label and then the width;
 * an icon change goes to the icon view and sets the width directly. The widths of reserved texts
 * are kept and measured again only when the reserved texts, the font or the style change. The
 * update element at the end forwards the command router's Enable and SetText to the pane, so the
 * router needs to know nothing about the widget.
 */
#include "app/MainFrameStatusPane.h"

#include "res/ShellResources.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int kIconSize = 16;
}

// The pane's icon, drawn from the icon itself: a picture is read when the pane is first painted.
class StatusPaneIcon : public QWidget
{
public:
    explicit StatusPaneIcon(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("icon"));
        setFixedSize(kIconSize, kIconSize);
    }
    // update() only asks for a repaint; the icon is drawn when the event loop gets to it.
    void setIcon(const QIcon& icon)
    {
        m_icon = icon;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_icon.paint(&painter, rect());
    }

private:
    QIcon m_icon;
};

// The icon view starts hidden, so a pane without an icon gives it no room in the layout. The final
// refresh sets the first text and width.
MainFrameStatusPane::MainFrameStatusPane(int id, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_nID(id)
    , m_pIconView(new StatusPaneIcon(this))
    , m_pTextLabel(new QLabel(this))
    , m_strText(text)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(3);
    layout->addWidget(m_pIconView);
    layout->addWidget(m_pTextLabel, 1);
    m_pIconView->hide();
    refresh();
}

// Takes the larger of two measures: slanted glyphs can reach beyond the advance width, while
// spaces at the end count in the advance but leave no ink.
int MainFrameStatusPane::textWidth(const QString& text) const
{
    const QFontMetrics metrics = m_pTextLabel->fontMetrics();
    const int inked = metrics.boundingRect(QRect(), Qt::TextSingleLine, text).width();
    return qMax(inked, metrics.horizontalAdvance(text));
}

void MainFrameStatusPane::measureReservedTexts()
{
    m_nReservedWidth = 0;
    for (const QString& text : std::as_const(m_reservedTexts))
        m_nReservedWidth = qMax(m_nReservedWidth, textWidth(text));
}

// With a reserved text of 40 pixels, a shown one of 30 and margins of 2, the width is 2 + 40 + 2 =
// 44. An icon, shown or reserved, adds 16 and the spacing of 3, which makes 63.
void MainFrameStatusPane::fitWidth()
{
    const QMargins margins = layout()->contentsMargins();
    // Measures the stored text even when the pane is disabled, so that switching it on and off
    // does not move its neighbours.
    int width = margins.left() + qMax(m_nReservedWidth, textWidth(m_strText)) + margins.right();
    if (hasIcon() || m_bReserveIcon)
        width += kIconSize + layout()->spacing();
    setFixedWidth(width);
}

void MainFrameStatusPane::reserve(const QStringList& texts, bool icon)
{
    m_reservedTexts = texts;
    m_bReserveIcon = icon;
    measureReservedTexts();
    fitWidth();
}

// The stored widths belong to the old font or style, so they are measured again before the pane is
// fitted.
void MainFrameStatusPane::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        measureReservedTexts();
        fitWidth();
    }
}

void MainFrameStatusPane::setText(const QString& text)
{
    // The panes are updated with every refresh of the commands: an unchanged text is not measured again.
    if (text == m_strText)
        return;
    m_strText = text;
    refresh();
}

// 0 removes the icon. The view is shown by the loaded icon and not by the number, so an icon that
// comes out empty takes no room unless it was reserved.
void MainFrameStatusPane::setIcon(int iconId)
{
    m_nIconId = iconId;
    m_icon = iconId ? res::LoadIcon(iconId) : QIcon();
    m_pIconView->setIcon(m_icon);
    m_pIconView->setVisible(!m_icon.isNull());
    fitWidth();
}

void MainFrameStatusPane::setPaneEnabled(bool enabled)
{
    if (enabled == m_bEnabled)
        return;
    m_bEnabled = enabled;
    refresh();
}

QString MainFrameStatusPane::shownText() const
{
    return m_bEnabled ? m_strText : QString();
}

void MainFrameStatusPane::refresh()
{
    m_pTextLabel->setText(shownText());
    fitWidth();
}

MainFrameStatusPaneUI::MainFrameStatusPaneUI(MainFrameStatusPane& pane)
    : fw::CmdUI(pane.id())
    , m_pane(pane)
{}

// The base class keeps its own state, so it is called as well as the pane; SetText does the same.
void MainFrameStatusPaneUI::Enable(bool on)
{
    fw::CmdUI::Enable(on);
    m_pane.setPaneEnabled(on);
}

void MainFrameStatusPaneUI::SetText(const QString& text)
{
    fw::CmdUI::SetText(text);
    m_pane.setText(text);
}
