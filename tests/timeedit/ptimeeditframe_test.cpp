// The editor frame of a time edit controller, headless: the column of info line, ruler row, event
// area and bottom bar; lanes shared, inserted, moved and removed; the insets of headers moving the
// ruler row and the bottom bar; and the editor settings coming back when an editor reopens.
#include <gtest/gtest.h>

#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/useparatorview.h"
#include "frame/values/uvalue.h"
#include "timeframefixture.h"

namespace {

struct FrameEditor {
    explicit FrameEditor(int32_t lanes, int32_t height = 600)
    {
        controller = fAdopt(new TestFrameController);
        for (int32_t i = 0; i < lanes; ++i) {
            units.push_back(new TestNoteUnit(notes));
            controller->addUnit(units.back());
        }
        frame = controller->createFrame(URect(0, 0, 800, height));
    }
    ~FrameEditor() { releaseFrame(*controller, frame); }

    std::vector<int32_t> laneTops() const
    {
        std::vector<int32_t> tops;
        for (TestNoteUnit* unit : units)
            if (UView* row = controller->getLaneRow(unit))
                tops.push_back(row->getSize().top);
        return tops;
    }
    int32_t separators() const
    {
        int32_t count = 0;
        UView* container = controller->getLanesContainer();
        for (UView* child = container ? container->getFirstView() : nullptr; child; child = container->getNextView(child))
            count += child->isKindOf<USeparatorView>() ? 1 : 0;
        return count;
    }

    TestTimeEditor notes;
    FRef<TestFrameController> controller;
    std::vector<TestNoteUnit*> units; // the controller's
    UView* frame = nullptr;
};

} // namespace

TEST(PTimeEditFrame, OneUnitStacksInfoLineRulerEventsAndBottomBar)
{
    FrameEditor editor(1);
    PTimeEditController& controller = *editor.controller;
    ASSERT_NE(controller.getInfoView(), nullptr);
    EXPECT_EQ(controller.getInfoView()->getParent(), editor.frame);
    EXPECT_TRUE(controller.getInfoView()->getSize().isEqual(URect(0, 0, 800, 28)));
    ASSERT_NE(controller.getRulerView(), nullptr);
    UView* viewer = editor.units[0]->getFrame();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->getParent(), editor.frame);
    EXPECT_EQ(viewer->getSize().top, 28 + 20); // under the info line and the ruler row
    ASSERT_NE(controller.getBottomBar(), nullptr);
    EXPECT_EQ(controller.getBottomBar()->getSize().top, viewer->getSize().bottom);
    EXPECT_EQ(controller.getBottomBar()->getSize().bottom, 600);
    EXPECT_TRUE(controller.getStateFlags() & PTimeEditController::kSingleLane);
    // The ruler takes part as a unit of its own; the edit range comes from the note unit.
    EXPECT_EQ(controller.countUnits(), 2);
    EXPECT_DOUBLE_EQ(controller.getTimeScale()->getEnd().getSeconds(), 10.0);
    // The info line switch hides it and moves the views up.
    controller.getInfoVisibleValue()->setUserValue(0);
    EXPECT_EQ(controller.getInfoView()->getParent(), nullptr);
    EXPECT_EQ(viewer->getSize().top, 20);
    controller.getInfoVisibleValue()->setUserValue(1);
    EXPECT_EQ(viewer->getSize().top, 48);
}

TEST(PTimeEditFrame, LanesShareFreeHeightEvenly)
{
    FrameEditor editor(3);
    auto controller = editor.controller;
    UView* container = controller->getLanesContainer();
    ASSERT_NE(container, nullptr);
    std::vector<UView*> rows;
    controller->collectLaneViews(container, rows);
    ASSERT_EQ(rows.size(), 3u);
    // 301 pixels over three lanes with no height: 101, 100, 100.
    URect size = container->getSize();
    size.bottom = size.top + 301;
    container->setSize(size, false);
    for (UView* row : rows)
        row->setSize(URect(0, 0, row->getWidth(), 0), false);
    controller->distributeLaneHeights(container, rows, false);
    EXPECT_TRUE(rows[0]->getSize().isEqual(URect(0, 0, 800, 101)));
    EXPECT_TRUE(rows[1]->getSize().isEqual(URect(0, 101, 800, 201)));
    EXPECT_TRUE(rows[2]->getSize().isEqual(URect(0, 201, 800, 301)));
}

TEST(PTimeEditFrame, LanesMoveAndRemoveDownToOneViewer)
{
    FrameEditor editor(3);
    PTimeEditController& controller = *editor.controller;
    FMessage open("Before Open");
    controller.handleMessage(open);
    EXPECT_EQ(editor.separators(), 2);
    EXPECT_EQ(controller.getLaneIndex(editor.units[0]), 0);
    // Out of range and to its own place: nothing moves, the separators stay.
    EXPECT_EQ(controller.moveLane(editor.units[0], 3), 0);
    EXPECT_EQ(controller.moveLane(editor.units[0], 0), 1);
    EXPECT_EQ(editor.separators(), 2);
    // The lane control views send the move as an action.
    FRef<GAction> move = fAdopt(new GAction("Edit", "Move EditLane"));
    move->setObject("Controller", editor.units[0], false);
    move->setInt("NewIndex", 2);
    FMessage perform(FMessageId::kActionExecute);
    perform.setObject("Action", move.get(), false);
    EXPECT_EQ(controller.handleMessage(perform), 1);
    EXPECT_EQ(controller.getLaneIndex(editor.units[0]), 2);
    EXPECT_EQ(controller.getLaneIndex(editor.units[1]), 0);
    EXPECT_EQ(controller.getLaneIndex(editor.units[2]), 1);
    EXPECT_EQ(editor.separators(), 2);

    EXPECT_EQ(controller.removeLane(editor.units[1]), 1);
    editor.units.erase(editor.units.begin() + 1);
    EXPECT_EQ(controller.countLanes(), 2);
    EXPECT_EQ(editor.separators(), 1);
    EXPECT_EQ(controller.removeLane(editor.units[0]), 1);
    editor.units.erase(editor.units.begin());
    // One left: its viewer fills the event area without a lane strip.
    EXPECT_TRUE(controller.getStateFlags() & PTimeEditController::kSingleLane);
    EXPECT_EQ(editor.units[0]->getFrame()->getParent(), editor.frame);
    EXPECT_EQ(editor.units[0]->getLaneControlView(), nullptr);
    EXPECT_EQ(controller.getLanesContainer(), nullptr);
    // The only lane closes the window instead (there is none here) and stays.
    EXPECT_EQ(controller.removeLane(editor.units[0]), 1);
    EXPECT_EQ(controller.countLanes(), 1);
}

TEST(PTimeEditFrame, InsertingLanesWrapsTheSingleViewer)
{
    FrameEditor editor(1);
    PTimeEditController& controller = *editor.controller;
    UView* viewer = editor.units[0]->getFrame();
    auto* second = new TestNoteUnit(editor.notes, 100);
    EXPECT_EQ(controller.insertLanes(1, {second}), 1);
    editor.units.push_back(second);
    EXPECT_FALSE(controller.getStateFlags() & PTimeEditController::kSingleLane);
    EXPECT_EQ(editor.units[0]->getFrame(), viewer); // kept, now inside the first lane
    ASSERT_NE(controller.getLanesContainer(), nullptr);
    EXPECT_EQ(controller.countLanes(), 2);
    EXPECT_EQ(controller.getLaneIndex(second), 1);
    EXPECT_EQ(editor.separators(), 1);
    EXPECT_NE(second->getLaneControlView(), nullptr);
}

TEST(PTimeEditFrame, WiderHeaderMovesRulerRowAndBottomBar)
{
    FrameEditor editor(1);
    PTimeEditController& controller = *editor.controller;
    UView* rulerRow = controller.getRulerView()->getParent()->getParent()->getParent();
    ASSERT_NE(rulerRow, nullptr);
    const URect row = rulerRow->getSize();
    const URect bar = controller.getBottomBar()->getSize();
    FMessage insets("WorkArea Insets");
    insets.setInt("InsetLeft", 10);
    insets.setInt("InsetRight", -1);
    EXPECT_EQ(controller.handleMessage(insets), 1);
    EXPECT_EQ(rulerRow->getSize().left, row.left + 10);
    EXPECT_EQ(rulerRow->getSize().right, row.right);
    EXPECT_EQ(controller.getBottomBar()->getSize().left, bar.left + 10);
    insets.setInt("InsetLeft", -1);
    insets.setInt("InsetRight", 10);
    controller.handleMessage(insets);
    EXPECT_EQ(rulerRow->getSize().right, row.right - 10);
    EXPECT_EQ(controller.getBottomBar()->getSize().right, bar.right);
}

TEST(PTimeEditFrame, SettingsComeBackOnReopen)
{
    FDefaults settings("Test Frame Editor", 1);
    PTimeEditController::registerDefaults(&settings, 0);
    {
        FrameEditor editor(1);
        editor.controller->getSnapState()->setValue(0);
        editor.controller->getSwitchValue()->setValue(0);
        editor.controller->getTimeScale()->setZoom(0.02);
        editor.controller->getInfoVisibleValue()->setUserValue(0);
        editor.controller->storeLayout(&settings);
    }
    int32_t showInfo = 1;
    EXPECT_TRUE(settings.findInt("Show Info", &showInfo));
    EXPECT_EQ(showInfo, 0); // the hidden info line stays hidden next time
    FrameEditor editor(1);
    editor.controller->restoreLayout(&settings);
    EXPECT_EQ(editor.controller->getSnapState()->getValue(), 0);
    EXPECT_EQ(editor.controller->getSwitchValue()->getValue(), 0);
    EXPECT_NEAR(editor.controller->getTimeScale()->getZoom(), 0.02, 1e-9);
}
