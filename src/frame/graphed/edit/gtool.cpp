// The tools of the framework: the base, selecting (with its drag and drop and its modifier
// categories), sizing, drawing and line drawing.
#include "frame/graphed/edit/gtool.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gsizemanipulator.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"

OX_UNREGISTERED_CLASS(GTool)
OX_UNREGISTERED_CLASS(GSelectTool)
OX_UNREGISTERED_CLASS(GSizeTool)
OX_UNREGISTERED_CLASS(GDrawTool)
OX_UNREGISTERED_CLASS(GLineTool)

namespace {

UTranslatableString gObjectSelection("Object Selection");
UTranslatableString gSizeObjects("Size Objects");
UTranslatableString gDraw("Draw");
UTranslatableString gLine("Line");

int32_t heldNow()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

int32_t dragModifier(const char* action, int32_t fallback)
{
    GEditModifiers* category = GEditModifierPool::getGlobal().findModifiers("Drag & Drop");
    return category ? category->getModifier(action) : fallback;
}

// Empties the selection and selects one object, silently in between.
void selectOnly(GViewer* viewer, GSelection* selection, CmObject* object)
{
    selection->setActive(false);
    viewer->selectionWillChange(selection);
    selection->removeAll();
    selection->add(object);
    selection->setActive(true);
    viewer->selectionChanged(selection);
}

} // namespace

UBitmap* gToolBitmap(const char* name)
{
    // The skin's tool bitmaps, owned by the skin description (a button retains its own): without
    // a skin there are none, and buttons show the tool's title instead.
    UIWizard* wizard = UIWizard::getExisting();
    return wizard ? wizard->getDescription()->getBitmap(name) : nullptr;
}

GManipulator* GTool::createManipulator(GViewer*, const UPoint&) { return nullptr; }
bool GTool::endManipulation(GManipulator* manipulator) { return manipulator ? manipulator->finish() : false; }
void GTool::mouseMoved(const UPoint&, bool) {}
UCursor* GTool::getCursor(const UPoint&) { return UCursor::get(0); }
UBitmap* GTool::getIcon() { return nullptr; }
const char* GTool::getTitle() { return nullptr; }

GSelectTool::GSelectTool(GViewer* viewer, bool hidden) : GTool(viewer)
{
    flags_ = kSizes | (hidden ? kNotInMenu : 0);
}

UCursor* GSelectTool::getCursor(const UPoint&) { return UCursor::get(cursorState_ == 1 ? 6 : cursorState_ == 2 ? 7 : 0); }
UBitmap* GSelectTool::getIcon() { return gToolBitmap("bmArrowIcon"); }
const char* GSelectTool::getTitle() { return gObjectSelection.getText(); }

bool GSelectTool::setCursorState(int32_t state)
{
    if (state == cursorState_)
        return false;
    cursorState_ = state;
    return true;
}

void GSelectTool::mouseMoved(const UPoint& where, bool inside)
{
    GTool::mouseMoved(where, inside);
    if (!inside && setCursorState(0) && viewer_)
        if (UController* controller = UController::get())
            controller->setCursor(UCursor::get(0), viewer_);
}

void GSelectTool::selectObject(CmObject* object, bool reduce)
{
    GSelection* selection = viewer_ ? viewer_->getSelection() : nullptr;
    if (!selection)
        return;
    if (selection->contains(object) && (!reduce || selection->getCount() < 2))
        return;
    selection->setActive(false);
    if (selection->contains(object))
        selection->remove(object);
    viewer_->selectionWillChange(selection);
    selection->removeAll();
    selection->add(object);
    selection->setActive(true);
    viewer_->selectionChanged(selection);
}

GManipulator* GSelectTool::rubberBand(GViewer* viewer, const UPoint& where, bool keep)
{
    GSelection* selection = viewer->getSelection();
    if (!keep) {
        viewer->selectionWillChange(selection);
        selection->removeAll();
    }
    return new GSelectManipulator(viewer, where, selection);
}

GManipulator* GSelectTool::createManipulator(GViewer* viewer, const UPoint& where)
{
    GSelection* selection = viewer ? viewer->getSelection() : nullptr;
    if (!selection)
        return nullptr;
    UController* controller = UController::get();
    const int32_t held = heldNow();
    const bool alt = (held & 2) != 0, shift = (held & 1) != 0;
    CmObject* object = viewer->findObjectAt(where);
    viewer->setCurrentObject(object);
    if (!object)
        return rubberBand(viewer, where, (heldNow() & 1) != 0);
    if (shift && !alt) {
        if (controller && controller->detectDrag())
            return rubberBand(viewer, where, (heldNow() & 1) != 0);
        if (selection->contains(object)) {
            selection->setActive(false);
            viewer->selectionWillChange(selection);
            selection->remove(object);
            selection->setActive(true);
            viewer->selectionChanged(selection);
        } else {
            selection->add(object);
            viewer->selectionChanged(selection);
        }
        if (controller && controller->detectDoubleClick()) {
            selectObject(object, true);
            FRef<GCommand> command = FRef<GCommand>::adopt(new GCommand("MIDI", "Pitch Selection", static_cast<const char*>(nullptr)));
            command->execute(0);
        }
        return nullptr;
    }
    selectObject(object, false);
    const bool ctrl = (heldNow() & 4) != 0;
    if (!alt && !ctrl && controller && controller->detectDoubleClick()) {
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Open"));
        if (selection->getCount() == 1)
            action->addObject("Object", object, false);
        FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(kActionExecute));
        message->setObject("Action", action.get(), false);
        const bool handled = viewer->handleMessage(*message) > 0;
        return new GNullManipulator(handled);
    }
    if (controller && controller->detectDrag()) {
        int32_t options = UDragPack::kConstrainable | UDragPack::kConstrainable2 | UDragPack::kCopyInSource;
        GEditModifiers* category = GEditModifierPool::getGlobal().findModifiers("Drag & Drop");
        const int32_t keys = heldNow();
        if (category && keys && (keys & category->getModifier("Constraint Direction")))
            options |= UDragPack::kAlwaysConstrained;
        // The package holds the selection for the drag; the viewer keeps owning it.
        selection->retain();
        FRef<UDragPack> pack = FRef<UDragPack>::adopt(new UDragPack(selection, viewer, options));
        if (category)
            pack->setKeyPolicy(new GDragModifierFilter(category->getModifier("Copy"), category->getModifier("Shared Copy"),
                                                       category->getModifier("Constraint Direction")));
        URect bounds;
        if (viewer->getSelectionRect(selection, bounds))
            pack->setFeedbackRect(bounds);
        static_cast<void>(pack->doDragDrop());
    } else {
        selectObject(object, true);
    }
    return new GNullManipulator(true);
}

void GSelectTool::registerDragModifiers(int32_t copy, int32_t sharedCopy, int32_t constraint)
{
    auto* category = new GEditModifiers("Drag & Drop");
    category->setModifier("Copy", copy);
    category->setModifier("Shared Copy", sharedCopy);
    category->setModifier("Constraint Direction", constraint);
    GEditModifierPool::getGlobal().addModifiers(category);
}

void GSelectTool::addModifier(const char* action, int32_t combination)
{
    GEditModifierPool& pool = GEditModifierPool::getGlobal();
    GEditModifiers* category = pool.findModifiers("Select Tool");
    if (!category) {
        category = new GEditModifiers("Select Tool");
        pool.addModifiers(category);
    }
    category->setModifier(action, combination);
}

bool GSelectTool::isModifierHeld(const char* action)
{
    GEditModifiers* category = GEditModifierPool::getGlobal().findModifiers("Select Tool");
    if (!category)
        return false;
    const int32_t combination = category->getModifier(action);
    return combination != 0 && combination == heldNow();
}

int32_t GSelectTool::getCopyModifier() { return dragModifier("Copy", 2); }
int32_t GSelectTool::getSharedCopyModifier() { return dragModifier("Shared Copy", 3); }
int32_t GSelectTool::getConstraintModifier() { return dragModifier("Constraint Direction", 4); }

bool GDragModifierFilter::isCopy(int32_t held) const
{
    return (copy_ != 0 && copy_ == held) || (sharedCopy_ != 0 && sharedCopy_ == held);
}

bool GDragModifierFilter::isConstrained(int32_t held) const { return constraint_ != 0 && (held & constraint_) == constraint_; }

GSizeTool::GSizeTool(GViewer* viewer, int32_t edges) : GTool(viewer), edges_(edges) { flags_ = kSizes; }

UBitmap* GSizeTool::getIcon() { return gToolBitmap("bmTrimIcon"); }
const char* GSizeTool::getTitle() { return gSizeObjects.getText(); }

int32_t GSizeTool::findEdge(const UPoint& where)
{
    CmObject* object = viewer_ ? viewer_->findObjectAt(where) : nullptr;
    URect r;
    if (!object || !viewer_->getObjectRect(object, r))
        return 0;
    if (edges_ == 1 || edges_ == 2 || edges_ == 4 || edges_ == 8)
        return edges_;
    auto part = [](int32_t edges, int32_t low, int32_t high, int32_t at, int32_t start, int32_t end) {
        if ((edges & low) && (edges & high))
            return at < start + (end - start) / 2 ? low : high;
        return edges & (low | high);
    };
    return part(edges_, 1, 4, where.x, r.left, r.right) | part(edges_, 2, 8, where.y, r.top, r.bottom);
}

UCursor* GSizeTool::getCursor(const UPoint& where)
{
    const int32_t edge = findEdge(where);
    return UCursor::get(edge == 1 || edge == 4 ? 6 : edge == 2 || edge == 8 ? 7 : 0);
}

GManipulator* GSizeTool::createManipulator(GViewer* viewer, const UPoint& where)
{
    GSelection* selection = viewer ? viewer->getSelection() : nullptr;
    CmObject* object = selection ? viewer->findObjectAt(where) : nullptr;
    if (!object)
        return nullptr;
    if (!selection->contains(object))
        selectOnly(viewer, selection, object);
    return viewer->forwardToViewerAt(this, where);
}

GManipulator* GDrawTool::createManipulator(GViewer* viewer, const UPoint& where)
{
    return new GDirectManipulator(viewer, where, 0, nullptr);
}

UCursor* GDrawTool::getCursor(const UPoint&) { return UCursor::get(11); }
UBitmap* GDrawTool::getIcon() { return gToolBitmap("bmDrawIcon"); }
const char* GDrawTool::getTitle() { return gDraw.getText(); }

GManipulator* GLineTool::createManipulator(GViewer* viewer, const UPoint& where) { return new GLineManipulator(viewer, where); }
UCursor* GLineTool::getCursor(const UPoint&) { return UCursor::get(1); }
UBitmap* GLineTool::getIcon() { return gToolBitmap("bmLineIcon"); }
const char* GLineTool::getTitle() { return gLine.getText(); }
