// The view tree: ownership of children, visibility, coordinate conversions, visible rectangles,
// invalidation, drawing order, layout after size changes, stacked views and searches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/gui/core/uview.h"
#include "viewtestsupport.h"

namespace {

std::string text(const URect& r) { return LogView::text(r); }

TEST(ViewTree, ChildrenAreOwnedByTheirParent)
{
    auto* parent = new UView(URect(0, 0, 100, 100), "parent");
    auto* child = new UView(URect(10, 10, 20, 20), "child");
    auto* grandchild = new UView(URect(1, 1, 2, 2), "grandchild");
    EXPECT_FALSE(parent->addView(nullptr));
    ASSERT_TRUE(parent->addView(child));
    ASSERT_TRUE(child->addView(grandchild));
    EXPECT_TRUE(parent->hasView(grandchild));
    EXPECT_TRUE(grandchild->isDescendantOf(parent));
    EXPECT_EQ(child->getRetainCount(), 1); // the parent's reference is the creator's

    auto* other = new UView(URect(0, 0, 5, 5), "other");
    other->addView(grandchild); // moves: a view is in one child list only
    EXPECT_FALSE(child->hasView(grandchild));
    EXPECT_EQ(grandchild->getParent(), other);

    grandchild->retain();
    other->release(); // releases its child and clears the child's parent link
    EXPECT_EQ(grandchild->getParent(), nullptr);
    EXPECT_EQ(grandchild->getRetainCount(), 1);
    grandchild->release();

    EXPECT_TRUE(parent->removeView(child)); // handed back, not released
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_FALSE(parent->removeView(child));
    child->release();
    parent->release();
}

TEST(ViewTree, VisibilityFollowsTheAncestors)
{
    TestWindow window(URect(0, 0, 100, 100));
    auto* hidden = new UView;
    EXPECT_FALSE(hidden->isVisible());
    window.addView(hidden);
    EXPECT_FALSE(hidden->isVisible()); // created without a frame: hidden until shown
    hidden->show();
    EXPECT_TRUE(hidden->isVisible());

    std::vector<std::string> log;
    auto* inner = new LogView(&log, URect(0, 0, 10, 10), "inner");
    hidden->addView(inner);
    hidden->hide();
    EXPECT_FALSE(inner->isVisible()); // its own flag is set, its parent is hidden
    EXPECT_TRUE(inner->redraw(URect(0, 0, 5, 5)));
    EXPECT_TRUE(log.empty()); // so it draws nothing
    URect visible;
    EXPECT_FALSE(inner->getVisibleRect(visible)); // the hidden parent has no area yet
    hidden->setSize(URect(0, 0, 50, 50), false);
    EXPECT_TRUE(inner->getVisibleRect(visible)); // clipped only by client areas, not by visibility
}

// window 200x200 / a at (10,20) with a 2-pixel border / b at (5,5) with a 1-pixel border.
struct Nested {
    std::vector<std::string> log;
    TestWindow* window = new TestWindow(URect(0, 0, 200, 200));
    LogView* a = new LogView(&log, URect(10, 20, 110, 120), "a", 2);
    LogView* b = new LogView(&log, URect(5, 5, 45, 35), "b", 1);
    Nested()
    {
        window->addView(a);
        a->addView(b);
        window->invalidated.clear();
    }
    ~Nested() { window->release(); }
};

TEST(ViewTree, CoordinateConversions)
{
    Nested tree;
    struct Case {
        const char* name;
        UPoint& (UView::*convert)(UPoint&) const;
        UPoint expected;
    };
    // b's local origin lies at 10+2+5+1 = 18, 20+2+5+1 = 28 in the window.
    const Case cases[] = {
        {"localToWindow", &UView::localToWindow, UPoint(18, 28)},
        {"windowToLocal", &UView::windowToLocal, UPoint(-18, -28)},
        {"frameToWindow", &UView::frameToWindow, UPoint(17, 27)},
        {"windowToFrame", &UView::windowToFrame, UPoint(-17, -27)},
        {"localToParent", &UView::localToParent, UPoint(6, 6)},
        {"parentToLocal", &UView::parentToLocal, UPoint(-6, -6)},
        {"frameToParent", &UView::frameToParent, UPoint(5, 5)},
        {"parentToFrame", &UView::parentToFrame, UPoint(-5, -5)},
    };
    for (const Case& c : cases) {
        UPoint p;
        (tree.b->*c.convert)(p);
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
    }
    EXPECT_EQ(tree.b->getWidth(), 38);
    URect frame;
    EXPECT_EQ(text(tree.b->getFrameBounds(frame)), "0,0,40,30");
}

TEST(ViewTree, VisibleRectangleAndInvalidationAreClippedByTheAncestors)
{
    Nested tree;
    tree.b->setSize(URect(80, 80, 120, 120), false); // sticks out of a's client area (2..98)
    URect visible;
    ASSERT_TRUE(tree.b->getVisibleRect(visible));
    // a's client spans 0..96 locally; b's client starts at 81 in it, so 15 pixels of it show.
    EXPECT_EQ(text(visible), "0,0,15,15");
    // The frame starts a border earlier, and is given in its own coordinates.
    URect visibleFrame;
    ASSERT_TRUE(tree.b->getVisibleFrameRect(visibleFrame));
    EXPECT_EQ(text(visibleFrame), "0,0,16,16");
    tree.b->invalidate(URect(0, 0, 100, 100));
    ASSERT_EQ(tree.window->invalidated.size(), 1u);
    EXPECT_EQ(text(tree.window->invalidated[0]), "93,103,108,118");

    UView loose(URect(0, 0, 10, 10), "loose");
    EXPECT_FALSE(loose.invalidate(URect(0, 0, 5, 5)));

    tree.window->invalidated.clear();
    tree.b->setHilite(true);
    tree.b->setHilite(true);
    tree.b->setMarked(true);
    EXPECT_EQ(tree.window->invalidated.size(), 2u);
    tree.b->hide();
    tree.b->show();
    EXPECT_EQ(tree.window->invalidated.size(), 4u);
}

TEST(ViewTree, LaterChildrenAreDrawnOverEarlierOnes)
{
    std::vector<std::string> log;
    TestWindow window(URect(0, 0, 100, 100));
    auto* first = new LogView(&log, URect(0, 0, 50, 50), "first");
    auto* second = new LogView(&log, URect(20, 20, 70, 70), "second", 1);
    auto* hidden = new LogView(&log, URect(0, 0, 100, 100), "hidden");
    auto* outside = new LogView(&log, URect(90, 90, 100, 100), "outside");
    window.addView(first);
    window.addView(second);
    window.addView(hidden);
    window.addView(outside);
    hidden->hide();
    window.draw(URect(10, 10, 60, 60));
    EXPECT_EQ(log, (std::vector<std::string>{"draw first 10,10,50,50", "draw second 0,0,39,39"}));

    log.clear();
    window.bringViewToFront(first); // no repaint, only the order changes
    EXPECT_TRUE(log.empty());
    window.draw(URect(0, 0, 100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"draw second 0,0,48,48", "draw outside 0,0,10,10", "draw first 0,0,50,50"}));
}

TEST(ViewLayout, GrowingRepaintsTheUncoveredStripsAndTheOldBorder)
{
    Nested tree;
    tree.b->setSize(URect(5, 5, 55, 45), true); // 10 pixels wider and higher, 1-pixel border
    ASSERT_EQ(tree.window->invalidated.size(), 2u);
    // In a's local coordinates: right strip (45-2, 5, 55, 45), lower strip (5, 35-2, 45, 45);
    // the window sees them 12, 22 further on.
    EXPECT_EQ(text(tree.window->invalidated[0]), "55,27,67,67");
    EXPECT_EQ(text(tree.window->invalidated[1]), "17,55,57,67");

    tree.window->invalidated.clear();
    tree.b->setSize(URect(6, 5, 56, 45), true); // the origin moved: old and new frames
    EXPECT_EQ(tree.window->invalidated.size(), 2u);
}

TEST(ViewLayout, ChildrenFollowTheirParentByAttachment)
{
    struct Case {
        int32_t attachment;
        const char* expected;
    };
    const Case cases[] = {
        {UView::kAttachLeft | UView::kAttachRight, "10,10,40,20"},
        {UView::kAttachRight, "20,10,40,20"},
        {0, "10,10,30,20"},
        {UView::kAttachTop | UView::kAttachBottom, "10,10,30,30"},
        {UView::kAttachBottom, "10,20,30,30"},
    };
    for (const Case& c : cases) {
        auto* parent = new UView(URect(0, 0, 100, 100), "parent");
        auto* child = new UView(URect(10, 10, 30, 20), "child");
        child->setAttachment(c.attachment);
        parent->addView(child);
        parent->setSize(URect(0, 0, 110, 110), false);
        EXPECT_EQ(text(child->getSize()), c.expected) << c.attachment;
        parent->release();
    }
}

TEST(ViewLayout, AutoSizeFitsTheChildren)
{
    std::vector<std::string> log;
    auto* parent = new LogView(&log, URect(0, 0, 100, 100), "parent", 2);
    parent->addView(new UView(URect(0, 0, 30, 40), "a"));
    parent->addView(new UView(URect(10, 10, 50, 20), "b"));
    parent->autoSize(-1, 8); // only the height: 2 + 40 + 8 + 2
    EXPECT_EQ(text(parent->getSize()), "0,0,100,52");
    parent->autoSize(0, -1);
    EXPECT_EQ(text(parent->getSize()), "0,0,54,52");
    parent->release();
}

TEST(ViewLayout, StackedViewsMakeRoomAndCloseTheGap)
{
    auto* rack = new UView(URect(0, 0, 100, 300), "rack");
    UView* rows[3];
    for (int32_t i = 0; i < 3; ++i) {
        rows[i] = new UView(URect(0, i * 25, 100, i * 25 + 20), "row"); // 20 high, 5 apart
        rack->addView(rows[i]);
    }
    const int32_t mode = UView::kStackVertical | UView::kStackForward;
    rows[1]->retain();
    rack->removeViewShifting(rows[1], 0, mode);
    EXPECT_EQ(text(rows[2]->getSize()), "0,25,100,45"); // moved up by 25: the gap and the spacing
    EXPECT_EQ(text(rows[0]->getSize()), "0,0,100,20");

    rack->insertViewShifting(rows[1], 5, mode); // back at 25: the rows from there move down by 25
    EXPECT_EQ(rows[1]->getParent(), rack);
    EXPECT_EQ(text(rows[2]->getSize()), "0,50,100,70");
    EXPECT_EQ(text(rows[0]->getSize()), "0,0,100,20");
    rows[1]->release();
    rack->release();
}

TEST(ViewTree, SearchesWalkDepthFirst)
{
    auto* root = new UView(URect(0, 0, 100, 100), "root");
    auto* a = new UView(URect(0, 0, 10, 10), "a");
    auto* a1 = new UView(URect(0, 0, 5, 5), "a1");
    auto* b = new UView(URect(20, 0, 30, 10), "b");
    root->addView(a);
    a->addView(a1);
    root->addView(b);
    std::vector<std::string> order;
    auto record = [](UView* view, void* data) {
        static_cast<std::vector<std::string>*>(data)->push_back(view->getName());
        return false;
    };
    root->findView(record, &order);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a", "b"}));
    order.clear();
    root->findViewBackward(record, &order);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a1", "a"}));
    order.clear();
    root->findViewAfter(record, &order, a1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));

    auto any = [](UView*, void*) { return true; };
    EXPECT_EQ(root->findChildAfter(any, nullptr, a), b);
    EXPECT_EQ(root->findChildBefore(any, nullptr, a), nullptr);
    EXPECT_EQ(root->findChildBefore(any, nullptr, b), a);
    EXPECT_EQ(root->findChildAfter(any, nullptr, b), nullptr);
    EXPECT_EQ(root->getNextView(a), b);
    EXPECT_EQ(root->getPreviousView(a), nullptr);

    CmLinkedList views;
    root->collectViews("UView", views);
    EXPECT_EQ(views.getCount(), 3);
    root->release();
}

} // namespace
