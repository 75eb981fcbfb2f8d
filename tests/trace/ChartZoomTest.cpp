/*
 * Drives the zoom state of a chart by sample numbers alone, with no widget. A band is begun at one
 * sample and ended at another; if it is wide enough, its range becomes a new zoom level. Times,
 * scroll limits and scroll positions all follow from the range shown, which counts from 1 and
 * includes both ends. Scrolling moves that range without adding a level.
 */
#include "trace/ChartZoom.h"

#include <gtest/gtest.h>

using trace::ChartZoom;
using Range = trace::ChartZoom::Range;

namespace {

constexpr double kPeriodMs = 0.25; // sampling multiple 2

TEST(ChartZoom, BandsZoomInEitherDirection)
{
    struct Case
    {
        int press;
        int release;
        bool zooms;
        // The range expected afterwards; a dropped band leaves the full 1..1000.
        Range shown;
    };
    const Case cases[] = {
        {101, 200, true, {101, 200}}, {200, 101, true, {101, 200}}, // right to left
        {500, 502, true, {500, 502}}, {500, 501, false, {1, 1000}}, // narrower than two samples: dropped
        {500, 500, false, {1, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.press) + ".." + std::to_string(c.release));
        ChartZoom zoom(1000);
        // EndBand has a meaning only after a started band, so a refused press ends the test here.
        ASSERT_EQ(zoom.BeginBand(c.press), ChartZoom::Press::BandStarted);
        EXPECT_EQ(zoom.EndBand(c.release), c.zooms);
        EXPECT_EQ(zoom.level(), c.zooms ? 1 : 0);
        EXPECT_EQ(zoom.shown(), c.shown);
    }
}

TEST(ChartZoom, TimeAxisAndScrollBarOfAZoomedRange)
{
    ChartZoom zoom(1000);
    EXPECT_DOUBLE_EQ(zoom.startTimeMs(kPeriodMs), 0.0);
    // 1000 samples of 0.25 ms each give 250 ms.
    EXPECT_DOUBLE_EQ(zoom.endTimeMs(kPeriodMs), 250.0);
    zoom.BeginBand(101);
    ASSERT_TRUE(zoom.EndBand(200));
    // The range starts where sample 100 ends: (101 - 1) * 0.25 = 25 ms. The end includes sample
    // 200: 200 * 0.25 = 50 ms.
    EXPECT_DOUBLE_EQ(zoom.startTimeMs(kPeriodMs), 25.0);
    EXPECT_DOUBLE_EQ(zoom.endTimeMs(kPeriodMs), 50.0);
    EXPECT_EQ(zoom.scrollMinimum(), 1);
    // The last start that still fills the view: 1000 - 100 + 1 = 901.
    EXPECT_EQ(zoom.scrollMaximum(), 901);
    EXPECT_EQ(zoom.scrollPosition(), 101);
    EXPECT_EQ(zoom.samplesInView(), 100);
}

TEST(ChartZoom, ScrollingStaysInsideTheRecording)
{
    struct Case
    {
        const char* name;
        int position;
        Range shown;
    };
    // The width of 100 samples is kept in every case: a start of 960 is pulled back to 901 and one
    // of -5 up to 1, and the view is not cut short.
    const Case cases[] = {
        {"to the end", 901, {901, 1000}},
        {"beyond the end", 960, {901, 1000}},
        {"to the start", 1, {1, 100}},
        {"before the start", -5, {1, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartZoom zoom(1000);
        zoom.BeginBand(101);
        zoom.EndBand(200);
        zoom.ScrollTo(c.position);
        EXPECT_EQ(zoom.shown(), c.shown);
        EXPECT_EQ(zoom.level(), 1);
    }
    ChartZoom zoom(1000);
    zoom.BeginBand(101);
    zoom.EndBand(200);
    // ScrolledPosition just works out a target and leaves the range alone, so all three results
    // count from 101: 101 + 1, 101 - 100 and 101 + 100.
    EXPECT_EQ(zoom.ScrolledPosition(ChartZoom::ScrollAction::LineRight), 102);
    EXPECT_EQ(zoom.ScrolledPosition(ChartZoom::ScrollAction::PageLeft), 1);
    EXPECT_EQ(zoom.ScrolledPosition(ChartZoom::ScrollAction::PageRight), 201);
    zoom.ScrollTo(880);
    // 880 + 100 = 980 lies past the last start, so the result is limited to 901.
    EXPECT_EQ(zoom.ScrolledPosition(ChartZoom::ScrollAction::PageRight), 901);
    zoom.UpOneLevel(); // the table is not changed by scrolling
    zoom.BeginBand(101);
    zoom.EndBand(200);
    EXPECT_EQ(zoom.shown(), (Range{101, 200}));
}

TEST(ChartZoom, TwentyThreeLevelsThenMaximum)
{
    ChartZoom zoom(1000);
    for (int level = 1; level <= 23; ++level) {
        // The same band is accepted at each level, so the level count is the limit here and not
        // the width of the range.
        ASSERT_EQ(zoom.BeginBand(100), ChartZoom::Press::BandStarted) << level;
        ASSERT_TRUE(zoom.EndBand(900));
    }
    EXPECT_EQ(zoom.level(), 23);
    EXPECT_EQ(zoom.BeginBand(100), ChartZoom::Press::MaximumReached);
    EXPECT_TRUE(zoom.isMaximumReached());
    // The refused press started no band, so there is nothing to end and the level stays at 23.
    EXPECT_FALSE(zoom.EndBand(900));
    EXPECT_EQ(zoom.level(), 23);

    // Going up one level clears the maximum flag and makes room for exactly one more band.
    zoom.UpOneLevel();
    EXPECT_FALSE(zoom.isMaximumReached());
    EXPECT_EQ(zoom.level(), 22);
    EXPECT_EQ(zoom.BeginBand(100), ChartZoom::Press::BandStarted);
    EXPECT_TRUE(zoom.EndBand(900));

    zoom.ResetZoom();
    EXPECT_EQ(zoom.level(), 0);
    EXPECT_EQ(zoom.shown(), (Range{1, 1000}));
}

TEST(ChartZoom, ANewRecordingStartsUnzoomed)
{
    ChartZoom zoom(1000);
    zoom.BeginBand(10);
    zoom.EndBand(20);
    zoom.Reset(400);
    EXPECT_EQ(zoom.level(), 0);
    EXPECT_EQ(zoom.shown(), (Range{1, 400}));
    // An unzoomed view shows all 400 samples, so the last start is 400 - 400 + 1 = 1 and the bar
    // has no travel.
    EXPECT_EQ(zoom.scrollMaximum(), 1);
}

} // namespace
