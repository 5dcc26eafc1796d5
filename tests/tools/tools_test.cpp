// The erase, glue, mute and split gestures played with the mouse in a small rectangle editor, whose
// viewer deletes, glues, splits and mutes through undoable actions; the hitpoint tool's modes, the
// scrub and play tools and the nudge palette.
#include <set>

#include <gtest/gtest.h>

#include "collect/cmlinkedlist.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gcommandhandlers.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/graphed/edit/rectedit.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/windowtestsupport.h"
#include "frame/gui/skinned/uswitch.h"
#include "frame/values/uvalue.h"
#include "tools/perasetool.h"
#include "tools/pgluetool.h"
#include "tools/phitpointtool.h"
#include "tools/pmutemanipulator.h"
#include "tools/pmutetool.h"
#include "tools/pnudgepalette.h"
#include "tools/pscrubtool.h"
#include "tools/pspeakertool.h"
#include "tools/psplittool.h"

namespace {

// Touching objects count as found; deletions answer a target that performs them; glue joins the
// clicked rectangle with the next one to its right; mutes are kept in a set.
class ToolViewer : public rectedit::Viewer {
public:
    using rectedit::Viewer::Viewer;
    std::set<CmObject*> muted;
    int32_t muteActions = 0;
    std::vector<std::string> splits; // "x:item index,item index" per split action, "+equal" with Equal Parts

    bool findObjectsInRect(const URect& rect, CmContainer& into) override
    {
        for (rectedit::Item* item : model().shown) {
            const URect& r = item->rect;
            if (r.left <= rect.right && rect.left < r.right && r.top <= rect.bottom && rect.top < r.bottom)
                into.add(item);
        }
        return into.getCount() > 0;
    }
    int32_t handleMessage(FMessage& message) override
    {
        auto* action = static_cast<GAction*>(message.getObject("Action"));
        if (!message.isId(kActionExecute) || !action)
            return rectedit::Viewer::handleMessage(message);
        const std::string name = action->getName().getText();
        auto* item = static_cast<rectedit::Item*>(action->getObject("Object"));
        log.push_back(name);
        if (name == "Delete" && item) {
            rectedit::Model& m = model();
            FRef<rectedit::State> before = FRef<rectedit::State>::adopt(m.snapshot());
            std::erase(m.shown, item);
            FRef<rectedit::State> after = FRef<rectedit::State>::adopt(m.snapshot());
            m.apply(*before);
            action->addObject("Before", before.get(), true);
            action->addObject("After", after.get(), true);
            action->setTarget(&m);
            return 1;
        }
        if (name == "Glue" && item) {
            rectedit::Item* next = nullptr;
            for (rectedit::Item* other : model().shown)
                if (other != item && other->rect.left >= item->rect.right && other->rect.top < item->rect.bottom &&
                    item->rect.top < other->rect.bottom && (!next || other->rect.left < next->rect.left))
                    next = other;
            if (next)
                edit([&](rectedit::Model& m) {
                    item->rect.right = next->rect.right;
                    std::erase(m.shown, next);
                });
            return 1;
        }
        if (name == "Mute Objects" || name == "Unmute Objects") {
            ++muteActions;
            CmLinkedList single;
            auto* objects = static_cast<CmContainer*>(action->getObject("Objects"));
            if (!objects) {
                single.add(item);
                objects = &single;
            }
            const bool toggle = action->getInt("Toggle") == 1;
            for (int32_t i = 0; i < objects->getCount(); ++i) {
                CmObject* object = objects->at(i);
                if (toggle ? muted.count(object) > 0 : name == "Unmute Objects")
                    muted.erase(object);
                else
                    muted.insert(object);
            }
            return 1;
        }
        if (name == "Split") {
            auto* objects = static_cast<CmContainer*>(action->getObject("Objects"));
            auto* point = static_cast<UPoint*>(action->getObject("Point"));
            if (!objects || !point)
                return 0;
            std::string entry = std::to_string(point->x) + ":";
            for (int32_t i = 0; i < objects->getCount(); ++i) {
                auto* hit = static_cast<rectedit::Item*>(objects->at(i));
                for (size_t k = 0; k < model().all.size(); ++k)
                    if (model().all[k].get() == hit)
                        entry += (i ? "," : "") + std::to_string(k);
            }
            if (action->getInt("Equal Parts") == 1)
                entry += "+equal";
            splits.push_back(entry);
            // The left piece keeps the item; the right one becomes a new item, all as one change.
            edit([&](rectedit::Model& m) {
                for (int32_t i = 0; i < objects->getCount(); ++i) {
                    auto* hit = static_cast<rectedit::Item*>(objects->at(i));
                    URect right = hit->rect;
                    right.left = point->x;
                    hit->rect.right = point->x;
                    m.add(right);
                }
            });
            return 1;
        }
        return rectedit::Viewer::handleMessage(message);
    }
};

class ToolUnit : public rectedit::Unit {
public:
    using rectedit::Unit::Unit;
    UView* createView(const URect& rect) override
    {
        auto* frame = new GEditFrame(rect, this);
        viewer = new ToolViewer(URect(0, 0, rect.getWidth(), rect.getHeight()), model);
        frame->addView(viewer);
        return frame;
    }
};

class ToolEditor : public GEditController {
public:
    rectedit::Model* model = new rectedit::Model;
    ToolUnit* unit = new ToolUnit(model);
    ToolEditor()
    {
        addUnit(unit);
        setActionProcessor(new GActionProcessor);
    }
    ~ToolEditor() override { model->release(); }
    GActionProcessor& history() const { return *static_cast<GActionProcessor*>(getActionProcessor()); }
};

class ToolsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        input.controller = &ui;
        ui.setMessageSource(&input);
        ASSERT_TRUE(UOffscreen::createSharedBuffer(1024, 768));
        GEditModifierPool::getGlobal().removeAll();
        PEraseTool::registerModifiers();
        PMuteTool::registerModifiers();
        PSplitTool::registerModifiers();
        editor = new ToolEditor;
        // Three in a row, one below.
        for (const URect& r : {URect(20, 20, 60, 40), URect(80, 20, 120, 40), URect(140, 20, 180, 40),
                               URect(80, 70, 120, 90)})
            items.push_back(editor->model->add(r));
        window = editor->createWindow(URect(20, 20, 440, 360), UWindow::kResizable);
        window->show();
        window->setDeferDrawing(false);
        viewer = static_cast<ToolViewer*>(editor->unit->viewer);
    }
    void TearDown() override
    {
        editor->release(); // before the window goes, as its views unhook from the unit
        WindowTest::TearDown();
        UOffscreen::deleteSharedBuffer();
        ui.setMessageSource(nullptr);
        GEditModifierPool::getGlobal().removeAll();
    }
    void use(GTool* tool)
    {
        viewer->setTool(tool);
        tool->release();
    }
    bool drag(UPoint from, const std::vector<UPoint>& through, int32_t keys = 0)
    {
        return rectedit::gesture(ui, input.modifiers, viewer, from, through, keys);
    }
    bool shown(rectedit::Item* item) const { return std::find(editor->model->shown.begin(), editor->model->shown.end(), item) != editor->model->shown.end(); }
    int32_t undoSteps() const { return editor->history().getUndoStack().getCount(); }

    rectedit::HeldInput input;
    UController ui;
    ToolEditor* editor = nullptr; // counted
    UDocWindow* window = nullptr;
    ToolViewer* viewer = nullptr;
    std::vector<rectedit::Item*> items;
};

} // namespace

TEST_F(ToolsTest, AnEraseStrokeDeletesWhatItsPathTouchesAsOneUndoStep)
{
    use(new PEraseTool);
    // Click on the first, then sweep right through the second and third (not down to the fourth).
    drag(UPoint(30, 30), {UPoint(100, 30), UPoint(160, 32)});
    EXPECT_FALSE(shown(items[0]));
    EXPECT_FALSE(shown(items[1]));
    EXPECT_FALSE(shown(items[2]));
    EXPECT_TRUE(shown(items[3]));
    EXPECT_EQ(undoSteps(), 1);
    editor->history().undo();
    for (rectedit::Item* item : items)
        EXPECT_TRUE(shown(item));

    // A press on empty space deletes nothing at the click and enters nothing in the history.
    drag(UPoint(300, 200), {UPoint(310, 210)});
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(editor->model->shown.size(), 4u);
}

TEST_F(ToolsTest, DeleteLaterEventsTakesTheRowRightOfTheClickOnlyWithExactlyItsKeys)
{
    use(new PEraseTool);
    int32_t depth = undoSteps();
    const struct {
        int32_t keys;
        bool laterGone;
    } cases[] = {{2, true}, {2 | 1, false}, {0, false}};
    for (const auto& c : cases) {
        // The mouse path would reach the fourth; with the keys the mouse is not tracked.
        drag(UPoint(90, 30), {UPoint(90, 80)}, c.keys);
        EXPECT_FALSE(shown(items[1])) << c.keys;
        EXPECT_EQ(!shown(items[2]), c.laterGone) << c.keys;
        EXPECT_EQ(shown(items[3]), c.laterGone) << c.keys;
        EXPECT_TRUE(shown(items[0])) << c.keys;
        EXPECT_EQ(undoSteps(), depth + 1) << c.keys;
        editor->history().undo();
        depth = undoSteps();
    }
}

TEST_F(ToolsTest, TheGlueToolHandsOneGlueForAClickOnAnObject)
{
    use(new PGlueTool);
    drag(UPoint(300, 200), {});
    EXPECT_TRUE(viewer->log.empty());
    drag(UPoint(30, 30), {UPoint(40, 30)});
    EXPECT_EQ(viewer->log, std::vector<std::string>{"Glue"});
    EXPECT_FALSE(shown(items[1]));
    EXPECT_EQ(items[0]->rect.right, 120);
    EXPECT_EQ(undoSteps(), 1);
    editor->history().undo();
    EXPECT_TRUE(shown(items[1]));
}

TEST_F(ToolsTest, AMuteStrokeFollowsTheFirstObjectAndSelectsWhatItTouches)
{
    struct MuteTool : GTool {
        std::set<CmObject*>* muted;
        GManipulator* createManipulator(GViewer* v, const UPoint& where) override
        {
            CmObject* first = v->findObjectAt(where);
            return new PMuteManipulator(v, where, first, muted->count(first) > 0);
        }
    };
    auto* tool = new MuteTool;
    tool->muted = &viewer->muted;
    use(tool);
    // Past the right edge of the view nothing more is reached.
    drag(UPoint(30, 30), {UPoint(100, 30), UPoint(5000, 30)});
    EXPECT_EQ(viewer->muted, (std::set<CmObject*>{items[0], items[1], items[2]}));
    GSelection* selection = viewer->getSelection();
    EXPECT_EQ(selection->getCount(), 3);
    // Starting on a muted one unmutes.
    drag(UPoint(90, 30), {UPoint(160, 30)});
    EXPECT_EQ(viewer->muted, (std::set<CmObject*>{items[0]}));
    EXPECT_EQ(selection->getCount(), 2);
    EXPECT_FALSE(selection->contains(items[0]));
}

TEST(HitpointTool, ToolConfigureSetsTheModeOnlyForItsOwnClass)
{
    FRef<PHitpointTool> tool = FRef<PHitpointTool>::adopt(new PHitpointTool);
    EXPECT_EQ(tool->getMode(), PHitpointTool::kDisable);
    FRef<PGlueTool> other = FRef<PGlueTool>::adopt(new PGlueTool);
    FMessage message("ToolConfigure");
    message.setInt("OptionTag", PHitpointTool::kLock);
    message.setObject("Tool", other.get(), false);
    EXPECT_EQ(tool->handleMessage(message), 0);
    EXPECT_EQ(tool->getMode(), PHitpointTool::kDisable);
    FRef<PHitpointTool> same = FRef<PHitpointTool>::adopt(new PHitpointTool);
    message.setObject("Tool", same.get(), false);
    EXPECT_EQ(tool->handleMessage(message), 1);
    EXPECT_EQ(tool->getMode(), PHitpointTool::kLock);
    EXPECT_NE(tool->getCursor(UPoint()), nullptr);
}

TEST_F(ToolsTest, AMuteBandMutesUnmutesOrTogglesWhatItHoldsInOneActionAndSelectsIt)
{
    use(new PMuteTool);
    GSelection* selection = viewer->getSelection();
    const struct {
        int32_t keys;
        std::set<int> mutedAfter; // of the first three, with the first muted before
    } cases[] = {
        {0, {1, 2}},     // a plain band toggles
        {1, {0, 1, 2}},  // "Rubberband Mute" (Shift)
        {4, {}},         // "Rubberband Unmute" (Ctrl)
    };
    for (const auto& c : cases) {
        viewer->muted = {items[0]};
        viewer->muteActions = 0;
        selection->removeAll();
        selection->add(items[3]);
        // From empty space above the row, across the first three.
        drag(UPoint(10, 5), {UPoint(100, 30), UPoint(190, 45)}, c.keys);
        std::set<CmObject*> expected;
        for (int k : c.mutedAfter)
            expected.insert(items[size_t(k)]);
        EXPECT_EQ(viewer->muted, expected) << c.keys;
        EXPECT_EQ(viewer->muteActions, 1) << c.keys;
        EXPECT_EQ(selection->getCount(), 3) << c.keys;
        EXPECT_FALSE(selection->contains(items[3])) << c.keys;
    }

    // A band that holds nothing keeps the selection and hands nothing over.
    viewer->muteActions = 0;
    drag(UPoint(250, 150), {UPoint(300, 200)});
    EXPECT_EQ(viewer->muteActions, 0);
    EXPECT_EQ(selection->getCount(), 3);

    // A click on an audible object starts the mute stroke instead; Shift and Ctrl together match
    // neither band, so they do the same.
    viewer->muted.clear();
    drag(UPoint(30, 30), {UPoint(100, 30)}, 1 | 4);
    EXPECT_EQ(viewer->muted, (std::set<CmObject*>{items[0], items[1]}));
}

TEST_F(ToolsTest, ASplitClickCutsTheClickedObjectAndTheSelectedOnesAcrossItAsOneUndoStep)
{
    use(new PSplitTool);
    rectedit::Item* below = items[3]; // 80..120, under the second
    GSelection* selection = viewer->getSelection();

    // Not selected: only the clicked one, even with others selected.
    selection->add(below);
    drag(UPoint(100, 30), {});
    ASSERT_EQ(viewer->splits, std::vector<std::string>{"100:1"});
    EXPECT_EQ(items[1]->rect.right, 100);
    EXPECT_EQ(editor->model->shown.size(), 5u);
    EXPECT_EQ(undoSteps(), 1);
    editor->history().undo();
    EXPECT_EQ(items[1]->rect.right, 120);
    EXPECT_EQ(editor->model->shown.size(), 4u);

    // Selected: the selected ones that span the click strictly inside join; an edge at the click
    // does not.
    viewer->splits.clear();
    selection->removeAll();
    for (rectedit::Item* item : {items[0], items[1], below})
        selection->add(item);
    drag(UPoint(110, 30), {});
    drag(UPoint(80, 75), {});
    EXPECT_EQ(viewer->splits, (std::vector<std::string>{"110:1,3", "80:3"}));

    // "Split repeated" (Alt) only for a single object.
    viewer->splits.clear();
    selection->removeAll();
    drag(UPoint(30, 30), {}, 2);
    EXPECT_EQ(viewer->splits, std::vector<std::string>{"30:0+equal"});

    // Empty space: a band that replaces the selection, or adds to it with Shift.
    selection->removeAll();
    selection->add(below);
    drag(UPoint(130, 10), {UPoint(190, 45)});
    EXPECT_EQ(selection->getCount(), 1);
    EXPECT_TRUE(selection->contains(items[2]));
    drag(UPoint(70, 60), {UPoint(125, 95)}, 1);
    EXPECT_TRUE(selection->contains(items[2]));
    EXPECT_TRUE(selection->contains(below));
}

TEST_F(ToolsTest, TheSplitToolsHoverLineFollowsTheObjectUnderTheMouse)
{
    auto* tool = new PSplitTool;
    use(tool);
    tool = static_cast<PSplitTool*>(viewer->getTool());
    const struct {
        UPoint at;
        URect line; // after the move
    } steps[] = {
        {UPoint(100, 30), URect(100, 20, 101, 40)},
        {UPoint(70, 30), URect()},                  // the gap between objects
        {UPoint(90, 80), URect(90, 70, 91, 90)},
    };
    for (const auto& s : steps) {
        tool->mouseMoved(s.at, true);
        EXPECT_TRUE(tool->getLineRect().isEqual(s.line)) << s.at.x;
    }
    tool->mouseMoved(UPoint(0, 0), false);
    EXPECT_TRUE(tool->getLineRect().isEmpty());
}

TEST_F(ToolsTest, TheScrubAndPlayToolsMakeNoManipulatorAndSizeLikeTheSelectTool)
{
    for (GTool* tool : {static_cast<GTool*>(new PScrubTool), static_cast<GTool*>(new PSpeakerTool)}) {
        FRef<GTool> keep = FRef<GTool>::adopt(tool);
        EXPECT_EQ(tool->createManipulator(viewer, UPoint(30, 30)), nullptr);
        EXPECT_TRUE(tool->getFlags() & GTool::kSizes);
        EXPECT_NE(tool->getCursor(UPoint()), nullptr);
    }
    FRef<PMuteTool> mute = FRef<PMuteTool>::adopt(new PMuteTool);
    EXPECT_FALSE(mute->getFlags() & GTool::kSizes);
}

// Receives the "Nudge" actions that the palette's buttons execute.
struct NudgeTarget : CmObject {
    std::vector<std::string> names;
    int32_t handleMessage(FMessage& message) override
    {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (!message.isId(kActionExecute) || !action || std::string(action->getCategory().getText()) != "Nudge")
            return 0;
        names.push_back(action->getName().getText());
        return 1;
    }
};

TEST_F(ToolsTest, TheNudgePalettesButtonsExecuteTheirCommandsOnPressOnly)
{
    ASSERT_TRUE(PNudgePalette::loadResources());
    FRef<PNudgePalette> palette = FRef<PNudgePalette>::adopt(new PNudgePalette(UPoint(10, 10), nullptr));
    EXPECT_EQ(palette->getSize().getWidth(), 200);
    std::vector<UIconSwitch*> buttons;
    for (UView* child = palette->getFirstView(); child; child = palette->getNextView(child))
        buttons.push_back(fCast<UIconSwitch>(child));
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_EQ(buttons[5]->getSize().left, 120);
    EXPECT_STREQ(buttons[0]->getTooltip(), "Trim Start Left");
    EXPECT_EQ(PNudgePalette::getButtonTitle(999), nullptr);

    NudgeTarget target;
    GCommandHandlers::addHandler(&target);
    for (UIconSwitch* button : buttons) {
        button->getValueObject()->setUserValue(1);
        button->getValueObject()->setUserValue(0); // the release
    }
    (void)GCommandHandlers::removeHandler(&target);
    EXPECT_EQ(target.names, (std::vector<std::string>{"Start Left", "Start Right", "Left", "Right", "End Left",
                                                      "End Right"}));
    EXPECT_NE(GCommandManager::get().findCommand("Nudge", "Graphical Bottom"), nullptr);
    EXPECT_TRUE(PNudgePalette::releaseResources());
}
