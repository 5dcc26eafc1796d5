// Interface event handlers: which handler runs for which event, stopping at once or letting the
// running one finish, hover tracking with views that go away, and modal windows blocking the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/gui/core/uanimatedbitmap.h"
#include "frame/gui/core/uanimation.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uieventcollection.h"
#include "frame/gui/core/uview.h"
#include "platform/draw/drawsurface.h"
#include "support/classtesting.h"
#include "windowtestsupport.h"

namespace {

// Writes what it is asked into a shared log: "start A", "stop A now", "stop A".
struct LoggingHandler : UIEventHandler {
    LoggingHandler(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void start() override { log.push_back("start " + name); }
    void stop(bool immediate) override { log.push_back("stop " + name + (immediate ? " now" : "")); }
    std::string name;
    std::vector<std::string>& log;
};

class EventHandlers : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        root = new UDocWindow(URect(0, 0, 200, 200), 0, "root");
        button = new UView(URect(10, 10, 60, 40), "button");
        other = new UView(URect(100, 10, 150, 40), "other");
        root->addView(button);
        root->addView(other);
        for (UView* v : {static_cast<UView*>(button), other, static_cast<UView*>(root)})
            v->show();
    }
    void TearDown() override
    {
        root->close();
        WindowTest::TearDown();
    }
    LoggingHandler* handler(const char* name) { return new LoggingHandler(name, log); }

    UIEventCollection events;
    std::vector<std::string> log;
    UWindow* root = nullptr;
    UView* button = nullptr;
    UView* other = nullptr;
};

} // namespace

TEST_F(EventHandlers, SwitchEventsStartStopOrLetTheRunningOneFinish)
{
    EXPECT_FALSE(events.trigger(button, UIEventCollection::kSwitchOn)); // no entry: nothing happens
    events.setHandler(button, UIEventCollection::kSwitchOn, handler("on"));
    events.setHandler(button, UIEventCollection::kSwitchOff, handler("off"));
    EXPECT_TRUE(events.trigger(button, UIEventCollection::kSwitchOn));
    EXPECT_TRUE(events.trigger(button, UIEventCollection::kSwitchOn)); // restarts, no stop first
    EXPECT_TRUE(events.trigger(button, UIEventCollection::kSwitchOff)); // another: the running one stops at once
    EXPECT_TRUE(events.trigger(button, UIEventCollection::kMouseDown)); // none for it: finish the cycle
    EXPECT_TRUE(events.trigger(button, -1));
    const std::vector<std::string> expected = {"start on", "start on", "stop on now", "start off", "stop off", "stop off"};
    EXPECT_EQ(log, expected);

    // The handler reports its end: nothing runs any more.
    events.getHandler(button, UIEventCollection::kSwitchOff)->detach();
    log.clear();
    events.trigger(button, -1);
    EXPECT_TRUE(log.empty());

    // Replacing a slot releases the old handler; null empties it.
    events.setHandler(button, UIEventCollection::kSwitchOn, handler("on2"));
    EXPECT_EQ(static_cast<LoggingHandler*>(events.getHandler(button, UIEventCollection::kSwitchOn))->name, "on2");
    events.setHandler(button, UIEventCollection::kSwitchOn, nullptr);
    EXPECT_EQ(events.getHandler(button, UIEventCollection::kSwitchOn), nullptr);
    EXPECT_TRUE(events.hasHandlers(button));
    events.removeView(button);
    EXPECT_FALSE(events.hasHandlers(button));
    EXPECT_EQ(UIEventCollection::findEventIndex("onSwitchoff"), 5);
    EXPECT_EQ(UIEventCollection::findEventIndex("onClick"), -1);
}

TEST_F(EventHandlers, HoverAndPressesFindTheViewUnderThePointer)
{
    events.setHandler(button, UIEventCollection::kMouseOver, handler("over"));
    events.setHandler(button, UIEventCollection::kMouseOut, handler("out"));
    events.setHandler(button, UIEventCollection::kMouseDown, handler("down"));
    events.mouseMoved(root, UPoint(20, 20));
    events.mouseMoved(root, UPoint(25, 20)); // still the same view: nothing again
    EXPECT_EQ(events.getHoverView(), button);
    events.mouseDown(root, UPoint(20, 20));
    events.mouseUp(root, UPoint(20, 20)); // no handler for it: the running one may finish
    events.mouseMoved(root, UPoint(120, 20));
    events.mouseDown(root, UPoint(190, 190)); // over no entry: nothing
    const std::vector<std::string> expected = {"start over", "stop over now", "start down", "stop down",
                                               "stop down now", "start out"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(events.getHoverView(), other);
}

TEST_F(EventHandlers, AViewThatGoesAwayLeavesNoHoverBehind)
{
    auto* doomed = new UView(URect(60, 60, 90, 90), "doomed");
    root->addView(doomed);
    doomed->show();
    UIEventCollection* shared = UIEventCollection::getInstance();
    shared->setHandler(doomed, UIEventCollection::kMouseOver, handler("over"));
    shared->mouseMoved(root, UPoint(70, 70));
    ASSERT_EQ(shared->getHoverView(), doomed);
    root->removeView(doomed);
    doomed->release(); // the view's end removes its entry
    EXPECT_EQ(shared->getHoverView(), nullptr);
    EXPECT_FALSE(shared->hasHandlers(doomed));
    shared->mouseMoved(root, UPoint(20, 20));
}

TEST_F(EventHandlers, AModalWindowBlocksTheMouseOfOtherWindows)
{
    auto* window = new UDocWindow(URect(0, 0, 200, 200), 0, "Behind");
    auto* inside = new UView(URect(10, 10, 60, 40), "inside");
    window->addView(inside);
    inside->show();
    window->show();
    events.setHandler(inside, UIEventCollection::kMouseDown, handler("down"));
    auto* modal = new UDocWindow(URect(300, 300, 400, 400), 0, "Modal");
    desktop->removeWindow(modal);
    desktop->addToPlane(UDesktop::kModalPlane, modal);
    events.mouseDown(window, UPoint(20, 20));
    EXPECT_TRUE(log.empty());
    desktop->removeWindow(modal);
    events.mouseDown(window, UPoint(20, 20));
    EXPECT_EQ(log, std::vector<std::string>{"start down"});
    modal->close();
    window->close();
}

TEST_F(EventHandlers, AnExecutorRunsItsAnimationOnTheBitmapUntilItEnds)
{
    UController controller; // the animation's timer
    auto* animation = new UAnimation(nullptr, 10);
    auto* bitmap = new UAnimatedBitmap;
    auto* executor = new UAnimationExecutor(animation, bitmap);
    events.setHandler(button, UIEventCollection::kMouseOver, executor);
    ASSERT_TRUE(events.trigger(button, UIEventCollection::kMouseOver));
    EXPECT_TRUE(animation->isRunning());
    EXPECT_EQ(bitmap->getAnimation(), animation); // the bitmap draws through it
    executor->stop(false);
    EXPECT_TRUE(animation->isRunning()); // finishes its cycle first
    // The animation's end: the bitmap is let go and the entry runs nothing.
    executor->update(animation, 1);
    EXPECT_EQ(bitmap->getAnimation(), nullptr);
    EXPECT_EQ(events.getEntry(button)->running, nullptr);
    executor->start();
    executor->stop(true);
    EXPECT_FALSE(animation->isRunning());
    events.removeView(button); // releases the executor, which lets the animation go
    animation->release();
    bitmap->release();
}

TEST(UIEventClasses, RegisteredByName)
{
    for (const auto& [name, parent] : {std::pair{"UIEventCollection", "CmObject"}, std::pair{"UIEventHandler", "CmObject"},
                                       std::pair{"UAnimationExecutor", "UIEventHandler"}})
        if (CmObject* made = classtesting::makeByName(name, parent))
            made->release();
}
