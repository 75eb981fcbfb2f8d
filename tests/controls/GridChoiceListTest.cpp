/*
 * Checks how a choice-list string is split into items with a text and a value, and how an item is
 * found again by its text. A table pairs list strings with the texts, values and flags expected of
 * them.
 */
#include "controls/GridChoiceList.h"

#include <QStringList>
#include <gtest/gtest.h>

using controls::GridChoiceList;

TEST(GridChoiceListTest, ItemsKeepTheirCodesAndTexts)
{
    struct Case
    {
        const char* list;
        QStringList texts;
        QStringList values; // what a caller gets back for each item
        bool editable;
        bool button;
    };
    // In #code;text the code becomes the value, so #0;Target Speed gives back 0. Without a
    // semicolon #x stays a plain text, a;b is not split for lack of a leading #, and a leading bar
    // yields an empty first item.
    const Case cases[] = {
        {"#00;No trigger|#01;Rising edge", {"No trigger", "Rising edge"}, {"00", "01"}, false, false},
        {"Pulse|Time", {"Pulse", "Time"}, {"Pulse", "Time"}, false, false},
        {"|1|2", {"", "1", "2"}, {"", "1", "2"}, true, false},
        {"#0;Target Speed|plain|#x", {"Target Speed", "plain", "#x"}, {"0", "plain", "#x"}, false, false},
        {"a;b|#;empty code", {"a;b", "empty code"}, {"a;b", ""}, false, false},
        {"#11;I/O 1|#11;I/O 2", {"I/O 1", "I/O 2"}, {"11", "11"}, false, false},
        {"...", {}, {}, false, true},
        {"", {}, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const GridChoiceList list(QString::fromUtf8(c.list));
        ASSERT_EQ(list.size(), c.texts.size());
        for (int i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list.at(i).text, c.texts[i]);
            EXPECT_EQ(list.valueAt(i), c.values[i]);
        }
        EXPECT_EQ(list.isEditable(), c.editable);
        EXPECT_EQ(list.isCellButton(), c.button);
        EXPECT_EQ(list.valueAt(-1), "");
        EXPECT_EQ(list.valueAt(list.size()), "");
    }
}

TEST(GridChoiceListTest, TextLookUpFindsTheFirstItemShownWithIt)
{
    const GridChoiceList list("#01;Speed|#10;Torque|#11;Speed");
    EXPECT_EQ(list.indexOfText("Torque"), 1);
    // Items 0 and 2 both show Speed; the look-up gives 0.
    EXPECT_EQ(list.indexOfText("Speed"), 0);
    EXPECT_EQ(list.indexOfText("torque"), -1);
}
