// The program's frame with one document window doing nothing for a second at a time: the share of a
// core the message loop takes (process CPU time over real time) and, on an X server ($DISPLAY set),
// the requests it sends; without a display the headless window layer stands in.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/base/fdefaultpool.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ulayerqueue.h"
#include "platform/window/windowsystem.h"
#include "platform/window/x11display.h"

namespace {

double processSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_IdleFrame(benchmark::State& state)
{
    std::string home = (std::filesystem::temp_directory_path() / "oxbeam-bench-XXXXXX").string();
    if (::mkdtemp(home.data()))
        ::setenv("OXBEAM_HOME", home.c_str(), 1);
    const char* display = std::getenv("DISPLAY");
    std::unique_ptr<platform::WindowSystem> system;
    if (display && *display)
        system = platform::WindowSystem::createX11(display);
    if (!system)
        system = platform::WindowSystem::createHeadless();
    const bool onX11 = platform::x11RequestCount(*system) > 0;

    FDefaultPool pool;
    pool.open("Defaults", "Idle Frame Bench", 1);
    FDefaultPool::setGlobal(&pool);
    UDesktop::readMonitors(*system);
    auto* desktop = new UDesktop;
    UController controller;
    ULayerQueue queue(*system, [&controller] { return controller.now(); });
    controller.setMessageSource(&queue);
    {
        UFrameWindow frame("IdleBenchFrame");
        system->setHandler([&frame](const platform::Event& e) {
            frame.onEvent(e);
            return intptr_t(0);
        });
        frame.create(*system, URect(0, 0, 1024, 768));
        frame.show();
        (new UDocWindow(URect(30, 30, 430, 330), 0x1 | 0x4 | 0x8, "Idle Song"))->show();
        auto runFor = [&](std::chrono::milliseconds span) {
            const auto end = std::chrono::steady_clock::now() + span;
            while (std::chrono::steady_clock::now() < end)
                controller.processMessage();
        };
        runFor(std::chrono::milliseconds(500)); // shown and painted: from here on nothing changes

        double cpu = 0.0, wall = 0.0, requests = 0.0;
        for (auto _ : state) {
            const unsigned long requestsBefore = platform::x11RequestCount(*system);
            const double cpuBefore = processSeconds();
            const auto wallBefore = std::chrono::steady_clock::now();
            runFor(std::chrono::milliseconds(1000));
            cpu += processSeconds() - cpuBefore;
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
            requests += double(platform::x11RequestCount(*system) - requestsBefore);
        }
        state.counters["core_percent"] = 100.0 * cpu / wall;
        state.counters["x_requests_per_s"] = onX11 ? requests / wall : 0.0;
        state.counters["x11"] = onX11;
        desktop->closeAllWindows();
        frame.saveAndDestroy();
    }
    controller.setMessageSource(nullptr);
    desktop->release();
    FDefaultPool::setGlobal(nullptr);
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_IdleFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
