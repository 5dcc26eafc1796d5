// Helpers of the window tests: a desktop with one known monitor and frame, a preferences pool of
// its own, and a window controller that records what it is told.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fmessage.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uwindowplane.h"
#include "platform/registry/registry.h"

// Records the messages it gets by name or number; answers `closeAnswer` to the close request (0).
struct RecordingController : USkinDelegate {
    std::vector<std::string> log;
    int32_t closeAnswer = 1;

    UValue* getValue(const char*) override { return nullptr; }
    int32_t handleMessage(FMessage& message) override
    {
        static const char* const names[] = {"Before Open", "Before Close", "On Activate", "ModelCompare"};
        for (const char* name : names)
            if (message.isName(name)) {
                log.push_back(name);
                return 0;
            }
        log.push_back(std::to_string(message.getId()));
        return message.isId(0) ? closeAnswer : 0;
    }
    bool saw(const std::string& entry) const
    {
        for (const std::string& e : log)
            if (e == entry)
                return true;
        return false;
    }
};

// One 1024 by 768 monitor whose work area leaves 40 pixels for a task bar; an 800 by 600 frame
// client area; the desktop published for the test's life.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Registry::get().reset();
        pool_.open("Defaults", "Window Tests", 1);
        pool_.restoreAll();
        FDefaultPool::setGlobal(&pool_);
        UDesktop::setMonitors({{URect(0, 0, 1024, 768), URect(0, 0, 1024, 728), true}});
        UDesktop::setFrameClientSize(800, 600);
        UDesktop::setSingleWindowMode(false);
        desktop = new UDesktop;
    }
    void TearDown() override
    {
        desktop->closeAllWindows();
        desktop->release();
        FDefaultPool::setGlobal(nullptr);
    }
    // A shown document window whose client area is the rectangle.
    UDocWindow* open(const URect& client, const char* name, int32_t style = 0x1 | 0x4 | 0x8)
    {
        auto* window = new UDocWindow(client, style, name);
        window->show();
        return window;
    }

    FDefaultPool pool_;
    UDesktop* desktop = nullptr;
};
