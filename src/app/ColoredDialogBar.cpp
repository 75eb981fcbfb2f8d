/*
 * Shows a one-line banner made of a filled widget and a bold, centred label that covers it. The
 * label exists only after Create() has succeeded: until then a text is dropped and reads back as
 * empty, while a colour is kept in m_color and applied when Create() calls setTextColor().
 */
#include "app/ColoredDialogBar.h"

#include "res/ResourceIds.h"

#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace {
constexpr int kBarHeight = 24;
}

CColoredDialogBar::CColoredDialogBar(QWidget* parent)
    : QWidget(parent)
{}

bool CColoredDialogBar::Create(QWidget* parent, int templateId, int id)
{
    if (templateId != res::IDD_COLORED_BAR || !parent)
        return false;
    setParent(parent);
    setProperty("controlId", id);
    setAutoFillBackground(true);
    m_pText = new QLabel(this);
    m_pText->setObjectName(QStringLiteral("1102"));
    m_pText->setProperty("controlId", res::IDC_BAR_TEXT);
    m_pText->setAlignment(Qt::AlignCenter);
    QFont font = m_pText->font();
    font.setBold(true);
    m_pText->setFont(font);
    // The bar's height, or its text's line where the font is taller.
    setFixedHeight(std::max(kBarHeight, m_pText->sizeHint().height()));
    setTextColor(m_color);
    OnSizeParent(parent->width());
    return true;
}

void CColoredDialogBar::SetDlgItemText(int id, const QString& text)
{
    if (id == res::IDC_BAR_TEXT && m_pText)
        m_pText->setText(text);
}

QString CColoredDialogBar::GetDlgItemText(int id) const
{
    return id == res::IDC_BAR_TEXT && m_pText ? m_pText->text() : QString();
}

void CColoredDialogBar::setTextColor(const QColor& color)
{
    m_color = color;
    if (!m_pText)
        return;
    QPalette palette = m_pText->palette();
    // QLabel paints its text with the WindowText role, so the background keeps its colour.
    palette.setColor(QPalette::WindowText, m_color);
    m_pText->setPalette(palette);
}

void CColoredDialogBar::OnSizeParent(int width)
{
    resize(width, height());
    // No layout manages the label, so it has to be resized by hand along with the bar.
    if (m_pText)
        m_pText->setGeometry(0, 0, width, height());
    update();
}
