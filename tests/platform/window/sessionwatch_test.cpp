// The end of the desktop session: SIGTERM and SIGHUP become one EndSession event in the layer's
// queue, the headless display injects the same event, and stopping gives the signals back.
#include "platform/window/sessionwatch.h"

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/window/headlessdisplay.h"
#include "platform/window/windowsystem.h"

namespace {

using platform::EventType;

// Takes every waiting event for up to the time given and counts the EndSession ones.
int endSessions(platform::WindowSystem& system, int milliseconds)
{
    int count = 0;
    platform::Event e;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until)
        if (system.getEvent(e, 20) && e.type == EventType::EndSession)
            ++count;
    return count;
}

volatile sig_atomic_t gHups = 0;
extern "C" void countHup(int) { gHups = gHups + 1; }

TEST(SessionWatch, SignalsBecomeOneEndSessionAndAreGivenBackOnStop)
{
    struct sigaction counting {}, previous{};
    counting.sa_handler = countHup;
    sigemptyset(&counting.sa_mask);
    ASSERT_EQ(::sigaction(SIGHUP, &counting, &previous), 0);

    auto system = platform::WindowSystem::createHeadless();
    {
        platform::SessionWatch watch(*system);
        ASSERT_TRUE(watch.start(true, false));
        EXPECT_TRUE(watch.catchesSignals());
        EXPECT_FALSE(watch.hasSessionManager());
        platform::SessionWatch second(*system);
        EXPECT_FALSE(second.start(true, false)) << "the handlers are held by the first watch";

        // A burst of signals is one end of the session.
        ::kill(::getpid(), SIGTERM);
        ::kill(::getpid(), SIGHUP);
        ::kill(::getpid(), SIGTERM);
        EXPECT_EQ(endSessions(*system, 300), 1);
        EXPECT_EQ(gHups, 0) << "the program's old handler does not run while the watch holds the signal";

        // Once taken, a later signal is a new request.
        ::kill(::getpid(), SIGHUP);
        EXPECT_EQ(endSessions(*system, 300), 1);
    }
    ::kill(::getpid(), SIGHUP);
    EXPECT_EQ(gHups, 1) << "the handler from before the watch is back";
    ::sigaction(SIGHUP, &previous, nullptr);
}

TEST(SessionWatch, HeadlessEndSessionIsQueuedOnceWhileWaiting)
{
    auto system = platform::WindowSystem::createHeadless();
    system->headless()->endSession();
    system->headless()->endSession();
    EXPECT_TRUE(system->postEndSession());
    EXPECT_EQ(endSessions(*system, 50), 1);
    system->headless()->endSession();
    EXPECT_EQ(endSessions(*system, 50), 1);
}

} // namespace
