// The parameter catalogue of every generated database against what the editor, wizard and tuning rely on.
#include "CatalogueDatabase.h"
#include "DatabaseFiles.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

struct Parameter
{
    QString id;
    bool needRestart = false;
    qint64 defaultValue = 0;
    qint64 min = 0;
    qint64 max = 0;
    QString description;
    bool hex = false;
    QString group;
    bool autoTuning = false;
    bool needPassword = false;
};

class ParametersTest : public ::testing::TestWithParam<DatabaseFile>
{
protected:
    // Copies the catalogue into plain structs, so the tests need no open database. A fatal failure
    // here keeps the test body from running.
    void SetUp() override
    {
        CatalogueDatabase db(GetParam().path());
        ASSERT_TRUE(db.isOpen()) << db.error().toStdString();
        // There is no ORDER BY: the rows stay in the order the database gives them, and
        // DisplayOrderIsByParameterNumberStartingWithPn000 checks exactly that order. Group needs
        // its brackets because it is an SQL keyword.
        const auto rows = db.query("SELECT ID, NeedRestart, DefaultsValue, Min, Max, Description, HexNumber, "
                                   "[Group], AutoTuning, NeedPassword FROM Parameters")
                              .rows;
        for (const QVariantList& row : rows) {
            // Fields are taken by position, so the column list of the query, these indexes and the
            // member order of Parameter must change together.
            m_parameters.push_back({row[0].toString(), row[1].toBool(), row[2].toLongLong(),
                                    row[3].toLongLong(), row[4].toLongLong(), row[5].toString(),
                                    row[6].toBool(), row[7].toString(), row[8].toBool(), row[9].toBool()});
        }
        for (const QVariantList& row : db.query("SELECT Name FROM [Parameters Group]").rows)
            m_groups << row[0].toString();
        // With no rows the tests that only loop over the parameters would pass without checking
        // anything, and front() would have no element to return.
        ASSERT_FALSE(m_parameters.empty()) << db.error().toStdString();
    }

    // Compares with regard to case and returns nullptr when the id is absent. The pointer leads
    // into m_parameters and stays valid because the vector is not changed after SetUp.
    const Parameter* find(const QString& id) const
    {
        for (const Parameter& parameter : m_parameters) {
            if (parameter.id == id)
                return &parameter;
        }
        return nullptr;
    }

    std::vector<Parameter> m_parameters;
    QStringList m_groups;
};

// Pads to at least four digits but does not cut longer values: 0x1D gives 001D.
QString hexDigits(qint64 value)
{
    return QString("%1").arg(value, 4, 16, QChar('0')).toUpper();
}

// Digit n of a packed value counts from the right, as the wizard pages count it.
QChar digit(qint64 value, int n)
{
    // For 0x00D1 the text is 00D1, so n = 0 gives 1 and n = 1 gives D. The index n must be below
    // the number of digits, which is at least four.
    const QString digits = hexDigits(value);
    return digits.at(digits.size() - 1 - n);
}

TEST_P(ParametersTest, EveryRowIsAWellFormedRegisterParameter)
{
    static const QRegularExpression key("^Pn[0-9A-F]{3}$");
    QSet<QString> seen;
    for (const Parameter& p : m_parameters) {
        SCOPED_TRACE(p.id.toStdString());
        EXPECT_TRUE(key.match(p.id).hasMatch());
        // Ids are folded to upper case first, so two keys that differ only in case count as
        // duplicates.
        EXPECT_FALSE(seen.contains(p.id.toUpper())) << "duplicate key";
        seen.insert(p.id.toUpper());
        // Register data is 16 bits: limits and default must fit it.
        EXPECT_LE(0, p.min);
        EXPECT_LE(p.min, p.defaultValue);
        EXPECT_LE(p.defaultValue, p.max);
        EXPECT_LE(p.max, 65535);
        // A hex parameter must accept the whole 16-bit word, 0000h to FFFFh.
        if (p.hex) {
            EXPECT_EQ(p.min, 0);
            EXPECT_EQ(p.max, 65535);
        }
        EXPECT_TRUE(m_groups.contains(p.group)) << p.group.toStdString();
        EXPECT_FALSE(p.description.isEmpty());
    }
    EXPECT_LT(m_parameters.size(), 200u) << "the grid loads at most 200 rows";
}

TEST_P(ParametersTest, DisplayOrderIsByParameterNumberStartingWithPn000)
{
    EXPECT_EQ(m_parameters.front().id, "Pn000");
    // The part after Pn is compared as a hexadecimal number, so Pn1A4 counts as 420. The strict
    // comparison also fails on a repeated number.
    for (std::size_t i = 1; i < m_parameters.size(); ++i) {
        EXPECT_LT(m_parameters[i - 1].id.mid(2).toInt(nullptr, 16),
                  m_parameters[i].id.mid(2).toInt(nullptr, 16))
            << m_parameters[i].id.toStdString();
    }
}

TEST_P(ParametersTest, GroupsAreFourToSixNamesWithoutAll)
{
    EXPECT_GE(m_groups.size(), 4);
    EXPECT_LE(m_groups.size(), 6);
    EXPECT_FALSE(m_groups.contains("ALL", Qt::CaseInsensitive));
    // The set drops repeated names, so equal sizes mean that the group names are unique.
    EXPECT_EQ(QSet<QString>(m_groups.begin(), m_groups.end()).size(), m_groups.size());
}

TEST_P(ParametersTest, Version320ParametersExistOnlyFromVersion320)
{
    // Comparing presence with the flag checks both directions: an id missing from build 320 fails,
    // and so does one that is present in build 300 or 291.
    for (const char* id : {"Pn2A0", "Pn2A1", "Pn2F0", "Pn2F1"})
        EXPECT_EQ(find(id) != nullptr, GetParam().hasVersion320Parameters()) << id;
    if (const Parameter* compoWay = find("Pn2F1")) {
        EXPECT_TRUE(compoWay->hex);
        // The limit is read as hex digits, so node 99 with baud code 9 is 0999h, or 2457 in
        // decimal.
        EXPECT_GE(compoWay->max, 0x0999) << "node 99 at baud code 9 must fit";
    }
    if (const Parameter* serialAccess = find("Pn2F0")) {
        EXPECT_TRUE(serialAccess->hex);
    }
}

// An empty optional means that the property is not checked, while id and hex are checked for each
// entry.
struct Expectation
{
    const char* id;
    bool hex;
    std::optional<std::pair<qint64, qint64>> limits;       // exact Min and Max
    std::optional<std::pair<qint64, qint64>> defaultRange; // bounds of the default
};

// An entry states only what must hold: Pn300 must have the limits 150 and 3000 exactly, whereas
// Pn281 leaves its limits open and needs a default from 1 to 256.
const Expectation kRelied[] = {
    {"Pn000", true, {}, {}},
    {"Pn002", true, {}, {}},
    {"Pn080", true, {}, {}},
    {"Pn190", true, {}, {}},
    {"Pn191", true, {}, {}},
    {"Pn200", true, {}, {}},
    {"Pn201", false, {{0, 65535}}, {}},
    {"Pn202", false, {{1, 65535}}, {}},
    {"Pn203", false, {{1, 65535}}, {}},
    {"Pn205", false, {}, {}},
    {"Pn280", false, {{1, 65535}}, {}},
    {"Pn281", false, {}, {{1, 256}}},
    {"Pn300", false, {{150, 3000}}, {}},
    {"Pn304", false, {}, {}},
    {"Pn383", false, {}, {}},
    {"Pn400", false, {{10, 100}}, {}},
    {"Pn500", false, {}, {}},
    {"Pn2C0", false, {{0, 250}}, {}},
    {"Pn2C4", false, {{0, 250}}, {}},
    {"Pn2A2", false, {{0, 65535}}, {}},
    {"Pn2A3", false, {}, {}},
    {"Pn2A4", false, {{0, 65535}}, {}},
    {"Pn2A5", false, {}, {}},
    {"Pn2A6", false, {{0, 63999}}, {}},
    {"Pn50A", true, {}, {}},
    {"Pn50B", true, {}, {}},
    {"Pn50C", true, {}, {}},
    {"Pn50D", true, {}, {}},
    {"Pn2D1", true, {}, {}},
    {"Pn2C7", true, {}, {}},
    {"Pn50E", true, {}, {}},
    {"Pn50F", true, {}, {}},
    {"Pn510", true, {}, {}},
    {"Pn2D2", true, {}, {}},
    {"Pn512", true, {}, {}},
    {"PnEA0", true, {}, {}},
    {"PnF03", true, {}, {}},
    {"PnF05", true, {}, {}},
    {"PnF06", true, {}, {}},
};

TEST_P(ParametersTest, ParametersTheProgramReliesOnHaveTheirShape)
{
    for (const Expectation& expected : kRelied) {
        SCOPED_TRACE(expected.id);
        const Parameter* p = find(expected.id);
        // The pointer is dereferenced below, so the test stops at the first missing parameter.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->hex, expected.hex);
        if (expected.limits) {
            EXPECT_EQ(p->min, expected.limits->first);
            EXPECT_EQ(p->max, expected.limits->second);
        }
        if (expected.defaultRange) {
            EXPECT_GE(p->defaultValue, expected.defaultRange->first);
            EXPECT_LE(p->defaultValue, expected.defaultRange->second);
        }
    }
}

// Looks at single hex digits of a default and not at its value as a number. In Pn000 the second
// digit from the right must be 1, C or D, so a default of 00D0h would pass and 0020h would not.
TEST_P(ParametersTest, PackedDefaultsHoldValidDigits)
{
    const Parameter* mode = find("Pn000");
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(QString("1CD").contains(digit(mode->defaultValue, 1))) << "control mode digit";
    const Parameter* pulseForm = find("Pn200");
    ASSERT_NE(pulseForm, nullptr);
    EXPECT_TRUE(digit(pulseForm->defaultValue, 0).isDigit()) << "pulse form digit 0-9";
}

TEST_P(ParametersTest, ProfileAndUserUnitPairsStartValid)
{
    // Speed and acceleration are 32-bit pairs (high word, low word) that must not start at 0.
    for (const auto& [lowId, highId] : {std::pair{"Pn2A2", "Pn2A3"}, std::pair{"Pn2A4", "Pn2A5"}}) {
        const Parameter* low = find(lowId);
        const Parameter* high = find(highId);
        ASSERT_TRUE(low && high) << lowId;
        // The words are joined as high * 65536 + low, so a high word of 0 with a low word of 1
        // gives 1, the smallest value accepted.
        EXPECT_GE(high->defaultValue * 65536 + low->defaultValue, 1) << lowId;
    }
    for (int n = 0; n < 12; ++n) {
        // The last digit is n in hexadecimal, so the loop covers Pn2B0 to Pn2BB. The upper case
        // matters because find() tells A from a.
        const Parameter* p = find("Pn2B" + QString::number(n, 16).toUpper());
        ASSERT_NE(p, nullptr) << n;
        // Even numbers are low words and odd ones high words. A pair therefore starts at 0 * 65536
        // + 1 = 1 and reaches at most 16383 * 65536 + 65535 = 1073741823, which still fits 30
        // bits.
        const bool low = n % 2 == 0;
        EXPECT_EQ(p->min, 0) << p->id.toStdString();
        EXPECT_EQ(p->max, low ? 65535 : 16383) << p->id.toStdString();
        EXPECT_EQ(p->defaultValue, low ? 1 : 0) << p->id.toStdString();
    }
}

TEST_P(ParametersTest, MotorDataNeedsPasswordAndRestart)
{
    for (const char* id :
         {"Pn192", "Pn193", "Pn199", "PnEA0", "PnF03", "PnF05", "PnF06", "PnF07", "PnF08", "PnF09", "PnF0A",
          "PnF0B", "PnF0C", "PnF0D", "PnF0E", "PnF0F", "PnF10", "PnF11", "PnF12", "PnF13", "PnF15"}) {
        const Parameter* p = find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_TRUE(p->needPassword) << id;
        EXPECT_TRUE(p->needRestart) << id;
    }
}

TEST_P(ParametersTest, OrdinaryParametersIncludeRestartAndPasswordRows)
{
    bool restart = false;
    bool password = false;
    // Motor Data rows are left out, so a restart row and a password row must each turn up in some
    // other group. They need not be the same row.
    for (const Parameter& p : m_parameters) {
        if (p.group == "Motor Data")
            continue;
        restart = restart || p.needRestart;
        password = password || p.needPassword;
    }
    EXPECT_TRUE(restart);
    EXPECT_TRUE(password);
}

TEST_P(ParametersTest, AutoTuningRowsAreTheTunedEightWithShortNames)
{
    const QSet<QString> tuned{"Pn1A4", "Pn1A5", "Pn1A9", "Pn1AA", "Pn1AB", "Pn1AC", "Pn1BB", "Pn1BD"};
    QSet<QString> flagged;
    for (const Parameter& p : m_parameters) {
        if (!p.autoTuning)
            continue;
        // Gathering the flagged ids and comparing the sets at the end catches a flag too many as
        // well as a flag missing.
        flagged.insert(p.id);
        // The run window names each row by the text between the brackets of its description.
        const qsizetype open = p.description.indexOf('(');
        // The closing bracket must lie at least two places after the opening one, so "()" fails
        // and "(a)" passes. Without an opening bracket open is -1 and the check fails on its first
        // half.
        const qsizetype close = p.description.indexOf(')', open);
        EXPECT_TRUE(open >= 0 && close > open + 1) << p.id.toStdString();
    }
    EXPECT_EQ(flagged, tuned);
}

// Only the presence of the rows is tested here; EveryRowIsAWellFormedRegisterParameter checks that
// Min and Max of each row are in range.
TEST_P(ParametersTest, EveryRegisterTheTuningWritesHasLimits)
{
    for (const char* id :
         {"Pn1BB", "Pn1BC", "Pn1BD", "Pn1A2", "Pn1A4", "Pn1A5", "Pn1AE", "Pn408", "Pn409", "Pn40A",
          "Pn1A7", "Pn1BF", "Pn1C0", "Pn1C1", "Pn2D4", "Pn1AC", "Pn1A0", "Pn1A9", "Pn1AA", "Pn1AB",
          "Pn1AD", "Pn1AF", "Pn1B5", "Pn216", "Pn2C8", "Pn2C9", "Pn2CA", "Pn2CB", "Pn103"})
        EXPECT_NE(find(id), nullptr) << id;
}

INSTANTIATE_TEST_SUITE_P(GeneratedDatabases, ParametersTest, ::testing::ValuesIn(kDatabaseFiles),
                         [](const auto& info) { return databaseTestName(info.param); });

} // namespace
