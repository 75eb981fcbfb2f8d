/*
 * Checks how a cam segment's range, step and shape become its list of slave positions, and when
 * that calculation is refused. Tables of cases each build a segment, run cam::CalcSegmentPoints on
 * it and compare the result code and the points. An invalid range or missing values leave the
 * segment untouched, while a slave step too large for 16 bits is reported after the points are
 * written. cam::CheckSlaveSteps applies the same step limit to points already in place; further
 * tests cover the point count and the lookup of shape names.
 */
#include "CamTestData.h"

#include "cam/CamCurveShape.h"
#include "cam/CamPointGeneration.h"

#include <gtest/gtest.h>

#include <ostream>

using cam::Generation;

namespace {

// One accepted calculation: the segment's numbers and the points they must give. An empty values
// list makes the test pass a null pointer, not an empty vector.
struct PointCase
{
    // Also becomes the suffix of the test's name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* shape;
    int masterStart, masterEnd, slaveStart, slaveEnd, masterStep;
    std::vector<int> values; // "Array" only
    std::vector<int> expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PointCase.
void PrintTo(const PointCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointGenerationTest : public testing::TestWithParam<PointCase>
{};

TEST_P(PointGenerationTest, GivesThePointsOfTheShape)
{
    const PointCase& c = GetParam();
    CCamSegment segment =
        camtest::segmentValues(c.shape, c.masterStart, c.masterEnd, c.slaveStart, c.slaveEnd, c.masterStep);
    segment.points.fill(77); // what a segment held before
    EXPECT_EQ(cam::CalcSegmentPoints(segment, c.values.empty() ? nullptr : &c.values), Generation::Done);
    EXPECT_EQ(camtest::usedPoints(segment), c.expected);
    EXPECT_EQ(segment.nPoints, int(c.expected.size()));
    // The 77s must be gone beyond the last used point as well, so that a shorter result can't
    // leave old positions behind.
    for (std::size_t i = c.expected.size(); i < segment.points.size(); ++i)
        ASSERT_EQ(segment.points[i], 0) << "entry " << i;
}

// Lines round down and sine curves truncate toward zero, which shows on falling slaves: a third of
// -10 is -3.33 and becomes -4, while the half wave's -14.64 becomes -14.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PointGenerationTest,
    testing::Values(
        PointCase{"LineRising",
                  "Straight Line",
                  0,
                  100,
                  0,
                  1000,
                  10,
                  {},
                  {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
        PointCase{"LineShortLastStep", "Straight Line", 0, 100, 0, 100, 30, {}, {0, 30, 60, 90, 100}},
        PointCase{"LineFallingRoundsDown", "Straight Line", 0, 3, 0, -10, 1, {}, {0, -4, -7, -10}},
        PointCase{"LineAwayFromZero", "Straight Line", 1000, 1004, 500, 510, 2, {}, {500, 505, 510}},
        PointCase{"NameInAnyCase", "STRAIGHT line", 0, 2, 0, 4, 1, {}, {0, 2, 4}},
        PointCase{"SinHalfWave", "sin(-90 to 90)", 0, 100, 0, 100, 50, {}, {0, 50, 100}},
        PointCase{
            "SinHalfWaveFallingTruncates", "sin(-90 to 90)", 0, 4, 0, -100, 1, {}, {0, -14, -50, -85, -100}},
        PointCase{"SinQuarterRising", "sin(0 to 90)", 0, 100, 0, 100, 50, {}, {0, 70, 100}},
        PointCase{"SinQuarterFromBelow", "sin(-90 to 0)", 0, 100, 0, 100, 50, {}, {0, 29, 100}},
        PointCase{"SinQuarterShortLastStep", "sin(0 to 90)", 0, 90, 0, 1000, 40, {}, {0, 642, 984, 1000}},
        PointCase{"ArrayTakesValuesAndEndsAtSlaveEnd",
                  "Array",
                  0,
                  30,
                  0,
                  300,
                  10,
                  {0, 5, 250, 9999},
                  {0, 5, 250, 300}},
        PointCase{"StepZeroGivesOnePoint", "Straight Line", 0, 100, 5, 7, 0, {}, {7}},
        PointCase{"MostPoints",
                  "Straight Line",
                  0,
                  256,
                  0,
                  256,
                  1,
                  {},
                  [] {
                      // 256 steps of 1 need 257 points, the largest count that is accepted.
                      std::vector<int> points(257);
                      for (int i = 0; i < 257; ++i)
                          points[i] = i;
                      return points;
                  }()}),
    [](const testing::TestParamInfo<PointCase>& info) { return info.param.name; });

TEST(PointGenerationLimitsTest, PointCountFollowsTheRangeAndStep)
{
    // The count is the start, the whole steps and one more for a shorter last step: 100 by 30 is 1
    // + 3 + 1 = 5. Step 0 counts as a single point.
    EXPECT_EQ(cam::PointCount(100, 10), 11);
    EXPECT_EQ(cam::PointCount(100, 30), 5);
    EXPECT_EQ(cam::PointCount(100, 0), 1);
    EXPECT_EQ(cam::PointCount(256, 1), 257);
    // The count itself has no upper limit; it is CalcSegmentPoints that refuses 258 points.
    EXPECT_EQ(cam::PointCount(257, 1), 258);
    EXPECT_EQ(cam::PointCount(4294967295LL, 1), 4294967296LL); // no 32-bit overflow
}

struct RefusalCase
{
    const char* name;
    const char* shape;
    int masterStart, masterEnd, masterStep;
    std::vector<int> values;
    Generation expected;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointGenerationRefusalTest : public testing::TestWithParam<RefusalCase>
{};

TEST_P(PointGenerationRefusalTest, LeavesTheSegmentAsItWas)
{
    const RefusalCase& c = GetParam();
    CCamSegment segment = camtest::segmentValues(c.shape, c.masterStart, c.masterEnd, 0, 100, c.masterStep);
    // Recognisable old contents: a refusal that had already cleared or written points would differ
    // from the copy taken below.
    segment.nPoints = 3;
    segment.points.fill(7);
    const CCamSegment before = segment;
    EXPECT_EQ(cam::CalcSegmentPoints(segment, c.values.empty() ? nullptr : &c.values), c.expected);
    EXPECT_EQ(segment, before);
}

// The full int range is 4294967295 wide, which would wrap to -1 in 32 bits. The array case needs
// four points but supplies two values.
INSTANTIATE_TEST_SUITE_P(
    Limits, PointGenerationRefusalTest,
    testing::Values(
        RefusalCase{"MorePointsThan257", "Straight Line", 0, 257, 1, {}, Generation::InvalidRange},
        RefusalCase{"FallingMaster", "Straight Line", 100, 0, 10, {}, Generation::InvalidRange},
        RefusalCase{"NegativeStep", "Straight Line", 0, 100, -10, {}, Generation::InvalidRange},
        RefusalCase{"WholeIntRange",
                    "sin(0 to 90)",
                    -2147483647 - 1,
                    2147483647,
                    65535,
                    {},
                    Generation::InvalidRange},
        RefusalCase{"ArrayShortOfValues", "Array", 0, 30, 10, {0, 5}, Generation::MissingValues}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

struct StepCase
{
    const char* name;
    int slaveStart, slaveEnd;
    Generation expected;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class SlaveStepTest : public testing::TestWithParam<StepCase>
{};

TEST_P(SlaveStepTest, StepsMustFitSixteenBits)
{
    const StepCase& c = GetParam();
    // Master 0 to 2 by 1 gives three points, so each step is half the slave range: 65534 / 2 =
    // 32767 just fits, 65536 / 2 = 32768 doesn't.
    CCamSegment segment = camtest::segmentValues("Straight Line", 0, 2, c.slaveStart, c.slaveEnd, 1);
    EXPECT_EQ(cam::CalcSegmentPoints(segment), c.expected);
    EXPECT_EQ(cam::CheckSlaveSteps(segment), c.expected == Generation::Done);
    // Refused or not, the points are there for the caller to judge.
    EXPECT_EQ(segment.nPoints, 3);
    EXPECT_EQ(segment.points[0], c.slaveStart);
    EXPECT_EQ(segment.points[2], c.slaveEnd);
}

// The limits are those of a signed 16-bit number, so -32768 a step is accepted and +32768 isn't.
INSTANTIATE_TEST_SUITE_P(Steps, SlaveStepTest,
                         testing::Values(StepCase{"UpByMost", 0, 65534, Generation::Done},
                                         StepCase{"UpByOneTooMany", 0, 65536, Generation::StepOutOfRange},
                                         StepCase{"DownByMost", 0, -65536, Generation::Done},
                                         StepCase{"DownByOneTooMany", 0, -65538, Generation::StepOutOfRange},
                                         StepCase{"BeyondThirtyTwoBits", -2000000000, 2000000000,
                                                  Generation::StepOutOfRange}),
                         [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST(SlaveStepCheckTest, LooksAtEveryPairOfPoints)
{
    // The points are set by hand here, without CalcSegmentPoints, so nPoints has to be set too.
    CCamSegment segment = camtest::segmentValues("Array", 0, 3, 0, 0, 1);
    segment.nPoints = 4;
    // The oversized step sits in the first, second or last pair, so a loop that ends one pair
    // early is caught. In the final row the difference is -4294967295, which would wrap to 1 in 32
    // bits and seem to fit.
    const struct
    {
        std::array<int, 4> points;
        bool fits;
    } cases[] = {
        {{0, 32767, 0, 0}, true},       {{0, 32768, 0, 0}, false},
        {{0, 0, -32768, -32768}, true}, {{0, 0, -32769, -32769}, false},
        {{0, 0, 0, 32768}, false},      {{2147483647, -2147483647 - 1, 0, 0}, false},
    };
    for (const auto& c : cases) {
        std::copy(c.points.begin(), c.points.end(), segment.points.begin());
        EXPECT_EQ(cam::CheckSlaveSteps(segment), c.fits)
            << c.points[0] << "," << c.points[1] << "," << c.points[2] << "," << c.points[3];
    }
}

TEST(CurveShapeTest, NamesAreFoundInAnyCaseAndStoredInEnglish)
{
    // Pins the order of the names as well as their spelling.
    EXPECT_EQ(cam::CurveShapeNames(),
              (QStringList{"Straight Line", "Array", "sin(-90 to 90)", "sin(0 to 90)", "sin(-90 to 0)"}));
    EXPECT_EQ(cam::FindCurveShape("SIN(-90 TO 0)"), cam::CurveShape::SinMinus90To0);
    EXPECT_EQ(cam::FindCurveShape("Gerade"), std::nullopt);
    EXPECT_EQ(cam::FindCurveShape(""), std::nullopt);
    EXPECT_EQ(cam::CurveShapeName(cam::CurveShape::Array), "Array");
}

TEST(PointGenerationUnknownShapeTest, KeepsThePointsButEndsAtTheSlaveEnd)
{
    // Master 0 to 20 by 10 gives three points. No shape computes them, so the 4 set by hand
    // survives and the last point becomes the slave end 9.
    CCamSegment segment = camtest::segmentValues("Gerade", 0, 20, 0, 9, 10);
    segment.points = {};
    segment.points[1] = 4;
    EXPECT_EQ(cam::CalcSegmentPoints(segment), Generation::Done);
    EXPECT_EQ(camtest::usedPoints(segment), (std::vector<int>{0, 4, 9}));
}

} // namespace
