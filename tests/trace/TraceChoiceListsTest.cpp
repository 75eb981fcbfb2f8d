/*
 * Checks the texts that fill the trace choice lists and the lookups made in them. A list is one
 * string with its items parted by "|", and an item with a code is written "#code;name".
 */
#include "trace/TraceChoiceLists.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(TraceChoiceLists, NameOfCode)
{
    // "#000A" stands here so that a search for "0A" would hit if part of a code were enough.
    const QString io = QStringLiteral("#00A0;Input A|#000A;General|#00A1;|#01A0;Input B");
    struct Case
    {
        QString list;
        const char* code;
        const char* name;
    };
    const Case cases[] = {
        {trace::SlopeList(), "11", "Data Change"},
        {trace::SlopeList(), "00", "No trigger"},
        {trace::ChannelVariableList(), "4", "Position Error"},
        {io, "00A0", "Input A"},
        {io, "0A", ""},   // only whole codes match
        {io, "00A1", ""}, // an item without a name
        {io, "01A0", "Input B"},
        {io, "00A2", ""}, // not in the list
        {trace::SourceList("Speed", "Error", "In 1", "In 2"), "10", "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(trace::NameOfCode(c.list, QString::fromLatin1(c.code)), QString::fromLatin1(c.name));
    }
}

TEST(TraceChoiceLists, SamplingTimesStartWithAnEmptyItem)
{
    EXPECT_EQ(trace::SamplingTimeList(), QStringLiteral("|250|375|500|625|750|875|1000"));
}

TEST(TraceChoiceLists, ColourNames)
{
    struct Case
    {
        const char* name;
        unsigned color;
    };
    // The value holds blue in the high byte and red in the low one. Case does not matter, and an
    // unknown name gives white.
    const Case cases[] = {
        {"AQUA", 0xFFFF00},  {"aqua", 0xFFFF00},  {"Blue", 0xFF0000},   {"Red", 0x0000FF},
        {"Black", 0x000000}, {"White", 0xFFFFFF}, {"orange", 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trace::ColorNameToColor(QString::fromLatin1(c.name)), c.color);
    }
}

TEST(TraceChoiceLists, IoSelectionSplitsIntoBothLists)
{
    // 00A0 and 01A0 go to the first list only, 00A1 to the second, 0005 to both and 0101 to
    // neither; the order of the records is kept.
    const std::vector<trace::IoSelection> records = {
        {"00A0", "Input A"}, {"00A1", "Input B"}, {"0005", "Ready"}, {"01A0", "Option"}, {"0101", "Other"}};
    const trace::IoChoiceLists lists = trace::BuildIoChoiceLists(records);
    EXPECT_EQ(lists.io1, QStringLiteral("#00A0;Input A|#0005;Ready|#01A0;Option"));
    EXPECT_EQ(lists.io2, QStringLiteral("#00A1;Input B|#0005;Ready"));
}

} // namespace
