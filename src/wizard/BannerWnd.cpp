#include "wizard/BannerWnd.h"

#include "fw/PropertySheet.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kMinimumFontHeight = 10;

QColor colorOfRef(unsigned colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

} // namespace

CBannerWnd::CBannerWnd(QWidget* parent)
    : QWidget(parent)
    , m_nIconWidth(style()->pixelMetric(QStyle::PM_LargeIconSize))
    , m_nIconHeight(style()->pixelMetric(QStyle::PM_LargeIconSize))
    , m_background(palette().color(QPalette::Base))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    hide();
}

void CBannerWnd::SetTitle(const QString& title)
{
    m_strTitle = title;
    repaintBanner();
}

void CBannerWnd::SetDescription(const QString& description)
{
    m_strDescription = description;
    repaintBanner();
}

void CBannerWnd::SetFontSizes(int titleHeight, int descriptionHeight)
{
    m_nTitleFontHeight = std::max(titleHeight, kMinimumFontHeight);
    m_nDescriptionFontHeight = std::max(descriptionHeight, kMinimumFontHeight);
    m_bFontsMade = false;
    repaintBanner();
}

void CBannerWnd::SetBackgroundColor(unsigned colorRef)
{
    m_background = colorOfRef(colorRef);
    repaintBanner();
}

void CBannerWnd::SetHeight(int height)
{
    const int iconMinimum = m_nIconHeight + 2 * m_nMargin + m_nFrameWidth;
    const int textMinimum = m_nTitleFontHeight + m_nDescriptionFontHeight + 2 * m_nMargin + m_nFrameWidth + 2;
    m_nBannerHeight = std::max({height, iconMinimum, textMinimum});
    if (m_bCreated)
        setFixedHeight(m_nBannerHeight);
    repaintBanner();
}

void CBannerWnd::SetReserveIconSpace(bool reserve)
{
    m_bReserveIconSpace = reserve;
    repaintBanner();
}

bool CBannerWnd::CreateOnSheet(QWidget* parent)
{
    if (!parent)
        return false;
    m_bCreated = true;
    setFixedHeight(m_nBannerHeight);
    if (auto* sheet = qobject_cast<fw::PropertySheet*>(parent)) {
        sheet->SetHeader(this);
    } else {
        setParent(parent);
        setGeometry(-1, -1, parent->width(), m_nBannerHeight);
        show();
    }
    return true;
}

void CBannerWnd::repaintBanner()
{
    if (m_bCreated)
        update();
}

void CBannerWnd::makeFonts()
{
    m_descriptionFont = QFont(QStringLiteral("Tahoma"));
    m_descriptionFont.setPixelSize(m_nDescriptionFontHeight);
    m_descriptionFont.setWeight(QFont::Normal);
    m_titleFont = QFont(QStringLiteral("Tahoma"));
    m_titleFont.setPixelSize(m_nTitleFontHeight);
    m_titleFont.setWeight(QFont::Bold);
}

QRect CBannerWnd::titleRect(const QRect& client) const
{
    int left = client.left() + m_nTitleIndent;
    if (m_bReserveIconSpace)
        left += m_nIconWidth + m_nMargin;
    const int top = client.top() + m_nMargin;
    const int right = client.right() - m_nMargin - m_nFrameWidth;
    return QRect(QPoint(left, top), QPoint(right, top + m_nTitleFontHeight));
}

void CBannerWnd::paintEvent(QPaintEvent*)
{
    // The fonts are made again at every paint, as the sizes may have changed.
    if (!m_bFontsMade)
        makeFonts();

    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, palette().color(QPalette::Button));
    painter.fillRect(QRect(client.left(), client.top(), client.width(), client.height() - m_nBottomEdge),
                     m_background);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(client.topLeft(), client.topRight());
    painter.drawLine(client.topLeft(), client.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(client.bottomLeft(), client.bottomRight());
    painter.drawLine(client.topRight(), client.bottomRight());

    const int flags = m_nAlignment | Qt::TextWordWrap;
    painter.setPen(palette().color(QPalette::Text));
    const QRect title = titleRect(client);
    painter.setFont(m_titleFont);
    painter.drawText(title, flags, m_strTitle);

    const QRect description(QPoint(title.left() + m_nDescriptionIndent, title.bottom()),
                            QPoint(title.right(), client.bottom()));
    painter.setFont(m_descriptionFont);
    painter.drawText(description, flags, m_strDescription);
}
