/*
 * Tests how cam::ProfileEditor replaces, inserts, chains and deletes segments of a CCamProfile
 * that it changes in place. The test framework builds the fixture anew for each test, so no test
 * sees another's edits. UpdateSegment judges one segment by itself; SetNextSlaveStart and
 * ChainFollowing then bring the segments behind it back in line. Between those calls the chain may
 * have gaps, so expectConsistent is called only once a change is complete.
 */
#include "CamTestData.h"

#include "cam/CamProfileEditor.h"

#include <gtest/gtest.h>

#include <limits>

using cam::ProfileEditor;
using Result = cam::ProfileEditor::Result;
using Deletion = cam::ProfileEditor::Deletion;

namespace {

// The chained profile of CamTestData.h: a straight line 0..100 (slave 0..1000, 11 points), an array
// 100..130 (1000..1100, 4 points) and a sine 130..210 (1100..600, 5 points).
class ProfileEditorTest : public testing::Test
{
protected:
    // Must stay declared before the editor, which is built from *profile; members are initialized
    // in declaration order.
    std::unique_ptr<CCamProfile> profile = camtest::chainedProfile();
    ProfileEditor editor{*profile};

    const CCamSegment& segment(int index) const { return *profile->segments.at(index); }

    // Point totals add up and every segment starts where the one before ends.
    void expectConsistent() const
    {
        // The sum is taken from the segments themselves, so a pointTotal that an edit failed to
        // adjust shows up. Reading points[nPoints - 1] needs at least one point per segment.
        int total = 0;
        for (std::size_t i = 0; i < profile->segments.size(); ++i) {
            const CCamSegment& s = *profile->segments[i];
            total += s.nPoints;
            EXPECT_EQ(s.points[0], s.slaveStart) << "segment " << i;
            EXPECT_EQ(s.points[s.nPoints - 1], s.slaveEnd) << "segment " << i;
            if (i > 0) {
                EXPECT_EQ(s.masterStart, segment(int(i) - 1).masterEnd) << "segment " << i;
                EXPECT_EQ(s.slaveStart, segment(int(i) - 1).slaveEnd) << "segment " << i;
            }
        }
        EXPECT_EQ(profile->pointTotal, total);
    }

    std::vector<int> masterStarts() const
    {
        std::vector<int> starts;
        for (const auto& s : profile->segments)
            starts.push_back(s->masterStart);
        return starts;
    }
};

TEST_F(ProfileEditorTest, ReplacingAndInsertingKeepThePointTotal)
{
    // Size() comes out one lower than the point count for each segment: 20 points in 3 segments
    // give 17.
    ASSERT_EQ(profile->pointTotal, 20);
    EXPECT_EQ(profile->Size(), 17);

    // Master 0..100 in steps of 50 needs only the points at 0, 50 and 100, so the total becomes 3
    // + 4 + 5 = 12.
    EXPECT_EQ(editor.UpdateSegment(0, camtest::segmentValues("Straight Line", 0, 100, 0, 1000, 50), false),
              Result::Done);
    EXPECT_EQ(profile->pointTotal, 12);
    // Index 3 equals the segment count, which an insertion accepts as the place at the end.
    // 210..240 in steps of 10 adds 4 points.
    EXPECT_EQ(editor.UpdateSegment(3, camtest::segmentValues("sin(0 to 90)", 210, 240, 600, 700, 10), true),
              Result::Done);
    EXPECT_EQ(profile->pointTotal, 16);
    // A range of zero length is accepted even with step 0 and counts as 1 point. Inserted in
    // front, it shifts the others, so the sine added above is now at index 4.
    EXPECT_EQ(editor.UpdateSegment(0, camtest::segmentValues("Straight Line", 0, 0, 0, 0, 0), true),
              Result::Done);
    EXPECT_EQ(profile->pointTotal, 17);
    EXPECT_EQ(profile->segments.size(), 5u);
    EXPECT_EQ(segment(4).curveShape, "sin(0 to 90)");
    EXPECT_EQ(profile->Size(), 12);
}

TEST_F(ProfileEditorTest, TheShapeIsStoredByItsEnglishName)
{
    // The shape is found regardless of case, but the known spelling is stored, not the typed one.
    EXPECT_EQ(editor.UpdateSegment(0, camtest::segmentValues("straight LINE", 0, 100, 0, 1000, 10), false),
              Result::Done);
    EXPECT_EQ(segment(0).curveShape, "Straight Line");
}

TEST_F(ProfileEditorTest, RefusedChangesLeaveTheProfileAsItWas)
{
    // Comparing the address shows that a refusal leaves the very same segment object in place, not
    // an equal replacement.
    const CCamSegment* first = profile->segments[0].get();
    // The steep line would climb 1000000 / 10 = 100000 per step, and 0..257 in steps of 1 needs
    // 258 points. Index 3 is refused because a replacement needs an existing segment; an insertion
    // there would append.
    const struct
    {
        const char* name;
        CCamSegment values;
        int index;
        bool insert;
        Result expected;
    } cases[] = {
        {"unknown shape", camtest::segmentValues("Gerade", 0, 100, 0, 1000, 10), 0, false,
         Result::UnknownShape},
        {"step too big", camtest::segmentValues("Straight Line", 0, 100, 0, 1000000, 10), 0, false,
         Result::StepOutOfRange},
        {"258 points", camtest::segmentValues("Straight Line", 0, 257, 0, 257, 1), 0, false,
         Result::InvalidRange},
        {"falling master", camtest::segmentValues("Straight Line", 100, 0, 0, 10, 1), 0, true,
         Result::InvalidRange},
        {"no such segment", camtest::segmentValues("Straight Line", 0, 100, 0, 10, 10), 3, false,
         Result::NoSuchSegment},
        {"before the start", camtest::segmentValues("Straight Line", 0, 100, 0, 10, 10), -1, true,
         Result::NoSuchSegment},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editor.UpdateSegment(c.index, c.values, c.insert), c.expected) << c.name;
        EXPECT_EQ(profile->segments.size(), 3u) << c.name;
        EXPECT_EQ(profile->segments[0].get(), first) << c.name;
        EXPECT_EQ(profile->pointTotal, 20) << c.name;
    }
}

TEST_F(ProfileEditorTest, AProfileHoldsSixteenSegments)
{
    // Thirteen flat segments fill indexes 3 to 15, each starting at the master end of the one
    // before so that the chain stays unbroken.
    for (int i = 3; i < CCamProfile::MaxSegments; ++i) {
        const int start = segment(i - 1).masterEnd;
        ASSERT_EQ(editor.UpdateSegment(
                      i, camtest::segmentValues("Straight Line", start, start + 10, 600, 600, 5), true),
                  Result::Done);
    }
    // Index 16 is the end position and the values are valid, so only the segment limit can refuse
    // this.
    EXPECT_EQ(editor.UpdateSegment(16, camtest::segmentValues("Straight Line", 0, 10, 600, 600, 5), true),
              Result::TooManySegments);
    EXPECT_EQ(profile->segments.size(), 16u);
    expectConsistent();
}

TEST_F(ProfileEditorTest, AnArrayReplacedWithoutValuesKeepsItsPoints)
{
    // Without values the old points stay except the last, which follows the new slave end: 1100
    // becomes 1200.
    EXPECT_EQ(editor.UpdateSegment(1, camtest::segmentValues("Array", 100, 130, 1000, 1200, 10), false),
              Result::Done);
    EXPECT_EQ(camtest::usedPoints(segment(1)), (std::vector<int>{1000, 1020, 1090, 1200}));
    // Three values are enough for four points, as the slave end supplies the last one.
    const std::vector<int> values{1000, 1001, 1002};
    EXPECT_EQ(
        editor.UpdateSegment(1, camtest::segmentValues("Array", 100, 130, 1000, 1100, 10), false, &values),
        Result::Done);
    EXPECT_EQ(camtest::usedPoints(segment(1)), (std::vector<int>{1000, 1001, 1002, 1100}));
}

TEST_F(ProfileEditorTest, ALongerSegmentMovesTheFollowingOnes)
{
    ASSERT_EQ(editor.UpdateSegment(0, camtest::segmentValues("Straight Line", 0, 150, 0, 1000, 10), false),
              Result::Done);
    // Until this call the array still starts at 100. The followers keep their lengths of 30 and
    // 80, so the sine ends at 180 + 80 = 260.
    EXPECT_EQ(editor.ChainFollowing(0), Result::Done);
    EXPECT_EQ(masterStarts(), (std::vector<int>{0, 150, 180}));
    EXPECT_EQ(segment(2).masterEnd, 260);
    expectConsistent();
}

TEST_F(ProfileEditorTest, ANewSlaveEndRestartsTheNextSegment)
{
    // The successor is changed first, while segment 0 still ends at 1000; the update below lowers
    // that end to match.
    EXPECT_EQ(editor.SetNextSlaveStart(0, 900), Result::Done);
    EXPECT_EQ(camtest::usedPoints(segment(1)),
              (std::vector<int>{900, 1020, 1090, 1100})); // array: first value
    ASSERT_EQ(editor.UpdateSegment(0, camtest::segmentValues("Straight Line", 0, 100, 0, 900, 10), false),
              Result::Done);
    EXPECT_EQ(editor.ChainFollowing(0), Result::Done);
    expectConsistent();

    EXPECT_EQ(editor.SetNextSlaveStart(1, -100000), Result::StepOutOfRange);
    EXPECT_EQ(segment(2).slaveStart, 1100);
    EXPECT_EQ(editor.SetNextSlaveStart(2, 5), Result::Done); // the last segment has no successor
    expectConsistent();
}

TEST_F(ProfileEditorTest, DeletingMakesTheSuccessorStartWhereTheDeletedOneStarted)
{
    // The sine keeps its length of 80 and takes over the array's start, master 100 and slave 1000.
    EXPECT_EQ(editor.DeleteSegment(1, false), Deletion::Deleted);
    ASSERT_EQ(profile->segments.size(), 2u);
    EXPECT_EQ(segment(1).masterStart, 100);
    EXPECT_EQ(segment(1).masterEnd, 180);
    EXPECT_EQ(segment(1).slaveStart, 1000);
    EXPECT_EQ(segment(1).curveShape, "sin(-90 to 90)");
    expectConsistent();

    EXPECT_EQ(editor.DeleteSegment(0, false), Deletion::Deleted);
    EXPECT_EQ(segment(0).masterStart, 0);
    EXPECT_EQ(segment(0).slaveStart, 0);
    expectConsistent();
    EXPECT_EQ(editor.DeleteSegment(0, false), Deletion::Deleted);
    EXPECT_TRUE(profile->segments.empty());
    EXPECT_EQ(profile->pointTotal, 0);
    EXPECT_EQ(editor.DeleteSegment(0, false), Deletion::NoSuchSegment);
}

TEST_F(ProfileEditorTest, ASuccessorThatCannotFollowIsKeptOnlyWhenAsked)
{
    // From slave -40000 the array's first step would be too big.
    ASSERT_EQ(
        editor.UpdateSegment(0, camtest::segmentValues("Straight Line", 0, 100, -40000, 1000, 1), false),
        Result::Done);

    // The line itself passes with 41000 / 100 = 410 per step, but the array would have to go from
    // -40000 to 1020 in one step. With false, that blocks the whole deletion.
    EXPECT_EQ(editor.DeleteSegment(0, false), Deletion::SuccessorRefused);
    EXPECT_EQ(profile->segments.size(), 3u);
    EXPECT_EQ(profile->pointTotal, 101 + 4 + 5);

    // With true, the array keeps its slave points but is still moved along the master, to 0..30,
    // and the sine to 30..110.
    EXPECT_EQ(editor.DeleteSegment(0, true), Deletion::DeletedSuccessorKept);
    ASSERT_EQ(profile->segments.size(), 2u);
    EXPECT_EQ(camtest::usedPoints(segment(0)), (std::vector<int>{1000, 1020, 1090, 1100})); // as it was
    EXPECT_EQ(masterStarts(), (std::vector<int>{0, 30}));
    EXPECT_EQ(segment(1).masterEnd, 110);
    EXPECT_EQ(profile->pointTotal, 9);
}

TEST_F(ProfileEditorTest, MasterPositionsBeyondThirtyTwoBitsAreRefused)
{
    const int top = std::numeric_limits<int>::max();
    ASSERT_EQ(
        editor.UpdateSegment(0, camtest::segmentValues("Straight Line", top - 100, top, 0, 1000, 10), false),
        Result::Done);
    // The array is 30 long and would end at top + 30, which no int can hold. Neither follower is
    // moved, so the starts 100 and 130 remain.
    EXPECT_EQ(editor.ChainFollowing(0), Result::InvalidRange);
    EXPECT_EQ(masterStarts(), (std::vector<int>{top - 100, 100, 130}));
}

} // namespace
