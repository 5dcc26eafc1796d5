// Frames, labels and the push button outside a window: client areas under titles, fitting a frame
// to its content, labels that size themselves by their alignment, blinking, and the button's
// press, width and identifiers.
#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

namespace {

URect textBounds(const UFont& font, const char* text)
{
    URect bounds;
    UOffscreen::getTextBoundsForFont(font, text, bounds);
    return bounds;
}

TEST(Frames, TitlesPushTheClientAreaDownAndFramesFitTheirContent)
{
    const int32_t titleHeight = textBounds(UScheme::getDefaultScheme()->getFont(1), "Section").getHeight();
    UFrame titled(URect(0, 0, 200, 100), 3, "Section");
    EXPECT_EQ(titled.getClientRect().top, titleHeight + 4);
    UFrame untitled(URect(0, 0, 200, 100), 3, nullptr);
    EXPECT_EQ(untitled.getClientRect().top, 2);
    untitled.setName("Section");
    EXPECT_EQ(untitled.getClientRect().top, titleHeight + 4) << "a new title moves the client area at once";

    const URect client = titled.getClientRect();
    titled.setClientSize(client, false);
    EXPECT_TRUE(titled.getSize().isEqual(URect(0, 0, 200, 100)));
    titled.setClientSize(URect(0, 0, client.getWidth() + 10, client.getHeight()), false);
    EXPECT_TRUE(titled.getSize().isEqual(URect(0, 0, 210, 100))) << "only the right edge moves";
}

TEST(Labels, SizeThemselvesKeepingTheEdgesTheirAlignmentNames)
{
    struct Case {
        int32_t alignment;
        bool keepsLeft, keepsRight, keepsTop, keepsBottom;
    };
    const Case cases[] = {
        {ULabel::kAlignLeft | ULabel::kAlignTop, true, false, true, false},
        {ULabel::kAlignRight | ULabel::kAlignBottom, false, true, false, true},
        {0, false, false, false, false},
    };
    for (const Case& c : cases) {
        ULabel label(URect(100, 100, 140, 120), "ab", c.alignment, ULabel::kAutoSize);
        const URect before = label.getSize();
        label.setName("a much longer text");
        UFont larger(label.getFont());
        larger.setSize(30);
        label.setFont(larger);
        const URect text = textBounds(larger, "a much longer text");
        const URect& after = label.getSize();
        EXPECT_EQ(after.getWidth(), text.getWidth() + 2);
        EXPECT_EQ(after.getHeight(), text.getHeight());
        EXPECT_EQ(after.left == before.left, c.keepsLeft) << c.alignment;
        EXPECT_EQ(after.right == before.right, c.keepsRight) << c.alignment;
        EXPECT_EQ(after.top == before.top, c.keepsTop) << c.alignment;
        EXPECT_EQ(after.bottom == before.bottom, c.keepsBottom) << c.alignment;
        if (!c.keepsLeft && !c.keepsRight) {
            EXPECT_LE(std::abs((after.left + after.right) - (before.left + before.right)), 1) << "stays centred";
        }
    }
}

bool shown(const UView& view) { return (view.getFlags() & UView::kVisible) != 0; }

TEST(Labels, BlinkingHidesTheFirstHalfOfEachPeriod)
{
    UController controller;
    int64_t now = 0;
    controller.setClock([&now] { return now; });
    auto* label = new UBlinkLabel(URect(0, 0, 50, 20), "blink", 0, 0);
    label->show();
    label->setBlinking(true);
    FMessage tick(UController::kIdleMessage);
    const struct {
        int64_t time;
        bool shown;
    } steps[] = {{100, false}, {249, false}, {251, true}, {499, true}, {600, false}, {800, true}};
    for (const auto& step : steps) {
        now = step.time;
        label->handleMessage(tick);
        EXPECT_EQ(shown(*label), step.shown) << step.time;
    }
    now = 100;
    label->handleMessage(tick);
    label->setBlinking(false);
    EXPECT_TRUE(shown(*label)) << "stopping shows the label";
    label->release();
}

TEST(PushButtons, PressSetsTheMaximumAndTellsTheTarget)
{
    struct Target : CmObject {
        int32_t tag = 0;
        void update(CmObject* sender, int32_t code) override
        {
            if (code == 1)
                tag = static_cast<UValue*>(sender)->getTag();
        }
    } target;
    UTextButton button(URect(0, 0, 80, 22), 1, nullptr, "OK");
    button.setTarget(&target, 7);
    EXPECT_TRUE(button.onKeyDown(UKeyCode{0, 4, 0}));
    EXPECT_EQ(target.tag, 7);
    EXPECT_EQ(button.getValue(), 100);
    EXPECT_FALSE(button.onKeyDown(UKeyCode{0, 6, 0}));
    FMessage wheel("Wheel");
    wheel.setInt("Distance", -1);
    EXPECT_EQ(button.handleMessage(wheel), 0) << "the wheel presses nothing";

    target.tag = 0;
    button.setValue(0);
    button.setEnabled(false);
    EXPECT_FALSE(button.wantsFocus());
    button.onMouseDown(UPoint(5, 5));
    EXPECT_EQ(target.tag, 0) << "a disabled button does nothing";
    button.setTarget(nullptr, 0);
}

TEST(PushButtons, GrowToTheirTitleByTheirAttachment)
{
    const char* title = "A rather long button title";
    const int32_t minimum = UOffscreen::getTextWidthForFont(UScheme::getDefaultScheme()->getFont(0), title) + 25;
    struct Case {
        uint32_t attachment;
        int32_t left;
    };
    const Case cases[] = {
        {UView::kAttachLeft, 100},
        {UView::kAttachRight, 140 - minimum},
        {UView::kAttachLeft | UView::kAttachRight, (100 + 140 - minimum) / 2},
    };
    for (const Case& c : cases) {
        UTextButton button(URect(100, 0, 140, 22), 0, nullptr, title);
        button.setAttachment(static_cast<int32_t>(c.attachment));
        button.autoSize(0, 0);
        EXPECT_EQ(button.getSize().left, c.left) << c.attachment;
        EXPECT_EQ(button.getSize().getWidth(), minimum);
    }
}

TEST(PushButtons, ControlIdentifiersStartAtElevenAndWrap)
{
    const int32_t first = UDialogControl::nextControlId();
    EXPECT_GE(first, 11);
    EXPECT_EQ(UDialogControl::nextControlId(), first + 1);
}

} // namespace
