// Cursors: the standard ones, what the controller shows through the layer, the wait cursor, the
// desktop's program-wide cursor and a view that dies with its cursor set.
#include <gtest/gtest.h>

#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/ulayerqueue.h"
#include "platform/window/headlessdisplay.h"
#include "platform/window/windowsystem.h"
#include "windowtestsupport.h"

namespace {

using platform::PointerShape;

class Cursors : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        controller.setMessageSource(&queue);
        platform::WindowDesc desc;
        desc.rect = {0, 0, 300, 200};
        window = system->createWindow(desc);
        system->showWindow(window, true);
        system->headless()->moveMouse(50, 50);
    }
    void TearDown() override
    {
        controller.setMessageSource(nullptr);
        WindowTest::TearDown();
    }
    PointerShape shown() const { return system->getShownCursor(); }

    std::unique_ptr<platform::WindowSystem> system = platform::WindowSystem::createHeadless();
    UController controller;
    ULayerQueue queue{*system, [this] { return controller.now(); }};
    platform::WindowHandle window = 0;
};

TEST_F(Cursors, TheControllerShowsCursorsAndKeepsOneReference)
{
    UCursor* missing = UCursor::get(UCursor::kStandardCount);
    EXPECT_TRUE(missing && missing->isEmpty()) << "a picture the program lacks shows nothing of its own";
    missing->release();
    EXPECT_EQ(UCursor::get(-1), nullptr);
    UCursor* move = UCursor::get(5);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->getShape(), PointerShape::SizeAll) << "5: over draggable backgrounds";
    const int32_t held = move->getRetainCount();

    UDocWindow* owner = open(URect(10, 10, 200, 150), "owner");
    move->retain();
    controller.setCursor(move, owner);
    EXPECT_EQ(shown(), PointerShape::SizeAll);
    EXPECT_EQ(controller.getCursor(), move);
    // The same cursor and owner again: nothing changes, the handed reference is let go.
    move->retain();
    controller.setCursor(move, owner);
    EXPECT_EQ(move->getRetainCount(), held + 1);

    // The wait cursor takes over and keeps requests without showing them.
    controller.setWaitCursor(true);
    EXPECT_EQ(shown(), PointerShape::Wait);
    controller.setCursor(UController::kShowCurrentCursor, owner);
    EXPECT_EQ(shown(), PointerShape::Wait);
    controller.setWaitCursor(false);
    EXPECT_EQ(shown(), PointerShape::SizeAll);

    // The view under the cursor goes: the arrow comes back and its cursor is released.
    controller.forgetView(owner);
    EXPECT_EQ(shown(), PointerShape::Arrow);
    EXPECT_EQ(controller.getCursor(), nullptr);
    EXPECT_EQ(move->getRetainCount(), held);
    move->release();
}

TEST_F(Cursors, ADesktopCursorIsNotReplacedByAView)
{
    UDocWindow* view = open(URect(10, 10, 200, 150), "view");
    controller.setCursor(UCursor::get(UCursor::kCross), desktop);
    EXPECT_EQ(shown(), PointerShape::Cross);
    UCursor* beam = UCursor::get(UCursor::kIBeam);
    const int32_t held = beam->getRetainCount();
    controller.setCursor(beam, view);
    EXPECT_EQ(shown(), PointerShape::Cross);
    EXPECT_EQ(beam->getRetainCount(), held - 1) << "the refused cursor's reference is let go";
    controller.setCursor(nullptr, nullptr);
    EXPECT_EQ(shown(), PointerShape::Arrow);
}

} // namespace
