#pragma once

// What makes the words of a printed chart readable: none below the legible floor, each on the
// printable part of the page, none over another.
#include "controls/ChartObjects.h"
#include "controls/ChartPrintLayout.h"
#include "support/PdfWords.h"

#include <QFont>
#include <QFontMetricsF>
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

// Height of the box of a text of the font's family at the legible floor, in points on the page.
inline double floorHeight(const QFont& font)
{
    QFont smallest(font);
    smallest.setPointSizeF(ChartPrintLayout::kMinTextPoints);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return QFontMetricsF(smallest).height() * 72.0 / dpi;
}

inline void expectLegibleAndApart(const pdfwords::Page& page, double legible, const QRectF& printable)
{
    for (size_t i = 0; i < page.words.size(); ++i) {
        const pdfwords::Word& word = page.words[i];
        EXPECT_GT(word.box.height(), 0.9 * legible) << word.text.toStdString() << " is too small";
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
