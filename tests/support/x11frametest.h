// The fixture of the X11 smoke tests that open the program's frame window: a window layer on the
// private X server, a fresh settings store, the desktop, the controller with its queue, and the frame
// (not yet created). Each test gives its settings file and frame class a name of its own.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "frame/base/fdefaultpool.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ulayerqueue.h"
#include "platform/registry/registry.h"
#include "platform/window/windowsystem.h"
#include "support/xpixels.h"
#include "support/xtestsupport.h"

namespace xtest {

class X11FrameTest : public ::testing::Test {
protected:
    X11FrameTest(std::string settingsName, const char* frameClass)
        : settingsName_(std::move(settingsName)), frame(frameClass)
    {
    }

    void SetUp() override
    {
        XTEST_REQUIRE_DISPLAY();
        system = platform::WindowSystem::createX11(displayName().c_str());
        ASSERT_TRUE(system);
        platform::Registry::get().reset();
        pool.open("Defaults", settingsName_.c_str(), 1);
        FDefaultPool::setGlobal(&pool);
        UDesktop::readMonitors(*system);
        UDesktop::setSingleWindowMode(false);
        desktop = new UDesktop;
        queue = std::make_unique<ULayerQueue>(*system, [this] { return controller.now(); });
        controller.setMessageSource(queue.get());
        system->setHandler([this](const platform::Event& e) {
            frame.onEvent(e);
            return intptr_t(0);
        });
    }

    void TearDown() override
    {
        if (!desktop)
            return;
        desktop->closeAllWindows();
        frame.saveAndDestroy();
        controller.setMessageSource(nullptr);
        desktop->release();
        FDefaultPool::setGlobal(nullptr);
    }

    // Runs the controller's loop for a while, so that the server's events are handled and painted.
    void run(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            controller.processMessage();
        system->presentAll();
    }

    // Saves what the frame window shows as a PNG in the test output folder; false when nothing
    // could be read or written, or when the picture is of one colour (nothing was drawn).
    bool shoot(const char* name)
    {
        system->presentAll();
        auto shot = system->readPixels(frame.getFrameWindow());
        const auto png = outputFolder() / name;
        return shot && shot->writePng(png.c_str()) && std::filesystem::file_size(png) > 100u &&
               !isPlain(*shot, shot->getBounds());
    }

    // Checks that the view drew something of its own (see xpixels.h).
    ::testing::AssertionResult showsDrawing(UView& view, int32_t minimumColours = 2)
    {
        return xtest::showsDrawing(*system, view, minimumColours);
    }
    ::testing::AssertionResult showsColour(UView& view, uint32_t rgb, int32_t minimum, int32_t tolerance = 0)
    {
        return xtest::showsColour(*system, view, rgb, minimum, tolerance);
    }
    ::testing::AssertionResult controlsDrawn(UView& root) { return xtest::controlsDrawn(*system, root); }
    ::testing::AssertionResult childrenDrawn(UView& root) { return xtest::childrenDrawn(*system, root); }

private:
    std::string settingsName_;

protected:
    FDefaultPool pool;
    std::unique_ptr<platform::WindowSystem> system;
    UController controller;
    UDesktop* desktop = nullptr;
    std::unique_ptr<ULayerQueue> queue;
    UFrameWindow frame;
};

// The same with the frame window created over the whole screen and shown, as most window tests want it.
class X11ShownFrameTest : public X11FrameTest {
protected:
    using X11FrameTest::X11FrameTest;

    void SetUp() override
    {
        XTEST_REQUIRE_DISPLAY();
        X11FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
        ASSERT_TRUE(frame.show());
    }
};

} // namespace xtest
