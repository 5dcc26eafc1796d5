// The frame drag feedback's move: what it repaints (old and new frame and label, within the visible
// part of its view), what it remembers, and the label that follows the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/uframedragfeedback.h"
#include "framelayertestsupport.h"

namespace {

// Remembers every area it is asked to draw.
struct RecordingView : UView {
    explicit RecordingView(const URect& r) : UView(r, "target") {}
    bool draw(const URect& update) override
    {
        drawn.push_back(update);
        return UView::draw(update);
    }
    std::vector<URect> drawn;
};

// A frame of 40 x 30 (or a 1-pixel line) at the frame position; a label box right of the mouse.
struct TestFeedback : UFrameDragFeedback {
    using UFrameDragFeedback::UFrameDragFeedback;
    void show(UDragPack&, UView*) override {}
    void hide(UDragPack&, UView*) override {}
    void computeFrame(UDragPack&, URect& out, bool draw) override
    {
        out = URect(framePosition.x, framePosition.y, framePosition.x + 40, framePosition.y + (line ? 1 : 30));
        framesDrawn += draw;
    }
    bool trackPosition(UDragPack&, const UPoint& pointer, UPoint& position) override
    {
        UPoint local(pointer);
        ownerView->screenToLocal(local);
        const bool changed = local.x != position.x || local.y != position.y;
        position = local;
        return changed;
    }
    bool getLabelRect(URect& out) override
    {
        if (labelText.isEmpty())
            return false;
        out = URect(mousePosition.x + 10, mousePosition.y, mousePosition.x + 60, mousePosition.y + 16);
        return true;
    }
    void drawLabel(UView*, bool) override {}
    bool getDragLabel(const UPoint& position, UDragPack&, CmCString& out) override
    {
        if (!answerLabel)
            return false;
        out = std::to_string(position.x).c_str();
        return true;
    }
    bool line = false, answerLabel = false;
    int framesDrawn = 0;
};

class FrameFeedback : public FrameOnLayerTest {
protected:
    FrameFeedback() : FrameOnLayerTest("FeedbackApp") {}
    void SetUp() override
    {
        FrameOnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        window = new UDocWindow(URect(20, 20, 420, 320), 0, "Editor");
        view = new RecordingView(URect(0, 0, 300, 200));
        window->addView(view);
        window->show();
        drain();
    }
    void TearDown() override
    {
        window->close();
        FrameOnLayerTest::TearDown();
    }
    // A screen point for a point in the view.
    UPoint screen(int32_t x, int32_t y) const
    {
        UPoint p(x, y);
        view->localToScreen(p);
        return p;
    }
    UWindow* window = nullptr;
    RecordingView* view = nullptr;
    UDragPack pack;
};

} // namespace

TEST_F(FrameFeedback, EachMoveRepaintsOldAndNewPlaceEvenWhenStill)
{
    TestFeedback feedback(view);
    feedback.move(pack, view, screen(50, 60));
    EXPECT_TRUE(feedback.getDrawnRect().isEqual(URect(50, 60, 90, 90)));
    view->drawn.clear();
    feedback.move(pack, view, screen(50, 60)); // the same place: still redrawn
    ASSERT_EQ(view->drawn.size(), 1u);
    EXPECT_TRUE(view->drawn[0].isEqual(URect(50, 60, 90, 90)));
    view->drawn.clear();
    feedback.move(pack, view, screen(70, 80));
    ASSERT_EQ(view->drawn.size(), 1u);
    EXPECT_TRUE(view->drawn[0].isEqual(URect(50, 60, 110, 110))); // old joined with new
    EXPECT_TRUE(feedback.getDrawnRect().isEqual(URect(70, 80, 110, 110))); // the new frame alone
    EXPECT_EQ(feedback.framesDrawn, 3);
    EXPECT_TRUE(feedback.getLabelText().isEmpty());
}

TEST_F(FrameFeedback, KeepsWithinTheVisiblePartAndRedrawsAThinLineExactly)
{
    TestFeedback feedback(view);
    feedback.move(pack, view, screen(280, 190)); // partly outside the 300 x 200 view
    EXPECT_TRUE(feedback.getDrawnRect().isEqual(URect(280, 190, 300, 200)));
    TestFeedback line(view);
    line.line = true;
    line.move(pack, view, screen(10, 10));
    view->drawn.clear();
    line.move(pack, view, screen(10, 20));
    ASSERT_EQ(view->drawn.size(), 1u);
    EXPECT_TRUE(view->drawn[0].isEqual(URect(10, 10, 50, 21)));
}

TEST_F(FrameFeedback, TheLabelFollowsTheMouse)
{
    TestFeedback feedback(view);
    feedback.answerLabel = true;
    controller.setMouseState(screen(100, 50), 1);
    feedback.move(pack, view, screen(30, 40));
    EXPECT_STREQ(feedback.getLabelText().getText(), "30");
    EXPECT_EQ(feedback.getMousePosition().x, 100);
    // Frame and label box together.
    EXPECT_TRUE(feedback.getDrawnRect().isEqual(URect(30, 40, 160, 70)));
    controller.setMouseState(screen(120, 60), 1);
    feedback.move(pack, view, screen(30, 40));
    EXPECT_EQ(feedback.getMousePosition().x, 120);
    EXPECT_TRUE(feedback.getDrawnRect().isEqual(URect(30, 40, 180, 76)));
}
