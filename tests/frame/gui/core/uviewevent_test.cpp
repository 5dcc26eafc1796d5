// View events: presses reach the top-most enabled view under the point, the focus follows left
// clicks and Tab, hit testing, page keys and scrolling an area into view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uview.h"
#include "frame/values/uscrollvalue.h"
#include "viewtestsupport.h"

namespace {

// A focusable view that logs its focus changes.
struct FocusView : UView {
    std::vector<std::string>* log;
    FocusView(std::vector<std::string>* into, const URect& frame, const char* name) : UView(frame, name), log(into)
    {
        setWantsFocus(true);
    }
    void onFocusGained() override { log->push_back(std::string("gained ") + getName()); }
    void onFocusLost() override { log->push_back(std::string("lost ") + getName()); }
    bool showFocus(bool) override { return true; }
};

struct Fixture : ::testing::Test {
    UController controller;
    std::vector<std::string> log;
    TestWindow* window = new TestWindow(URect(0, 0, 200, 200));
    ~Fixture() override { window->release(); }
};

using ViewPresses = Fixture;

TEST_F(ViewPresses, TopMostChildFirstThenTheOnesBelow)
{
    auto* below = new LogView(&log, URect(0, 0, 100, 100), "below");
    auto* above = new LogView(&log, URect(50, 50, 150, 150), "above", 5);
    window->addView(below);
    window->addView(above);

    EXPECT_TRUE(window->onMouseDown(UPoint(60, 60)));
    EXPECT_EQ(log, (std::vector<std::string>{"down above 5,5"}));

    log.clear();
    above->handles = false;
    EXPECT_TRUE(window->onMouseDown(UPoint(60, 60)));
    EXPECT_EQ(log, (std::vector<std::string>{"down above 5,5", "down below 60,60"}));

    log.clear(); // on the border: frame coordinates, not the client handler
    EXPECT_TRUE(window->onMouseDown(UPoint(52, 149)));
    EXPECT_EQ(log, (std::vector<std::string>{"frame above 2,99"}));

    log.clear();
    above->enable(false);
    below->hide();
    EXPECT_FALSE(window->onMouseDown(UPoint(60, 60))); // a disabled or hidden view is passed over
    above->enable(true);
    window->enable(false);
    EXPECT_FALSE(window->onMouseDown(UPoint(60, 60))); // a disabled parent passes nothing on
    EXPECT_FALSE(window->onMouseUp(UPoint(60, 60)));
    EXPECT_FALSE(window->activate(true));
    EXPECT_TRUE(log.empty());
}

TEST_F(ViewPresses, LeftClicksMoveTheFocusBeforeThePress)
{
    auto* field = new FocusView(&log, URect(0, 0, 50, 50), "field");
    auto* group = new FocusView(&log, URect(100, 100, 200, 200), "group");
    auto* inner = new FocusView(&log, URect(10, 10, 40, 40), "inner");
    window->addView(field);
    window->addView(group);
    group->addView(inner);

    controller.setClickButton(4);
    window->onMouseDown(UPoint(10, 10));
    EXPECT_EQ(controller.getFocusView(), nullptr); // right button: no focus

    controller.setClickButton(1);
    window->onMouseDown(UPoint(10, 10));
    EXPECT_EQ(controller.getFocusView(), field);
    EXPECT_TRUE(field->hasFocus());

    controller.setFocusView(inner);
    log.clear();
    window->onMouseDown(UPoint(120, 120)); // inside the focused grandchild: it keeps the focus
    EXPECT_EQ(controller.getFocusView(), inner);
    window->onMouseDown(UPoint(190, 190)); // elsewhere in the group: the group takes it
    EXPECT_EQ(controller.getFocusView(), group);
    EXPECT_EQ(log, (std::vector<std::string>{"lost inner", "gained group"}));

    window->removeView(group);
    group->release(); // a destroyed view is forgotten as focus view
    EXPECT_EQ(controller.getFocusView(), nullptr);
}

TEST_F(ViewPresses, HitTesting)
{
    auto* a = new UView(URect(0, 0, 100, 100), "a");
    auto* a1 = new UView(URect(10, 10, 20, 20), "a1");
    auto* hidden = new UView(URect(0, 0, 100, 100), "hidden");
    window->addView(a);
    a->addView(a1);
    window->addView(hidden);
    hidden->hide();
    EXPECT_EQ(window->findViewAt(UPoint(15, 15), false), a);
    EXPECT_EQ(window->findViewAt(UPoint(15, 15), true), a1);
    EXPECT_EQ(window->findViewAt(UPoint(50, 50), true), a);
    EXPECT_EQ(window->findViewAt(UPoint(150, 150), true), window);
    EXPECT_EQ(window->findViewAt(UPoint(100, 15), false), window); // right edge is outside
}

using FocusKeys = Fixture;

TEST_F(FocusKeys, TabWalksTheFocusableViewsAndWraps)
{
    auto* first = new FocusView(&log, URect(0, 0, 10, 10), "first");
    auto* box = new UView(URect(20, 0, 80, 10), "box");
    auto* second = new FocusView(&log, URect(0, 0, 10, 10), "second");
    auto* disabled = new FocusView(&log, URect(20, 0, 30, 10), "disabled");
    auto* third = new FocusView(&log, URect(100, 0, 110, 10), "third");
    window->addView(first);
    window->addView(box);
    box->addView(second);
    box->addView(disabled);
    window->addView(third);
    disabled->enable(false);
    EXPECT_FALSE(disabled->canTakeFocus());
    EXPECT_EQ(window->findFirstFocusable(), first);
    EXPECT_EQ(window->findLastFocusable(), third);

    const UKeyCode tab{0, UKeyCode::kTab, 0};
    const UKeyCode shiftTab{0, UKeyCode::kTab, UKeyCode::kShift};
    const UKeyCode ctrlTab{0, UKeyCode::kTab, UKeyCode::kCtrl};
    controller.setFocusView(first);
    std::vector<std::string> visited;
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(controller.handleFocusKeys(tab));
        visited.push_back(controller.getFocusView()->getName());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"second", "third", "first"}));
    EXPECT_TRUE(controller.handleFocusKeys(shiftTab)); // back from the first: the last
    EXPECT_EQ(controller.getFocusView(), third);
    EXPECT_FALSE(controller.handleFocusKeys(ctrlTab));
    EXPECT_EQ(controller.getFocusView(), third);
}

TEST_F(ViewPresses, IdleViewsAreCalledByTheIdleStepUntilTheyGo)
{
    struct IdleView : UView {
        int32_t* calls;
        explicit IdleView(int32_t* into) : UView(URect(0, 0, 10, 10), "idle"), calls(into) {}
        bool onIdle() override
        {
            ++*calls;
            return true;
        }
    };
    int32_t calls = 0;
    auto* view = new IdleView(&calls);
    view->setWantsIdle(true);
    view->setWantsIdle(true);
    controller.idle();
    EXPECT_EQ(calls, 1);
    view->release(); // forgotten by the controller
    controller.idle();
    EXPECT_EQ(calls, 1);
}

using ViewScrolling = Fixture;

TEST_F(ViewScrolling, PageKeysAndBringingAnAreaIntoView)
{
    auto* scroller = new UScrollView(URect(0, 0, 100, 100), "scroller");
    auto* content = new UView(URect(0, 0, 100, 100), "content");
    auto* item = new UView(URect(0, 0, 100, 100), "item");
    window->addView(scroller);
    scroller->addView(content);
    content->addView(item);
    auto* vertical = new UScrollValue(0, 1000);
    vertical->setPageStep(40);
    scroller->setVerticalScrollValue(vertical);

    EXPECT_TRUE(item->onKeyDown(UKeyCode{0, UKeyCode::kPageDown, 0}));
    EXPECT_EQ(vertical->getValue(), 40);
    EXPECT_TRUE(item->onKeyDown(UKeyCode{0, UKeyCode::kPageUp, 0}));
    EXPECT_EQ(vertical->getValue(), 0);
    EXPECT_FALSE(item->onKeyDown(UKeyCode{'a', 0, 0}));
    EXPECT_FALSE(window->onKeyDown(UKeyCode{0, UKeyCode::kPageDown, 0})); // no scroll view above

    // A rectangle taller than the visible area: its top goes to the visible top, in steps of 10.
    scroller->setScrollSteps(0, 10); // horizontal, vertical
    vertical->setValue(5);
    EXPECT_TRUE(item->makeRectVisible(URect(0, 250, 10, 500)));
    EXPECT_EQ(vertical->getValue(), 30); // (5 * 10 + 250) / 10
    EXPECT_FALSE(item->makeRectVisible(URect(0, 10, 10, 20))); // already in view
    EXPECT_EQ(item->getScrollView(), scroller);
    vertical->release();
}

} // namespace
