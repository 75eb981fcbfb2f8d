/*
 * Times two operations on a chart filled with sine curves by fillTrace: painting it into a
 * full-size image, and calling Method11 of group 1 with the centre of the area, which returns
 * through three pointers. Building and filling happen before each loop, so they are not timed.
 */
#include "controls/Chart2D.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Two groups of four series of 1000 points, as a full trace shows them.
void fillTrace(CChart2D& chart)
{
    chart.SetBatch(true);
    for (long g = 1; g <= 2; ++g) {
        CChartData data = chart.GetChartGroups().GetItem(g).GetData();
        data.SetSeriesCount(4);
        data.SetPointCount(1, 1000);
        for (long p = 1; p <= 1000; ++p) {
            // Points count from 1, so X runs from 0.25 to 250.
            data.SetX(1, p, p * 0.25);
            // Divisor and offset vary so that the curves differ: series 1 of group 1 is 100 sin(p
            // / 30) + 10, series 4 of group 2 is 100 sin(p / 54) + 40.
            for (long s = 1; s <= 4; ++s)
                data.SetY(s, p, 100.0 * std::sin(p / (20.0 + 7 * s + 3 * g)) + 10 * s);
        }
    }
    chart.SetBatch(false);
}

void BM_RenderFullHd(benchmark::State& state)
{
    CChart2D chart;
    chart.resize(1920, 1080);
    fillTrace(chart);
    QImage frame(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&frame);
        chart.render(painter, QRectF(0, 0, 1920, 1080));
        // Drawing must be finished before the bits are read and before the next painter opens on
        // the same image.
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (qEnvironmentVariableIsSet("QUINTAVER_BENCH_SAVE"))
        frame.save(qEnvironmentVariable("QUINTAVER_BENCH_SAVE"));
}
BENCHMARK(BM_RenderFullHd)->Unit(benchmark::kMillisecond);

void BM_NearestPoint(benchmark::State& state)
{
    CChart2D chart;
    chart.resize(1920, 1080);
    fillTrace(chart);
    CChartGroup group = chart.GetChartGroups().GetItem(1);
    long series = 0, point = 0, distance = 0;
    for (auto _ : state) {
        group.Method11(960, 540, 0, &series, &point, &distance);
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_NearestPoint)->Unit(benchmark::kMicrosecond);

} // namespace
