// Drawing the short vertical strokes of a waveform picture: through a line batch (joined runs, one
// device call per 512 segments) against the peer, one device call per stroke on the same device.
#include <benchmark/benchmark.h>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ulinebatch.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upoint.h"

namespace {
constexpr int32_t kWidth = 1024, kHeight = 128;

// A stroke per column around the middle, of a height that changes slowly, drawn twice over as a
// waveform picture's channels are.
template <class Draw>
void drawWave(Draw draw)
{
    for (int32_t pass = 0; pass < 2; ++pass)
        for (int32_t x = 0; x < kWidth; ++x) {
            const int32_t h = 10 + (x * 7 + pass * 13) % 50;
            draw(x, kHeight / 2 - h, x, kHeight / 2 + h);
        }
}

void BM_LineBatch(benchmark::State& state)
{
    UBitmap* bitmap = new UBitmap(UPoint(kWidth, kHeight));
    UOffscreen* device = new UOffscreen(bitmap);
    for (auto _ : state) {
        ULineBatch batch(device);
        drawWave([&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) { batch.addLine(x1, y1, x2, y2); });
    }
    device->release();
    bitmap->release();
}
BENCHMARK(BM_LineBatch);

void BM_OneCallPerLine(benchmark::State& state)
{
    UBitmap* bitmap = new UBitmap(UPoint(kWidth, kHeight));
    UOffscreen* device = new UOffscreen(bitmap);
    for (auto _ : state)
        drawWave([&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            int32_t coords[4] = {x1, y1, x2, y2};
            device->drawLines(coords, 4);
        });
    device->release();
    bitmap->release();
}
BENCHMARK(BM_OneCallPerLine);
} // namespace
