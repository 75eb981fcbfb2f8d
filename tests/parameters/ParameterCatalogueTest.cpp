/*
 * Checks the lookup of parameter defaults and limits against each generated database file, and
 * then against a database that was never opened. SetUp gives each parameterised test its own open
 * m_db and clears the recorded messages, so a test can demand that a lookup stayed silent. Where
 * the expected result depends on the database build, hasVersion320Parameters() decides it. The
 * limits tests preset their output variables, which tells a written result from an untouched one.
 */
#include "parameters/ParameterCatalogue.h"
#include "data/DatabaseFiles.h"

#include "fw/Interaction.h"
#include "platform/DaoException.h"
#include "platform/Database.h"
#include "res/DatabaseKey.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class ParameterCatalogueTest : public ::testing::TestWithParam<DatabaseFile>
{
protected:
    void SetUp() override
    {
        fw::interaction().reset();
        const QString path = GetParam().path();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with a database that did not open.
        ASSERT_NO_THROW(m_db.Open(path, false, true, QString::fromLatin1(res::kDatabaseConnect)));
    }

    bool hasVersion320Parameters() const { return GetParam().hasVersion320Parameters(); }

    platform::Database m_db;
};

TEST_P(ParameterCatalogueTest, DefaultIsDecimalOrFourHexDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Pn000", "00D0"},                                    // hexadecimal, default 208
        {"Pn50A", "2801"}, {"pn50a", "2801"},                 // keys compare without regard to case
        {"Pn201", "2048"}, {"Pn2B0", "1"},    {"Pn40B", "0"}, // signed row
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(parameters::GetParameterDefault(m_db, key).toStdString(), expected) << key;
    EXPECT_TRUE(fw::interaction().shownMessages().empty());
}

TEST_P(ParameterCatalogueTest, MissingKeyGivesEmptyDefaultWithoutMessage)
{
    // The quotes in the last key have to be matched as text; joined raw into a quoted SQL
    // condition they would make it true for every row.
    for (const char* key : {"Pn999", "", "Pn5", "Pn50A' OR '1'='1"})
        EXPECT_EQ(parameters::GetParameterDefault(m_db, key), "") << key;
    EXPECT_EQ(parameters::GetParameterDefault(m_db, "Pn2F1").isEmpty(), !hasVersion320Parameters());
    EXPECT_TRUE(fw::interaction().shownMessages().empty());
}

TEST_P(ParameterCatalogueTest, LimitsComeAsSixteenBitWords)
{
    const struct
    {
        std::uint16_t number;
        std::uint16_t min;
        std::uint16_t max;
    } cases[] = {
        {0x1A4, 0, 2500},  {0x300, 150, 3000},   {0x080, 0, 65535}, // below 0x100: key Pn080
        {0x000, 0, 65535}, {0x40B, 64536, 1000},                    // Min -1000 cut to its low 16 bits
    };
    for (const auto& c : cases) {
        // 1 and 2 are in none of the expected pairs, so a limit that was not written shows up.
        std::uint16_t min = 1;
        std::uint16_t max = 2;
        EXPECT_TRUE(parameters::GetParameterLimits(m_db, c.number, min, max)) << c.number;
        EXPECT_EQ(min, c.min) << c.number;
        EXPECT_EQ(max, c.max) << c.number;
    }
}

TEST_P(ParameterCatalogueTest, LimitsOfAMissingParameterLeaveTheOutputs)
{
    std::uint16_t min = 11;
    std::uint16_t max = 22;
    // 0x999 has the form of a key but no row; the other two need four hexadecimal digits, as in
    // Pn2004.
    for (std::uint16_t number : {0x999, 0x2004, 0xFFFF}) {
        EXPECT_FALSE(parameters::GetParameterLimits(m_db, number, min, max)) << number;
        EXPECT_EQ(min, 11);
        EXPECT_EQ(max, 22);
    }
    EXPECT_EQ(parameters::GetParameterLimits(m_db, 0x2A0, min, max), hasVersion320Parameters());
}

// A build number of 320 gives the name Build320; GoogleTest needs these names to be unique, so
// each file needs its own build number.
INSTANTIATE_TEST_SUITE_P(GeneratedDatabases, ParameterCatalogueTest, ::testing::ValuesIn(kDatabaseFiles),
                         [](const auto& info) { return "Build" + std::to_string(info.param.build); });

TEST(ParameterCatalogueFailureTest, DatabaseFailureIsReportedAndGivesNothing)
{
    fw::interaction().reset();
    platform::Database closed;
    EXPECT_EQ(parameters::GetParameterDefault(closed, "Pn000"), "");
    EXPECT_EQ(fw::interaction().shownMessages().size(), 1u);

    std::uint16_t min = 11;
    std::uint16_t max = 22;
    EXPECT_FALSE(parameters::GetParameterLimits(closed, 0x000, min, max));
    EXPECT_EQ(min, 11);
    EXPECT_EQ(max, 22);
}

} // namespace
