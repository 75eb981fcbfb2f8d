// The program's query texts, as it runs them on SQLite, against every generated database.
#include "CatalogueDatabase.h"
#include "DatabaseFiles.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

struct QueryCase
{
    // Becomes part of the test name, so it must be unique within kQueries and made of letters,
    // digits or underscores.
    const char* reader;
    const char* sql;
    // Values for the ? marks of the text, in their order; empty when the text has none.
    QVariantList parameters;
    QStringList columns; // the names the readers find their fields by
};

void PrintTo(const QueryCase& query, std::ostream* out)
{
    *out << query.reader;
}

// The AnyCase entries repeat a query with its key in lower case and must still find rows. SQLite
// compares text with regard to case by default, so the database has to provide for this. For the
// texts with Select * the column list also pins the columns of the table and their order.
// ParametersGrid names DefaultsValue twice, and both places must stay because later fields are
// counted by position.
const QueryCase kQueries[] = {
    {"ErrorTable",
     "Select ErrorMessages.ErrCode,ErrorMessages.ErrMessages From [ErrorMessages]",
     {},
     {"ErrCode", "ErrMessages"}},
    {"AlarmTable", "Select Alarms.Code,Alarms.Description From [Alarms]", {}, {"Code", "Description"}},
    {"Versions", "SELECT Database,Build,Pelnorix FROM Versions ;", {}, {"Database", "Build", "Pelnorix"}},
    {"CommandCatalogue",
     "Select Commands.Name, Commands.[Op-Code], Commands.[Group], Commands.Description, Commands.ArgNumber, "
     "Commands.Immediate, Commands.Program, Commands.Sequential, Commands.Arg1, Commands.Arg2, "
     "Commands.Arg3, "
     "Commands.Arg4, Commands.Arg5,Commands.Arg6,Commands.Color From [Commands]ORDER BY Commands.Name;",
     {},
     {"Name", "Op-Code", "Group", "Description", "ArgNumber", "Immediate", "Program", "Sequential", "Arg1",
      "Arg2", "Arg3", "Arg4", "Arg5", "Arg6", "Color"}},
    {"CommandArgument",
     "Select * From [Command Arguments] WHERE ArgName=?",
     {"ServoState"},
     {"ArgName", "Physical Type", "Logical Type", "Description", "Units", "Required", "List", "Min", "Max"}},
    {"CommandArgumentAnyCase",
     "Select * From [Command Arguments] WHERE ArgName=?",
     {"servostate"},
     {"ArgName", "Physical Type", "Logical Type", "Description", "Units", "Required", "List", "Min", "Max"}},
    {"CommandTree", "SELECT [Commands Group].Name FROM [Commands Group] ", {}, {"Name"}},
    {"ParametersGrid",
     "Select Parameters.ID,Parameters.NeedRestart,Parameters.DefaultsValue, Parameters.Min, Parameters.Max, "
     "Parameters.Units,  Parameters.DefaultsValue, Parameters.Description,Parameters.HexNumber,"
     "Parameters.[Group],Parameters.AutoTuning,Parameters.NeedPassword From [Parameters]",
     {},
     {"ID", "NeedRestart", "DefaultsValue", "Min", "Max", "Units", "DefaultsValue", "Description",
      "HexNumber", "Group", "AutoTuning", "NeedPassword"}},
    {"ParameterGroups", "Select * From [Parameters Group]", {}, {"Name"}},
    {"ParameterDefault",
     "Select Parameters.DefaultsValue,Parameters.HexNumber From [Parameters] where Parameters.ID=?;",
     {"Pn000"},
     {"DefaultsValue", "HexNumber"}},
    {"ParameterLimits",
     "Select Parameters.Min,Parameters.Max From [Parameters] where Parameters.ID=?;",
     {"Pn1A4"},
     {"Min", "Max"}},
    {"ParameterLimitsAnyCase",
     "Select Parameters.Min,Parameters.Max From [Parameters] where Parameters.ID=?;",
     {"pn1a4"},
     {"Min", "Max"}},
    {"TuningDescriptions",
     "SELECT Parameters.ID,Parameters.AutoTuning,Parameters.Description FROM [Parameters] "
     "WHERE Parameters.AutoTuning<>0 ;",
     {},
     {"ID", "AutoTuning", "Description"}},
    {"VariablesList",
     "Select Variables.Name,Variables.[Index],Variables.Unit,Variables.Description,Variables.[Group],"
     "Variables.ReadOnly,Variables.Min,Variables.Max From Variables ORDER BY "
     "Variables.[Group],Variables.Name;",
     {},
     {"Name", "Index", "Unit", "Description", "Group", "ReadOnly", "Min", "Max"}},
    {"TraceSignals",
     "SELECT [I/O Selection].SettingValue, [I/O Selection].Object FROM [I/O Selection] ",
     {},
     {"SettingValue", "Object"}},
};

class QueryTextsTest : public ::testing::TestWithParam<std::tuple<DatabaseFile, QueryCase>>
{};

TEST_P(QueryTextsTest, RunsAndGivesRowsWithTheNamedColumns)
{
    const auto& [file, query] = GetParam();
    CatalogueDatabase db(file.path());
    ASSERT_TRUE(db.isOpen()) << file.name << ": " << db.error().toStdString();

    const CatalogueDatabase::Result result = db.query(query.sql, query.parameters);
    // The lists are compared whole, so a renamed, missing, extra or reordered column fails, and so
    // does a lost duplicate.
    EXPECT_EQ(result.columns, query.columns) << db.error().toStdString();
    // A query on an empty table would still give the right columns, so the rows are checked
    // separately.
    EXPECT_FALSE(result.rows.empty());
}

// Joins both parameters, as in Build300_AlarmTable, so that a failure shows the database and the
// query.
std::string queryTestName(const ::testing::TestParamInfo<QueryTextsTest::ParamType>& info)
{
    return databaseTestName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).reader;
}

// These tests use fixed queries, so they run once for each database and not once for each pair of
// database and query.
class QueryFieldTextsTest : public ::testing::TestWithParam<DatabaseFile>
{};

// Combine pairs each database with each query: 3 files and 15 queries make 45 tests.
INSTANTIATE_TEST_SUITE_P(GeneratedDatabases, QueryTextsTest,
                         ::testing::Combine(::testing::ValuesIn(kDatabaseFiles),
                                            ::testing::ValuesIn(kQueries)),
                         queryTestName);

// The grid and the loaders read fields through their display text: yes/no columns must give "TRUE" or
// "FALSE" and numbers plain decimal text, never the floating-point form.
TEST_P(QueryFieldTextsTest, ParametersGridTextsAreYesNoAndDecimal)
{
    CatalogueDatabase db(GetParam().path());
    // The test below picks fields by position in this select list, counted from 0, so the list and
    // the two index sets must be changed together.
    const CatalogueDatabase::Result result =
        db.query("Select Parameters.ID,Parameters.NeedRestart,Parameters.DefaultsValue, Parameters.Min, "
                 "Parameters.Max, "
                 "Parameters.Units,  Parameters.DefaultsValue, Parameters.Description,Parameters.HexNumber,"
                 "Parameters.[Group],Parameters.AutoTuning,Parameters.NeedPassword From [Parameters]");
    ASSERT_FALSE(result.rows.empty()) << db.error().toStdString();
    // Anchored at both ends, so texts such as 1.0 or 1e+05 fail, and an empty text fails too.
    static const QRegularExpression decimal("^-?[0-9]+$");
    for (const QStringList& texts : result.texts) {
        // value(0) gives an empty string for an empty list, where operator[] would read out of
        // range.
        SCOPED_TRACE(texts.value(0).toStdString());
        // The positions of NeedRestart, HexNumber, AutoTuning and NeedPassword.
        for (int yesNo : {1, 8, 10, 11})
            EXPECT_TRUE(texts[yesNo] == "TRUE" || texts[yesNo] == "FALSE") << texts[yesNo].toStdString();
        // The positions of DefaultsValue, Min, Max and the second DefaultsValue.
        for (int number : {2, 3, 4, 6})
            EXPECT_TRUE(decimal.match(texts[number]).hasMatch()) << texts[number].toStdString();
    }
}

// The drive-version choice opens the base name as it stands, without extension, for the older versions.
TEST_P(QueryFieldTextsTest, OpensByTheChosenNameAndGivesTheBuildText)
{
    const DatabaseFile& file = GetParam();
    // Taking off the four characters of .mdb turns Quintaver_300.mdb into Quintaver_300, while
    // build 320 keeps its full name. CatalogueDatabase must open both forms.
    const QString name = file.build == 320 ? QString(file.name) : QString(file.name).chopped(4);
    CatalogueDatabase db(TestAppFolder::buildAppFolder() + "/" + name);
    ASSERT_TRUE(db.isOpen()) << name.toStdString() << ": " << db.error().toStdString();
    const CatalogueDatabase::Result result = db.query("SELECT Database,Build,Pelnorix FROM Versions ;");
    // The next line reads the first row, so the test must stop here unless there is exactly one.
    ASSERT_EQ(result.texts.size(), 1u) << db.error().toStdString();
    // Field 1 is Build. It is compared as text, so 300 passes and 300.0 would not.
    EXPECT_EQ(result.texts[0][1], QString::number(file.build));
}

INSTANTIATE_TEST_SUITE_P(GeneratedDatabases, QueryFieldTextsTest, ::testing::ValuesIn(kDatabaseFiles),
                         [](const auto& info) { return databaseTestName(info.param); });

} // namespace
