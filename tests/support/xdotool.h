// The X11 tests driven by another program, xdotool, as a person would drive them: the skip when it
// is missing, running it while the test's message loop goes on, and the screen points of views.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <string>

#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/uview.h"
#include "support/missingtool.h"

namespace xtest {

inline bool hasXdotool() { return std::system("command -v xdotool > /dev/null") == 0; }

// Runs xdotool with the arguments (numbers and key names of ours only, never outside text) while
// the controller handles the messages it causes; its exit code (-1 when it did not end in 10 s).
inline int runXdotool(UController& controller, const std::string& arguments)
{
    const std::string command = "xdotool " + arguments;
    auto tool = std::async(std::launch::async, [command] { return std::system(command.c_str()); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tool.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < end)
        controller.processMessage();
    return tool.wait_for(std::chrono::seconds(5)) == std::future_status::ready ? tool.get() : -1;
}

// A point of a view's local coordinates on the screen, as xdotool takes it ("x y").
inline std::string screenPoint(UView* view, int32_t x, int32_t y)
{
    UPoint p(x, y);
    view->localToScreen(p);
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

} // namespace xtest

// Skips the test when xdotool is not installed (scripts/deps installs it).
#define XTEST_REQUIRE_XDOTOOL()                                                                      \
    do {                                                                                             \
        if (!xtest::hasXdotool())                                                                    \
            SKIP_FOR_MISSING_TOOL() << "xdotool is not installed (scripts/deps installs it)";        \
    } while (0)
