// Repainting a full-screen view tree (1920 x 1080, a grid of filled child views with text) through
// an off-screen buffer; reports the time per frame.
#include <benchmark/benchmark.h>

#include "benchcellview.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uview.h"
#include "frame/values/ucolor.h"

namespace {

void BM_RepaintFullScreenTree(benchmark::State& state)
{
    const int32_t columns = static_cast<int32_t>(state.range(0));
    const int32_t rows = columns / 2;
    UBitmap bitmap(UPoint(1920, 1080));
    auto* device = new UOffscreen(&bitmap);
    auto* root = new BenchCellView(URect(0, 0, 1920, 1080), 0x202020);
    const int32_t width = 1920 / columns, height = 1080 / rows;
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            root->addView(new BenchCellView(URect(column * width, row * height, (column + 1) * width - 1,
                                             (row + 1) * height - 1),
                                       0x406080u + static_cast<uint32_t>((row * 7 + column * 13) & 0x3F)));
    root->setDrawDevice(device);
    for (auto _ : state)
        root->drawView(URect(0, 0, 1920, 1080));
    state.counters["views"] = rows * columns + 1;
    root->setDrawDevice(nullptr);
    device->release();
    root->release();
}
BENCHMARK(BM_RepaintFullScreenTree)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace
