/*
 * Checks the label's gradient, alignment, embossed text, flashing, link clicks, fonts and height
 * in a layout. gradientBands() and textFlags() are static and are tested on plain values; painting
 * is tested by grabbing the widget and reading pixels. Colours go in as numbers with red in the
 * low byte, so 0x0000FF is red, and come back as QColor. Most setters are chained, and later calls
 * must keep what earlier ones set.
 */
#include "controls/TextLabel.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(TextLabelGradient, BandsFollowTheWidthAndStepInFixedPoint)
{
    struct Case
    {
        int width;
        size_t bands;
        int firstWidth;
        int lastWidth;
    };
    // Up to 100 pixels each band is one pixel wide. Beyond that a band is the width divided by
    // 100, cut to a whole number, and the last one takes the rest: 305 gives 99 bands of 3 pixels,
    // 297 in all, and a last one of 8.
    const Case cases[] = {{50, 50, 1, 1}, {300, 100, 3, 3}, {305, 100, 3, 8}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        const QRect rect(10, 0, c.width, 20);
        const auto bands = CTextLabel::gradientBands(rect, 0x000000, 0xFFFFFF, 100);
        ASSERT_EQ(bands.size(), c.bands) << c.width;
        // A width of 0 gives no bands, and front() and back() must not be called on an empty
        // vector.
        if (bands.empty())
            continue;
        EXPECT_EQ(bands.front().left, 10);
        EXPECT_EQ(bands.front().right - bands.front().left, c.firstWidth) << c.width;
        EXPECT_EQ(bands.back().right - bands.back().left, c.lastWidth) << c.width;
        EXPECT_EQ(bands.back().right, 10 + c.width) << c.width;
        for (size_t i = 1; i < bands.size(); ++i)
            EXPECT_EQ(bands[i].left, bands[i - 1].right);
    }
    // Black to white over 100 bands: 256 * 255 / 100 = 652 per band in 1/256 units.
    const auto bands = CTextLabel::gradientBands(QRect(0, 0, 300, 10), 0x000000, 0xFFFFFF, 100);
    for (size_t i : {size_t(0), size_t(1), size_t(50), size_t(99)}) {
        // Band 50 has the level 50 * 652 / 256 = 127. Band 99 reaches 252, not 255, because the
        // first band has the start colour itself and fractions are cut off.
        const long level = long(i) * 652 / 256;
        EXPECT_EQ(bands[i].colorref, level | level << 8 | level << 16) << i;
    }
    // Channels move independently, each truncated: red falls and blue rises by 127.5.
    const auto mixed = CTextLabel::gradientBands(QRect(0, 0, 2, 10), 0x0000FF, 0xFF0000, 2);
    // In 1/256 units red falls from 65280 to 32640 and blue rises from 0 to 32640. Both divide to
    // 127, which is 7F.
    EXPECT_EQ(mixed[1].colorref, 0x7F007F);
}

TEST(TextLabelFormat, StaticStyleDecidesAlignment)
{
    using L = CTextLabel;
    struct Case
    {
        unsigned style;
        QString text;
        int flags;
    };
    // With SS_CENTERIMAGE the text is centred sideways even if SS_RIGHT is set too. A single line
    // is also centred vertically, while a text with a line break starts at the top and is not
    // wrapped.
    const Case cases[] = {
        {L::SS_LEFT, "a", Qt::AlignLeft | Qt::TextWordWrap | Qt::AlignTop},
        {L::SS_CENTER, "a", Qt::AlignHCenter | Qt::TextWordWrap | Qt::AlignTop},
        {L::SS_RIGHT, "a", Qt::AlignRight | Qt::TextWordWrap | Qt::AlignTop},
        {L::SS_LEFTNOWORDWRAP, "a", Qt::AlignLeft | Qt::AlignTop},
        {L::SS_CENTERIMAGE, "one line", Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine},
        {L::SS_CENTERIMAGE | L::SS_RIGHT, "two\r\nlines", Qt::AlignHCenter | Qt::AlignTop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTextLabel::textFlags(c.style, c.text), c.flags) << c.style;
}

// Smallest rectangle around the matching pixels. It starts as a null QRect, which adds nothing to
// a union, so an image without a match gives an empty result.
QRect boundsWhere(const QImage& image, const std::function<bool(QColor)>& match)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(TextLabelPaint, RaisedAndSunkCopiesLieOnePixelAway)
{
    for (bool direction : {false, true}) {
        CTextLabel label;
        label.resize(120, 40);
        label.SetBkColor(0xFFFFFF).SetTextColor(0x000000).SetHighlightColor(0x0000FF).SetFontSize(16);
        label.SetFontBold(true).SetText("HI").SetEmbossedText(true, direction);
        const QImage image = label.grab().toImage();
        // The limits leave out the blended pixels at the edges of the letters, which are neither
        // clearly black nor clearly red.
        const QRect dark =
            boundsWhere(image, [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; });
        const QRect red =
            boundsWhere(image, [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; });
        ASSERT_FALSE(dark.isEmpty());
        ASSERT_FALSE(red.isEmpty());
        // True puts the highlight copy one pixel down and to the right of the text, false one
        // pixel up and to the left.
        const int shift = direction ? 1 : -1;
        EXPECT_EQ(red.topLeft() - dark.topLeft(), QPoint(shift, shift)) << direction;
    }
}

TEST(TextLabelPaint, GradientReplacesTheBackgroundBrush)
{
    CTextLabel label;
    label.resize(300, 20);
    label.SetBkColor(0x000000, 0xFFFFFF, 1);
    EXPECT_FALSE(label.hasBackgroundBrush());
    QImage image = label.grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 10), QColor(0, 0, 0));
    // The last band's level is 99 * 652 / 256, cut to 252, so the right end is not quite white.
    EXPECT_EQ(image.pixelColor(299, 10), QColor(252, 252, 252));

    // A call with a single colour ends the gradient and brings the solid brush back.
    label.SetBkColor(0x00FF00);
    EXPECT_TRUE(label.hasBackgroundBrush());
    image = label.grab().toImage();
    EXPECT_EQ(image.pixelColor(299, 10), QColor(0, 255, 0));
}

TEST(TextLabelFlash, TextFlashesAndStopsInItsNormalColour)
{
    CTextLabel label;
    label.SetBkColor(0x00FF00).SetTextColor(0x0000FF);
    label.FlashText(true);
    EXPECT_TRUE(label.isFlashTimerRunning());
    EXPECT_EQ(label.currentTextColor(), QColor(0, 255, 0)); // dark phase: the background colour

    QEventLoop loop;
    // The spare 150 ms make sure that the timer has fired once. They must stay shorter than the
    // interval, or a second tick could bring the dark phase back.
    QTimer::singleShot(CTextLabel::kFlashIntervalMs + 150, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(label.flashPhase());
    EXPECT_EQ(label.currentTextColor(), QColor(255, 0, 0));

    label.FlashText(true); // restarting begins with the dark phase again
    EXPECT_FALSE(label.flashPhase());
    label.FlashText(false);
    EXPECT_FALSE(label.isFlashTimerRunning());
    // The flashing was stopped in its dark phase, so the normal colour has to be restored;
    // otherwise the text would stay invisible on its background.
    EXPECT_EQ(label.currentTextColor(), QColor(255, 0, 0));

    // Without a background brush the dark phase is black.
    label.SetBkColor(0, 0xFFFFFF, 1).FlashText(true);
    EXPECT_EQ(label.currentTextColor(), QColor(0, 0, 0));
    // Ending the background flash also stops the timer that the text flash has just started.
    label.FlashBackground(false);
    EXPECT_FALSE(label.isFlashTimerRunning());
}

TEST(TextLabelLink, NotifiesTheParentOnlyInLinkModeWithNotification)
{
    CTextLabel label;
    label.setProperty("controlId", 1234);
    std::vector<std::pair<int, int>> notified;
    QObject::connect(&label, &CTextLabel::Notify, [&](int id, int code) { notified.emplace_back(id, code); });
    auto click = [&] {
        // The event goes straight to the label, so it need not be shown, and the press alone
        // counts as the click.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&label, &press);
    };
    // The notification flag without link mode is not enough to raise the signal.
    label.SetLink(false, true);
    click();
    EXPECT_TRUE(notified.empty());
    label.SetLink(true, true);
    click();
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0], std::make_pair(1234, 0x8200));
    EXPECT_TRUE(label.staticStyle() & CTextLabel::SS_NOTIFY);
    label.SetLink(false, false);
    EXPECT_FALSE(label.staticStyle() & CTextLabel::SS_NOTIFY);
}

} // namespace

namespace {

// Each setter has to start from the current font. One that built a new font would lose what the
// calls before it had set.
TEST(TextLabelFont, SettersChainAndKeepTheOtherAttributes)
{
    CTextLabel label;
    label.SetFontName("Arial").SetFontSize(14).SetFontBold(true).SetFontUnderline(true).SetFontItalic(true);
    EXPECT_EQ(label.font().family(), "Arial");
    EXPECT_EQ(label.font().pointSize(), 14);
    EXPECT_TRUE(label.font().bold());
    EXPECT_TRUE(label.font().underline());
    EXPECT_TRUE(label.font().italic());
    label.SetFontBold(false).SetFontSize(0); // a size of 0 is ignored
    EXPECT_FALSE(label.font().bold());
    EXPECT_EQ(label.font().pointSize(), 14);

    // A face name holds at most 31 characters.
    label.SetFontName(QString(40, QLatin1Char('F')));
    EXPECT_EQ(label.font().family(), QString(31, QLatin1Char('F')));
}

} // namespace

TEST(TextLabelLayout, ALaidOutLabelIsTallEnoughForItsLines)
{
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new CTextLabel(&dialog);
    layout->addWidget(label);
    // The stretch takes the spare height, so the label gets only what it asks for. Without it the
    // label could fill the window, and the height check would prove nothing.
    layout->addStretch();
    label->SetFontSize(10);
    dialog.resize(200, 300);
    dialog.show();

    const QString cases[] = {
        QString(), QStringLiteral("One line"), QStringLiteral("First line\nSecond line\nThird line"),
        QStringLiteral("A status text long enough to be wrapped onto several lines of the label")};
    for (const QString& text : cases) {
        label->SetText(text);
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        // The height needed is measured at the width the label really got, because the wrapped
        // text takes more lines when it is narrower.
        const QFontMetrics metrics(label->font());
        // An empty label keeps the room of one line, so that a status shown later does not move the window.
        const int lines = text.isEmpty()
                              ? metrics.height()
                              : metrics
                                    .boundingRect(label->contentsRect(),
                                                  CTextLabel::textFlags(label->staticStyle(), text), text)
                                    .height();
        EXPECT_GE(label->contentsRect().height(), lines) << text.toStdString();
    }
}
