// The popup slider: where it puts the pointer for a value, that closing puts the pointer back, and
// a value box whose click opens it changing its value by dragging through the real loop.
#include <gtest/gtest.h>

#include "frame/gui/controls/upopupslider.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/values/uvalue.h"
#include "scripteddialog.h"

namespace {

class PopupSlider : public ScriptedDialogTest {
protected:
    PopupSlider() : ScriptedDialogTest("PopupSliderApp") {}
    UPoint pointer() const
    {
        int32_t x = 0, y = 0;
        system->getPointer(x, y);
        return UPoint(x, y);
    }
};

TEST_F(PopupSlider, ThePointerLandsOnTheHandleAndGoesBackWhenItCloses)
{
    auto* value = new UIntValue(0, 100);
    struct Case {
        int32_t style;
        int32_t value;
        UPoint local; // in the popup, where the handle's middle is
    };
    const Case cases[] = {
        {UPopupSlider::kVertical, 50, UPoint(10, 147 - (68 + 1 + 4))},
        {UPopupSlider::kVertical, 0, UPoint(10, 147 - 5)},
        {8, 0, UPoint(3 - 1 + 4, 10)},
        {8, 100, UPoint(3 - 1 + 136 + 4, 10)},
    };
    for (const Case& c : cases) {
        system->setPointer(400, 300);
        value->setValue(c.value);
        auto* popup = new UPopupSlider(UPoint(200, 150), value, "p", c.style);
        UPoint expected(c.local);
        popup->localToScreen(expected);
        EXPECT_EQ(pointer().x, expected.x) << c.style << " " << c.value;
        EXPECT_EQ(pointer().y, expected.y) << c.style << " " << c.value;
        EXPECT_EQ(popup->getSavedMousePosition().x, 400);
        popup->close();
        EXPECT_EQ(pointer().x, 400) << "the pointer is back";
        EXPECT_EQ(pointer().y, 300);
    }
    value->release();
}

TEST_F(PopupSlider, AValueBoxClickOpensItAndDraggingUpRaisesTheValue)
{
    auto* box = new UValueBox(URect(20, 20, 100, 42), UValueBox::kClickSlider, 50, 0, 100, nullptr, 0);
    dialog->addView(box);
    UPoint pressedAt;
    int32_t duringDrag = -1;
    bool popupOpen = false;
    step([&] {
        pressedAt = screenPoint(box, 20, 8);
        system->headless()->moveMouse(pressedAt.x, pressedAt.y);
        system->headless()->pressButton(platform::ButtonLeft);
    });
    step([] {});
    step([&] {
        popupOpen = UDesktop::get()->findWindow("UPopupSlider", nullptr) != nullptr;
        const UPoint on = pointer();
        system->headless()->moveMouse(on.x, on.y - 30);
    });
    step([] {});
    step([&] { duringDrag = box->getValue(); });
    step([&] { system->headless()->releaseButton(platform::ButtonLeft); });
    step([] {});
    step([] {});
    finish();
    EXPECT_TRUE(popupOpen);
    EXPECT_GT(duringDrag, 50);
    EXPECT_EQ(box->getValue(), duringDrag);
    EXPECT_EQ(UDesktop::get()->findWindow("UPopupSlider", nullptr), nullptr) << "closed on release";
    EXPECT_EQ(pointer().x, pressedAt.x) << "the pointer is back where the click was";
    EXPECT_EQ(pointer().y, pressedAt.y);
}

} // namespace
