// A frame window on a headless window layer with the controller's loop on the layer's queue: the
// common fixture of the tests that click, type and read pixels through the layer.
#pragma once

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ulayerqueue.h"
#include "platform/window/headlessdisplay.h"
#include "platform/window/windowsystem.h"
#include "windowtestsupport.h"

class FrameOnLayerTest : public WindowTest {
protected:
    // Messages carry the manual clock's time when one is given, else the controller's.
    explicit FrameOnLayerTest(const char* frameName, std::shared_ptr<platform::ManualClock> manualClock = nullptr)
        : clock(std::move(manualClock)), system(platform::WindowSystem::createHeadless(clock)),
          queue(*system, [this] { return clock ? static_cast<int64_t>(clock->now()) : controller.now(); }),
          frame(frameName)
    {
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        UDesktop::readMonitors(*system);
        controller.setMessageSource(&queue);
        system->setHandler([this](const platform::Event& e) {
            frame.onEvent(e);
            return intptr_t(0);
        });
        ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
        frame.show();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        frame.saveAndDestroy();
        controller.setMessageSource(nullptr);
    }
    void drain()
    {
        for (int i = 0; i < 100 && queue.hasMessage(); ++i)
            controller.processMessage();
    }
    // A window's layer window in screen coordinates.
    URect onScreen(const UWindow* window) const
    {
        const platform::PixelRect r = system->getWindowRect(window->getLayerWindow());
        return URect(r.left, r.top, r.right, r.bottom);
    }

    std::shared_ptr<platform::ManualClock> clock;
    std::unique_ptr<platform::WindowSystem> system;
    UController controller;
    ULayerQueue queue;
    UFrameWindow frame;
};
