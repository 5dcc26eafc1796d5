// The time axis at 60 Hz: converting times to pixels through a time scale, and drawing a full-screen
// time grid (1920 x 1080) in seconds, bars and beats, and samples; Cairo drawing the same number of
// one-pixel lines is the peer. Budget: one 60 Hz frame, 16.7 ms.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <cmath>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/urect.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/ttempotrack.h"

namespace {

class ConstantTempo : public TTempoTrack {
public:
    double musicalToSeconds(double ticks) const override { return ticks / 960.0; }
    double secondsToMusical(double seconds) const override { return seconds * 960.0; }
};

class FourFour : public TSignatureTrack {
public:
    double getBarLength(double) const override { return 1920.0; }
};

// Counts the lines a grid draws, for the peer to draw as many.
class CountingOffscreen : public UOffscreen {
public:
    explicit CountingOffscreen(UBitmap* bitmap) : UOffscreen(bitmap) {}
    void lineTo(const UPoint& to) override
    {
        ++lines;
        UOffscreen::lineTo(to);
    }
    int64_t lines = 0;
};

FRef<PTimeScale> scaleFor(int64_t format, FRef<TTempoTrack>& tempo, FRef<TSignatureTrack>& signature)
{
    auto scale = fAdopt(new PTimeScale);
    tempo = fAdopt<TTempoTrack>(new ConstantTempo);
    signature = fAdopt<TSignatureTrack>(new FourFour);
    scale->setTempoInterfaces(tempo.get(), signature.get());
    scale->setSampleRate(48000.0);
    const int32_t kinds[] = {TTimeDomain::kSeconds, TTimeDomain::kMusical, TTimeDomain::kSamples};
    scale->setDisplayKind(kinds[format]);
    scale->setZoom(0.002); // 2 ms a pixel: sixteenths 62 pixels apart at 120 bpm
    // An hour into the song, as after scrolling to the end of a long project.
    scale->setStart(TTime(TTimeDomain::seconds(), 3600.0));
    return scale;
}

void BM_DrawTimeGrid(benchmark::State& state)
{
    FRef<TTempoTrack> tempo;
    FRef<TSignatureTrack> signature;
    auto scale = scaleFor(state.range(0), tempo, signature);
    UBitmap bitmap(UPoint(1920, 1080));
    auto* device = new CountingOffscreen(&bitmap);
    const URect screen(0, 0, 1920, 1080);
    for (auto _ : state)
        scale->drawGrid(*device, screen, PTimeScale::kMinorTick);
    state.counters["lines_per_frame"] = double(device->lines) / double(state.iterations());
    state.counters["budget_ms"] = 1000.0 / 60.0;
    device->release();
}
BENCHMARK(BM_DrawTimeGrid)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"format"})->Unit(benchmark::kMicrosecond);

// The peer: Cairo strokes as many one-pixel vertical lines over the same surface size.
void BM_CairoSameLines(benchmark::State& state)
{
    const int32_t lines = int32_t(state.range(0));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_width(cr, 1.0);
    for (auto _ : state) {
        for (int32_t i = 0; i < lines; ++i) {
            const double x = (i * 1920.0) / lines + 0.5;
            cairo_set_source_rgb(cr, 0.5, 0.5, 0.5 + (i % 3) * 0.1);
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, 1080);
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoSameLines)->Arg(31)->Arg(124)->Arg(192)->ArgNames({"lines"})->Unit(benchmark::kMicrosecond);

// A frame's conversions: one per pixel column of a 1920-pixel view, through the scale and, as the
// peer, by the plain formula.
void BM_TimeToX(benchmark::State& state)
{
    FRef<TTempoTrack> tempo;
    FRef<TSignatureTrack> signature;
    auto scale = scaleFor(state.range(0), tempo, signature);
    std::vector<TTime> times;
    for (int32_t i = 0; i < 1920; ++i)
        times.emplace_back(TTimeDomain::seconds(), 3600.0 + i * 0.002);
    int64_t sum = 0;
    for (auto _ : state)
        for (const TTime& time : times) {
            int32_t x = 0;
            scale->timeToX(time, x);
            sum += x;
        }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TimeToX)->Arg(0)->Arg(1)->ArgNames({"format"})->Unit(benchmark::kMicrosecond);

void BM_PlainFormula(benchmark::State& state)
{
    std::vector<double> times;
    for (int32_t i = 0; i < 1920; ++i)
        times.push_back(3600.0 + i * 0.002);
    volatile double zoom = 0.002;
    volatile double start = 3600.0;
    int64_t sum = 0;
    for (auto _ : state)
        for (double t : times)
            sum += int64_t(std::floor((t - start) / zoom + 0.5));
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PlainFormula)->Unit(benchmark::kMicrosecond);

} // namespace
