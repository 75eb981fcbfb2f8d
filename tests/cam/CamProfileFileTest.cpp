/*
 * Tests writing a cam profile to a file of its own and reading it back. The writer's output is
 * compared byte for byte, and the reader gets hand-written text, so a matching mistake in both
 * would not go unnoticed. Each test works in a temporary folder that is removed with the fixture.
 * Reading yields either a profile or an error text, and one bad entry refuses the whole file.
 */
#include "CamTestData.h"

#include "cam/CamProfileFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

class CamProfileFileTest : public testing::Test
{
protected:
    QString path(const QString& name = "Profile.QCP") const { return folder.filePath(name); }

    // Opened without text mode, so that the \r\n line ends reach the comparison unchanged. A file
    // that can't be opened gives the same empty result as an empty one.
    QByteArray readFile(const QString& name = "Profile.QCP") const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QByteArray& text, const QString& name = "Profile.QCP") const
    {
        // The file is closed, and its text flushed, when this local object goes out of scope,
        // before the test reads it.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QTemporaryDir folder;
};

TEST_F(CamProfileFileTest, ASavedProfileOpensWithTheSameSegmentsAndPoints)
{
    const auto saved = camtest::chainedProfile(9);
    QString error;
    ASSERT_TRUE(cam::WriteProfileFile(path(), *saved, error)) << error.toStdString();
    // A segment line holds master start and end, slave start and end, step and shape. Slave values
    // lose their fraction: the sine's second point is 850 + 250 * 0.7071 = 1026.78, written as
    // 1026.
    EXPECT_EQ(readFile(), "[Profile]\r\n"
                          "Segment1=0,100,0,1000,10,Straight Line\r\n"
                          "Points1=0,100,200,300,400,500,600,700,800,900,1000\r\n"
                          "Segment2=100,130,1000,1100,10,Array\r\n"
                          "Points2=1000,1020,1090,1100\r\n"
                          "Segment3=130,210,1100,600,20,sin(-90 to 90)\r\n"
                          "Points3=1100,1026,850,673,600\r\n");

    // The file's profile replaces the segments of one that has others; number and flags stay.
    CCamProfile current;
    current.number = 4;
    current.download = false;
    current.AppendSegment(camtest::generated("Straight Line", 0, 10, 0, 10, 1));
    cam::ProfileFileContent content = cam::ReadProfileFile(path());
    ASSERT_TRUE(content.profile) << content.error.toStdString();
    current.SwapSegments(*content.profile);
    // Destroying the profile that was read shows that the current one no longer depends on it
    // after the swap.
    content.profile.reset();

    // The file holds neither number nor download flag, so the saved profile takes those of the
    // current one before they are compared.
    saved->number = 4;
    saved->download = false;
    EXPECT_TRUE(current.HasSameContents(*saved));
}

TEST_F(CamProfileFileTest, AnEmptyProfileGivesAnEmptyFileThatOpensEmpty)
{
    QString error;
    ASSERT_TRUE(cam::WriteProfileFile(path(), CCamProfile(), error));
    EXPECT_EQ(readFile(), "[Profile]\r\n");
    const cam::ProfileFileContent content = cam::ReadProfileFile(path());
    ASSERT_TRUE(content.profile);
    EXPECT_TRUE(content.profile->segments.empty());
    EXPECT_EQ(content.profile->pointTotal, 0);
}

TEST_F(CamProfileFileTest, SavingOverAFileReplacesItWhole)
{
    // The second segment and the foreign section must both be gone afterwards; merging by key
    // would leave them behind.
    writeFile("[Profile]\r\nSegment1=0,10,0,10,5,Array\r\nPoints1=0,5,10\r\nSegment2=10,20,10,20,5,Array\r\n"
              "Points2=10,15,20\r\n[Other]\r\nA=1\r\n");
    CCamProfile profile;
    profile.AppendSegment(camtest::generated("Straight Line", 0, 4, 0, 8, 2));
    QString error;
    ASSERT_TRUE(cam::WriteProfileFile(path(), profile, error));
    EXPECT_EQ(readFile(), "[Profile]\r\nSegment1=0,4,0,8,2,Straight Line\r\nPoints1=0,4,8\r\n");
}

TEST_F(CamProfileFileTest, AFileThatCannotBeCreatedIsReported)
{
    const QString unwritable = folder.filePath("no-such-folder/Profile.QCP");
    QString error;
    EXPECT_FALSE(cam::WriteProfileFile(unwritable, *camtest::chainedProfile(), error));
    EXPECT_EQ(error, "Can't create file " + unwritable + ".");
}

struct BadFileCase
{
    const char* name;
    // Null means that no file is written at all.
    const char* text;
    QString error; // %s stands for the path
};

// The test framework finds this overload through the namespace of the type and prints the case
// name instead of raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class CamProfileFileRefusalTest : public CamProfileFileTest, public testing::WithParamInterface<BadFileCase>
{};

TEST_P(CamProfileFileRefusalTest, RefusesTheWholeFile)
{
    const BadFileCase& c = GetParam();
    if (c.text)
        writeFile(c.text);
    const cam::ProfileFileContent content = cam::ReadProfileFile(path());
    EXPECT_FALSE(content.profile);
    EXPECT_EQ(content.error, QString(c.error).replace("%s", path()));
}

// Shared start of the messages for files that have the section but bad contents; the text after it
// names the key and the reason.
const QString NotValid = "The cam profile file %s is not valid and was not loaded:\n";

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores. MissingPoints needs 10 / 5 + 1 = 3 points but has 2. In the two bad
// segment cases valid segments come first, which shows that nothing of them is handed out.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, CamProfileFileRefusalTest,
    testing::Values(
        BadFileCase{"Missing", nullptr, "Can't open file %s."},
        BadFileCase{"NoProfileSection", "[ECAM]\r\nProfiles=1,\r\n",
                    "%s is not a cam profile file: it has no [Profile] section."},
        BadFileCase{
            "OneBadSegment",
            "[Profile]\r\nSegment1=0,10,0,10,5,Array\r\nPoints1=0,5,10\r\nSegment2=10,20,10,20,0,Array\r\n",
            NotValid + "[Profile] Segment2: the master step is not from 1 to 65535"},
        BadFileCase{"MissingPoints", "[Profile]\r\nSegment1=0,10,0,10,5,Array\r\nPoints1=0,10\r\n",
                    NotValid + "[Profile] Points1: 2 of its 3 points are given"},
        BadFileCase{"BadSegmentAfterGoodOnes",
                    "[Profile]\r\nSegment1=0,10,0,10,5,Array\r\nPoints1=0,5,10\r\n"
                    "Segment2=10,20,10,20,5,Array\r\nPoints2=10,15,20\r\nSegment3=20,30,20,x,5,Array\r\n",
                    NotValid + "[Profile] Segment3: \"x\" is not a whole number"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

} // namespace
