/*
 * Draws a banner with a bold title and a description below it, and keeps itself tall enough for
 * both texts at the current width. Setters store a value, refit the height where it may change,
 * and mostly ask for a repaint. None of this touches the widget's height before CreateOnSheet has
 * run. Measuring and painting share the same margins, fonts and wrap flags, so the fitted height
 * matches what is drawn.
 */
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
    // The lowest byte is red and the third is blue, so 0xFF8000 gives red 0, green 128 and blue
    // 255.
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

} // namespace

CBannerWnd::CBannerWnd(QWidget* parent)
    : QWidget(parent)
    , m_nIconWidth(style()->pixelMetric(QStyle::PM_LargeIconSize))
    , m_nIconHeight(style()->pixelMetric(QStyle::PM_LargeIconSize))
    , m_background(palette().color(QPalette::Base))
{
    // Qt will not clear the background for such a widget, so paintEvent has to fill the whole area
    // itself.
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
    // The painting fonts are made again at the next paint. Measuring does not wait for that, since
    // it builds fresh fonts from the new sizes.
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
    // The given height is only a wish: the banner never goes below what the icon or one line of
    // each text needs.
    m_nBannerHeight = std::max({height, iconMinimum, textMinimum});
    fitHeightToText();
    repaintBanner();
}

void CBannerWnd::ReserveHeight(int height)
{
    m_nReservedHeight = height;
    fitHeightToText();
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
    // Must be set before fitHeightToText, which does nothing until the banner counts as created.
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

int CBannerWnd::titleTextHeight(const QString& title, int width) const
{
    // The rectangle is practically endless downwards, so the wrapped text is measured in full. A
    // width of at least 1 keeps it valid in a very narrow banner.
    const QRect needed = QFontMetrics(TitleFont())
                             .boundingRect(QRect(0, 0, std::max(width, 1), kUnbounded),
                                           m_nAlignment | Qt::TextWordWrap, title);
    return std::max(m_nTitleFontHeight, needed.height());
}

int CBannerWnd::descriptionTextHeight(const QString& description, int width) const
{
    // Without a description no line is reserved for one.
    if (description.isEmpty())
        return 0;
    return QFontMetrics(DescriptionFont())
        .boundingRect(QRect(0, 0, std::max(width, 1), kUnbounded), m_nAlignment | Qt::TextWordWrap,
                      description)
        .height();
}

int CBannerWnd::titleLeft() const
{
    return m_nTitleIndent + (m_bReserveIconSpace ? m_nIconWidth + m_nMargin : 0);
}

int CBannerWnd::titleRight(int bannerWidth) const
{
    return bannerWidth - 1 - m_nMargin - m_nFrameWidth;
}

QRect CBannerWnd::TitleRect() const
{
    const int left = titleLeft();
    const int right = titleRight(width());
    const int top = m_nMargin;
    // Both corners belong to the rectangle, hence the + 1 for the width and the - 1 for the
    // bottom: corners 10 and 109 span 100 pixels.
    return QRect(QPoint(left, top), QPoint(right, top + titleTextHeight(m_strTitle, right - left + 1) - 1));
}

QRect CBannerWnd::DescriptionRect() const
{
    const QRect title = TitleRect();
    return QRect(QPoint(title.left() + m_nDescriptionIndent, title.bottom() + 1),
                 QPoint(title.right(), height() - 1 - m_nBottomEdge));
}

int CBannerWnd::HeightFor(const QString& title, const QString& description, int bannerWidth) const
{
    // Uses the same edges as TitleRect, but with a width passed in, so a height can be worked out
    // for texts and widths not yet on show.
    const int titleWidth = titleRight(bannerWidth) - titleLeft() + 1;
    return m_nMargin + titleTextHeight(title, titleWidth) +
           descriptionTextHeight(description, titleWidth - m_nDescriptionIndent) + m_nMargin + m_nBottomEdge;
}

void CBannerWnd::fitHeightToText()
{
    if (!m_bCreated)
        return;
    const int wanted =
        std::max({m_nBannerHeight, m_nReservedHeight, HeightFor(m_strTitle, m_strDescription, width())});
    // Setting the height can cause another resizeEvent, which calls this method again. Doing
    // nothing once the height fits ends that cycle.
    if (height() != wanted || minimumHeight() != wanted || maximumHeight() != wanted)
        setFixedHeight(wanted);
}

void CBannerWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can wrap the text into more or fewer lines, so the height is worked out again.
    fitHeightToText();
}

void CBannerWnd::paintEvent(QPaintEvent*)
{
    if (!m_bFontsMade)
        makeFonts();

    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, palette().color(QPalette::Button));
    // Painted over the first fill but short of the bottom, so a strip of m_nBottomEdge pixels
    // keeps the button colour.
    painter.fillRect(QRect(client.left(), client.top(), client.width(), client.height() - m_nBottomEdge),
                     m_background);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(client.topLeft(), client.topRight());
    painter.drawLine(client.topLeft(), client.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    // The dark lines come after the light ones and so win the corners they share, at bottom left
    // and top right.
    painter.drawLine(client.bottomLeft(), client.bottomRight());
    painter.drawLine(client.topRight(), client.bottomRight());

    // Must equal the flags used for measuring; otherwise the text could wrap differently and
    // outgrow the fitted height.
    const int flags = m_nAlignment | Qt::TextWordWrap;
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(m_titleFont);
    painter.drawText(TitleRect(), flags, m_strTitle);
    painter.setFont(m_descriptionFont);
    painter.drawText(DescriptionRect(), flags, m_strDescription);
}
