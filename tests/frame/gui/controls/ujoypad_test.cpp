// The joy pad: handle placement, the client margin, dragging with the mouse, the Ctrl-click reset
// and the wheel with and without Shift and Ctrl.
#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/gui/controls/ujoypad.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/skinned/scriptedloop.h"
#include "frame/values/uvalue.h"

namespace {

// Counts the user changes its values report.
struct Model : CmObject {
    int userChanges = 0;
    void update(CmObject*, int32_t code) override { userChanges += code == 1; }
};

struct JoyPad : ::testing::Test {
    void SetUp() override
    {
        x->setTarget(&model, 1);
        y->setTarget(&model, 2);
        root->addView(pad);
    }
    void TearDown() override
    {
        root->release();
        x->release();
        y->release();
    }
    int32_t wheel(int32_t distance)
    {
        FMessage message("Wheel");
        message.setInt("Distance", distance);
        return pad->handleMessage(message);
    }
    Model model;
    UIntValue* x = new UIntValue(0, 100);
    UIntValue* y = new UIntValue(0, 100);
    UView* root = new UView(URect(0, 0, 200, 200), nullptr);
    UJoyPad* pad = new UJoyPad(URect(0, 0, 116, 116), x, y, 0);
};

TEST_F(JoyPad, PlacesTheHandleAndKeepsAMarginWhenFramed)
{
    URect handle;
    pad->getHandleRect(handle, 0.5f, 1.0f);
    EXPECT_EQ(handle.left, 50);
    EXPECT_EQ(handle.right, 67);
    EXPECT_EQ(handle.top, 100);
    auto* framed = new UJoyPad(URect(0, 0, 100, 80), x, y, UJoyPad::kFramed);
    root->addView(framed);
    EXPECT_TRUE(framed->getClientRect().isEqual(URect(2, 2, 98, 78)));
}

TEST_F(JoyPad, DraggingSetsBothValuesInOneEdit)
{
    ScriptedLoop loop;
    loop.hold(58, 8).hold(108, 58).release(108, 58);
    pad->onMouseDown(UPoint(58, 8));
    EXPECT_EQ(x->getValue(), 100) << "sx is 1.0: the mouse at 108 less half the handle";
    EXPECT_EQ(y->getValue(), 50);
    EXPECT_FALSE(x->isEditing());
    EXPECT_GT(model.userChanges, 0);
}

TEST_F(JoyPad, CtrlClickResetsOnlyValuesAwayFromTheirResetPosition)
{
    ScriptedLoop loop;
    loop.hold(10, 10, 4).release(10, 10);
    x->setValue(50);
    y->setValue(50);
    pad->onMouseDown(UPoint(10, 10));
    EXPECT_EQ(model.userChanges, 0) << "both already at the reset position";
    x->setValue(7);
    pad->setResetPosition(20, 50);
    pad->onMouseDown(UPoint(10, 10));
    EXPECT_EQ(x->getValue(), 20);
    EXPECT_EQ(model.userChanges, 2);
}

TEST_F(JoyPad, TheWheelMovesOneAxis)
{
    struct Case {
        int32_t modifiers;
        int32_t distance;
        int32_t expectedX, expectedY;
    };
    // Values start at 50; the wheel's distance is turned around.
    for (const Case& c : {Case{0, 2, 48, 50}, Case{1, -5, 51, 50}, Case{4, 2, 50, 48}, Case{0, -200, 100, 50}}) {
        x->setValue(50);
        y->setValue(50);
        ScriptedLoop loop;
        loop.hold(0, 0, c.modifiers);
        EXPECT_EQ(wheel(c.distance), 1);
        EXPECT_EQ(x->getValue(), c.expectedX) << c.modifiers << " " << c.distance;
        EXPECT_EQ(y->getValue(), c.expectedY) << c.modifiers << " " << c.distance;
    }
}

TEST_F(JoyPad, ForgetsAValueThatGoesAndABitmapHandleSetsTheKnobSize)
{
    auto* gone = new UIntValue(0, 10);
    auto* other = new UJoyPad(URect(0, 0, 50, 50), gone, y, 0);
    root->addView(other);
    gone->release();
    EXPECT_EQ(other->getXValue(), nullptr);
    EXPECT_EQ(wheel(1), 1) << "the pad still works on what it has";

    auto* handle = new UBitmap(UPoint(12, 12));
    auto* background = new UBitmap(UPoint(100, 100));
    auto* bitmapPad = new UBitmapJoyPad(URect(0, 0, 100, 100), x, y, handle, background, UPoint(0, 0));
    EXPECT_EQ(bitmapPad->getKnobSize(), 12);
    bitmapPad->release();
    handle->release();
    background->release();
}

} // namespace
