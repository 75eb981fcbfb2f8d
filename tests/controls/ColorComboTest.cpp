/*
 * Checks the list of sixteen named colours: its order, selection by name, and the state without a
 * selection. Colours are numbers with red in the lowest byte.
 */
#include "controls/ColorCombo.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorCombo, SortedListStartsWithAquaSelected)
{
    CColorCombo combo;
    ASSERT_EQ(combo.count(), 16);
    EXPECT_EQ(combo.itemText(0), "Aqua");
    EXPECT_EQ(combo.itemText(15), "Yellow");
    EXPECT_EQ(combo.GetSelectedColorName(), "Aqua");
    EXPECT_EQ(combo.GetSelectedColor(), 0xFFFF00);

    // Without sorting, the entries keep the order of colorTable(), which starts with Black.
    CColorCombo unsorted(nullptr, false);
    EXPECT_EQ(unsorted.GetSelectedColorName(), "Black");
    EXPECT_EQ(unsorted.GetSelectedColor(), 0x000000);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(unsorted.itemText(i), QString::fromLatin1(CColorCombo::colorTable()[size_t(i)].name));
}

TEST(ColorCombo, SelectsByNameWithoutRegardToCase)
{
    CColorCombo combo;
    struct Case
    {
        const char* asked;
        const char* name;
        long colorref;
    };
    // The cases share one combo box and run in order: the last two expect Maroon because the third
    // selected it. The list spells its entry "Fushcia", so "Fuchsia" finds nothing.
    const Case cases[] = {{"fushcia", "Fushcia", 0xFF00FF},
                          {"LIME", "Lime", 0x00FF00},
                          {"Maroon", "Maroon", 0x000080},
                          {"Fuchsia", "Maroon", 0x000080}, // no match keeps it
                          {"", "Maroon", 0x000080}};
    for (const Case& c : cases) {
        combo.SelectColorName(QString::fromLatin1(c.asked));
        EXPECT_EQ(combo.GetSelectedColorName(), c.name) << c.asked;
        EXPECT_EQ(combo.GetSelectedColor(), c.colorref) << c.asked;
    }
}

TEST(ColorCombo, NoSelectionAndRefillingAreHarmless)
{
    CColorCombo combo;
    combo.setCurrentIndex(-1);
    EXPECT_EQ(combo.GetSelectedColor(), 0);
    EXPECT_EQ(combo.GetSelectedColorName(), "");
    // Filling again replaces the entries; appending would give 32.
    combo.FillColors();
    EXPECT_EQ(combo.count(), 16);
}

} // namespace
