/*
 * Checks how a cam document saves its profiles into an INI-style project file and loads them
 * again, and how it keeps them sorted in memory. The [ECAM] section lists the profile numbers and
 * each [Profile_n] section holds a download flag and numbered pairs of segment and point keys.
 * Tests either save a document and inspect the file, or write a file by hand and open it. Loaded
 * profiles are reduced to a short text for comparison, and messages are read back from the shared
 * fw::interaction() object, which is why it is reset around each test.
 */
#include "CamTestData.h"

#include "cam/CamDoc.h"
#include "fw/Interaction.h"
#include "platform/PrivateProfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

class CamDocTest : public testing::Test
{
protected:
    // The interaction object outlives a single test, so messages left from an earlier one would be
    // counted here. Resetting again in TearDown keeps this test's messages from the next.
    void SetUp() override { fw::interaction().reset(); }
    void TearDown() override { fw::interaction().reset(); }

    QString projectPath() const { return folder.filePath("Project.vuz"); }

    void writeProject(const QByteArray& text) const
    {
        QFile file(projectPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // "P<number> <download> <nPoints of each segment>", profiles joined by "; ".
    static QString describe(const CCamDoc& doc)
    {
        QStringList profiles;
        for (const auto& profile : doc.Profiles()) {
            QStringList counts;
            int total = 0;
            for (const auto& segment : profile->segments) {
                counts << QString::number(segment->nPoints);
                total += segment->nPoints;
            }
            // Every description also checks that the stored point total equals the sum over the
            // segments, so tests that only compare the text cover that rule as well.
            EXPECT_EQ(profile->pointTotal, total) << "profile " << profile->number;
            // A profile without segments has an empty third part; trimming removes the blank it
            // would leave, giving "P2 TRUE".
            profiles << QStringLiteral("P%1 %2 %3")
                            .arg(profile->number)
                            .arg(QString(profile->download ? "TRUE" : "FALSE"))
                            .arg(counts.join(u','))
                            .trimmed();
        }
        return profiles.join(QStringLiteral("; "));
    }

    // The lines of the one message shown between its first and its last, or nothing when none was
    // shown.
    static QStringList reportedProblems()
    {
        const QStringList shown = fw::interaction().shownTexts();
        if (shown.isEmpty())
            return {};
        // All problems of one load must come in a single message, not one message each.
        EXPECT_EQ(shown.size(), 1);
        QStringList lines = shown.front().split(u'\n');
        EXPECT_EQ(lines.takeLast(), "Saving the project leaves them out.");
        // The heading is dropped unchecked here because it contains the file path; the
        // parameterized test compares it.
        lines.removeFirst();
        return lines;
    }

    QTemporaryDir folder;
};

TEST_F(CamDocTest, SavedProfilesComeBackSortedAndIdentical)
{
    CCamDoc saved;
    auto third = camtest::chainedProfile();
    third->download = false;
    // The profiles are added as 3, 1, 2 so that the order in the file and after loading can only
    // come from sorting.
    saved.AddProfile(3, 0, std::move(third));
    auto first = std::make_unique<CCamProfile>();
    first->AppendSegment(camtest::generated("Straight Line", 0, 256, 0, 2560, 1)); // 257 points
    // The range of 44 in steps of 7 gives six full steps and a last one of 2, so 8 points.
    // Together with the 257 above this is the "257,8" expected after loading.
    first->AppendSegment(camtest::generated("sin(0 to 90)", 256, 300, 2560, 3000, 7));
    saved.AddProfile(1, 0, std::move(first));
    saved.AddProfile(2, 0, std::make_unique<CCamProfile>()); // no segments
    // A section that does not belong to the cam data; saving into the same file must leave it as
    // it is.
    WritePrivateProfileString("Program", "1", "MOVE,1", projectPath());

    ASSERT_TRUE(saved.OnSaveDocument(projectPath()));
    EXPECT_FALSE(saved.IsModified());
    // The list is written with a comma after the last number too.
    EXPECT_EQ(GetPrivateProfileString("ECAM", "Profiles", "", 64, projectPath()), "1,2,3,");
    // Only the first three entries are compared, which cover the flag and one segment with its
    // points; the profile has two more segments.
    EXPECT_EQ(GetPrivateProfileSection("Profile_3", projectPath()).mid(0, 3),
              (QStringList{"Download=FALSE", "Segment1=0,100,0,1000,10,Straight Line",
                           "Points1=0,100,200,300,400,500,600,700,800,900,1000"}));
    EXPECT_EQ(GetPrivateProfileString("Program", "1", "", 64, projectPath()), "MOVE,1");

    CCamDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(projectPath()));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    ASSERT_EQ(loaded.Profiles().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.Profiles()[i]->number, int(i) + 1);
        // Both documents hold their profiles in number order, so equal positions mean equal
        // numbers although they were added in another order.
        EXPECT_TRUE(loaded.Profiles()[i]->HasSameContents(*saved.Profiles()[i])) << "profile " << i + 1;
    }
    EXPECT_EQ(describe(loaded), "P1 TRUE 257,8; P2 TRUE; P3 FALSE 11,4,5");
}

TEST_F(CamDocTest, SavingReplacesEachProfileSectionWholeAndKeepsTheRest)
{
    // The old section has a second segment and a foreign key that the new profile lacks. If saving
    // only overwrote the keys it needs, Segment2 would survive and the next load would read it as
    // part of the profile.
    writeProject("[Program]\r\n1=MOVE,1\r\n[Profile_1]\r\nDownload=FALSE\r\nSegment1=0,10,0,10,5,Array\r\n"
                 "Points1=0,5,10\r\nSegment2=10,20,10,20,5,Array\r\nPoints2=10,15,20\r\nStale=1\r\n");
    CCamDoc doc;
    auto profile = std::make_unique<CCamProfile>();
    profile->AppendSegment(camtest::generated("Straight Line", 0, 4, 0, 8, 2));
    doc.AddProfile(1, 0, std::move(profile));

    ASSERT_TRUE(doc.OnSaveDocument(projectPath()));
    EXPECT_EQ(GetPrivateProfileSection("Profile_1", projectPath()),
              (QStringList{"Download=TRUE", "Segment1=0,4,0,8,2,Straight Line", "Points1=0,4,8"}));
    EXPECT_EQ(GetPrivateProfileString("Program", "1", "", 64, projectPath()), "MOVE,1");
}

TEST_F(CamDocTest, ASaveThatCannotWriteSaysSoAndFails)
{
    CCamDoc doc;
    doc.AddProfile(1, 0, camtest::chainedProfile());
    doc.SetModifiedFlag(true);
    // The parent folder does not exist, so the file cannot be created.
    const QString path = folder.filePath("no-such-folder/Project.vuz");
    EXPECT_FALSE(doc.OnSaveDocument(path));
    // The document must stay modified after a failed save, or the unsaved changes would look
    // saved.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Cannot save the cam profiles to " + path + "."});
}

TEST_F(CamDocTest, AFileThatCannotBeReadFailsTheOpen)
{
    CCamDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(folder.filePath("missing.vuz")));
    EXPECT_TRUE(doc.Profiles().empty());
}

TEST_F(CamDocTest, ProfilesAreKeptInNumberOrder)
{
    CCamDoc doc;
    // The document takes over the profile and returns a plain pointer to it, which the lookups
    // below are compared with.
    CCamProfile* second = doc.AddProfile(2, 0, std::make_unique<CCamProfile>());
    doc.AddProfile(7, 0, std::make_unique<CCamProfile>());
    doc.AddProfile(1, 0, std::make_unique<CCamProfile>());
    // A number may occur twice in memory. The newcomer goes behind its equal, and FindProfile
    // returns the first of the two.
    CCamProfile* another = doc.AddProfile(2, 5, std::make_unique<CCamProfile>());
    EXPECT_EQ(describe(doc), "P1 TRUE; P2 TRUE; P2 TRUE; P7 TRUE");
    EXPECT_EQ(doc.Profiles()[2].get(), another); // after the equal number
    EXPECT_EQ(another->type, 5);
    EXPECT_EQ(doc.FindProfile(2), second);
    EXPECT_EQ(doc.FindProfile(3), nullptr);

    EXPECT_TRUE(doc.DeleteProfile(second));
    EXPECT_FALSE(doc.DeleteProfile(second));
    // Deleting goes by pointer, not by number, so the other profile 2 remains.
    EXPECT_EQ(describe(doc), "P1 TRUE; P2 TRUE; P7 TRUE");
}

struct SectionCase
{
    // Also becomes the name of the generated test, so it must be unique and consist of letters and
    // digits.
    const char* name;
    QByteArray text;      // the project file
    const char* loaded;   // as CamDocTest::describe gives it
    QStringList problems; // the lines of the message, none when nothing is left out
};

// Prints the name alone; otherwise a failure would dump the fields, including the whole file text.
void PrintTo(const SectionCase& c, std::ostream* os)
{
    *os << c.name;
}

// CamDocTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CamSectionReadTest : public CamDocTest, public testing::WithParamInterface<SectionCase>
{};

TEST_P(CamSectionReadTest, LoadsTheValidProfilesAndNamesWhatIsLeftOut)
{
    const SectionCase& c = GetParam();
    writeProject(c.text);
    CCamDoc doc;
    // Invalid entries do not fail the open: the valid profiles are loaded and the rest is
    // reported.
    ASSERT_TRUE(doc.OnOpenDocument(projectPath()));
    EXPECT_EQ(describe(doc), c.loaded);
    EXPECT_EQ(reportedProblems(), c.problems);
    // Without problems no message is shown at all, so there is no heading to check.
    if (!c.problems.isEmpty()) {
        EXPECT_TRUE(fw::interaction().shownTexts().value(0).startsWith(
            "These cam entries of " + projectPath() + " are not valid and were not loaded:\n"));
    }
}

// One profile section [Profile_1] listed by [ECAM].
QByteArray profileOne(const char* keys)
{
    return QByteArray("[ECAM]\r\nProfiles=1,\r\n[Profile_1]\r\n") + keys;
}

QByteArray seventeenSegments()
{
    // Segment k runs from (k - 1) * 10 to k * 10 in one step of 10, hence two points each, and
    // joins the one before it. The 17th is one more than a profile may hold; the first 16 are
    // still loaded, so the message for this case does not end in LeftOut.
    QByteArray keys;
    for (int k = 1; k <= 17; ++k)
        keys += QStringLiteral("Segment%1=%2,%3,0,0,10,Straight Line\r\nPoints%1=0,0\r\n")
                    .arg(k)
                    .arg((k - 1) * 10)
                    .arg(k * 10)
                    .toLatin1();
    return profileOne(keys.constData());
}

const QByteArray SeventeenSegments = seventeenSegments();
// The largest segment allowed: a range of 256 in steps of 1, with the points 0 to 256, which makes
// 257.
const QByteArray MostPoints = profileOne([] {
    // Static because the lambda returns a pointer into this buffer and profileOne copies from it
    // after the lambda has ended; a local array would be gone by then.
    static QByteArray keys = "Segment1=0,256,0,256,1,Straight Line\r\nPoints1=0";
    for (int i = 1; i <= 256; ++i)
        keys += "," + QByteArray::number(i);
    keys += "\r\n";
    return keys.constData();
}());

// Expected by the cases with a step of 0, for which no number of points exists, and of 65536, one
// above the limit.
const QString StepRange = "the master step is not from 1 to 65535";
// Ends each message whose fault costs the whole profile. One bad segment or point is enough, even
// between good ones, while other profiles in the file still load.
const QString LeftOut = ", so profile 1 was not loaded";
// Applies to equal ends (100 to 100) as well as to reversed ones (100 to 0).
const QString RangeNotAbove = "the master end is not above the master start";

// Some cases rest on arithmetic. A range of 100 in steps of 30 needs points at 0, 30, 60, 90 and
// 100, so five. From -2147483648 to 2147483647 is 4294967295, which in 32 bits would wrap to -1
// and look like a reversed range; the expected message is the one about too many points. A slave
// position of 40000 is a valid number, but the step from 0 to it exceeds 32,767. Empty fields in
// the profile list are passed over silently, and a listed profile without a section loads as an
// empty one with its download flag set.
INSTANTIATE_TEST_SUITE_P(
    HandEdited, CamSectionReadTest,
    testing::Values(
        SectionCase{"NoCamSection", "[Program]\r\n1=MOVE\r\n", "", {}},
        SectionCase{"EmptyProfileList", "[ECAM]\r\nProfiles=\r\n", "", {}},
        SectionCase{
            "FileOrderDoesNotMatter", "[ECAM]\r\nProfiles=3,1,2,\r\n", "P1 TRUE; P2 TRUE; P3 TRUE", {}},
        SectionCase{"DownloadIsFalseOnlyForFalse",
                    "[ECAM]\r\nProfiles=1,2,3,4,5,\r\n[Profile_1]\r\nDownload=false\r\n[Profile_2]\r\n"
                    "Download=FALSE\r\n[Profile_3]\r\nDownload=no\r\n[Profile_4]\r\nDownload=\r\n",
                    "P1 FALSE; P2 FALSE; P3 TRUE; P4 TRUE; P5 TRUE",
                    {}},
        SectionCase{"SectionNamedAsListed",
                    "[ECAM]\r\nProfiles= 03 ,\r\n[Profile_03]\r\nDownload=FALSE\r\n",
                    "P3 FALSE",
                    {}},
        SectionCase{"ShortLastStep",
                    profileOne("Segment1=0,100,0,100,30,Straight Line\r\nPoints1=0,30,60,90,100"),
                    "P1 TRUE 5",
                    {}},
        SectionCase{"ExtraPointsAreIgnored",
                    profileOne("Segment1=0,100,0,100,30,Straight Line\r\nPoints1=0,30,60,90,100,7,8"),
                    "P1 TRUE 5",
                    {}},
        SectionCase{"MostPoints", MostPoints, "P1 TRUE 257", {}},
        SectionCase{"NoSegments", profileOne("Download=TRUE\r\n"), "P1 TRUE", {}},
        SectionCase{
            "SegmentsEndAtTheFirstMissingKey",
            profileOne("Segment1=0,10,0,10,5,Array\r\nPoints1=0,5,10\r\nSegment3=10,20,10,20,5,Array\r\n"
                       "Points3=10,15,20\r\n"),
            "P1 TRUE 3",
            {}},
        SectionCase{"StepZero",
                    profileOne("Segment1=0,100,0,100,0,Straight Line\r\nPoints1=0,100"),
                    "",
                    {"[Profile_1] Segment1: " + StepRange + LeftOut}},
        SectionCase{"StepAboveSixteenBits",
                    profileOne("Segment1=0,100000,0,0,65536,Straight Line\r\nPoints1=0,0"),
                    "",
                    {"[Profile_1] Segment1: " + StepRange + LeftOut}},
        SectionCase{"ZeroRange",
                    profileOne("Segment1=100,100,0,0,10,Straight Line\r\nPoints1=0,0"),
                    "",
                    {"[Profile_1] Segment1: " + RangeNotAbove + LeftOut}},
        SectionCase{"NegativeRange",
                    profileOne("Segment1=100,0,0,0,10,Straight Line\r\nPoints1=0,0"),
                    "",
                    {"[Profile_1] Segment1: " + RangeNotAbove + LeftOut}},
        SectionCase{"RangeBeyondThirtyTwoBits",
                    profileOne("Segment1=-2147483648,2147483647,0,0,65535,Straight Line\r\nPoints1=0,0"),
                    "",
                    {"[Profile_1] Segment1: the segment needs more than 257 points" + LeftOut}},
        SectionCase{"MoreThan257Points",
                    profileOne("Segment1=0,257,0,257,1,Straight Line\r\nPoints1=0,257"),
                    "",
                    {"[Profile_1] Segment1: the segment needs more than 257 points" + LeftOut}},
        SectionCase{"MissingPoints",
                    profileOne("Segment1=0,100,0,100,10,Straight Line\r\nPoints1=0,10,20"),
                    "",
                    {"[Profile_1] Points1: 3 of its 11 points are given" + LeftOut}},
        SectionCase{"NoPointsKey",
                    profileOne("Segment1=0,100,0,100,10,Straight Line"),
                    "",
                    {"[Profile_1] Points1: 0 of its 11 points are given" + LeftOut}},
        SectionCase{"LetterInANumber",
                    profileOne("Segment1=0,1O0,0,100,10,Straight Line\r\nPoints1=0,100"),
                    "",
                    {"[Profile_1] Segment1: \"1O0\" is not a whole number" + LeftOut}},
        SectionCase{"NumberBeyondThirtyTwoBits",
                    profileOne("Segment1=0,99999999999,0,100,10,Straight Line\r\nPoints1=0,100"),
                    "",
                    {"[Profile_1] Segment1: \"99999999999\" is not a whole number" + LeftOut}},
        SectionCase{"TooFewFields",
                    profileOne("Segment1=0,100,0\r\nPoints1=0,100"),
                    "",
                    {"[Profile_1] Segment1: fewer than six fields" + LeftOut}},
        SectionCase{"NoCurveShape",
                    profileOne("Segment1=0,100,0,100,100,\r\nPoints1=0,100"),
                    "",
                    {"[Profile_1] Segment1: the curve shape is missing" + LeftOut}},
        SectionCase{"PointNotANumber",
                    profileOne("Segment1=0,20,0,20,10,Array\r\nPoints1=0,x,20"),
                    "",
                    {"[Profile_1] Points1: \"x\" is not a whole number" + LeftOut}},
        SectionCase{"PointsNotFromTheSlaveStart",
                    profileOne("Segment1=0,20,0,20,10,Array\r\nPoints1=1,10,20"),
                    "",
                    {"[Profile_1] Points1: the first point is not the slave start" + LeftOut}},
        SectionCase{"PointsNotToTheSlaveEnd",
                    profileOne("Segment1=0,20,0,20,10,Array\r\nPoints1=0,10,21"),
                    "",
                    {"[Profile_1] Points1: the last point is not the slave end" + LeftOut}},
        SectionCase{
            "StepBetweenPointsTooBig",
            profileOne("Segment1=0,20,0,0,10,Array\r\nPoints1=0,40000,0"),
            "",
            {"[Profile_1] Points1: the difference between two slave positions is out of range (-32,768 to "
             "32,767)" +
             LeftOut}},
        SectionCase{
            "BadSegmentBetweenGoodOnesLeavesOutItsProfileOnly",
            "[ECAM]\r\nProfiles=1,2,\r\n[Profile_1]\r\nSegment1=0,10,0,10,5,Array\r\nPoints1=0,5,10\r\n"
            "Segment2=10,20,10,20,0,Array\r\nPoints2=10,20\r\nSegment3=20,30,20,30,5,Array\r\n"
            "Points3=20,25,30\r\n[Profile_2]\r\nSegment1=0,10,0,10,5,Array\r\nPoints1=0,5,10\r\n",
            "P2 TRUE 3",
            {"[Profile_1] Segment2: " + StepRange + LeftOut}},
        SectionCase{"SeventeenSegments",
                    SeventeenSegments,
                    "P1 TRUE 2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2",
                    {"[Profile_1] Segment17: a profile holds at most 16 segments"}},
        SectionCase{"BadProfileNumbers",
                    "[ECAM]\r\nProfiles=0,257,x,1,,1,-3,99999999999,\r\n",
                    "P1 TRUE",
                    {"[ECAM] Profiles: \"0\" is not a profile number from 1 to 256",
                     "[ECAM] Profiles: \"257\" is not a profile number from 1 to 256",
                     "[ECAM] Profiles: \"x\" is not a profile number from 1 to 256",
                     "[ECAM] Profiles: profile 1 is listed twice",
                     "[ECAM] Profiles: \"-3\" is not a profile number from 1 to 256",
                     "[ECAM] Profiles: \"99999999999\" is not a profile number from 1 to 256"}}),
    [](const testing::TestParamInfo<SectionCase>& info) { return info.param.name; });

} // namespace
