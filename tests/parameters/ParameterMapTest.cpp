/*
 * Checks the map of parameter values: spellings of a key that differ in case share one entry, and
 * a lookup tells a hit by its return value, so an empty text can be a stored value.
 */
#include "parameters/ParameterMap.h"

#include <gtest/gtest.h>

namespace {

TEST(ParameterMapTest, KeysCompareWithoutRegardToCase)
{
    parameters::ParameterMap map;
    map.SetAt("Pn50A", "0x2801");
    map.SetAt("pn50a", "0x2802"); // replaces, does not add
    map.SetAt("Pn2B0", "1");
    EXPECT_EQ(map.GetCount(), 2);

    QString value;
    EXPECT_TRUE(map.Lookup("PN50A", value));
    EXPECT_EQ(value, "0x2802");
    EXPECT_TRUE(map.Lookup("Pn2b0", value));
    EXPECT_EQ(value, "1");

    EXPECT_TRUE(map.RemoveKey("pN2B0"));
    // The first removal took the entry under another spelling, so nothing is left for this one.
    EXPECT_FALSE(map.RemoveKey("Pn2B0"));
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(ParameterMapTest, MissingKeyLeavesTheValueAndClearEmpties)
{
    parameters::ParameterMap map;
    EXPECT_TRUE(map.IsEmpty());
    map.SetAt("Pn000", "0x00D0");
    map.SetAt("Pn201", "");

    QString value = "unchanged";
    EXPECT_FALSE(map.Lookup("Pn001", value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_TRUE(map.Lookup("Pn201", value)); // an empty value is still an entry
    EXPECT_EQ(value, "");

    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Lookup("Pn000", value));
}

} // namespace
