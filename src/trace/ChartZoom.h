#pragma once

#include <array>
#include <optional>

namespace trace {

inline constexpr char kMaximumZoomsMessage[] = "Maximum Zooms Reached!";

// The chart's zoom levels over the samples of a recording: a table of sample ranges, entry 0 the
// whole recording, each accepted band one level deeper, at most 23 levels; and the range shown,
// which the scroll bar moves along a zoomed level.
class ChartZoom
{
public:
    static constexpr int kLevels = 24;

    struct Range
    {
        int first = 1; // sample numbers from 1, both ends shown
        int last = 1;
        bool operator==(const Range&) const = default;
    };

    enum class Press {
        BandStarted,
        MaximumReached, // the press beeps and shows kMaximumZoomsMessage; no band
    };

    enum class ScrollAction { LineLeft, LineRight, PageLeft, PageRight };

    explicit ChartZoom(int totalSamples = 1000);

    // A new recording (or none): level 0 over samples 1 to totalSamples.
    void Reset(int totalSamples);

    int level() const { return m_level; }
    int totalSamples() const { return m_table[0].last; }
    Range shown() const { return m_shown; }
    int samplesInView() const { return m_shown.last - m_shown.first + 1; }
    bool isMaximumReached() const { return m_maximumReached; }
    bool isBandOpen() const { return m_bandFirst.has_value(); }

    // A zoom band starts at the sample under the press.
    Press BeginBand(int sample);
    // The band ends at the sample under the release (either direction). True when the band, at
    // least two samples wide, becomes the next level; a narrower one is dropped.
    bool EndBand(int sample);
    void UpOneLevel();
    void ResetZoom();

    // The scroll bar of a zoomed level: its range and the thumb (the first sample shown).
    int scrollMinimum() const { return 1; }
    int scrollMaximum() const { return totalSamples() + m_shown.first - m_shown.last; }
    int scrollPosition() const { return m_shown.first; }
    // Where a step would move the thumb, kept inside the scroll range.
    int ScrolledPosition(ScrollAction action) const;
    // The end of scrolling: the shown range starts at the position, within the recording.
    void ScrollTo(int position);

    // The time axis of the shown range: (first - 1) x period .. last x period.
    double startTimeMs(double periodMs) const { return (m_shown.first - 1) * periodMs; }
    double endTimeMs(double periodMs) const { return m_shown.last * periodMs; }

private:
    void showLevel(int level);

    std::array<Range, kLevels> m_table{};
    int m_level = 0;
    Range m_shown;
    std::optional<int> m_bandFirst;
    bool m_maximumReached = false;
};

} // namespace trace
