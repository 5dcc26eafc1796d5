// Helpers of the skinned control tests: a shown headless window with the shared off-screen buffer,
// modifier keys held as a test says, a target that records what its values tell it, and pixels.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umessagequeue.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/windowtestsupport.h"
#include "frame/values/uvalue.h"
#include "platform/draw/drawsurface.h"

// Modifier keys held as the test says (1 Shift, 2 Alt, 4 Ctrl).
struct HeldModifiers : UMessageQueue {
    int32_t modifiers = 0;
    HeldModifiers() : UMessageQueue([] { return int64_t(0); }) {}
    int32_t getModifiersNow() const override { return modifiers; }
};

// Notes every user change its values tell it: (tag, value).
struct RecordingTarget : CmObject {
    std::vector<std::pair<int32_t, int32_t>> told;
    void update(CmObject* sender, int32_t) override
    {
        if (sender && sender->isKindOf("UValue"))
            told.emplace_back(static_cast<UValue*>(sender)->getTag(), static_cast<UValue*>(sender)->getValue());
    }
};

// Lets go of every mouse button after the given number of the controller's idle steps, so that a
// press loop makes its passes with the button held at the pointer's place.
struct ReleaseOnIdle : CmObject {
    UController& controller;
    int32_t steps;
    explicit ReleaseOnIdle(UController& c, int32_t idleSteps = 1) : controller(c), steps(idleSteps) { controller.addIdleListener(this); }
    ~ReleaseOnIdle() override { controller.removeIdleListener(this); }
    int32_t handleMessage(FMessage& message) override
    {
        if (message.getId() == 1000 && --steps <= 0)
            controller.setMouseState(controller.getMousePosition(), 0);
        return 0;
    }
};

// A bitmap of one colour.
inline UBitmap* solidBitmap(int32_t w, int32_t h, uint32_t color)
{
    auto* bitmap = new UBitmap(UPoint(w, h));
    bitmap->getHandle()->fillRect({0, 0, w, h}, color);
    return bitmap;
}

class SkinnedTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        controller.setMessageSource(&keys);
        ASSERT_TRUE(UOffscreen::createSharedBuffer(640, 480));
        window = open(URect(0, 0, 400, 300), "skinned");
        window->setDeferDrawing(false);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        UOffscreen::deleteSharedBuffer();
        controller.setMessageSource(nullptr);
    }
    void settle()
    {
        FDependencies::flushDeferred();
        window->paint(true);
    }
    uint32_t pixel(int32_t x, int32_t y) const { return window->getPixels()->getHandle()->getPixel(x, y) & 0xFFFFFF; }

    HeldModifiers keys;
    UController controller;
    UDocWindow* window = nullptr;
};
