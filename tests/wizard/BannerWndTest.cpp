/*
 * Checks the wizard's banner through its setters, its computed height and one painted picture. The
 * first two tests need no parent, since font sizes and height are worked out before the window
 * exists; the last puts the banner on a parent widget and samples a pixel.
 */
#include "wizard/BannerWnd.h"

#include "support/QStringPrinter.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

TEST(BannerWnd, FontSizesHaveAFloorOfTen)
{
    const std::pair<int, int> cases[][2] = {
        {{8, 8}, {10, 10}}, {{20, 16}, {20, 16}}, {{10, 9}, {10, 10}}, {{-3, 40}, {10, 40}}};
    for (const auto& c : cases) {
        CBannerWnd banner;
        banner.SetFontSizes(c[0].first, c[0].second);
        EXPECT_EQ(banner.GetTitleFontHeight(), c[1].first);
        EXPECT_EQ(banner.GetDescriptionFontHeight(), c[1].second);
    }
}

TEST(BannerWnd, HeightIsNeverBelowWhatIconOrTextNeed)
{
    struct Case
    {
        int title;
        int description;
        int requested;
    };
    for (const Case& c :
         {Case{20, 16, 65}, Case{20, 16, 0}, Case{15, 13, 0}, Case{40, 40, 50}, Case{10, 10, 1}}) {
        CBannerWnd banner;
        banner.SetFontSizes(c.title, c.description);
        banner.SetHeight(c.requested);
        const int iconMinimum = banner.GetIconHeight() + 2 * 5 + 1;
        // For 40/40 the text needs 40 + 40 + 10 + 1 + 2 = 93, so a request of 50 must give at
        // least 93.
        const int textMinimum = c.title + c.description + 2 * 5 + 1 + 2;
        EXPECT_EQ(banner.GetBannerHeight(), std::max({c.requested, iconMinimum, textMinimum}))
            << c.title << "/" << c.description << "/" << c.requested;
    }
    CBannerWnd wizardBanner;
    wizardBanner.SetFontSizes(20, 16);
    wizardBanner.SetHeight(65);
    EXPECT_EQ(wizardBanner.GetBannerHeight(), 65);
}

TEST(BannerWnd, ItLiesAcrossTheTopOfItsParentAndPaintsItsBackground)
{
    QWidget parent;
    parent.resize(400, 300);
    CBannerWnd banner;
    EXPECT_FALSE(banner.CreateOnSheet(nullptr));
    EXPECT_FALSE(banner.IsCreated());

    banner.SetBackgroundColor(0xE1FFFF);
    banner.SetTitle("Final");
    banner.SetDescription("Nothing more to set.");
    ASSERT_TRUE(banner.CreateOnSheet(&parent));
    EXPECT_EQ(banner.geometry(), QRect(-1, -1, 400, banner.GetBannerHeight()));

    const QImage picture = banner.grab().toImage();
    // The lowest byte of the colour is red, so 0xE1FFFF comes out as red FF, green FF, blue E1.
    // The sample lies at the right edge, inside the border.
    EXPECT_EQ(picture.pixelColor(picture.width() - 3, picture.height() / 2), QColor(0xFF, 0xFF, 0xE1));
}
