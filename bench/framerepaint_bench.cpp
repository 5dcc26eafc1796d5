// A full repaint of a 1920 x 1080 frame on the headless window layer: every document window in the
// client area draws its view tree and its frame, and the layer composites the frame's pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchcellview.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/uview.h"
#include "frame/values/ucolor.h"
#include "platform/window/headlessdisplay.h"
#include "platform/window/windowsystem.h"

namespace {

// Windows tiled over the client area, each holding a grid of cells.
void BM_RepaintFullFrame(benchmark::State& state)
{
    // The placement record and the preferences stay in a folder of the benchmark's own.
    std::string home = (std::filesystem::temp_directory_path() / "oxbeam-bench-XXXXXX").string();
    if (::mkdtemp(home.data()))
        ::setenv("OXBEAM_HOME", home.c_str(), 1);

    auto system = platform::WindowSystem::createHeadless();
    platform::MonitorInfo monitor;
    monitor.bounds = monitor.workArea = {0, 0, 1920, 1080};
    monitor.primary = true;
    system->headless()->setMonitors({monitor});
    UDesktop::readMonitors(*system);
    auto* desktop = new UDesktop;
    {
        UFrameWindow frame("BenchFrame");
        frame.create(*system, URect(0, 0, 1920, 1080));
        frame.show();
        system->setHandler([&frame](const platform::Event& e) {
            frame.onEvent(e);
            return intptr_t(0);
        });

        const int32_t count = static_cast<int32_t>(state.range(0));
        std::vector<UWindow*> windows;
        for (int32_t i = 0; i < count; ++i) {
            auto* window = new UDocWindow(URect(0, 0, 400, 300), 0x1 | 0x4 | 0x8, "Bench Song");
            for (int32_t row = 0; row < 12; ++row)
                for (int32_t column = 0; column < 8; ++column)
                    window->addView(new BenchCellView(URect(column * 48, row * 24, column * 48 + 46, row * 24 + 22),
                                                 0x406080u + static_cast<uint32_t>((row * 7 + column * 13) & 0x3F)));
            window->show();
            windows.push_back(window);
        }
        desktop->tileWindows(true, &windows, nullptr);

        for (auto _ : state) {
            system->invalidate(frame.getClientWindow());
            for (UWindow* window : windows)
                system->invalidate(static_cast<platform::WindowHandle>(window->getLayerWindow()));
            platform::Event event;
            while (system->peekEvent(event, platform::EventType::Paint, true)) {
                if (UWindow* window = UWindow::fromHandle(static_cast<intptr_t>(system->getUserData(event.window))))
                    window->paintForLayer();
                else
                    frame.onEvent(event);
            }
            auto pixels = system->readPixels(frame.getFrameWindow());
            benchmark::DoNotOptimize(pixels->getPixel(960, 540));
        }
        state.counters["windows"] = count;
        desktop->closeAllWindows();
    }
    desktop->release();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_RepaintFullFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace
