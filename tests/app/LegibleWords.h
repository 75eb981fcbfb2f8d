#pragma once

// What makes the words of a printed chart readable: none printed below the legible floor, each on the
// printable part of the page, none over another.
#include "controls/ChartObjects.h"
#include "controls/ChartPrintLayout.h"
#include "support/PdfWords.h"

#include <QFont>
#include <QGuiApplication>
#include <QRectF>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>

namespace legiblewords {

// The font a chart's font object draws with.
inline QFont fontOf(const COleFontWrapper& font)
{
    QFont shown(font.GetName());
    shown.setPointSizeF(font.GetSize());
    shown.setBold(font.GetBold());
    return shown;
}

// The size at which the chart's text would print, in points, were the chart scaled to its place on the
// page with the window's layout: the font's size on screen, scaled from chart pixels to page points.
inline double scaledPoints(const QFont& font, double pagePointsPerChartPixel)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return font.pointSizeF() * dpi / 72.0 * pagePointsPerChartPixel;
}

// Every text of the printed page at the legible floor or above, whatever font it is printed in (the
// size read back is the font's, to the nearest third of a point).
inline void expectLegible(const QString& pdf)
{
    QString error;
    const std::vector<pdfwords::Run> runs = pdfwords::readTextSizes(pdf, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (const pdfwords::Run& run : runs)
        EXPECT_GE(run.points, ChartPrintLayout::kMinTextPoints)
            << run.text.toStdString() << " is printed at " << run.points << " pt";
}

// Each word on the printable part of the page, none over another.
inline void expectApart(const pdfwords::Page& page, const QRectF& printable)
{
    for (size_t i = 0; i < page.words.size(); ++i) {
        const pdfwords::Word& word = page.words[i];
        EXPECT_TRUE(printable.adjusted(-1, -1, 1, 1).contains(word.box))
            << word.text.toStdString() << " leaves the printable part of the page";
        for (size_t j = i + 1; j < page.words.size(); ++j) {
            // Boxes reach from the font's ascent to its descent: only a deeper overlap meets ink.
            const pdfwords::Word& other = page.words[j];
            const QRectF both = word.box.intersected(other.box);
            EXPECT_FALSE(both.width() > 0.5 &&
                         both.height() > 0.5 * std::min(word.box.height(), other.box.height()))
                << word.text.toStdString() << " runs into " << other.text.toStdString();
        }
    }
}

} // namespace legiblewords
