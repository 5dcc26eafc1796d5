// Costs of drawing through the shared off-screen buffer: fills, lines, text, copying out and the
// software blend.
#include <benchmark/benchmark.h>

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uoffscreen.h"

namespace {

struct Scene {
    Scene()
    {
        UOffscreen::createSharedBuffer(1920, 1200);
        buffer = new UOffscreen(nullptr, URect(0, 0, 800, 600));
        buffer->initialize();
        screen = new UBitmap(UPoint(1920, 1200));
        screenDevice = new UOffscreen(screen);
    }
    ~Scene()
    {
        screenDevice->release();
        screen->release();
        buffer->release();
        UOffscreen::deleteSharedBuffer();
        UOffscreen::releaseBlendBitmaps();
    }
    UOffscreen* buffer;
    UBitmap* screen;
    UOffscreen* screenDevice;
};

void BM_FillRect(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.buffer->setBrush(static_cast<int>(state.iterations() % 30));
        scene.buffer->fillRect(URect(0, 0, 800, 600));
    }
}
BENCHMARK(BM_FillRect);

void BM_Lines(benchmark::State& state)
{
    Scene scene;
    scene.buffer->setPen(0);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            scene.buffer->moveTo(UPoint(0, i * 6));
            scene.buffer->lineTo(UPoint(799, 599 - i * 6));
        }
    }
}
BENCHMARK(BM_Lines);

void BM_Text(benchmark::State& state)
{
    Scene scene;
    scene.buffer->setFont(UFont(1, 12, 0, 0, 1.0f));
    for (auto _ : state)
        scene.buffer->drawText("The quick brown fox", URect(0, 0, 800, 20), 0x11, 2);
}
BENCHMARK(BM_Text);

void BM_BlitOut(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.buffer->blitTo(scene.screenDevice, nullptr, 0);
}
BENCHMARK(BM_BlitOut);

void BM_SoftwareBlend(benchmark::State& state)
{
    Scene scene;
    FRef<UDIBitmap> picture = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(256, 256), 32));
    for (auto _ : state)
        UOffscreen::alphaBlendBitmap(scene.buffer, URect(0, 0, 256, 256), picture.get(), URect(0, 0, 256, 256), 128, 0);
}
BENCHMARK(BM_SoftwareBlend);

} // namespace
