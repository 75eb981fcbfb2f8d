// The text of project files: what is written reads back the same; a damaged file is refused whole.
#include "GwlinkTestSupport.h"

#include "gwlink/ProjectFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace gwlink;

TEST(ProjectFile, RoundTripKeepsEntriesAndOrder)
{
    // The ids are out of order to show that the file order is kept and nothing is sorted. The
    // third name contains an equals sign, so a field must be split at its first one, and the
    // second entry has an empty configuration and path.
    const PlcEntries entries{
        {"1", "DIRECT", "[DEV]GATE:FALSE;[NET]NET:CompowayF;TMO:2000;[DRVR]PORT:COM1,9600,Even,7,1;", "."},
        {"7", "DIRECT1", "", ""},
        {"3", "Gateway = west", "[ADDRESS]DA1:1;[NET]NET:ETHERNET;", "."},
        {"2", "Long", "[DEV]DEV:" + QByteArray(4000, 'x') + ';', "."},
    };
    const QByteArray text = project_file::serialize(entries);
    const project_file::ParseResult parsed = project_file::parse(text);
    ASSERT_EQ(parsed.result, GWL_OK) << parsed.error.toStdString();
    EXPECT_EQ(parsed.entries, entries);
}

// Fixes the exact bytes: a blank line before the entry, the order of the fields and plain LF line
// ends. An empty project is the signature line alone.
TEST(ProjectFile, WrittenForm)
{
    EXPECT_EQ(project_file::serialize({{"1", "DIRECT", "[NET]TMO:1000;", "."}}),
              "GWLINK PROJECT 1\n\n[PLC]\nId=1\nName=DIRECT\nPath=.\nConfig=[NET]TMO:1000;\n");
    EXPECT_EQ(project_file::serialize({}), "GWLINK PROJECT 1\n");
}

// Name comes before Id here, so the reader must not rely on the order in which serialize writes
// the fields. A missing Path or Config reads as empty.
TEST(ProjectFile, CrLfLinesAndMissingOptionalFieldsAreRead)
{
    const project_file::ParseResult parsed =
        project_file::parse("GWLINK PROJECT 1\r\n\r\n[PLC]\r\nName=Default\r\nId=12\r\n");
    ASSERT_EQ(parsed.result, GWL_OK) << parsed.error.toStdString();
    ASSERT_EQ(parsed.entries.size(), 1u);
    EXPECT_EQ(parsed.entries[0], (PlcEntry{"12", "Default", "", ""}));
}

// line counts from 1 at the signature; 0 means that there is no line to point at, as in an empty
// text.
struct DamageCase
{
    const char* name;
    QByteArray text;
    int line;
};

class DamagedProjectFile : public ::testing::TestWithParam<DamageCase>
{};

TEST_P(DamagedProjectFile, IsRefusedWithTheLineOfTheFault)
{
    const DamageCase& c = GetParam();
    const project_file::ParseResult parsed = project_file::parse(c.text);
    EXPECT_EQ(parsed.result, gwlError(GWL_CLASS_PROJECT, GWL_PROJECT_CORRUPT));
    // Entries read before the fault must not be returned either, or a caller could take part of a
    // project for the whole.
    EXPECT_TRUE(parsed.entries.empty());
    EXPECT_EQ(parsed.errorLine, c.line) << parsed.error.toStdString();
}

const QByteArray Head = "GWLINK PROJECT 1\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedProjectFile,
    ::testing::Values(
        DamageCase{"Empty", "", 0}, DamageCase{"OtherSignature", "GWLINK PROJECT 2\n", 1},
        DamageCase{"FieldOutsideEntry", Head + "Name=X\n", 2},
        DamageCase{"UnknownKey", Head + "[PLC]\nId=1\nName=X\nColour=red\n", 5},
        DamageCase{"RepeatedKey", Head + "[PLC]\nId=1\nId=2\nName=X\n", 4},
        DamageCase{"LineWithoutEquals", Head + "[PLC]\nId=1\nName X\n", 4},
        DamageCase{"MissingId", Head + "[PLC]\nName=X\n", 2},
        DamageCase{"IdNotANumber", Head + "[PLC]\nId=A1\nName=X\n", 2},
        DamageCase{"IdWithLeadingZero", Head + "[PLC]\nId=01\nName=X\n", 2},
        DamageCase{"IdTooLong", Head + "[PLC]\nId=1234567\nName=X\n", 2},
        DamageCase{"MissingName", Head + "[PLC]\nId=1\n", 2},
        DamageCase{"NameTooLong", Head + "[PLC]\nId=1\nName=" + QByteArray(34, 'N') + "\n", 2},
        DamageCase{"MalformedConfig", Head + "[PLC]\nId=1\nName=X\nConfig=[NET\n", 2},
        DamageCase{"ConfigTooLong", Head + "[PLC]\nId=1\nName=X\nConfig=[A]B:" + QByteArray(4091, 'v') + "\n",
                   2},
        DamageCase{"ControlCharacterInName", Head + "[PLC]\nId=1\nName=X\tY\n", 2},
        DamageCase{"RepeatedId", Head + "[PLC]\nId=1\nName=X\n[PLC]\nId=1\nName=Y\n", 5},
        DamageCase{"NameRepeatedInOtherCase", Head + "[PLC]\nId=1\nName=Gate\n[PLC]\nId=2\nName=GATE\n", 5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
