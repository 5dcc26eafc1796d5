// The controller on the window layer's headless display: keys reach the focus view, presses reach
// the window procedure with the framework window found, foreign windows keep their keys.
#include <gtest/gtest.h>

#include "controllertestsupport.h"
#include "frame/gui/core/ulayerqueue.h"
#include "frame/gui/core/uwindow.h"
#include "platform/window/headlessdisplay.h"

namespace {

// A window with a handle in the handle table, holding the views of the test.
struct HandleWindow : UWindow {
    explicit HandleWindow(const URect& r) : UWindow(r, 0, "window") { createLayerWindow(); }
};

TEST(LayerQueue, TheLayersInputReachesTheViewsAndTheWindowProcedure)
{
    auto clock = std::make_shared<platform::ManualClock>(1000);
    std::unique_ptr<platform::WindowSystem> system = platform::WindowSystem::createHeadless(clock);
    UController controller;
    controller.setClock([&clock] { return static_cast<int64_t>(clock->now()); });
    ULayerQueue queue(*system, [&clock] { return static_cast<int64_t>(clock->now()); });
    controller.setMessageSource(&queue);
    std::vector<std::string> log;
    TestSite site(&log);
    controller.setSite(&site);

    auto* window = new HandleWindow(URect(0, 0, 200, 100));
    auto* field = new LoggingWindow(&log, URect(10, 10, 50, 50), "field");
    window->addView(field);
    field->setWantsFocus(true);
    controller.setFocusView(field);

    platform::WindowDesc desc;
    desc.rect = platform::PixelRect{0, 0, 200, 100};
    const platform::WindowHandle ours = system->createWindow(desc);
    desc.rect = platform::PixelRect{300, 0, 400, 100};
    const platform::WindowHandle foreign = system->createWindow(desc);
    system->setUserData(ours, static_cast<uintptr_t>(window->getHWND()));
    // Whatever else a window's user data holds finds no window.
    const platform::WindowHandle stray = system->createWindow(desc);
    system->setUserData(stray, reinterpret_cast<uintptr_t>(static_cast<UView*>(window)));
    system->showWindow(ours, true);
    system->showWindow(foreign, true);
    std::vector<platform::Event> dispatched;
    system->setHandler([&dispatched](const platform::Event& event) {
        dispatched.push_back(event);
        return intptr_t(0);
    });
    const auto drain = [&] {
        while (queue.hasMessage())
            controller.processMessage();
    };

    system->setFocus(ours);
    system->headless()->pressKey(0xff51); // left arrow
    drain();
    EXPECT_EQ(log.front(), "key field 11");

    log.clear();
    dispatched.clear();
    system->setFocus(foreign);
    system->headless()->pressKey('q');
    drain();
    EXPECT_TRUE(log.empty());
    ASSERT_FALSE(dispatched.empty());
    EXPECT_EQ(dispatched.back().window, foreign);

    dispatched.clear();
    system->headless()->click(20, 20);
    drain();
    const auto press = std::find_if(dispatched.begin(), dispatched.end(), [](const platform::Event& e) {
        return e.type == platform::EventType::MouseDown;
    });
    ASSERT_NE(press, dispatched.end());
    EXPECT_EQ(press->window, ours);
    EXPECT_EQ(controller.getMousePosition().x, 20);

    // The stray window's keys are a foreign window's: they go to the layer's handler unchanged.
    log.clear();
    dispatched.clear();
    system->showWindow(stray, true);
    system->setFocus(stray);
    system->headless()->pressKey('q');
    drain();
    EXPECT_TRUE(log.empty());
    ASSERT_FALSE(dispatched.empty());
    EXPECT_EQ(dispatched.back().window, stray);

    controller.forgetView(field);
    controller.setMessageSource(nullptr);
    window->release();
}

// Notes the keys it gets with their modifiers.
struct ChordWindow : UWindow {
    std::vector<std::string> keys;
    explicit ChordWindow(const URect& r) : UWindow(r, 0, "chords") { createLayerWindow(); }
    bool onKeyDown(const UKeyCode& key) override
    {
        if (key.character)
            keys.push_back(std::to_string(key.modifiers) + "+" + char(key.character));
        return true;
    }
};

TEST(LayerQueue, AKeyKeepsTheModifiersHeldWhenItWasTyped)
{
    // Ctrl+A typed quickly: Ctrl is let go before the A is handled, and it still selects all.
    auto clock = std::make_shared<platform::ManualClock>(1000);
    std::unique_ptr<platform::WindowSystem> system = platform::WindowSystem::createHeadless(clock);
    UController controller;
    controller.setClock([&clock] { return static_cast<int64_t>(clock->now()); });
    ULayerQueue queue(*system, [&clock] { return static_cast<int64_t>(clock->now()); });
    controller.setMessageSource(&queue);
    std::vector<std::string> log;
    TestSite site(&log);
    controller.setSite(&site);
    auto* window = new ChordWindow(URect(0, 0, 200, 100));
    window->setWantsFocus(true);
    controller.setFocusView(window);
    platform::WindowDesc desc;
    desc.rect = platform::PixelRect{0, 0, 200, 100};
    const platform::WindowHandle ours = system->createWindow(desc);
    system->setUserData(ours, static_cast<uintptr_t>(window->getHWND()));
    system->showWindow(ours, true);
    system->setFocus(ours);

    system->headless()->pressKey(0xffe3); // Control
    system->headless()->pressKey('a');
    system->headless()->releaseKey('a');
    system->headless()->releaseKey(0xffe3);
    system->headless()->pressKey('b');
    system->headless()->releaseKey('b');
    while (queue.hasMessage())
        controller.processMessage();
    EXPECT_EQ(window->keys, (std::vector<std::string>{"4+a", "0+b"}));

    controller.forgetView(window);
    controller.setMessageSource(nullptr);
    window->release();
}

} // namespace
