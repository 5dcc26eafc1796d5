// Views bound to a model with their layers, and the viewer: its tool, selection, unit, mouse
// presses turned into manipulations, modifier keys and the Edit command queries.
#include "frame/graphed/edit/gview.h"

#include <algorithm>
#include <string>
#include <utility>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GView, 0)
OX_REGISTER_CLASS(GViewLayer, 0)
OX_REGISTER_CLASS(GViewer, 0)

namespace {

// One manipulation at a time in the whole program: the nested mouse loops must not start another.
bool gManipulating = false;

} // namespace

GView::GView(const URect& rect, CmObject* model) : UView(rect, nullptr) { setModel(model); }

// A copy shows the same model and has no layers of its own.
GView::GView(const GView& other) : UView(other) { setModel(other.model_.get()); }

GView::~GView() { setModel(nullptr); }

void GView::setModel(CmObject* model)
{
    if (model == model_.get())
        return;
    if (model_)
        model_->removeDependent(this);
    model_ = FRef<CmObject>::retain(model);
    if (model_)
        model_->addDependent(this);
}

bool GView::addLayer(GViewLayer* layer)
{
    if (!layer)
        return false;
    layers_.push_back(layer);
    return addView(layer);
}

GViewLayer* GView::findLayer(intptr_t tag) const
{
    for (GViewLayer* layer : layers_)
        if (layer->getTag() == tag)
            return layer;
    return nullptr;
}

bool GView::removeLayer(GViewLayer* layer)
{
    std::erase(layers_, layer);
    return removeView(layer);
}

bool GView::removeLayerByTag(intptr_t tag)
{
    GViewLayer* layer = findLayer(tag);
    return layer ? removeLayer(layer) : false;
}

bool GView::showLayer(intptr_t tag)
{
    GViewLayer* layer = findLayer(tag);
    return layer ? layer->show() : false;
}

bool GView::hideLayer(intptr_t tag)
{
    GViewLayer* layer = findLayer(tag);
    return layer ? layer->hide() : false;
}

bool GView::isLayerVisible(intptr_t tag) const
{
    GViewLayer* layer = findLayer(tag);
    return layer ? (layer->getFlags() & kVisible) != 0 : false;
}

int32_t GView::handleMessage(FMessage&) { return 0; }

void GView::update(CmObject* sender, int32_t code)
{
    if (sender && sender->isKindOf<UValue>()) {
        auto* value = static_cast<UValue*>(sender);
        if (GViewLayer* layer = findLayer(value->getTag())) {
            if (value->getValue() != 0)
                layer->show();
            else
                layer->hide();
            return;
        }
    }
    UView::update(sender, code);
}

GViewLayer::GViewLayer(const URect& rect, intptr_t tag, bool visible) : UView(rect, nullptr), tag_(tag)
{
    if (!visible)
        setFlag(kVisible, false);
    setAttachment(0xF00);
}

bool GViewLayer::show()
{
    // The layer's own flag: a layer of a view outside any window can be shown too.
    if (getFlags() & kVisible)
        return true;
    UView::show(); // announces it attached again, so that it binds to its data
    if (isAttached())
        redraw();
    return true;
}

bool GViewLayer::hide()
{
    // Announced as removed (detached from its data) and the parent redrawn where it was.
    return UView::hide();
}

GViewer::GViewer() = default;
GViewer::GViewer(const URect& rect, CmObject* model) : GView(rect, model) {}

// A copy has no selection and no unit; it shares the tool (with a reference of its own).
GViewer::GViewer(const GViewer& other) : GView(other), tool_(other.tool_), viewerFlags_(other.viewerFlags_) {}

GViewer::~GViewer()
{
    if (selection_) {
        selection_->setActive(false);
        selection_.reset();
    }
    if (tool_) {
        if (tool_->getViewer() == this)
            tool_->setViewer(nullptr);
        tool_.reset();
    }
}

bool GViewer::isManipulating() { return gManipulating; }

void GViewer::setUnitController(GEditUnitController* unit)
{
    unit_ = unit;
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (child->isKindOf<GViewer>())
            static_cast<GViewer*>(child)->setUnitController(unit);
}

GEditController* GViewer::getEditController() const { return unit_ ? unit_->getController() : nullptr; }

void GViewer::setSelection(GSelection* selection)
{
    if (selection == selection_.get())
        return;
    selection_ = FRef<GSelection>::adopt(selection);
}

GSelection* GViewer::getSelection()
{
    if (!selection_)
        selection_ = FRef<GSelection>::adopt(createSelection());
    return selection_.get();
}

GSelection* GViewer::createSelection() { return new GSelectionList(this); }
CmObject* GViewer::createDragObject(GSelection*) { return nullptr; }
bool GViewer::selectionWillChange(GSelection*) { return false; }
bool GViewer::selectionChanged(GSelection*) { return false; }
bool GViewer::endManipulation(GManipulator*) { return false; }
bool GViewer::trackManipulation(GManipulator*, const UPoint&) { return false; }
bool GViewer::manipulateDirect(GManipulator*, const UPoint&) { return false; }
bool GViewer::snapPoint(UPoint&, CmObject*) { return true; }
CmObject* GViewer::findObjectAt(const UPoint&) { return nullptr; }
bool GViewer::findObjectsInRect(const URect&, CmContainer&) { return false; }
bool GViewer::getObjectRect(CmObject*, URect&) { return false; }
bool GViewer::getSelectionRect(GSelection*, URect&) { return false; }
bool GViewer::setCurrentObject(CmObject*) { return false; }
bool GViewer::canDropObject(const UPoint&, CmObject*) { return false; }
bool GViewer::getFeedbackText(const UPoint&, UDragPack*, CmCString&) { return false; }
bool GViewer::getDragOffset(const UPoint&, UDragPack*, UPoint&) { return false; }

GManipulator* GViewer::forwardToViewerAt(GTool* tool, const UPoint& where)
{
    if (getViewCount() == 0)
        return nullptr;
    UView* child = findViewAt(where, false);
    if (!child || child == this || !child->isKindOf<GViewer>() || !child->isVisible())
        return nullptr;
    UPoint inner(where);
    child->parentToLocal(inner);
    return static_cast<GViewer*>(child)->forwardToViewerAt(tool, inner);
}

GTool* GViewer::getTool() const
{
    if (tool_)
        return tool_.get();
    UView* parent = getParent();
    return parent && parent->isKindOf<GViewer>() ? static_cast<GViewer*>(parent)->getTool() : nullptr;
}

GSelection* GViewer::setTool(GTool* tool)
{
    bool replace = false;
    if (selection_ && tool) {
        const uint32_t mask = tool->getSelectionMask();
        if (mask != 0 && (mask & selection_->getKind()) == 0) {
            selectionWillChange(selection_.get());
            selection_->removeAll();
            replace = true;
        }
    }
    FRef<GTool> kept = FRef<GTool>::retain(tool); // before the old one goes, in case they are the same
    if (tool_)
        tool_->setViewer(nullptr);
    tool_ = std::move(kept);
    if (replace) {
        selection_->setActive(false);
        selection_.reset();
    }
    if (tool) {
        setWantsFocus(true);
        tool->setViewer(this);
    }
    if (replace)
        selection_ = FRef<GSelection>::adopt(createSelection());
    return replace ? selection_.get() : nullptr;
}

bool GViewer::onMouseDown(const UPoint& where)
{
    GTool* found = getTool();
    if (!found)
        return false;
    if (gManipulating)
        return true;
    gManipulating = true;
    FRef<GTool> tool = FRef<GTool>::retain(found); // the press may change tools
    GManipulator* manipulator = forwardToViewerAt(tool.get(), where);
    if (!manipulator)
        manipulator = tool->createManipulator(this, where);
    bool result = false;
    if (manipulator) {
        GEditController* controller = (manipulator->getFlags() & GManipulator::kTellController) ? getEditController() : nullptr;
        if (controller)
            controller->setManipulating(true);
        const bool finish = manipulator->track();
        if (controller)
            controller->setManipulating(false);
        if (finish) {
            if (GManipulationFinisher* finisher = manipulator->getFinisher()) {
                result = finisher->finish(manipulator);
            } else {
                GViewer* owner = manipulator->getViewer() ? manipulator->getViewer() : this;
                result = owner->endManipulation(manipulator);
                if (!result)
                    result = tool->endManipulation(manipulator);
            }
        } else {
            result = true;
        }
        manipulator->release();
    }
    gManipulating = false;
    return result;
}

bool GViewer::onMouseMove(const UPoint& where)
{
    if (GTool* tool = getTool())
        tool->mouseMoved(where, true);
    return false;
}

bool GViewer::onMouseEnter(const UPoint& where)
{
    if (GTool* tool = getTool()) {
        if (UController* controller = UController::get()) {
            tool->setModifiers(controller->getModifiers());
            controller->setCursor(tool->getCursor(where), this);
        }
    }
    return true;
}

bool GViewer::onMouseExit(const UPoint& where)
{
    if (GTool* tool = getTool()) {
        tool->setModifiers(0);
        tool->mouseMoved(where, false);
    }
    return true;
}

bool GViewer::modifierKey(const UKeyCode& key, bool down)
{
    GTool* tool = getTool();
    if (!tool || key.character != 0)
        return false;
    const int32_t bit = key.code == 54 ? 1 : key.code == 55 ? 4 : key.code == 56 ? 2 : 0;
    if (!bit)
        return false;
    const int32_t before = tool->getModifiers();
    tool->setModifiers(down ? (before | bit) : (before & ~bit));
    if (tool->getModifiers() != before) {
        UPoint where;
        getMousePosition(where);
        tool->mouseMoved(where, true);
    }
    return true;
}

bool GViewer::onKeyDown(const UKeyCode& key)
{
    modifierKey(key, true);
    return GView::onKeyDown(key);
}

bool GViewer::onKeyUp(const UKeyCode& key)
{
    modifierKey(key, false);
    return GView::onKeyUp(key);
}

void GViewer::attached(UView* parent)
{
    if (parent && parent->isKindOf<GViewer>()) {
        unit_ = static_cast<GViewer*>(parent)->getUnitController();
    } else if (parent) {
        UView* frame = parent;
        while (frame && !frame->isKindOf<GEditFrame>())
            frame = frame->getParent();
        if (frame)
            if (GEditUnitController* unit = static_cast<GEditFrame*>(frame)->getUnit())
                unit->addView(this);
    }
    GView::attached(parent);
}

void GViewer::removed(UView* parent)
{
    if (unit_) {
        if (!unit_->removeView(this))
            unit_ = nullptr; // a nested viewer only borrowed its parent's unit
    }
    GView::removed(parent);
}

int32_t GViewer::handleMessage(FMessage& message)
{
    if (!message.isId(kActionQueryState))
        return 0;
    auto* action = static_cast<GAction*>(message.getObject("Action"));
    if (!action)
        return -1;
    if (std::string(action->getCategory().getText() ? action->getCategory().getText() : "") != "Edit")
        return 0;
    const std::string name = action->getName().getText() ? action->getName().getText() : "";
    if (name == "Select All")
        return getSelection() ? 1 : 0;
    if (name == "Delete" || name == "Cut" || name == "Copy" || name == "Select None")
        return selection_ && selection_->getCount() > 0 ? 1 : 0;
    if (name == "Paste") {
        // The clipboard holds texts only: anything on it counts as something to paste.
        std::string text;
        return UClipboard::getText(text) ? 1 : 0;
    }
    return 0;
}
