// The rectangle editor driven headless through every gesture: selecting by click, Shift and rubber
// band; moving, duplicating (Alt) and constraining (Ctrl) by drag; sizing; drawing lines and
// rectangles; each gesture one undo step through the controller; tools switched by buttons and
// "Next Tool"; the separator bar dragged.
#include <gtest/gtest.h>

#include "../../gui/core/windowtestsupport.h"
#include "frame/graphed/app/gapplication.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uoffscreen.h"
#include "rectedit.h"

// Inside the model's namespace rather than using it: in a unity batch a using-directive would
// reach the other files.
namespace rectedit {

namespace {

class EditorTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        input.controller = &controller;
        controller.setMessageSource(&input);
        ASSERT_TRUE(UOffscreen::createSharedBuffer(600, 500));
        editor = new Editor;
        a = editor->model->add(URect(20, 20, 80, 60));
        b = editor->model->add(URect(120, 20, 180, 60));
        window = editor->createWindow(URect(0, 0, 400, 330), 0x1 | 0x4 | 0x8);
        window->show();
        window->setDeferDrawing(false);
        viewer = editor->unit->viewer;
        group = editor->unit->group;
        ASSERT_TRUE(viewer && group);
        group->selectAt(0); // the select tool
    }
    void TearDown() override
    {
        editor->release(); // the window keeps its own reference until it closes
        WindowTest::TearDown();
        UOffscreen::deleteSharedBuffer();
        controller.setMessageSource(nullptr);
    }
    bool drag(UPoint from, std::vector<UPoint> through, int32_t keys = 0)
    {
        return gesture(controller, input.modifiers, viewer, from, through, keys);
    }
    std::vector<Item*> selected()
    {
        std::vector<Item*> out;
        GSelection* s = viewer->getSelection();
        for (int32_t i = 0; i < s->getCount(); ++i)
            out.push_back(static_cast<Item*>(s->at(i)));
        return out;
    }
    int32_t undoSteps() { return editor->history().getUndoStack().getCount(); }
    int32_t sendTool(const char* name)
    {
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("Tool", name));
        FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(kActionExecute));
        message->setObject("Action", action.get(), false);
        return window->handleMessage(*message);
    }
    void undo()
    {
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Undo"));
        FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(kActionExecute));
        message->setObject("Action", action.get(), false);
        EXPECT_EQ(window->handleMessage(*message), 1);
    }

    HeldInput input;
    UController controller;
    Editor* editor = nullptr;
    UDocWindow* window = nullptr;
    Viewer* viewer = nullptr;
    GToolGroup* group = nullptr;
    Item* a = nullptr;
    Item* b = nullptr;
};

} // namespace

TEST_F(EditorTest, TheWindowHoldsTheUnitAndEveryViewerGetsItsOwnSelectTool)
{
    EXPECT_EQ(editor->getWindow(), window);
    EXPECT_STREQ(window->getName(), "Rectangles");
    EXPECT_EQ(editor->getToolGroup(), group);
    EXPECT_EQ(editor->unit->countViews(), 2);
    ASSERT_TRUE(viewer->getTool());
    EXPECT_STREQ(viewer->getTool()->getClassName(), "GSelectTool");
    EXPECT_EQ(viewer->getTool()->getViewer(), viewer);
    EXPECT_EQ(editor->unit->lane->getTool(), nullptr); // the lane takes no tools
}

TEST_F(EditorTest, ClicksShiftClicksAndTheRubberBandSelect)
{
    drag(UPoint(30, 30), {});
    EXPECT_EQ(selected(), std::vector<Item*>{a});
    drag(UPoint(130, 30), {}, 1); // Shift adds
    EXPECT_EQ(selected(), (std::vector<Item*>{a, b}));
    drag(UPoint(130, 30), {}, 1); // and takes away again
    EXPECT_EQ(selected(), std::vector<Item*>{a});
    drag(UPoint(300, 150), {});  // empty space empties the selection
    EXPECT_TRUE(selected().empty());
    drag(UPoint(10, 10), {UPoint(100, 40), UPoint(200, 80)}); // the band takes what lies inside it
    EXPECT_EQ(selected(), (std::vector<Item*>{a, b}));
    drag(UPoint(200, 100), {UPoint(100, 70), UPoint(10, 10)}); // drawn backwards, it turns over
    EXPECT_EQ(selected().size(), 2u);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(EditorTest, ASecondPressDuringAManipulationIsSwallowed)
{
    bool second = false;
    gesture(controller, input.modifiers, viewer, UPoint(300, 150), {UPoint(310, 160)}, 0,
            [&] { second = viewer->onMouseDown(UPoint(30, 30)); });
    EXPECT_TRUE(second);
    EXPECT_TRUE(selected().empty()); // the second press selected nothing
    EXPECT_FALSE(GViewer::isManipulating());
}

TEST_F(EditorTest, DraggingMovesDuplicatesAndConstrainsAsOneUndoStepEach)
{
    drag(UPoint(30, 30), {UPoint(45, 40), UPoint(60, 50)});
    EXPECT_TRUE(a->rect.isEqual(URect(50, 40, 110, 80))) << a->rect.left << "," << a->rect.top;
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(viewer->log.back(), "Move");

    drag(UPoint(60, 50), {UPoint(70, 120), UPoint(80, 150)}, 2); // Alt copies
    EXPECT_EQ(viewer->log.back(), "Duplicate");
    ASSERT_EQ(editor->model->shown.size(), 3u);
    EXPECT_TRUE(editor->model->shown.back()->rect.isEqual(URect(70, 140, 130, 180)));
    EXPECT_TRUE(a->rect.isEqual(URect(50, 40, 110, 80)));
    EXPECT_EQ(undoSteps(), 2);

    drag(UPoint(130, 30), {UPoint(150, 35), UPoint(170, 38)}, 4); // Ctrl keeps to the dominant axis
    EXPECT_TRUE(b->rect.isEqual(URect(160, 20, 220, 60))) << b->rect.left << "," << b->rect.top;
    EXPECT_EQ(undoSteps(), 3);

    drag(UPoint(170, 30), {UPoint(180, 100), UPoint(190, 120)}, 3); // Shift and Alt: a shared copy
    EXPECT_EQ(viewer->log.back(), "Duplicate light");
    undo();
    undo();
    EXPECT_TRUE(b->rect.isEqual(URect(120, 20, 180, 60)));
    undo();
    EXPECT_EQ(editor->model->shown.size(), 2u);
    undo();
    EXPECT_TRUE(a->rect.isEqual(URect(20, 20, 80, 60)));
}

TEST_F(EditorTest, TheSizeToolMovesTheRightEdgeOfEverySelectedItem)
{
    drag(UPoint(10, 10), {UPoint(200, 80)}); // both selected
    group->selectAt(1);
    ASSERT_STREQ(viewer->getTool()->getClassName(), "GSizeTool");
    drag(UPoint(70, 30), {UPoint(80, 30), UPoint(95, 31)});
    EXPECT_EQ(viewer->log.back(), "Size");
    // The pressed item's right edge goes to the mouse; the other keeps its distance.
    EXPECT_TRUE(a->rect.isEqual(URect(20, 20, 95, 60))) << a->rect.right;
    EXPECT_TRUE(b->rect.isEqual(URect(120, 20, 195, 60))) << b->rect.right;
    EXPECT_EQ(undoSteps(), 1);
    drag(UPoint(30, 30), {}); // a press without a move sends nothing
    EXPECT_EQ(undoSteps(), 1);
    undo();
    EXPECT_TRUE(a->rect.isEqual(URect(20, 20, 80, 60)));
    EXPECT_TRUE(b->rect.isEqual(URect(120, 20, 180, 60)));
}

TEST_F(EditorTest, TheLineAndDrawToolsAddALineAndARectangle)
{
    group->selectAt(2);
    drag(UPoint(250, 150), {UPoint(200, 170), UPoint(150, 180)});
    ASSERT_EQ(editor->model->lines.size(), 1u);
    // Drawn right to left: the line starts at the release point.
    EXPECT_EQ(editor->model->lines[0].first.x, 150);
    EXPECT_EQ(editor->model->lines[0].second.x, 250);
    group->selectAt(3);
    drag(UPoint(250, 100), {UPoint(280, 110), UPoint(300, 130)});
    ASSERT_EQ(editor->model->shown.size(), 3u);
    EXPECT_TRUE(editor->model->shown.back()->rect.isEqual(URect(250, 100, 300, 130)));
    EXPECT_EQ(undoSteps(), 2);
}

TEST_F(EditorTest, ToolCommandsSwitchTheButtonsAndTheViewersFollow)
{
    EXPECT_EQ(sendTool("Next Tool"), 1);
    EXPECT_EQ(group->getSelectedIndex(), 1);
    EXPECT_STREQ(viewer->getTool()->getClassName(), "GSizeTool");
    EXPECT_EQ(sendTool("Previous Tool"), 1);
    EXPECT_EQ(sendTool("Previous Tool"), 1); // wraps to the last
    EXPECT_EQ(group->getSelectedIndex(), 3);
    EXPECT_STREQ(viewer->getTool()->getClassName(), "GDrawTool");
    EXPECT_EQ(sendTool("Curve Tool"), 1); // by the tool's command name
    EXPECT_STREQ(viewer->getTool()->getClassName(), "GLineTool");
    EXPECT_EQ(sendTool("Tool 7"), 1); // past the buttons: answered, nothing changes
    EXPECT_EQ(group->getSelectedIndex(), 2);
    EXPECT_EQ(sendTool("No Such Tool"), 0);
    // A press on a button switches too.
    UControl* first = group->getControlAt(0);
    first->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(group->getSelectedIndex(), 0);
    EXPECT_STREQ(viewer->getTool()->getClassName(), "GSelectTool");
}

TEST_F(EditorTest, TheSeparatorBarSharesTheSpaceWhenReleased)
{
    USeparatorView* bar = editor->unit->bar;
    const int32_t viewerHeight = viewer->getHeight(), laneHeight = editor->unit->lane->getHeight();
    EXPECT_EQ(bar->getHeight(), USeparatorView::getThickness());
    int32_t whileDragging = 0;
    gesture(controller, input.modifiers, bar, UPoint(10, 2), {UPoint(10, 12), UPoint(10, 32)}, 0,
            [&] { whileDragging = viewer->getHeight(); });
    EXPECT_EQ(whileDragging, viewerHeight); // only a ghost follows the mouse
    EXPECT_EQ(viewer->getHeight(), viewerHeight + 30);
    EXPECT_EQ(editor->unit->lane->getHeight(), laneHeight - 30);
    // Far past the lane's least extent: the bar's top stops at the limit (clamped, not refused).
    gesture(controller, input.modifiers, bar, UPoint(10, 2), {UPoint(10, 400)});
    EXPECT_EQ(editor->unit->lane->getHeight(), bar->getSecondLimit() - USeparatorView::getThickness());
    // Released where it started: nothing changes.
    const int32_t now = viewer->getHeight();
    gesture(controller, input.modifiers, bar, UPoint(10, 2), {UPoint(10, 40), UPoint(10, 2)});
    EXPECT_EQ(viewer->getHeight(), now);
}

TEST_F(EditorTest, TheEditMenuFollowsTheHistoryOfTheEditorInFront)
{
    // Ctrl+Z undoes in the editor's own history; the menu's Undo and Redo name and enable its steps.
    GApplication application(0, "Editor Test", false);
    FRef<UMenuBar> bar = FRef<UMenuBar>::adopt(application.createMenuBar());
    controller.setMenuBar(bar.get());
    UMenuItem* undoItem = application.getStandardMenuItem(GApplication::kUndo);
    UMenuItem* redoItem = application.getStandardMenuItem(GApplication::kRedo);
    ASSERT_TRUE(undoItem && redoItem);
    drag(UPoint(30, 30), {UPoint(60, 50)});
    ASSERT_EQ(undoSteps(), 1);
    application.updateEditMenus();
    EXPECT_TRUE(undoItem->isEnabled());
    EXPECT_NE(std::string(undoItem->getText().getText()), "Undo") << "it names the step";
    EXPECT_FALSE(redoItem->isEnabled());
    undo();
    application.updateEditMenus();
    EXPECT_FALSE(undoItem->isEnabled());
    EXPECT_TRUE(redoItem->isEnabled());
    controller.setMenuBar(nullptr);
}

TEST_F(EditorTest, UndoAndRedoQueriesAreRefusedAndHistoryFollowsTheStacks)
{
    auto query = [&](const char* name) {
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", name));
        FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(kActionQueryState));
        message->setObject("Action", action.get(), false);
        return window->handleMessage(*message);
    };
    EXPECT_EQ(query("History"), 0);
    drag(UPoint(30, 30), {UPoint(60, 50)});
    EXPECT_EQ(query("Undo"), -1);
    EXPECT_EQ(query("History"), 1);
    // A viewer with a selection enables "Delete"; the query reaches it through the unit.
    EXPECT_EQ(query("Delete"), 1);

    // Running "History" opens the history window over the controller's processor.
    static GActionProcessor* shown = nullptr;
    shown = nullptr;
    GActionProcessor::setHistoryWindow([](GActionProcessor& processor) { shown = &processor; });
    FRef<GAction> history = FRef<GAction>::adopt(new GAction("Edit", "History"));
    FRef<FMessage> run = FRef<FMessage>::adopt(new FMessage(kActionExecute));
    run->setObject("Action", history.get(), false);
    EXPECT_EQ(window->handleMessage(*run), 1);
    GActionProcessor::setHistoryWindow(nullptr);
    EXPECT_NE(shown, nullptr);
}

TEST_F(EditorTest, ADirectManipulationBegunWithCtrlKeepsToTheDominantAxis)
{
    auto track = [&](std::vector<UPoint> through, int32_t keys) {
        viewer->directSteps.clear();
        GDirectManipulator manipulator(viewer, UPoint(100, 100), GDirectManipulator::kConstrain, nullptr);
        UPoint start(100, 100);
        viewer->localToScreen(start);
        controller.setMouseState(start, 1);
        input.modifiers = keys;
        PointerScript script(controller, input.modifiers);
        for (UPoint p : through) {
            viewer->localToScreen(p);
            script.path.emplace_back(p, keys);
        }
        EXPECT_TRUE(manipulator.track());
        input.modifiers = 0;
        return viewer->directSteps;
    };
    auto steps = track({UPoint(110, 103)}, 4);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].first, 1);
    EXPECT_EQ(steps[1].second.y, 100); // mostly right: y held
    EXPECT_EQ(steps[1].second.x, 110);
    EXPECT_EQ(steps[2].first, 3);
    steps = track({UPoint(103, 110)}, 4);
    EXPECT_EQ(steps[1].second.x, 100); // mostly down: x held
    steps = track({}, 0);
    EXPECT_EQ(steps.size(), 2u); // a mouse that never moves: the first and the last step only
}

TEST_F(EditorTest, TheFeedbackHookDrawsABoxEvenForAnEmptyTextAndErasesItAtTheEnd)
{
    struct Empty : GStringFeedbackProvider {
        bool getFeedbackString(UView*, const UPoint&, CmCString& out) override
        {
            out = "";
            return true;
        }
    };
    GManipulator manipulator(viewer, UPoint(50, 50), nullptr);
    auto* hook = new GStringFeedbackManipHook(new Empty);
    manipulator.addHook(hook);
    manipulator.manipulate(UPoint(50, 50), kManipulationFirst, false);
    EXPECT_EQ(hook->getBox().getWidth(), 10);
    manipulator.manipulate(UPoint(60, 50), kManipulationLast, false);
    EXPECT_TRUE(hook->getBox().isEmpty());
}

} // namespace rectedit
