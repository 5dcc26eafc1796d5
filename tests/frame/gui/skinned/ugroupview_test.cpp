// Group views: space handed between groups when they are shown, separators, drop positions, the
// hide requests, the context menu, floating and docking back, and the stored layout coming back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/skinned/ufloatinggroup.h"
#include "frame/gui/skinned/ugroupborder.h"
#include "frame/gui/skinned/ugroupview.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uwindow.h"
#include "platform/window/headlessdisplay.h"
#include "platform/window/windowsystem.h"
#include "scriptedloop.h"
#include "skinnedtestsupport.h"

namespace {

std::string groupViewStr(const URect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
std::string groupViewStr(const UPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Makes plain views of the widths the test names (100 high); refuses names it does not know.
struct Maker : UGroupContentMaker {
    std::map<std::string, int32_t> widths;
    UView* createView(const char* name, USkinDelegate*) override
    {
        auto found = widths.find(name);
        return found == widths.end() ? nullptr : new UView(URect(0, 0, found->second, 100), name);
    }
};

class Groups : public SkinnedTest {
protected:
    void SetUp() override
    {
        SkinnedTest::SetUp();
        maker = FRef<Maker>::adopt(new Maker);
        maker->widths = {{"A", 100}, {"B", 100}, {"C", 150}};
    }
    UGroupView* view(int32_t style, int32_t width = 300)
    {
        auto* v = new UGroupView(URect(0, 0, width, 100), "Groups", style);
        window->addView(v);
        return v;
    }
    // Adds a group whose length can grow to `max` at most.
    UGroup* add(UGroupView* v, const char* name, int32_t max = 2147483647)
    {
        UGroup* g = v->addGroup(name, maker.get(), false);
        g->setSizeLimits(URect(1, 1, max, 2147483647));
        g->show();
        return g;
    }
    static std::string lengths(UGroupView* v)
    {
        std::string out;
        for (int32_t i = 0; i < v->getGroupCount(); ++i) {
            UGroup* g = v->getGroup(i);
            out += std::string(out.empty() ? "" : " ") + g->getName() + "=" +
                   (g->getBorderView() ? std::to_string(v->lengthOf(g)) : "-");
        }
        return out;
    }
    FRef<Maker> maker;
};

} // namespace

TEST_F(Groups, ShowingAGroupTakesTheShortfallFromBothSides)
{
    struct Case {
        int32_t style;
        const char* expected;
    };
    // A and B are 100 long; C (150) needs 50 (without gaps) or 66 (two gaps of 8).
    const Case cases[] = {{UGroupView::kHorizontal, "A=76 B=74 C=150"},
                          {UGroupView::kHorizontal | UGroupView::kSeparators, "A=68 B=66 C=150"}};
    for (const Case& c : cases) {
        UGroupView* v = view(c.style);
        add(v, "A", 100);
        add(v, "B", 100);
        add(v, "C");
        EXPECT_EQ(lengths(v), c.expected);
        window->removeView(v);
        v->release();
    }
}

TEST_F(Groups, FirstGroupFillsTheRowAndHiddenSpaceGoesToTheOthers)
{
    UGroupView* v = view(UGroupView::kHorizontal);
    UGroup* a = add(v, "A");
    EXPECT_EQ(lengths(v), "A=300");
    UGroup* b = add(v, "B");
    EXPECT_EQ(lengths(v), "A=200 B=100");
    EXPECT_EQ(b->getBorderView()->getSize().left, 200);
    b->hide();
    EXPECT_EQ(lengths(v), "A=300 B=-");
    EXPECT_EQ(b->getLastRect().getWidth(), 100);
    EXPECT_EQ(a->getBorderView()->getSize().getHeight(), 100);
}

TEST_F(Groups, SeparatorDragsStopAtWhatTheFollowingGroupsCanGive)
{
    UGroupView* v = view(UGroupView::kHorizontal | UGroupView::kSeparators);
    UGroup* a = add(v, "A", 100);
    UGroup* b = add(v, "B");
    ASSERT_EQ(lengths(v), "A=100 B=192");
    int32_t delta = 500;
    EXPECT_FALSE(v->resizeGroup(a, delta, true)); // A is at its maximum
    delta = -60;
    EXPECT_TRUE(v->resizeGroup(a, delta, true));
    EXPECT_EQ(lengths(v), "A=40 B=252");
    delta = 1000; // B can give 251 before it reaches its minimum of 1; A may only grow by 60
    EXPECT_TRUE(v->resizeGroup(a, delta, false));
    EXPECT_EQ(delta, 60);
    EXPECT_EQ(lengths(v), "A=40 B=252"); // a test changes nothing
    b->setFlags(b->getFlags() | UGroup::kFixedSize);
    delta = -10;
    EXPECT_FALSE(v->resizeGroup(a, delta, true)); // nothing after A can take the room
    EXPECT_EQ(groupViewStr(v->getSeparator(a)), groupViewStr(URect(40, 0, 48, 100)));
    EXPECT_TRUE(v->getSeparator(b).isEmpty());
}

// Separator and group drags run through the scripted loop: the outline drag changes nothing until
// the release and nothing at all on Escape; the live drag keeps what it did before Escape.
TEST_F(Groups, EscapeCancelsSeparatorAndGroupDrags)
{
    struct Case {
        const char* what;
        bool live;
        bool escape;
        const char* expected;
    };
    for (const Case& c : {Case{"outline", false, false, "A=152 B=140"}, Case{"outline, Escape", false, true, "A=192 B=100"},
                          Case{"live", true, false, "A=152 B=140"}, Case{"live, Escape", true, true, "A=172 B=120"}}) {
        SCOPED_TRACE(c.what);
        // The separator is drawn in the scheme's face colour, the window's own ground: a white
        // ground shows where it stands.
        window->setBackgroundBrush(UBrush(UColor(0xFFFF, 0xFFFF, 0xFFFF)));
        UGroupView* v = view(UGroupView::kHorizontal | UGroupView::kSeparators);
        UGroup* a = add(v, "A");
        add(v, "B");
        ASSERT_EQ(lengths(v), "A=192 B=100");
        UPoint press(196, 50);
        v->localToScreen(press);
        settle();
        const uint32_t before = pixel(176, 50);
        uint32_t during = before;
        {
            // Two frames in, the outline (or the live separator) stands 20 pixels to the left.
            struct Peek : ScriptedLoop {
                std::function<void()> atSecond;
                bool flushPaintAndTimers() override
                {
                    ScriptedLoop::flushPaintAndTimers();
                    if (at == 2)
                        atSecond();
                    return true;
                }
            } loop;
            loop.atSecond = [&] { during = pixel(176, 50); };
            loop.hold(press.x, press.y).hold(press.x - 20, press.y).hold(press.x - 40, press.y);
            if (c.escape)
                loop.escape();
            loop.release(press.x - 40, press.y);
            v->trackSeparator(a, UPoint(196, 50), c.live);
        }
        EXPECT_EQ(lengths(v), c.expected);
        EXPECT_NE(during, before);
        if (c.escape && !c.live) {
            EXPECT_EQ(pixel(176, 50), before); // the outline leaves nothing behind
        }
        window->removeView(v);
        v->release();
    }
    UGroupView* v = view(UGroupView::kHorizontal | UGroupView::kMoveInside);
    UGroup* a = add(v, "A");
    add(v, "B");
    for (bool escape : {true, false}) {
        UPoint end(280, 50);
        v->localToScreen(end);
        ScriptedLoop loop;
        loop.hold(end.x - 200, end.y).hold(end.x - 100, end.y).hold(end.x, end.y);
        if (escape)
            loop.escape();
        loop.release(end.x, end.y);
        v->dragGroup(a, UPoint(10, 10));
        EXPECT_EQ(v->indexOf(a), escape ? 0 : 1) << (escape ? "Escape" : "release");
    }
    // A floating group's panel stays where it is on Escape and moves where its content is let go.
    UGroup* b = v->getGroup(0);
    b->hide();
    b->setState(UGroup::kFloating);
    ASSERT_TRUE(b->openFloating(UPoint(500, 400), v));
    UFloatingGroup* panel = b->getFloatingPanel();
    for (bool escape : {true, false}) {
        ScriptedLoop loop;
        loop.hold(510, 410).hold(600, 450).hold(700, 500);
        if (escape)
            loop.escape();
        loop.release(700, 500);
        panel->dragContent(UPoint(10, 10));
        EXPECT_EQ(groupViewStr(panel->getSize().getTopLeft()), escape ? "500,400" : "690,490");
    }
}

TEST_F(Groups, DropIndexCountsTheMidpointAsTheFirstHalf)
{
    maker->widths["C"] = 100;
    UGroupView* v = view(UGroupView::kHorizontal | UGroupView::kMoveInside);
    UGroup* a = add(v, "A", 100);
    add(v, "B", 100);
    UGroup* c = add(v, "C", 100);
    EXPECT_EQ(v->getDropIndex(c, UPoint(150, 50)), 0); // B's midpoint
    EXPECT_EQ(v->getDropIndex(c, UPoint(151, 50)), 2);
    EXPECT_EQ(v->getDropIndex(c, UPoint(250, 50)), 2); // on itself
    v->moveGroupTo(c, UPoint(10, 50));
    EXPECT_EQ(lengths(v), "C=100 A=100 B=100");
    EXPECT_EQ(c->getBorderView()->getSize().left, 0);
    EXPECT_EQ(a->getBorderView()->getSize().left, 100);
}

TEST_F(Groups, HideRequestsAndFailedShows)
{
    UGroupView* v = view(UGroupView::kHorizontal);
    UGroup* a = add(v, "A");
    UGroup* b = add(v, "B");
    b->setFlags(b->getFlags() & ~UGroup::kHideable);

    // The close button posts "HideGroup" with the border; a group that may not hide stays.
    for (UGroup* g : {a, b}) {
        FMessage hide("HideGroup");
        hide.setObject("View", g->getBorderView(), false);
        EXPECT_EQ(v->handleMessage(hide), 0);
    }
    settle();
    EXPECT_FALSE(a->isShown());
    EXPECT_TRUE(b->isShown());
    EXPECT_EQ(b->getVisibleValue()->getValue(), 1);
    FMessage stranger("HideGroup");
    stranger.setObject("View", window, false);
    EXPECT_EQ(v->handleMessage(stranger), -1);

    UGroup* unknown = v->addGroup("Unknown", maker.get(), true);
    EXPECT_FALSE(unknown->isShown());
    EXPECT_EQ(unknown->getVisibleValue()->getValue(), 0);
    EXPECT_EQ(v->addGroup("", maker.get(), true), nullptr);
    EXPECT_EQ(v->addGroup("X", nullptr, true), nullptr);
}

TEST_F(Groups, ContextMenuListsHideableGroupsAndNestedViewsLetTheOuterOneAdd)
{
    UGroupView* outer = view(UGroupView::kHorizontal);
    add(outer, "A");
    auto* inner = new UGroupView(URect(0, 0, 100, 50), "Inner", UGroupView::kHorizontal);
    outer->addView(inner);
    add(inner, "B");
    UGroup* hidden = inner->addGroup("C", maker.get(), false);
    UGroup* fixed = inner->addGroup("D", maker.get(), false);
    fixed->setFlags(UGroup::kFixedSize);

    UContextMenu menu("Groups", inner);
    FMessage ask(2005);
    ask.setObject("ContextMenu", &menu, false);
    EXPECT_EQ(inner->handleMessage(ask), 2);
    EXPECT_EQ(menu.countItems(), 2); // B and C; D is not hideable
    EXPECT_EQ(outer->handleMessage(ask), 1);
    EXPECT_EQ(menu.countItems(), 3);

    FMessage chosen(1002);
    chosen.setInt("Tag", 1);
    EXPECT_EQ(inner->handleMessage(chosen), 1);
    EXPECT_TRUE(hidden->isShown());
    EXPECT_EQ(inner->handleMessage(chosen), 1);
    EXPECT_FALSE(hidden->isShown());
}

TEST_F(Groups, FloatingGroupClosesHiddenAndReopensWhereItWas)
{
    UGroupView* v = view(UGroupView::kHorizontal);
    add(v, "A");
    UGroup* b = add(v, "B");
    b->hide();
    b->setState(UGroup::kFloating);
    ASSERT_TRUE(b->openFloating(UPoint(500, 400), v));
    UFloatingGroup* panel = b->getFloatingPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getStyle(), UFloatingGroup::kSizableStyle);
    EXPECT_EQ(panel->getFirstView()->getSize().getWidth(), 100); // the last docked size

    b->hide(); // closes the panel
    settle();
    EXPECT_EQ(b->getFloatingPanel(), nullptr);
    FRef<FAttributes> stored = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(b->store(*stored));
    EXPECT_EQ(stored->getInt64Value("visible"), 0);
    EXPECT_EQ(stored->getInt64Value("state"), 1);

    b->show();
    ASSERT_NE(b->getFloatingPanel(), nullptr);
    EXPECT_EQ(groupViewStr(b->getFloatingPanel()->getSize().getTopLeft()), groupViewStr(UPoint(500, 400)));

    // Docking back through the posted message puts it at the drop index for the point.
    FMessage dock("FloatingToContainer");
    dock.setObject("Group", b, false);
    dock.setObject("Point", new UPoint(10, 10), true);
    EXPECT_EQ(v->handleMessage(dock), 0);
    EXPECT_EQ(b->getState(), UGroup::kDocked);
    EXPECT_NE(b->getBorderView(), nullptr);
    EXPECT_EQ(b->getVisibleValue()->getValue(), 1);
    EXPECT_EQ(v->indexOf(b), 0);
}

TEST_F(Groups, GroupsMoveToAnotherGroupView)
{
    UGroupView* left = view(UGroupView::kHorizontal);
    auto* right = new UGroupView(URect(0, 150, 300, 250), "Right", UGroupView::kHorizontal);
    window->addView(right);
    add(left, "A");
    UGroup* b = add(left, "B");
    add(right, "C");
    FRef<UGroup> hold = FRef<UGroup>::retain(b);
    ASSERT_TRUE(left->transferGroup(b, right, UPoint(250, 50)));
    EXPECT_EQ(left->indexOf(b), -1);
    EXPECT_EQ(right->indexOf(b), 0); // past C's middle is index 0 + 1, capped at the last index
    EXPECT_TRUE(b->isShown());
    EXPECT_EQ(b->getBorderView()->getParent(), right);
    EXPECT_EQ(b->getVisibleValue()->getTarget(), right);
    EXPECT_EQ(lengths(left), "A=300");
}

TEST_F(Groups, StoredLayoutComesBackAfterChanges)
{
    UGroupView* v = view(UGroupView::kHorizontal | UGroupView::kSeparators | UGroupView::kMoveInside);
    UGroup* a = add(v, "A");
    UGroup* b = add(v, "B");
    UGroup* c = add(v, "C");
    int32_t delta = -20;
    ASSERT_TRUE(v->resizeGroup(a, delta, true));
    v->moveGroupTo(c, UPoint(5, 50));
    b->hide();
    b->setState(UGroup::kFloating);
    ASSERT_TRUE(b->openFloating(UPoint(600, 300), v));
    b->getVisibleValue()->setValue(1);
    const std::string before = lengths(v);

    FRef<FAttributes> layout = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(v->store(*layout));

    // Everything changes: order, visibility, the floating group docks, sizes.
    v->moveGroupTo(a, UPoint(5, 50));
    c->hide();
    b->closeFloating();
    b->setState(UGroup::kDocked);
    b->show();
    ASSERT_NE(lengths(v), before);

    ASSERT_TRUE(v->restore(*layout));
    EXPECT_EQ(lengths(v), before);
    EXPECT_EQ(b->getState(), UGroup::kFloating);
    ASSERT_NE(b->getFloatingPanel(), nullptr);
    EXPECT_EQ(groupViewStr(b->getFloatingPanel()->getSize().getTopLeft()), groupViewStr(UPoint(600, 300)));
    for (UGroup* g : {a, b, c})
        EXPECT_EQ(g->getVisibleValue()->getValue(), g->isShown() ? 1 : 0) << g->getName();
    EXPECT_EQ(c->getBorderView()->getSize().left, 0);
    EXPECT_EQ(a->getBorderView()->getSize().left, v->lengthOf(c) + UGroupView::kGap);
}

TEST(GroupBorder, ButtonsAndContentFollowTheFlags)
{
    struct Case {
        int32_t flags;
        URect content, close, arrow;
    };
    const Case cases[] = {
        {3, URect(10, 32, 190, 90), URect(178, 10, 190, 22), URect(156, 10, 168, 22)},
        {0, URect(10, 10, 190, 90), URect(), URect()},
        {0x113, URect(32, 10, 190, 90), URect(10, 78, 22, 90), URect(10, 56, 22, 68)},
    };
    for (const Case& c : cases) {
        auto* content = new UView(URect(0, 0, 200, 100), "Content");
        FRef<UGroupBorder> border = FRef<UGroupBorder>::adopt(new UGroupBorder(content, c.flags));
        EXPECT_EQ(groupViewStr(content->getSize()), groupViewStr(c.content)) << c.flags;
        int32_t buttons = 0;
        for (UView* child = border->getFirstView(); child; child = border->getNextView(child)) {
            if (child == content)
                continue;
            EXPECT_EQ(groupViewStr(child->getSize()), groupViewStr(buttons == 0 ? c.close : c.arrow)) << c.flags;
            ++buttons;
        }
        EXPECT_EQ(buttons, c.flags ? 2 : 0);
    }
    // Resizing keeps the buttons in their corner and the content filling the rest.
    auto* content = new UView(URect(0, 0, 200, 100), "Content");
    FRef<UGroupBorder> border = FRef<UGroupBorder>::adopt(new UGroupBorder(content, 3));
    ASSERT_TRUE(border->setSize(URect(0, 0, 300, 150), false));
    EXPECT_EQ(groupViewStr(content->getSize()), groupViewStr(URect(10, 32, 290, 140)));
    EXPECT_EQ(groupViewStr(border->getFirstView()->getSize()), groupViewStr(URect(278, 10, 290, 22)));
}

TEST_F(Groups, CloseButtonHidesItsGroupWhenThePostedRequestArrives)
{
    UGroupView* v = view(UGroupView::kHorizontal);
    UGroup* a = add(v, "A");
    add(v, "B");
    EXPECT_EQ(a->getValue("visible"), a->getVisibleValue());
    EXPECT_EQ(a->getValue("width"), nullptr);
    UView* close = a->getBorderView()->getFirstView();
    controller.setMouseState(UPoint(0, 0), 0); // pressed and let go at once: two posted requests
    EXPECT_TRUE(close->onMouseDown(UPoint(2, 2)));
    EXPECT_TRUE(a->isShown());
    FMessenger::dispatchMessages(); // the second request names a border that is gone
    EXPECT_FALSE(a->isShown());
    EXPECT_EQ(a->getVisibleValue()->getValue(), 0);
    EXPECT_EQ(lengths(v), "A=- B=300");
}

namespace {

// The drag loops take no key messages: Escape reaches them from the layer, pressed and let go
// between two passes or held, and is taken so that nothing else acts on it.
TEST(NestedLoop, EscapeReachesTheDragLoopOnce)
{
    std::unique_ptr<platform::WindowSystem> system = platform::WindowSystem::createHeadless();
    platform::WindowDesc desc;
    desc.rect = {0, 0, 400, 300};
    const platform::WindowHandle frame = system->createWindow(desc);
    system->showWindow(frame, true);
    system->setActive(frame);
    system->setFocus(frame);
    platform::WindowSystem* layer = system.get();
    UWindow::setLayer(layer, 0);
    struct Unset {
        ~Unset() { UWindow::setLayer(nullptr, 0); }
    } unset;
    constexpr uint32_t kEscapeSym = 0xff1b;
    UNestedLoop& loop = UNestedLoop::get();
    EXPECT_FALSE(loop.isEscapePressed());
    layer->headless()->pressKey(kEscapeSym);
    layer->headless()->releaseKey(kEscapeSym);
    EXPECT_TRUE(loop.isEscapePressed());
    EXPECT_FALSE(loop.isEscapePressed());
    platform::Event key;
    EXPECT_FALSE(layer->peekEvent(key, platform::EventType::KeyDown, false));
    layer->headless()->pressKey(kEscapeSym);
    EXPECT_TRUE(loop.isEscapePressed());
    EXPECT_TRUE(loop.isEscapePressed()); // still held
    layer->headless()->releaseKey(kEscapeSym);
    EXPECT_FALSE(loop.isEscapePressed());
}

} // namespace
