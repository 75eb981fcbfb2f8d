// One uploaded trace onto the screen: the two block-read replies of 1000 words decoded into samples in
// time order, put on the charts view's chart, and the chart painted.
#include "trace/ChartsView.h"
#include "trace/TraceDecoder.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// The reply is text: a 13-character header, in which 03E8 is 1000 in hexadecimal, then four
// hexadecimal digits per sample. The phase shifts the sine by that many samples, so that the two
// blocks differ.
QString blockReply(const char* address, int phase)
{
    QString reply = QStringLiteral("W12") + QString::fromLatin1(address) + QStringLiteral("03E85A");
    for (int i = 0; i < trace::kTraceBufferSamples; ++i) {
        const int counts = int(std::lround(1200 * std::sin(2 * std::numbers::pi * (i + phase) / 250.0)));
        // The low 15 bits hold the signed count in two's complement, bit 15 a square wave of 25
        // samples on and 25 off: at i = 187 with phase 0, -1200 with the bit off gives 7B50.
        const int word = (counts & 0x7FFF) | (i % 50 < 25 ? 0x8000 : 0);
        reply += QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
    }
    return reply;
}

void DecodeAndRenderTwoChannelsOfThousandSamples(benchmark::State& state)
{
    const QString block1 = blockReply("3000", 0);
    const QString block2 = blockReply("3800", 60);
    trace::DecodeParameters parameters;
    parameters.triggerAddress = 50;
    parameters.preTriggerSamples = 100;
    CChartsView view(nullptr, nullptr);
    view.resize(1100, 560);
    view.OnInitialUpdate();
    // Made once before the loop, so that neither the view's set-up nor the allocation of the image
    // is timed.
    QImage picture(view.Chart()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        const std::optional<trace::DecodedTrace> decoded =
            trace::DecodeTraceBlocks(block1, block2, parameters);
        if (!decoded) {
            state.SkipWithError("the blocks did not decode");
            return;
        }
        view.ShowTrace(*decoded, parameters.triggerAddress, parameters.samplingMultiple);
        QPainter painter(&picture);
        // Rendering straight into the image paints within the iteration, without waiting for a
        // paint event.
        view.Chart()->render(painter, QRectF(picture.rect()));
    }
    state.SetItemsProcessed(state.iterations() * 2 * trace::kTraceBufferSamples);
}
BENCHMARK(DecodeAndRenderTwoChannelsOfThousandSamples)->Unit(benchmark::kMillisecond);

} // namespace
