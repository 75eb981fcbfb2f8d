// The traffic box's rules, on a text and in place on a text box's document.
#include "comm/TrafficText.h"

#include "support/QStringPrinter.h"

#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

struct TrafficCase
{
    const char* name;
    QString box;
    QString text;
    QString expected;
};

class TrafficText : public ::testing::TestWithParam<TrafficCase>
{};

TEST_P(TrafficText, TheDocumentIsChangedAsTheTextIs)
{
    const TrafficCase& c = GetParam();
    // Both overloads get the same case, one returning a new string and one editing the document in
    // place, so a rule changed in one must be changed in the other.
    EXPECT_EQ(comm::AppendTrafficText(c.box, c.text), c.expected);
    QTextDocument document;
    document.setPlainText(c.box);
    comm::AppendTrafficText(document, c.text);
    EXPECT_EQ(document.toPlainText(), c.expected);
}

// Exactly kTrafficLimit characters: the x run plus the four of "\nabc". Although "\bd" adds no net
// length, the first kTrafficTrim characters go; then the backspace takes the c, so the box ends in
// "\nabd".
const QString kFull = QString(comm::kTrafficLimit - 4, u'x') + QStringLiteral("\nabc");

// In "\b\bC\bD" two backspaces take B and A from the box, the third takes the new C, and D stays.
INSTANTIATE_TEST_SUITE_P(
    Rules, TrafficText,
    ::testing::Values(TrafficCase{"appends_with_cr_as_line_end", "W1\n", "N1\r\n->", "W1\nN1\n->"},
                      TrafficCase{"leading_backspaces_erase_the_box", "W1002C6\n->AB", "\b\bC\bD",
                                  "W1002C6\n->D"},
                      TrafficCase{"backspaces_erase_at_most_the_box", "AB", QString(5, u'\b') + "C", "C"},
                      TrafficCase{"backspaces_erase_a_line_end", "AB\nC", "\b\b", "AB"},
                      TrafficCase{"a_full_box_drops_its_start_first", kFull, "\bd",
                                  kFull.mid(comm::kTrafficTrim).chopped(1) + "d"},
                      TrafficCase{"into_an_empty_box", "", "\b\bN1\r", "N1\n"}),
    [](const ::testing::TestParamInfo<TrafficCase>& info) { return std::string(info.param.name); });

} // namespace
