#pragma once

#include <QColor>
#include <QCursor>
#include <QFrame>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

// A static text that paints itself: text and background colours, a left-to-right
// gradient, font attributes, raised or sunk text, rotated text, flashing and a
// link mode. Colours are COLORREF values (0x00BBGGRR). Setters return the label.
class CTextLabel : public QFrame
{
    Q_OBJECT

public:
    // Static styles that decide the text layout.
    enum StaticStyle : unsigned {
        SS_LEFT = 0x0,
        SS_CENTER = 0x1,
        SS_RIGHT = 0x2,
        SS_LEFTNOWORDWRAP = 0xC,
        SS_TYPEMASK = 0x1F,
        SS_NOTIFY = 0x100,
        SS_CENTERIMAGE = 0x200,
    };
    enum class FlashKind { None = 0, Text = 1, Background = 2 };
    static constexpr int kNotifyCode = 0x8200;
    static constexpr int kFlashIntervalMs = 500;

    struct GradientBand
    {
        int left;
        int right; // exclusive
        long colorref;
    };
    // Vertical bands from start (left) to end (right) colour in 8-bit fixed point.
    static std::vector<GradientBand> gradientBands(const QRect& rect, long start, long end, int steps);
    // Qt alignment and wrapping for a static style and its text.
    static int textFlags(unsigned style, const QString& text);

    explicit CTextLabel(QWidget* parent = nullptr);

    CTextLabel& SetBkColor(long background, long gradientEnd = 0, int gradient = 0);
    CTextLabel& SetTextColor(long colorref);
    CTextLabel& SetText(const QString& text);
    CTextLabel& SetFontBold(bool bold);
    CTextLabel& SetFontName(const QString& faceName, unsigned char charSet = 0);
    CTextLabel& SetFontUnderline(bool underline);
    CTextLabel& SetFontItalic(bool italic);
    CTextLabel& SetFontSize(int points);
    CTextLabel& SetSunken(bool sunken);
    CTextLabel& SetBorder(bool border);
    CTextLabel& SetTransparent(bool transparent);
    CTextLabel& FlashText(bool on);
    CTextLabel& FlashBackground(bool on);
    CTextLabel& SetLink(bool link, bool notifyParent);
    CTextLabel& SetLinkCursor(const QCursor& cursor);
    CTextLabel& SetEmbossedText(bool on, bool direction);
    CTextLabel& SetRotationAngle(int degrees, bool rotate);
    CTextLabel& SetHighlightColor(long colorref);

    void setStaticStyle(unsigned style);
    unsigned staticStyle() const { return m_style; }
    QString text() const { return m_text; }
    bool hasBackgroundBrush() const { return m_backgroundBrush.has_value(); }
    bool isFlashTimerRunning() const { return m_flashTimer.isActive(); }
    bool flashPhase() const { return m_flashPhase; }
    FlashKind flashKind() const { return m_flashKind; }
    // The colour the text is drawn in now (the dark phase of flashing included).
    QColor currentTextColor() const;

    // Room for the text in the label's font (one line when empty); wrapping labels grow in height
    // as they narrow.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    // Link mode with notification: a click on the label (code kNotifyCode).
    void Notify(int controlId, int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString shownText() const;
    QSize textSize(int width) const;
    void onFlashTimer();
    void applyFrame();
    void startFlash(FlashKind kind);
    void RedrawLabel();
    void changeFont(const std::function<void(QFont&)>& change);
    void DrawGradient(QPainter& painter, const QRect& rect, long start, long end, int steps) const;
    void drawText(QPainter& painter, const QRect& rect);

    QString m_text;
    long m_textColor;
    long m_highlightColor = 0xFFFFFF;
    QColor m_faceColor;
    std::optional<long> m_backgroundBrush;
    bool m_flashPhase = false;
    bool m_transparent = false;
    bool m_sunken = false;
    bool m_border = false;
    bool m_embossed = false;
    bool m_notifyParent = false;
    bool m_rotated = false;
    FlashKind m_flashKind = FlashKind::None;
    std::optional<QCursor> m_linkCursor;
    bool m_embossDirection = false;
    int m_gradient = 0;
    long m_gradientEnd = 0;
    long m_background = 0;
    int m_angle = 0;
    unsigned m_style = SS_LEFT;
    QTimer m_flashTimer;
};
