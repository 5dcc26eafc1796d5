// Pictures: rotating a 32-bit picture (the rotate animation's work per tick), premultiplying alpha,
// drawing keyed and blended bitmaps, and tiling an image view's background.
#include <benchmark/benchmark.h>

#include <cmath>

#include "frame/base/fref.h"
#include "frame/gui/controls/ubitmaptiling.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uview.h"
#include "platform/draw/drawsurface.h"

namespace {

// A view drawing into an off-screen bitmap of the given size.
struct Target {
    explicit Target(int32_t w, int32_t h)
        : bitmap(new UBitmap(UPoint(w, h))), device(new UOffscreen(bitmap)), view(new UView(URect(0, 0, w, h), "bench"))
    {
        view->setDrawDevice(device);
    }
    ~Target()
    {
        view->setDrawDevice(nullptr);
        view->release();
        device->release();
        bitmap->release();
    }
    UBitmap* bitmap;
    UOffscreen* device;
    UView* view;
};

void BM_Rotate(benchmark::State& state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    FRef<UDIBitmap> source = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(side, side), 32));
    source->fill(UColor(0x336699u));
    FRef<UDIBitmap> target = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(side, side), 32));
    float angle = 0;
    for (auto _ : state) {
        UDIBitmap::rotate(target.get(), source.get(), angle);
        angle += 0.1f;
        benchmark::DoNotOptimize(target->getBits());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_Rotate)->Arg(40)->Arg(256);

void BM_Premultiply(benchmark::State& state)
{
    FRef<UDIBitmap> picture = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(256, 256), 32));
    for (auto _ : state) {
        picture->setAlpha(200);
        picture->premultiplyAlpha();
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_Premultiply);

void BM_DrawKeyed(benchmark::State& state)
{
    Target target(64, 64);
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(new UBitmap(UPoint(40, 40)));
    picture->fill(UColor(0xFF00FFu));
    picture->getHandle()->fillRect({10, 10, 30, 30}, 0x20C040);
    picture->setTransparentColor(0xFF00FF);
    for (auto _ : state)
        picture->draw(target.device, URect(0, 0, 40, 40), URect(10, 10, 50, 50), UBitmap::kCopyMode);
}
BENCHMARK(BM_DrawKeyed);

void BM_DrawBlended(benchmark::State& state)
{
    Target target(64, 64);
    FRef<UDIBitmap> picture = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(40, 40), 32));
    picture->fill(UColor(0x20C040u));
    picture->setDrawAlpha(128);
    for (auto _ : state)
        picture->draw(target.device, URect(0, 0, 40, 40), URect(10, 10, 50, 50), UBitmap::kCopyMode);
}
BENCHMARK(BM_DrawBlended);

void BM_TileBackground(benchmark::State& state)
{
    Target target(600, 200);
    FRef<UBitmap> tile = FRef<UBitmap>::adopt(new UBitmap(UPoint(16, 16)));
    tile->fill(UColor(0xD8D8D8u));
    for (auto _ : state) {
        UDrawPort port(target.view);
        drawBitmapTiled(&port, tile.get(), URect(0, 0, 600, 200), URect(0, 0, 600, 200));
    }
}
BENCHMARK(BM_TileBackground);

} // namespace
