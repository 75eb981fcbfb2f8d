#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// The band across the top of a wizard sheet that shows the active page's title and explanation.
class CBannerWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CBannerWnd(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    void SetDescription(const QString& description);
    // Heights in pixels, each at least 10.
    void SetFontSizes(int titleHeight, int descriptionHeight);
    // A COLORREF (0x00BBGGRR).
    void SetBackgroundColor(unsigned colorRef);
    // Never below what the icon or the two text lines need.
    void SetHeight(int height);
    // The banner is at least this tall whatever its texts (the sheet keeps one size).
    void ReserveHeight(int height);
    void SetReserveIconSpace(bool reserve);
    // Places the banner across the top of the parent (a property sheet's header band).
    bool CreateOnSheet(QWidget* parent);

    QString GetTitle() const { return m_strTitle; }
    QString GetDescription() const { return m_strDescription; }
    int GetTitleFontHeight() const { return m_nTitleFontHeight; }
    int GetDescriptionFontHeight() const { return m_nDescriptionFontHeight; }
    int GetBannerHeight() const { return m_nBannerHeight; }
    int GetIconHeight() const { return m_nIconHeight; }
    QColor GetBackgroundColor() const { return m_background; }
    bool IsCreated() const { return m_bCreated; }

    // Where the texts are drawn, in the banner's own coordinates.
    QRect TitleRect() const;
    QRect DescriptionRect() const;
    QFont TitleFont() const;
    QFont DescriptionFont() const;
    // The height the banner needs to show these texts whole when it is this wide.
    int HeightFor(const QString& title, const QString& description, int bannerWidth) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void repaintBanner();
    void makeFonts();
    int titleTextHeight(const QString& title, int width) const;
    int descriptionTextHeight(const QString& description, int width) const;
    int titleLeft() const;
    int titleRight(int bannerWidth) const;
    // Grows the banner beyond its set height when the wrapped texts need more room.
    void fitHeightToText();

    int m_nTitleFontHeight = 15;
    int m_nDescriptionFontHeight = 13;
    int m_nBannerHeight = 60;
    int m_nReservedHeight = 0;
    int m_nIconWidth = 32;
    int m_nIconHeight = 32;
    int m_nBottomEdge = 2;
    int m_nFrameWidth = 1;
    int m_nMargin = 5;
    int m_nTitleIndent = 10;
    int m_nDescriptionIndent = 10;
    int m_nAlignment = Qt::AlignLeft;
    bool m_bFontsMade = false;
    bool m_bReserveIconSpace = true;
    bool m_bCreated = false;
    QFont m_titleFont;
    QFont m_descriptionFont;
    QString m_strTitle;
    QString m_strDescription;
    QColor m_background;
};
