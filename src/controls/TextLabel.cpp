/*
 * Draws a text label with a flat or gradient background, an optional frame, rotation, embossing,
 * blinking text and link behaviour. The Set and Flash methods store state and return the label, so
 * calls can be chained, and paintEvent() reads that state afresh: first the background, then the
 * text, then the frame. textFlags() turns the static style bits into Qt flags for both measuring
 * and drawing. Colours are held as integers with red in the lowest byte.
 */
#include "controls/TextLabel.h"

#include "controls/GridColors.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kUnboundedWidth = 1 << 20;

// Red goes into the low byte, so red 255, green 128, blue 0 gives 0x0080FF, the reverse of the
// usual RRGGBB order.
long colorrefOf(const QColor& color)
{
    return long(color.red()) | long(color.green()) << 8 | long(color.blue()) << 16;
}

constexpr int kMaxFaceNameLength = 31;

} // namespace

std::vector<CTextLabel::GradientBand> CTextLabel::gradientBands(const QRect& rect, long start, long end,
                                                                int steps)
{
    std::vector<GradientBand> bands;
    const int width = rect.width();
    // No more bands than pixels, so that each band is at least one pixel wide; an empty rectangle
    // gives no bands.
    steps = std::min(steps, width);
    if (steps < 1)
        return bands;
    const int divisor = steps < 2 ? 1 : steps;
    long value[3];
    long increment[3];
    for (int c = 0; c < 3; ++c) {
        const long from = (start >> (8 * c)) & 0xFF;
        const long to = (end >> (8 * c)) & 0xFF;
        // Channels are held in 1/256 steps so that small increments are not lost to integer
        // division. From 0 to 255 in 4 steps the increment is 255 * 256 / 4 = 16320, and the bands
        // get 0, 63, 127 and 191.
        value[c] = from * 256;
        increment[c] = (to - from) * 256 / divisor;
    }
    const int bandWidth = width / divisor;
    int left = rect.left();
    for (int i = 0; i < steps; ++i) {
        // The last band takes the remainder of the division: a width of 10 in 3 steps gives bands
        // of 3, 3 and 4.
        const int right = i == steps - 1 ? rect.left() + width : left + bandWidth;
        bands.push_back({left, right, (value[0] / 256) | (value[1] / 256) << 8 | (value[2] / 256) << 16});
        left = right;
        for (int c = 0; c < 3; ++c)
            value[c] += increment[c];
    }
    return bands;
}

int CTextLabel::textFlags(unsigned style, const QString& text)
{
    int flags = 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        flags = Qt::AlignHCenter | Qt::TextWordWrap;
        break;
    case SS_RIGHT:
        flags = Qt::AlignRight | Qt::TextWordWrap;
        break;
    case SS_LEFTNOWORDWRAP:
        flags = Qt::AlignLeft;
        break;
    default:
        flags = Qt::AlignLeft | Qt::TextWordWrap;
        break;
    }
    // Replaces the alignment chosen above, word wrap included. Only a text without CR LF is
    // centred vertically on a single line; one with line breaks is aligned to the top below.
    if (style & SS_CENTERIMAGE) {
        flags = Qt::AlignHCenter;
        if (!text.contains(QLatin1String("\r\n")))
            flags |= Qt::AlignVCenter | Qt::TextSingleLine;
    }
    if (!(flags & Qt::AlignVCenter))
        flags |= Qt::AlignTop;
    return flags;
}

CTextLabel::CTextLabel(QWidget* parent)
    : QFrame(parent)
    , m_textColor(colorrefOf(palette().color(QPalette::WindowText)))
    , m_faceColor(palette().color(QPalette::Button))
{
    m_flashTimer.setInterval(kFlashIntervalMs);
    connect(&m_flashTimer, &QTimer::timeout, this, &CTextLabel::onFlashTimer);
}

QString CTextLabel::shownText() const
{
    QString text = m_text;
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// A width of 0 or less measures the text without a limit. An empty text still has the height of
// one line, so the label does not collapse.
QSize CTextLabel::textSize(int width) const
{
    const QFontMetrics metrics(font());
    const QString text = shownText();
    if (text.isEmpty())
        return QSize(0, metrics.height());
    const QRect bounds(0, 0, width > 0 ? width : kUnboundedWidth, kUnboundedWidth);
    return metrics.boundingRect(bounds, textFlags(m_style, text), text).size();
}

QSize CTextLabel::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return textSize(0) + QSize(frame, frame);
}

// The width may shrink to nothing, as a wrapping text can grow in height instead, but one line
// always keeps its room.
QSize CTextLabel::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    return QSize(0, QFontMetrics(font()).height() + frame);
}

bool CTextLabel::hasHeightForWidth() const
{
    // Only wrapped text changes its height with the width; rotated text is drawn as one run from
    // the centre and does not wrap.
    return !m_rotated && (textFlags(m_style, m_text) & Qt::TextWordWrap) != 0;
}

int CTextLabel::heightForWidth(int width) const
{
    const int frame = 2 * frameWidth();
    // At least 1, because textSize() takes 0 as no limit and would measure a very narrow label as
    // if it never wrapped.
    return textSize(std::max(width - frame, 1)).height() + frame;
}

void CTextLabel::RedrawLabel()
{
    updateGeometry();
    // Transparent labels show their parent through, so the parent repaints under them.
    if (m_transparent && parentWidget())
        parentWidget()->update(geometry());
    update();
}

// The font starts as the one the label got from its dialog; each setter changes one attribute.
void CTextLabel::changeFont(const std::function<void(QFont&)>& change)
{
    QFont changed = font();
    change(changed);
    setFont(changed);
    RedrawLabel();
}

CTextLabel& CTextLabel::SetBkColor(long background, long gradientEnd, int gradient)
{
    m_background = background & 0xFFFFFF;
    m_gradientEnd = gradientEnd & 0xFFFFFF;
    m_gradient = gradient;
    // The brush is set only for a flat background. With a gradient it stays empty, and
    // currentTextColor() then uses black for the hidden phase of flashing text.
    m_backgroundBrush.reset();
    if (gradient == 0)
        m_backgroundBrush = m_background;
    RedrawLabel();
    return *this;
}

CTextLabel& CTextLabel::SetTextColor(long colorref)
{
    m_textColor = colorref & 0xFFFFFF;
    RedrawLabel();
    return *this;
}

CTextLabel& CTextLabel::SetText(const QString& text)
{
    m_text = text;
    RedrawLabel();
    return *this;
}

CTextLabel& CTextLabel::SetFontBold(bool bold)
{
    changeFont([bold](QFont& f) { f.setWeight(bold ? QFont::Bold : QFont::Normal); });
    return *this;
}

CTextLabel& CTextLabel::SetFontName(const QString& faceName, unsigned char)
{
    const QString face = faceName.left(kMaxFaceNameLength);
    changeFont([&face](QFont& f) { f.setFamily(face); });
    return *this;
}

CTextLabel& CTextLabel::SetFontUnderline(bool underline)
{
    changeFont([underline](QFont& f) { f.setUnderline(underline); });
    return *this;
}

CTextLabel& CTextLabel::SetFontItalic(bool italic)
{
    changeFont([italic](QFont& f) { f.setItalic(italic); });
    return *this;
}

CTextLabel& CTextLabel::SetFontSize(int points)
{
    // QFont needs a size above zero, so other values leave the font as it is.
    if (points > 0)
        changeFont([points](QFont& f) { f.setPointSize(points); });
    return *this;
}

// Sunken wins over the border, but both wishes are kept, so taking the sunken look away brings a
// requested border back.
void CTextLabel::applyFrame()
{
    if (m_sunken)
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (m_border)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        setFrameStyle(QFrame::NoFrame);
}

CTextLabel& CTextLabel::SetSunken(bool sunken)
{
    m_sunken = sunken;
    applyFrame();
    return *this;
}

CTextLabel& CTextLabel::SetBorder(bool border)
{
    m_border = border;
    applyFrame();
    return *this;
}

CTextLabel& CTextLabel::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    RedrawLabel();
    return *this;
}

// One timer and one kind serve all flashing, so starting one kind replaces the other. Text begins
// in its hidden phase, and the first tick turns it visible.
void CTextLabel::startFlash(FlashKind kind)
{
    m_flashPhase = false;
    m_flashKind = kind;
    m_flashTimer.start();
}

CTextLabel& CTextLabel::FlashText(bool on)
{
    m_flashTimer.stop();
    if (on)
        startFlash(FlashKind::Text);
    else
        m_flashKind = FlashKind::None;
    return *this;
}

CTextLabel& CTextLabel::FlashBackground(bool on)
{
    m_flashTimer.stop();
    if (on)
        startFlash(FlashKind::Background);
    return *this;
}

void CTextLabel::onFlashTimer()
{
    m_flashPhase = !m_flashPhase;
    RedrawLabel();
}

CTextLabel& CTextLabel::SetLink(bool link, bool notifyParent)
{
    // Changes the notify bit alone and keeps the alignment bits; mousePressEvent() reacts only
    // while the bit is set.
    m_style = link ? m_style | SS_NOTIFY : m_style & ~unsigned(SS_NOTIFY);
    m_notifyParent = notifyParent;
    return *this;
}

CTextLabel& CTextLabel::SetLinkCursor(const QCursor& cursor)
{
    m_linkCursor = cursor;
    setCursor(cursor);
    return *this;
}

CTextLabel& CTextLabel::SetEmbossedText(bool on, bool direction)
{
    m_embossed = on;
    m_embossDirection = direction;
    RedrawLabel();
    return *this;
}

CTextLabel& CTextLabel::SetRotationAngle(int degrees, bool rotate)
{
    m_angle = degrees;
    m_rotated = rotate;
    // The empty change leaves the font alone and serves to run the redraw.
    changeFont([](QFont&) {});
    return *this;
}

CTextLabel& CTextLabel::SetHighlightColor(long colorref)
{
    m_highlightColor = colorref & 0xFFFFFF;
    RedrawLabel();
    return *this;
}

void CTextLabel::setStaticStyle(unsigned style)
{
    // Replaces all the bits, the one set by SetLink() included, so a link has to be set after the
    // style.
    m_style = style;
    update();
}

QColor CTextLabel::currentTextColor() const
{
    // Flashing hides the text by drawing it in the background colour, or in black when no flat
    // background was set.
    if (m_flashKind == FlashKind::Text && !m_flashPhase)
        return m_backgroundBrush ? controls::colorFromRgbRef(*m_backgroundBrush) : QColor(Qt::black);
    return controls::colorFromRgbRef(m_textColor);
}

void CTextLabel::DrawGradient(QPainter& painter, const QRect& rect, long start, long end, int steps) const
{
    for (const GradientBand& band : gradientBands(rect, start, end, steps))
        painter.fillRect(QRect(band.left, rect.top(), band.right - band.left, rect.height()),
                         controls::colorFromRgbRef(band.colorref));
}

void CTextLabel::drawText(QPainter& painter, const QRect& rect)
{
    painter.setFont(font());
    painter.setPen(currentTextColor());
    if (m_rotated) {
        painter.save();
        // Moving the origin to the centre first makes it the pivot. Qt turns clockwise for
        // positive angles, so the minus sign makes positive degrees turn anticlockwise, and the
        // text's baseline starts at the centre.
        painter.translate(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
        painter.rotate(-m_angle);
        painter.drawText(QPointF(0, 0), m_text);
        painter.restore();
        return;
    }
    // The flags come from the raw text, since textFlags() looks for CR LF, which shownText() has
    // already turned into LF.
    const int flags = textFlags(m_style, m_text);
    const QString text = shownText();
    painter.drawText(rect, flags, text);
    if (m_embossed) {
        // The second copy lies over the first, one pixel down and right or one pixel up and left.
        const int offset = m_embossDirection ? 1 : -1;
        painter.setPen(controls::colorFromRgbRef(m_highlightColor));
        painter.drawText(rect.translated(offset, offset), flags, text);
    }
}

void CTextLabel::paintEvent(QPaintEvent* event)
{
    const QRect client = contentsRect();
    QPainter painter(this);
    if (!m_transparent) {
        // m_background doubles as the gradient's first colour. A label narrower than 100 pixels
        // gets one band per pixel.
        if (m_gradient != 0)
            DrawGradient(painter, client, m_background, m_gradientEnd, 100);
        else
            painter.fillRect(client,
                             m_backgroundBrush ? controls::colorFromRgbRef(*m_backgroundBrush) : m_faceColor);
    }
    drawText(painter, client);
    painter.end();
    QFrame::paintEvent(event); // the frame, when there is one
}

void CTextLabel::mousePressEvent(QMouseEvent* event)
{
    if ((m_style & SS_NOTIFY) && event->button() == Qt::LeftButton) {
        if (m_notifyParent)
            emit Notify(property("controlId").toInt(), kNotifyCode);
        else
            QDesktopServices::openUrl(QUrl::fromUserInput(m_text));
    }
    QFrame::mousePressEvent(event);
}

void CTextLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // Only the face colour follows the palette; the text colour stays as read in the
        // constructor or as set since.
        m_faceColor = palette().color(QPalette::Button);
        RedrawLabel();
    }
    QFrame::changeEvent(event);
}
