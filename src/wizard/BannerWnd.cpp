#include "wizard/BannerWnd.h"

#include "fw/PropertySheet.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kMinimumFontHeight = 10;
constexpr int kUnbounded = 1 << 20;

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
    fitHeightToText();
    repaintBanner();
}

void CBannerWnd::SetDescription(const QString& description)
{
    m_strDescription = description;
    fitHeightToText();
    repaintBanner();
}

void CBannerWnd::SetFontSizes(int titleHeight, int descriptionHeight)
{
    m_nTitleFontHeight = std::max(titleHeight, kMinimumFontHeight);
    m_nDescriptionFontHeight = std::max(descriptionHeight, kMinimumFontHeight);
    m_bFontsMade = false;
    fitHeightToText();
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
    fitHeightToText();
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
    fitHeightToText();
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
    m_descriptionFont = DescriptionFont();
    m_titleFont = TitleFont();
    m_bFontsMade = true;
}

QFont CBannerWnd::TitleFont() const
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(m_nTitleFontHeight);
    font.setWeight(QFont::Bold);
    return font;
}

QFont CBannerWnd::DescriptionFont() const
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(m_nDescriptionFontHeight);
    font.setWeight(QFont::Normal);
    return font;
}

int CBannerWnd::titleTextHeight(int width) const
{
    const QRect needed = QFontMetrics(TitleFont())
                             .boundingRect(QRect(0, 0, std::max(width, 1), kUnbounded),
                                           m_nAlignment | Qt::TextWordWrap, m_strTitle);
    return std::max(m_nTitleFontHeight, needed.height());
}

int CBannerWnd::descriptionTextHeight(int width) const
{
    if (m_strDescription.isEmpty())
        return 0;
    return QFontMetrics(DescriptionFont())
        .boundingRect(QRect(0, 0, std::max(width, 1), kUnbounded), m_nAlignment | Qt::TextWordWrap,
                      m_strDescription)
        .height();
}

QRect CBannerWnd::TitleRect() const
{
    int left = m_nTitleIndent;
    if (m_bReserveIconSpace)
        left += m_nIconWidth + m_nMargin;
    const int top = m_nMargin;
    const int right = width() - 1 - m_nMargin - m_nFrameWidth;
    return QRect(QPoint(left, top), QPoint(right, top + titleTextHeight(right - left + 1) - 1));
}

QRect CBannerWnd::DescriptionRect() const
{
    const QRect title = TitleRect();
    return QRect(QPoint(title.left() + m_nDescriptionIndent, title.bottom() + 1),
                 QPoint(title.right(), height() - 1 - m_nBottomEdge));
}

void CBannerWnd::fitHeightToText()
{
    if (!m_bCreated)
        return;
    const QRect description = DescriptionRect();
    const int needed =
        description.top() + descriptionTextHeight(description.width()) + m_nMargin + m_nBottomEdge;
    const int wanted = std::max(m_nBannerHeight, needed);
    if (height() != wanted || minimumHeight() != wanted || maximumHeight() != wanted)
        setFixedHeight(wanted);
}

void CBannerWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeightToText();
}

void CBannerWnd::paintEvent(QPaintEvent*)
{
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
    painter.setFont(m_titleFont);
    painter.drawText(TitleRect(), flags, m_strTitle);
    painter.setFont(m_descriptionFont);
    painter.drawText(DescriptionRect(), flags, m_strDescription);
}
