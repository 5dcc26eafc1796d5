// 64 level meters redrawn as at 30 frames a second: one iteration sets every meter's level and peak
// and lets them repaint, on the headless window layer. The peer draws the same lit and unlit parts
// of 64 meters straight with cairo, the library under our drawing surfaces.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/skinned/umeters.h"
#include "frame/values/uvalue.h"
#include "platform/draw/drawsurface.h"
#include "platform/registry/registry.h"

namespace {

constexpr int32_t kMeters = 64;
constexpr int32_t kWidth = 10;
constexpr int32_t kHeight = 200;

// The level of meter i in frame f: a moving sine, so that every meter changes every frame.
int32_t levelAt(int32_t i, int64_t f) { return static_cast<int32_t>(50 + 49 * std::sin(0.2 * double(f) + 0.3 * i)); }

void BM_Meters64Frame(benchmark::State& state)
{
    std::string home = (std::filesystem::temp_directory_path() / "oxbeam-bench-XXXXXX").string();
    if (::mkdtemp(home.data()))
        ::setenv("OXBEAM_HOME", home.c_str(), 1);
    platform::Registry::get().reset();
    FDefaultPool pool;
    pool.open("Defaults", "Bench", 1);
    FDefaultPool::setGlobal(&pool);
    UDesktop::setMonitors({{URect(0, 0, 1024, 768), URect(0, 0, 1024, 728), true}});
    UDesktop::setFrameClientSize(1000, 600);
    auto* desktop = new UDesktop;
    UOffscreen::createSharedBuffer(1024, 768);
    {
        auto* window = new UDocWindow(URect(0, 0, kMeters * (kWidth + 4) + 8, kHeight + 16), 0x1, "Meters");
        window->show();
        window->setDeferDrawing(false);
        FRef<UBitmap> lit = FRef<UBitmap>::adopt(new UBitmap(UPoint(kWidth, kHeight)));
        for (int32_t y = 0; y < kHeight; y += 4)
            lit->getHandle()->fillRect({0, y, kWidth, y + 3}, y < 40 ? 0xFF3030u : 0x30FF30u);
        FRef<UBitmap> unlit = FRef<UBitmap>::adopt(new UBitmap(UPoint(kWidth, kHeight)));
        unlit->getHandle()->fillRect({0, 0, kWidth, kHeight}, 0x202020u);
        std::vector<FRef<UIntValue>> levels, peaks;
        for (int32_t i = 0; i < kMeters; ++i) {
            levels.push_back(FRef<UIntValue>::adopt(new UIntValue(0, 100)));
            peaks.push_back(FRef<UIntValue>::adopt(new UIntValue(0, 100)));
            window->addView(new UBitmapScale(URect(4 + i * (kWidth + 4), 8, 4 + i * (kWidth + 4) + kWidth, 8 + kHeight),
                                             levels.back().get(), peaks.back().get(), UBitmapScale::kVertical, lit.get(),
                                             unlit.get(), UPoint()));
        }
        window->paint(true);
        int64_t frame = 0;
        for (auto _ : state) {
            ++frame;
            for (int32_t i = 0; i < kMeters; ++i) {
                const int32_t level = levelAt(i, frame);
                levels[size_t(i)]->setValue(level);
                if (level > peaks[size_t(i)]->getValue() || frame % 30 == 0)
                    peaks[size_t(i)]->setValue(level);
            }
            FDependencies::flushDeferred();
        }
        state.counters["meters"] = kMeters;
        state.counters["budget_ms"] = 1000.0 / 30.0;
        desktop->closeAllWindows();
    }
    UOffscreen::deleteSharedBuffer();
    desktop->release();
    FDefaultPool::setGlobal(nullptr);
    std::filesystem::remove_all(home);
}

void BM_Meters64FrameCairo(benchmark::State& state)
{
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768);
    cairo_surface_t* lit = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_surface_t* unlit = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* paint = cairo_create(lit);
    for (int32_t y = 0; y < kHeight; y += 4) {
        cairo_set_source_rgb(paint, y < 40 ? 1.0 : 0.2, y < 40 ? 0.2 : 1.0, 0.2);
        cairo_rectangle(paint, 0, y, kWidth, 3);
        cairo_fill(paint);
    }
    cairo_destroy(paint);
    paint = cairo_create(unlit);
    cairo_set_source_rgb(paint, 0.12, 0.12, 0.12);
    cairo_paint(paint);
    cairo_destroy(paint);
    cairo_t* cr = cairo_create(target);
    std::vector<int32_t> peaks(kMeters, 0);
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int32_t i = 0; i < kMeters; ++i) {
            const int32_t level = levelAt(i, frame);
            if (level > peaks[size_t(i)] || frame % 30 == 0)
                peaks[size_t(i)] = level;
            const double x = 4 + i * (kWidth + 4), top = 8;
            const int32_t litRows = level * kHeight / 100;
            const int32_t peakRow = kHeight - peaks[size_t(i)] * kHeight / 100;
            cairo_set_source_surface(cr, unlit, x, top);
            cairo_rectangle(cr, x, top, kWidth, kHeight - litRows);
            cairo_fill(cr);
            cairo_set_source_surface(cr, lit, x, top);
            cairo_rectangle(cr, x, top + kHeight - litRows, kWidth, litRows);
            cairo_rectangle(cr, x, top + peakRow, kWidth, 1);
            cairo_fill(cr);
        }
        cairo_surface_flush(target);
    }
    state.counters["meters"] = kMeters;
    cairo_destroy(cr);
    cairo_surface_destroy(unlit);
    cairo_surface_destroy(lit);
    cairo_surface_destroy(target);
}

BENCHMARK(BM_Meters64Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Meters64FrameCairo)->Unit(benchmark::kMicrosecond);

} // namespace
