// The erase, glue and mute gestures played with the mouse in a small rectangle editor, whose viewer
// deletes, glues and mutes through undoable actions; the hitpoint tool's modes.
#include <set>

#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/graphed/edit/rectedit.h"
#include "frame/gui/core/windowtestsupport.h"
#include "tools/perasetool.h"
#include "tools/pgluetool.h"
#include "tools/phitpointtool.h"
#include "tools/pmutemanipulator.h"

namespace {

// Touching objects count as found; deletions answer a target that performs them; glue joins the
// clicked rectangle with the next one to its right; mutes are kept in a set.
class ToolViewer : public rectedit::Viewer {
public:
    using rectedit::Viewer::Viewer;
    std::set<CmObject*> muted;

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
            if (name == "Mute Objects")
                muted.insert(item);
            else
                muted.erase(item);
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
