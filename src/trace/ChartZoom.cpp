/*
 * Keeps a stack of sample ranges, one for each zoom level, and the range now shown. Level 0 is the
 * whole trace; BeginBand and EndBand push a narrower range, and UpOneLevel and ResetZoom go back.
 * Scrolling moves only the shown range, so returning to a level shows its band as it was drawn.
 */
#include "trace/ChartZoom.h"

#include <algorithm>
#include <utility>

namespace trace {

ChartZoom::ChartZoom(int totalSamples)
{
    Reset(totalSamples);
}

void ChartZoom::Reset(int totalSamples)
{
    // Samples count from 1; an empty trace still gets the range 1 to 1.
    m_table[0] = {1, std::max(1, totalSamples)};
    m_bandFirst.reset();
    m_maximumReached = false;
    showLevel(0);
}

ChartZoom::Press ChartZoom::BeginBand(int sample)
{
    if (m_level + 1 == kLevels) {
        m_maximumReached = true;
        return Press::MaximumReached;
    }
    m_bandFirst = sample;
    return Press::BandStarted;
}

bool ChartZoom::EndBand(int sample)
{
    if (!m_bandFirst)
        return false;
    Range band{*m_bandFirst, sample};
    m_bandFirst.reset();
    // The band may have been drawn from right to left.
    if (band.first > band.last)
        std::swap(band.first, band.last);
    band.first = std::max(band.first, 1);
    band.last = std::min(band.last, totalSamples());
    // At least three samples are needed: 5 to 7 zooms, 5 to 6 does not.
    if (band.last - band.first < 2)
        return false;
    m_table[size_t(m_level + 1)] = band;
    showLevel(m_level + 1);
    return true;
}

void ChartZoom::UpOneLevel()
{
    if (m_level > 0)
        showLevel(m_level - 1);
    m_maximumReached = false;
}

void ChartZoom::ResetZoom()
{
    showLevel(0);
    m_maximumReached = false;
}

int ChartZoom::ScrolledPosition(ScrollAction action) const
{
    int position = scrollPosition();
    switch (action) {
    case ScrollAction::LineLeft:
        --position;
        break;
    case ScrollAction::LineRight:
        ++position;
        break;
    case ScrollAction::PageLeft:
        position -= samplesInView();
        break;
    case ScrollAction::PageRight:
        position += samplesInView();
        break;
    }
    return std::clamp(position, scrollMinimum(), scrollMaximum());
}

void ChartZoom::ScrollTo(int position)
{
    const int inView = samplesInView();
    // clamp needs its lower limit not above the upper one, hence the inner max.
    const int first = std::clamp(position, scrollMinimum(), std::max(scrollMinimum(), scrollMaximum()));
    // Keeps the width: with 10 samples in view, position 5 shows 5 to 14.
    m_shown = {first, std::min(first + inView - 1, totalSamples())};
}

void ChartZoom::showLevel(int level)
{
    m_level = level;
    m_shown = m_table[size_t(level)];
}

} // namespace trace
