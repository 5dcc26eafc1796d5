// A small rectangle editor built on the editing framework, for the tests: a model of rectangles and
// lines changed only through undoable actions, a viewer that selects, moves, duplicates, sizes and
// draws, a unit with a tool bar and a lane under a separator bar, and a pointer script that plays
// mouse gestures through the controller.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collect/cmcontainer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gsizemanipulator.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/graphed/edit/gview.h"
#include "frame/graphed/edit/useparatorview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ubrush.h"
#include "frame/values/ucolor.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umessagequeue.h"

namespace rectedit {

// One rectangle; items are never deleted while the model lives, so selections and undo states may
// point to them.
struct Item : CmObject {
    URect rect;
    explicit Item(const URect& r) : rect(r) {}
};

// What the model shows: the items in drawing order with their rectangles, and the lines.
struct State : FShared {
    std::vector<std::pair<Item*, URect>> items;
    std::vector<std::pair<UPoint, UPoint>> lines;
};

struct Model : FShared {
    std::vector<std::unique_ptr<Item>> all;
    std::vector<Item*> shown;
    std::vector<std::pair<UPoint, UPoint>> lines;
    int32_t applied = 0;

    Item* add(const URect& r)
    {
        all.push_back(std::make_unique<Item>(r));
        shown.push_back(all.back().get());
        return all.back().get();
    }
    State* snapshot() const
    {
        auto* state = new State;
        for (Item* item : shown)
            state->items.emplace_back(item, item->rect);
        state->lines = lines;
        return state;
    }
    void apply(const State& state)
    {
        shown.clear();
        for (const auto& [item, rect] : state.items) {
            item->rect = rect;
            shown.push_back(item);
        }
        lines = state.lines;
        ++applied;
        changed(1);
    }
    // Actions carry the states before and after; doing, undoing and redoing apply one of them.
    int32_t handleMessage(FMessage& message) override
    {
        auto* action = static_cast<GAction*>(message.getObject("Action"));
        auto* before = action ? static_cast<State*>(action->getObject("Before")) : nullptr;
        auto* after = action ? static_cast<State*>(action->getObject("After")) : nullptr;
        if (!before || !after)
            return 0;
        if (message.isId(kActionDo) || message.isId(kActionRedo)) {
            apply(*after);
            action->setReversible(true);
            return 1;
        }
        if (message.isId(kActionUndo)) {
            apply(*before);
            return 1;
        }
        return 0;
    }
};

class Viewer : public GViewer {
public:
    std::vector<std::string> log;
    Viewer(const URect& rect, Model* model) : GViewer(rect, model)
    {
        setViewerFlags(kTakesTools | kMovesVertically);
    }
    Model& model() const { return *static_cast<Model*>(getModel()); }

    CmObject* findObjectAt(const UPoint& where) override
    {
        for (auto it = model().shown.rbegin(); it != model().shown.rend(); ++it)
            if ((*it)->rect.pointInside(where))
                return *it;
        return nullptr;
    }
    bool findObjectsInRect(const URect& rect, CmContainer& into) override
    {
        for (Item* item : model().shown)
            if (rect.rectInside(item->rect))
                into.add(item);
        return into.getCount() > 0;
    }
    bool getObjectRect(CmObject* object, URect& out) override
    {
        for (Item* item : model().shown)
            if (item == object) {
                out = item->rect;
                return true;
            }
        return false;
    }
    bool getSelectionRect(GSelection* selection, URect& out) override
    {
        bool any = false;
        for (int32_t i = 0; selection && i < selection->getCount(); ++i) {
            URect r;
            if (!getObjectRect(selection->at(i), r))
                continue;
            if (any)
                out.join(r);
            else
                out = r;
            any = true;
        }
        return any;
    }
    bool selectionChanged(GSelection*) override
    {
        invalidate();
        return false;
    }
    void update(CmObject* sender, int32_t code) override
    {
        if (sender == getModel() || sender->isKindOf("GSelection")) {
            invalidate();
            return;
        }
        GViewer::update(sender, code);
    }
    // The size tool sizes the left or right edge of every selected item together.
    GManipulator* forwardToViewerAt(GTool* tool, const UPoint& where) override
    {
        if (!tool || !tool->isKindOf("GSizeTool"))
            return GViewer::forwardToViewerAt(tool, where);
        auto* object = static_cast<Item*>(findObjectAt(where));
        if (!object || !getSelection()->contains(object))
            return nullptr;
        const int32_t edge = static_cast<GSizeTool*>(tool)->findEdge(where) & 5;
        return new GSizeManipulator(this, where, (edge ? edge : 4) | GSizeManipulator::kSelection, object->rect, URect(), object);
    }
    // The draw tool draws a new rectangle from the press to the release.
    std::vector<std::pair<int32_t, UPoint>> directSteps; // state and point of each direct step
    bool manipulateDirect(GManipulator* manipulator, const UPoint& where) override
    {
        directSteps.emplace_back(manipulator->getState(), where);
        if (manipulator->getState() == kManipulationLast) {
            const UPoint& s = manipulator->getStartPoint();
            URect r(std::min(s.x, where.x), std::min(s.y, where.y), std::max(s.x, where.x), std::max(s.y, where.y));
            if (!r.isEmpty())
                edit([&](Model& m) { m.add(r); });
        }
        return true;
    }
    int32_t handleMessage(FMessage& message) override
    {
        auto* action = static_cast<GAction*>(message.getObject("Action"));
        if (!message.isId(kActionExecute) || !action || std::string(action->getCategory().getText()) != "Edit")
            return GViewer::handleMessage(message);
        const std::string name = action->getName().getText();
        log.push_back(action->getInt("LightCopy") ? name + " light" : name);
        GSelection* selection = getSelection();
        if (name == "Move" || name == "Duplicate") {
            auto* origin = static_cast<UPoint*>(action->getObject("Origin"));
            auto* destination = static_cast<UPoint*>(action->getObject("Destination"));
            const int32_t dx = destination->x - origin->x, dy = destination->y - origin->y;
            if (dx == 0 && dy == 0)
                return 0;
            std::vector<Item*> items;
            for (int32_t i = 0; i < selection->getCount(); ++i)
                items.push_back(static_cast<Item*>(selection->at(i)));
            edit([&](Model& m) {
                for (Item* item : items) {
                    URect r = item->rect;
                    r.offset(dx, dy);
                    if (name == "Duplicate")
                        m.add(r);
                    else
                        item->rect = r;
                }
            });
            return 1;
        }
        if (name == "Size") {
            auto* now = static_cast<URect*>(action->getObject("NewSize"));
            auto* old = static_cast<URect*>(action->getObject("OldSize"));
            const int32_t dLeft = now->left - old->left, dRight = now->right - old->right;
            std::vector<Item*> items;
            for (int32_t i = 0; i < selection->getCount(); ++i)
                items.push_back(static_cast<Item*>(selection->at(i)));
            edit([&](Model&) {
                for (Item* item : items) {
                    item->rect.left = std::min(item->rect.left + dLeft, item->rect.right - 1);
                    item->rect.right = std::max(item->rect.right + dRight, item->rect.left + 1);
                }
            });
            return 1;
        }
        if (name == "LineManipulation") {
            auto* start = static_cast<UPoint*>(action->getObject("Start"));
            auto* end = static_cast<UPoint*>(action->getObject("End"));
            edit([&](Model& m) { m.lines.emplace_back(*start, *end); });
            return 1;
        }
        return 0;
    }
    bool draw(const URect& update) override
    {
        UDrawPort port(this);
        port.setBrush(1);
        port.fillRect(URect(0, 0, getWidth(), getHeight()));
        GSelection* selection = getSelection();
        for (Item* item : model().shown) {
            const bool selected = selection && selection->contains(item);
            // Selected items blue, the others pale grey.
            port.setBrush(UBrush(UColor(selected ? 0x4f81bdu : 0xd0d0d0u)));
            port.fillRect(item->rect);
            port.setPen(0);
            port.frameRect(item->rect);
        }
        port.setPen(0);
        for (const auto& [from, to] : model().lines) {
            port.moveTo(from);
            port.lineTo(to);
        }
        return GViewer::draw(update); // the children: the rubber band's overlay among them
    }

    // One change of the model as one undoable action through the edit controller.
    template <class Change>
    void edit(Change change)
    {
        Model& m = model();
        FRef<State> before = FRef<State>::adopt(m.snapshot());
        change(m);
        FRef<State> after = FRef<State>::adopt(m.snapshot());
        m.apply(*before);
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Change"));
        action->setTarget(&m);
        action->addObject("Before", before.get(), true);
        action->addObject("After", after.get(), true);
        if (GEditController* controller = getEditController())
            controller->getActionProcessor()->perform(action.get());
    }
};

// The editor's one unit: a tool bar with the four tools, the rectangle viewer and, under a
// separator bar, a lane.
class Unit : public GEditUnitController {
public:
    Model* model;
    Viewer* viewer = nullptr;
    GViewer* lane = nullptr;
    USeparatorView* bar = nullptr;
    GToolGroup* group = nullptr;
    explicit Unit(Model* m) : model(m) {}

    UView* createView(const URect& rect) override
    {
        auto* frame = new GEditFrame(rect, this);
        const int32_t split = rect.getHeight() * 2 / 3;
        viewer = new Viewer(URect(0, 0, rect.getWidth(), split), model);
        lane = new GViewer(URect(0, split, rect.getWidth(), rect.getHeight()), nullptr);
        frame->addView(viewer);
        frame->addView(lane);
        bar = new USeparatorView(viewer, lane, USeparatorView::kStacked);
        frame->addView(bar);
        return frame;
    }
    UView* createToolBar() override
    {
        auto* toolBar = new UView(URect(0, 0, 300, 30), "Tool Bar");
        group = new GToolGroup(0);
        group->addTool(new GSelectTool);
        group->addTool(new GSizeTool(nullptr, 5));
        group->addTool(new GLineTool);
        group->addTool(new GDrawTool);
        toolBar->addView(group);
        return toolBar;
    }
    bool getTitle(CmCString& out) override
    {
        out = "Rectangles";
        return true;
    }
};

class Editor : public GEditController {
public:
    Model* model = new Model;
    Unit* unit = new Unit(model);
    Editor()
    {
        addUnit(unit);
        setActionProcessor(new GActionProcessor);
    }
    ~Editor() override { model->release(); }
    GActionProcessor& history() const { return *static_cast<GActionProcessor*>(getActionProcessor()); }
};

// The keys and buttons held now, as the controller's input source reports them.
struct HeldInput : UMessageQueue {
    int32_t modifiers = 0;
    UController* controller = nullptr;
    HeldInput() : UMessageQueue([] { return int64_t(0); }) {}
    int32_t getModifiersNow() const override { return modifiers; }
    int32_t getMouseButtonsNow() const override { return controller ? controller->getMouseButtons() : 0; }
    UPoint getMousePositionNow() const override { return controller ? controller->getMousePosition() : UPoint(); }
};

// Moves the held mouse along a path, one point per idle step, then lets the button go.
struct PointerScript : CmObject {
    UController& controller;
    int32_t& modifiers; // where the input source reads the keys held
    std::deque<std::pair<UPoint, int32_t>> path; // screen point, keys held
    std::function<void()> atEnd;                 // called once, before the button goes up
    PointerScript(UController& c, int32_t& keys) : controller(c), modifiers(keys) { controller.addIdleListener(this); }
    ~PointerScript() override { controller.removeIdleListener(this); }
    int32_t handleMessage(FMessage& message) override
    {
        if (message.getId() != 1000)
            return 0;
        if (path.empty()) {
            if (atEnd) {
                auto call = std::move(atEnd);
                atEnd = nullptr;
                call();
            }
            controller.setMouseState(controller.getMousePosition(), 0);
        } else {
            controller.setMouseState(path.front().first, 1);
            modifiers = path.front().second;
            path.pop_front();
        }
        return 0;
    }
};

// Presses in a view at a local point, holding the keys, and drags through the local points (the
// last one is where the button goes up). Answers the press's result.
inline bool gesture(UController& controller, int32_t& modifiers, UView* view, UPoint from,
                    const std::vector<UPoint>& through, int32_t keys = 0, std::function<void()> atEnd = nullptr)
{
    UPoint start(from);
    view->localToScreen(start);
    controller.setLastClickPosition(start);
    controller.setMouseState(start, 1);
    modifiers = keys;
    PointerScript script(controller, modifiers);
    script.atEnd = std::move(atEnd);
    for (UPoint p : through) {
        view->localToScreen(p);
        // Each point is held for two idle steps, so that loops that look twice see it.
        script.path.emplace_back(p, keys);
        script.path.emplace_back(p, keys);
    }
    const bool result = view->onMouseDown(from);
    controller.setMouseState(controller.getMousePosition(), 0);
    modifiers = 0;
    return result;
}

} // namespace rectedit
