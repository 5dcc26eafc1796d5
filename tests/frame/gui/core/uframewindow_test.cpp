// The frame's stored placement and the hand-over of a second instance's command line.
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ulayerqueue.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "platform/registry/registry.h"
#include "platform/window/windowsystem.h"
#include "windowtestsupport.h"
#include "support/testlabels.h"

namespace {

const URect kScreen(0, 0, 1024, 768);

::testing::AssertionResult sameRect(const URect& a, const URect& b) {
    if (a.isEqual(b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.left << "," << a.top << "," << a.right << "," << a.bottom;
}

void writeRecord(const std::string& app, const std::vector<uint8_t>& record) {
    UFrameWindow frame(app);
    auto& registry = platform::Registry::get();
    registry.createKey(platform::Registry::kCurrentUser, frame.getPlacementKey());
    ASSERT_TRUE(registry.writeValue(platform::Registry::kCurrentUser, frame.getPlacementKey(), "Framewindow",
                                    record.data(), static_cast<int32_t>(record.size()),
                                    platform::Registry::kBinary));
}

TEST(UFrameWindow, PlacementRoundTripsAndKeepsTheRestoredRectangle) {
    UFrameWindow frame("PlaceApp");
    EXPECT_FALSE(frame.loadPlacement(kScreen));
    EXPECT_TRUE(frame.showMaximized()) << "no record: the frame opens maximized";
    EXPECT_TRUE(sameRect(frame.getPlacement().rect, URect(0, 0, 1004, 718)));

    ASSERT_TRUE(frame.savePlacement(true, URect(40, 30, 840, 630)));
    UFrameWindow next("PlaceApp");
    ASSERT_TRUE(next.loadPlacement(kScreen));
    EXPECT_TRUE(next.showMaximized());
    EXPECT_TRUE(sameRect(next.getPlacement().rect, URect(40, 30, 840, 630)));

    ASSERT_TRUE(next.savePlacement(false, URect(100, 120, 500, 420)));
    UFrameWindow third("PlaceApp");
    ASSERT_TRUE(third.loadPlacement(kScreen));
    EXPECT_FALSE(third.showMaximized());
    EXPECT_TRUE(sameRect(third.getPlacement().rect, URect(100, 120, 500, 420)));
}

TEST(UFrameWindow, BadOrOffScreenRecords) {
    UFramePlacement offScreen;
    offScreen.rect = URect(5000, 40, 5600, 440);
    writeRecord("OffApp", offScreen.encode());
    UFrameWindow frame("OffApp");
    ASSERT_TRUE(frame.loadPlacement(kScreen));
    EXPECT_TRUE(sameRect(frame.getPlacement().rect, URect(0, 0, 600, 400))) << "moved to the origin, size kept";

    struct Case { const char* app; std::vector<uint8_t> record; };
    std::vector<uint8_t> negative = UFramePlacement().encode();
    negative[12] = 0xff, negative[13] = 0xff, negative[14] = 0xff, negative[15] = 0xff;
    std::vector<uint8_t> wrapping = UFramePlacement().encode();
    wrapping[4] = 0xff, wrapping[5] = 0xff, wrapping[6] = 0xff, wrapping[7] = 0x7f; // left INT32_MAX
    wrapping[12] = 10;
    const Case cases[] = {{"ShortApp", std::vector<uint8_t>(19, 1)},
                          {"LongApp", std::vector<uint8_t>(21, 1)},
                          {"NegApp", negative},
                          {"WrapApp", wrapping}};
    for (const Case& c : cases) {
        writeRecord(c.app, c.record);
        UFrameWindow bad(c.app);
        EXPECT_FALSE(bad.loadPlacement(kScreen)) << c.app;
        EXPECT_TRUE(sameRect(bad.getPlacement().rect, UFrameWindow::defaultRect(kScreen))) << c.app;
        EXPECT_TRUE(bad.showMaximized()) << c.app;
    }
}

std::vector<std::string> waitForLines(UFrameWindow& frame, size_t count) {
    std::vector<std::string> lines;
    auto handler = [&](FMessage& message) {
        EXPECT_EQ(message.getId(), UFrameWindow::kCommandLineMessage);
        auto* text = dynamic_cast<CmString*>(message.getObject("CommandLine"));
        ASSERT_NE(text, nullptr);
        lines.emplace_back(text->getText());
    };
    for (int i = 0; i < 500 && lines.size() < count; ++i) {
        frame.dispatchCommandLines(handler);
        if (lines.size() < count)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
}

OXBEAM_TEST_LABEL(threaded, "UFrameWindow.SecondInstanceHandsItsCommandLineToTheFirst");
TEST(UFrameWindow, SecondInstanceHandsItsCommandLineToTheFirst) {
    UFrameWindow first("HandApp");
    // Nobody listens yet: this instance becomes the first and opens its own document.
    ASSERT_EQ(first.startInstance("/home/u/one.song"), UFrameWindow::Start::First);

    UFrameWindow second("HandApp");
    EXPECT_EQ(second.startInstance("/home/u/two song.song"), UFrameWindow::Start::HandedOver);
    UFrameWindow empty("HandApp");
    EXPECT_EQ(empty.startInstance(""), UFrameWindow::Start::HandedOver);
    UFrameWindow third("HandApp");
    EXPECT_EQ(third.startInstance("/home/u/three.song"), UFrameWindow::Start::HandedOver);

    // The empty command line is taken but ignored: no message for it.
    const std::vector<std::string> lines = waitForLines(first, 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"/home/u/two song.song", "/home/u/three.song"}));

    // Once the first has gone, the next start becomes the first itself.
    first.stopInstanceLink();
    UFrameWindow after("HandApp");
    EXPECT_EQ(after.startInstance("/home/u/four.song"), UFrameWindow::Start::First);
}

TEST(UFrameWindow, EmptyCommandLineIsIgnored) {
    int calls = 0;
    auto handler = [&](FMessage&) { ++calls; };
    EXPECT_FALSE(UFrameWindow::dispatchCommandLine("", handler));
    EXPECT_TRUE(UFrameWindow::dispatchCommandLine("x", handler));
    EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

class UFrameWindowOnLayer : public WindowTest {
protected:
    std::unique_ptr<platform::WindowSystem> system = platform::WindowSystem::createHeadless();
};

URect fromMonitor(platform::WindowSystem& system) {
    for (const platform::MonitorInfo& m : system.getMonitors())
        if (m.primary)
            return URect(m.bounds.left, m.bounds.top, m.bounds.right, m.bounds.bottom);
    return URect(0, 0, 1024, 768);
}

URect layerRect(platform::WindowSystem& system, platform::WindowHandle window) {
    const platform::PixelRect r = system.getWindowRect(window);
    return URect(r.left, r.top, r.right, r.bottom);
}

TEST_F(UFrameWindowOnLayer, DocumentWindowsLiveInTheClientAreaAndThePlacementIsKept) {
    const URect screen = fromMonitor(*system);
    URect work = screen;
    for (const platform::MonitorInfo& m : system->getMonitors())
        if (m.primary)
            work = URect(m.workArea.left, m.workArea.top, m.workArea.right, m.workArea.bottom);

    UFrameWindow frame("LayerApp");
    ASSERT_TRUE(frame.create(*system, screen));
    EXPECT_FALSE(system->isVisible(frame.getFrameWindow())) << "hidden until shown";
    ASSERT_TRUE(frame.show());
    EXPECT_TRUE(frame.isMaximized()) << "no stored record: maximized";
    EXPECT_TRUE(sameRect(layerRect(*system, frame.getFrameWindow()), work));
    EXPECT_EQ(system->getParent(frame.getClientWindow()), frame.getFrameWindow());
    EXPECT_TRUE(sameRect(UDesktop::getFrameClientRect(), URect(0, 0, work.getWidth(), work.getHeight())));

    // A maximized document window fills the client area.
    UDocWindow* doc = open(URect(10, 10, 200, 150), "doc");
    doc->maximize(true);
    EXPECT_TRUE(sameRect(doc->getSize(), UDesktop::getFrameClientRect()));

    ASSERT_TRUE(frame.maximize(false));
    system->moveWindow(frame.getFrameWindow(), platform::PixelRect{60, 70, 660, 520});
    platform::Event sized;
    sized.type = platform::EventType::Sized;
    sized.window = frame.getFrameWindow();
    frame.onEvent(sized);
    EXPECT_TRUE(sameRect(UDesktop::getFrameClientRect(), URect(0, 0, 600, 450)));
    EXPECT_EQ(UDesktop::getFrameClientOrigin().x, 60);

    // Closed maximized: the restored rectangle is stored and comes back on the next start.
    ASSERT_TRUE(frame.maximize(true));
    ASSERT_TRUE(frame.saveAndDestroy());
    EXPECT_FALSE(system->isWindow(frame.getFrameWindow()));

    UFrameWindow next("LayerApp");
    ASSERT_TRUE(next.create(*system, screen));
    ASSERT_TRUE(next.show());
    EXPECT_TRUE(next.isMaximized());
    ASSERT_TRUE(next.maximize(false));
    EXPECT_TRUE(sameRect(layerRect(*system, next.getFrameWindow()), URect(60, 70, 660, 520)));
}

} // namespace

namespace {

// The frame's close box and the end of the desktop session quit through the controller's loop, so
// the application and every window are asked as for any quit; the frame's activation is the
// program's.
TEST_F(UFrameWindowOnLayer, CloseBoxSessionEndAndActivationReachTheController)
{
    UController controller;
    ULayerQueue queue(*system, [&controller] { return controller.now(); });
    controller.setMessageSource(&queue);
    UFrameWindow frame("EndApp");
    system->setHandler([&frame](const platform::Event& e) {
        frame.onEvent(e);
        return intptr_t(0);
    });
    ASSERT_TRUE(frame.create(*system, URect(0, 0, 1024, 768)));
    frame.show();
    const auto drain = [&] {
        for (int i = 0; i < 50 && queue.hasMessage(); ++i)
            controller.processMessage();
    };
    drain();

    system->nativeActivated(frame.getFrameWindow(), true);
    drain();
    system->nativeActivated(frame.getFrameWindow(), false);
    drain();
    EXPECT_FALSE(UController::isAppActive());
    system->nativeActivated(frame.getFrameWindow(), true);
    drain();
    EXPECT_TRUE(UController::isAppActive());

    system->nativeCloseRequest(frame.getFrameWindow());
    drain();
    EXPECT_TRUE(UController::isQuitting());

    UController next; // a fresh loop, not quitting
    ULayerQueue nextQueue(*system, [&next] { return next.now(); });
    next.setMessageSource(&nextQueue);
    ASSERT_FALSE(UController::isQuitting());
    platform::Event end;
    end.type = platform::EventType::EndSession;
    end.window = frame.getFrameWindow();
    system->postEvent(end);
    for (int i = 0; i < 50 && nextQueue.hasMessage(); ++i)
        next.processMessage();
    EXPECT_TRUE(UController::isQuitting());
    next.setMessageSource(nullptr);
    controller.setMessageSource(nullptr);
}

} // namespace
