#pragma once

namespace fw {
class ChildFrame;
class View;
} // namespace fw

namespace trace {

// What the trace windows need of the main frame.
class TraceHost
{
public:
    virtual ~TraceHost() = default;

    // The chart frame and the charts view register themselves when they are created.
    virtual void SetChartFrame(fw::ChildFrame* frame) = 0;
    virtual void SetChartView(fw::View* view) = 0;
};

// The main frame as the trace windows see it; nullptr without one.
TraceHost* FindTraceHost();

} // namespace trace
