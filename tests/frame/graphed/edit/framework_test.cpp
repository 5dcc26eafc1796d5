// Parts of the framework on their own: selection announcements, the separator's construction, the
// navigation names, the size tool's cursor, the controller's units and answers, and a clone of a
// rubber-band manipulator that owns its own band.
#include <gtest/gtest.h>

#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/graphed/edit/gtoolpopup.h"
#include "frame/graphed/edit/gview.h"
#include "frame/graphed/edit/useparatorview.h"
#include "frame/gui/core/ucursor.h"
#include "frame/values/uvalue.h"

namespace {

struct CountingViewer : GViewer {
    int32_t updates = 0;
    URect itemRect{10, 10, 110, 50};
    CmObject item;
    void update(CmObject* sender, int32_t code) override
    {
        if (sender->isKindOf("GSelection"))
            ++updates;
        GViewer::update(sender, code);
    }
    CmObject* findObjectAt(const UPoint& where) override { return itemRect.pointInside(where) ? &item : nullptr; }
    bool getObjectRect(CmObject* object, URect& out) override
    {
        out = itemRect;
        return object == &item;
    }
};

struct TitledUnit : GEditUnitController {
    std::vector<bool>* told;
    explicit TitledUnit(std::vector<bool>* log) : told(log) {}
    void updateTitle(bool active) override { told->push_back(active); }
};

} // namespace

TEST(GSelectionList, ChangesAreAnnouncedOnlyWhileActive)
{
    CountingViewer viewer;
    GSelection* selection = viewer.getSelection();
    CmObject one, two;
    EXPECT_TRUE(selection->add(&one));
    EXPECT_FALSE(selection->add(&one)); // already there: nothing announced
    FDependencies::flushDeferred();
    EXPECT_EQ(viewer.updates, 1);
    EXPECT_FALSE(selection->remove(&two));
    EXPECT_EQ(selection->getCount(), 1);

    selection->setActive(false);
    selection->add(&two);
    selection->remove(&one);
    selection->add(&one);
    FDependencies::flushDeferred();
    EXPECT_EQ(viewer.updates, 1);
    selection->setActive(true); // one change, at once
    EXPECT_EQ(viewer.updates, 2);
    selection->setActive(true);
    EXPECT_EQ(viewer.updates, 2);
    selection->removeAll();
    FDependencies::flushDeferred();
    EXPECT_EQ(viewer.updates, 3);
    selection->removeAll(); // empty, still announced
    FDependencies::flushDeferred();
    EXPECT_EQ(viewer.updates, 4);
}

TEST(USeparatorView, OverlappingViewsMeetInTheMiddleAroundTheBar)
{
    UView parent(URect(0, 0, 300, 100), "parent");
    auto* left = new UView(URect(0, 0, 110, 100), "left");
    auto* right = new UView(URect(100, 0, 300, 100), "right");
    parent.addView(left);
    parent.addView(right);
    auto* bar = new USeparatorView(left, right, 0);
    parent.addView(bar);
    // Overlapping by 10: both edges meet at 105, then the 4-pixel bar is centred there.
    EXPECT_EQ(left->getSize().right, 103);
    EXPECT_EQ(right->getSize().left, 107);
    EXPECT_TRUE(bar->getSize().isEqual(URect(103, 0, 107, 100)));
    bar->setFirstLimit(50);
    EXPECT_EQ(bar->getFirstLimit(), 50);
    auto* fixed = new USeparatorView(left, right, USeparatorView::kFixedFirstLimit | USeparatorView::kKeepFirst);
    fixed->setFirstLimit(10);
    EXPECT_NE(fixed->getFirstLimit(), 10);
    fixed->release();
}

TEST(ParseEdgeName, NamesGiveDirectionsAndExtension)
{
    const struct {
        const char* name;
        bool known;
        int32_t code;
        bool add;
    } cases[] = {{"Left", true, 11, false}, {"Add Down", true, 14, true}, {"Up", true, 12, false},
                 {"Add Right", true, 13, true}, {"down", false, 0, false}, {nullptr, false, 0, false}};
    for (const auto& c : cases) {
        int32_t code = 0;
        bool add = true;
        EXPECT_EQ(parseEdgeName(c.name, code, add), c.known) << (c.name ? c.name : "null");
        if (c.known) {
            EXPECT_EQ(code, c.code);
        }
        EXPECT_EQ(add, c.add);
    }
}

TEST(GSizeTool, TheCursorShowsTheEdgeUnderTheMouse)
{
    CountingViewer viewer;
    const struct {
        int32_t edges;
        UPoint at;
        int32_t cursor;
    } cases[] = {{1, UPoint(100, 20), 6}, {5, UPoint(20, 20), 6}, {5, UPoint(100, 20), 6}, {2, UPoint(20, 20), 7},
                 {15, UPoint(20, 20), 0}, {5, UPoint(200, 200), 0}};
    for (const auto& c : cases) {
        GSizeTool tool(&viewer, c.edges);
        EXPECT_EQ(tool.getCursor(c.at), UCursor::get(c.cursor)) << c.edges << " " << c.at.x;
    }
}

TEST(GEditController, UnitsTakeTurnsAndUnitAnswersDecide)
{
    std::vector<bool> told;
    FRef<GEditController> controller = FRef<GEditController>::adopt(new GEditController);
    auto* first = new TitledUnit(&told);
    auto* second = new TitledUnit(&told);
    ASSERT_TRUE(controller->addUnit(first));
    ASSERT_TRUE(controller->addUnit(second));
    EXPECT_FALSE(controller->addUnit(first));
    EXPECT_EQ(controller->getActiveUnit(), first);
    EXPECT_FALSE(controller->createToolBar()); // two units: the editor builds them itself
    second->activate();
    EXPECT_EQ(controller->getActiveUnit(), second);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_TRUE(controller->removeUnit(second)); // the next one becomes active and is told
    EXPECT_EQ(told.back(), true);
    EXPECT_EQ(controller->getActiveUnit(), first);

    URect limits(0, 0, 800, 600);
    ASSERT_TRUE(controller->getSizeLimits(limits));
    EXPECT_EQ(limits.left, 300);
    EXPECT_EQ(limits.top, 450);
    // Undo without a processor of its own is refused.
    FRef<GAction> undo = FRef<GAction>::adopt(new GAction("Edit", "Undo"));
    FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(kActionQueryState));
    message->setObject("Action", undo.get(), false);
    EXPECT_EQ(controller->handleMessage(*message), -1);
    FRef<FMessage> close = FRef<FMessage>::adopt(new FMessage(0));
    EXPECT_EQ(controller->handleMessage(*close), 1);
}

TEST(GSelectManipulator, ACloneOwnsItsOwnBand)
{
    CountingViewer viewer;
    auto* manipulator = new GSelectManipulator(&viewer, UPoint(5, 5), viewer.getSelection());
    auto* copy = static_cast<GSelectManipulator*>(manipulator->clone());
    manipulator->release();
    URect r;
    copy->getRect(r);
    EXPECT_TRUE(r.isEqual(URect(5, 5, 10, 10)));
    copy->release();
}

TEST(GToolPopup, ToolsStandInOneRowUpToFourAndOtherwiseInTwo)
{
    const struct {
        int32_t tools, perRow;
    } cases[] = {{3, 4}, {6, 4}, {8, 4}, {9, 5}, {12, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(GToolPopup::toolsPerRow(c.tools), c.perRow) << c.tools;

    FRef<GToolGroup> group = FRef<GToolGroup>::adopt(new GToolGroup(0));
    for (int32_t i = 0; i < 5; ++i)
        group->addTool(new GDrawTool);
    GMultiToolButton* multi = group->addMultiTool(new GLineTool);
    multi->addTool(new GSizeTool);
    EXPECT_EQ(group->countToolButtons(), 6);
    EXPECT_TRUE(group->getSize().isEqual(URect(0, 0, 180, 30)));
    auto* popup = new GToolPopup(group.get());
    // Seven tools (the multi button gives both of its own): four, then three.
    ASSERT_EQ(popup->getViewCount(), 7);
    UView* fifth = popup->getFirstView();
    for (int32_t i = 0; i < 4; ++i)
        fifth = popup->getNextView(fifth);
    EXPECT_TRUE(fifth->getSize().isEqual(URect(0, 30, 30, 60)));
    popup->close();
}

TEST(GView, LayersFollowTheValuesOfTheirTags)
{
    GView view(URect(0, 0, 100, 100), nullptr);
    auto* grid = new GViewLayer(URect(0, 0, 100, 100), 7, false);
    ASSERT_TRUE(view.addLayer(grid));
    EXPECT_FALSE(view.isLayerVisible(7));
    FRef<UIntValue> option = FRef<UIntValue>::adopt(new UIntValue(0, 1));
    option->setTag(7);
    option->setValue(1);
    view.update(option.get(), 1);
    EXPECT_TRUE(view.isLayerVisible(7));
    option->setValue(0);
    view.update(option.get(), 1);
    EXPECT_FALSE(view.isLayerVisible(7));
    EXPECT_FALSE(view.showLayer(8)); // no such layer
    EXPECT_TRUE(view.removeLayerByTag(7));
    EXPECT_EQ(view.findLayer(7), nullptr);
    grid->release(); // removing handed the reference back
}
