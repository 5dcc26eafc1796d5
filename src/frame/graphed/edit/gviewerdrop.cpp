// Drag and drop of a viewer: accepting packs, the feedback outline, the drop of its own selection
// as one "Move" or "Duplicate" action, and packs converted for targets without selections.
#include <algorithm>

#include "collect/cmlinkedlist.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gselectiondragfeedback.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"

namespace {

GSelection* selectionIn(UDragPack* pack)
{
    return static_cast<GSelection*>(pack->getObject(0, "GSelection"));
}

// Empties the pack (it releases its items) and hands it the objects, each with a new reference.
void refill(UDragPack* pack, const std::vector<CmObject*>& objects)
{
    std::vector<CmObject*> kept;
    for (CmObject* object : objects) {
        object->retain();
        kept.push_back(object);
    }
    pack->removeAllItems();
    for (CmObject* object : kept)
        pack->addItem(object);
}

} // namespace

bool GViewer::onDragEnter(UDragPack* pack, const UPoint& where)
{
    CmCString text;
    URect r;
    if (pack->isSource(this) || getFeedbackText(where, pack, text) || getObjectRect(pack, r)) {
        if (GEditController* controller = getEditController())
            controller->setManipulating(true);
        pack->setFeedback(new GSelectionDragFeedback(this, *pack));
        return true;
    }
    return canAcceptDrop(where, pack);
}

bool GViewer::onDragOver(const UPoint& where, UDragPack* pack) { return canAcceptDrop(where, pack); }

bool GViewer::onDragLeave(UDragPack*, const UPoint&)
{
    if (GEditController* controller = getEditController())
        controller->setManipulating(false);
    return true;
}

bool GViewer::canAcceptDrop(const UPoint& where, UDragPack* pack)
{
    if (pack->isSource(this))
        return true;
    GSelection* selection = selectionIn(pack);
    if (!selection) {
        if (pack->countItems() == 0)
            return true;
        for (int32_t i = pack->countItems() - 1; i >= 0; --i)
            if (CmObject* object = pack->getObject(i, "CmObject"); object && canDropObject(where, object))
                return true;
        return false;
    }
    GViewer* source = selection->getViewer();
    if (!source)
        return false;
    if (CmObject* stand = source->createDragObject(selection)) {
        refill(pack, {stand});
        stand->release();
        return canDropObject(where, stand);
    }
    if (selection->getKind() == GSelection::kRangeKind) {
        URect r;
        CmLinkedList found;
        if (!source->getSelectionRect(selection, r) || !source->findObjectsInRect(r, found))
            return false;
        for (int32_t i = 0; i < found.getCount(); ++i)
            if (canDropObject(where, found.at(i)))
                return true;
        return false;
    }
    for (int32_t i = 0; i < selection->getCount(); ++i)
        if (canDropObject(where, selection->at(i)))
            return true;
    return false;
}

bool GViewer::convertDragPack(UDragPack* pack)
{
    GSelection* selection = pack->isSource(this) ? nullptr : selectionIn(pack);
    GViewer* source = selection ? selection->getViewer() : nullptr;
    if (!source || selection->getCount() == 0)
        return false;
    if (CmObject* stand = source->createDragObject(selection)) {
        refill(pack, {stand});
        stand->release();
        return true;
    }
    std::vector<CmObject*> objects;
    if (selection->getKind() == GSelection::kRangeKind) {
        URect r;
        CmLinkedList found;
        if (!source->getSelectionRect(selection, r) || !source->findObjectsInRect(r, found))
            return true;
        for (int32_t i = 0; i < found.getCount(); ++i)
            objects.push_back(found.at(i));
    } else {
        for (int32_t i = 0; i < selection->getCount(); ++i)
            objects.push_back(selection->at(i));
    }
    refill(pack, objects);
    return true;
}

bool GViewer::onDrop(const UPoint& where, UDragPack* pack)
{
    if (!pack->isSource(this))
        return false;
    const UPoint grab = GSelectionDragFeedback::computeGrabOffset(this, *pack, nullptr, nullptr);
    UController* controller = UController::get();
    const int32_t held = (controller ? controller->getModifiers() : 0) & ~GSelectTool::getConstraintModifier();
    const bool shared = held != 0 && held == GSelectTool::getSharedCopyModifier();
    const bool copy = held != 0 && (held == GSelectTool::getCopyModifier() || shared);
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", copy ? "Duplicate" : "Move"));
    if (shared)
        action->addInt("LightCopy", 1);
    // The action owns the two points (plain objects: it deletes them with the attributes).
    auto* origin = new UPoint(pack->getStartPoint());
    auto* destination = new UPoint(where);
    origin->x -= grab.x;
    destination->x -= grab.x;
    if (getViewerFlags() & kMovesVertically) {
        origin->y -= grab.y;
        destination->y = std::max(0, destination->y - grab.y);
    }
    if (pack->getFlags() & UDragPack::kHoldY)
        destination->y = origin->y;
    if (pack->getFlags() & UDragPack::kHoldX)
        destination->x = origin->x;
    FRef<URect> size = FRef<URect>::adopt(new URect(pack->getFeedbackRect()));
    action->addObject("Origin", origin, true);
    action->addObject("Destination", destination, true);
    action->addObject("Pack Size", size.get(), false);
    FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(kActionExecute));
    message->setObject("Action", action.get(), false);
    const int32_t answer = handleMessage(*message);
    action->removeAttribute("Origin");
    action->removeAttribute("Destination");
    action->removeAttribute("Pack Size");
    return answer >= 1;
}

UPoint GSelectionDragFeedback::computeGrabOffset(GViewer* viewer, UDragPack& pack, UPoint* extentOut, UPoint* destinationOut)
{
    UPoint grab, extent, destination;
    URect r;
    if (viewer->getSelectionRect(viewer->getSelection(), r)) {
        pack.setFeedbackRect(r);
        static_cast<void>(viewer->getDragOffset(UPoint(r.left, r.top), &pack, extent));
        const UPoint s = pack.getStartPoint();
        grab.x = s.x - (r.left + extent.x);
        destination.x = s.x - grab.x;
        if (viewer->getViewerFlags() & GViewer::kMovesVertically) {
            grab.y = s.y - (r.top + extent.y);
            destination.y = s.y - grab.y;
        } else {
            UPoint snapped(s);
            viewer->snapPoint(snapped, &pack);
            extent.y = snapped.y - r.top;
            grab.y = s.y - snapped.y;
            destination.y = snapped.y;
        }
    }
    if (extentOut)
        *extentOut = extent;
    if (destinationOut)
        *destinationOut = destination;
    return grab;
}

GSelectionDragFeedback::GSelectionDragFeedback(GViewer* viewer, UDragPack& pack) : viewer_(viewer)
{
    if (!pack.isSource(viewer)) {
        URect r;
        if (viewer->getObjectRect(&pack, r))
            extent_ = UPoint(r.getWidth(), r.getHeight());
        return;
    }
    grabOffset_ = computeGrabOffset(viewer, pack, &extent_, &destination_);
}

bool GSelectionDragFeedback::computeDestination(UDragPack& pack, const UPoint& mouse, UPoint& destination)
{
    UPoint p(mouse.x - grabOffset_.x, mouse.y);
    if (viewer_->getViewerFlags() & GViewer::kMovesVertically)
        p.y -= grabOffset_.y;
    viewer_->snapPoint(p, &pack);
    if (pack.getFlags() & UDragPack::kHoldX)
        p.x = pack.getStartPoint().x - grabOffset_.x;
    if (pack.getFlags() & UDragPack::kHoldY)
        p.y = pack.getStartPoint().y - grabOffset_.y;
    const bool differs = p.x != destination_.x || p.y != destination_.y;
    destination_ = p;
    destination = p;
    return differs;
}

void GSelectionDragFeedback::getOutline(UDragPack& pack, URect& out, bool draw)
{
    if (pack.isSource(viewer_)) {
        const URect& r = pack.getFeedbackRect();
        out = URect(destination_.x - extent_.x, std::max(0, destination_.y - extent_.y), 0, 0);
        out.right = out.left + r.getWidth();
        out.bottom = out.top + r.getHeight();
    } else {
        out = URect(destination_.x, destination_.y, destination_.x + extent_.x, destination_.y + extent_.y);
    }
    if (!draw)
        return;
    UDrawPort port(viewer_);
    port.setPen(0);
    port.moveTo(UPoint(out.left, out.top));
    port.lineTo(UPoint(out.right - 1, out.top));
    port.lineTo(UPoint(out.right - 1, out.bottom - 1));
    port.lineTo(UPoint(out.left, out.bottom - 1));
    port.lineTo(UPoint(out.left, out.top));
}

bool GSelectionDragFeedback::getTextRect(URect& out)
{
    if (!text_.getText() || !*text_.getText())
        return false;
    UDrawPort port(viewer_);
    port.setFont(UScheme::getDefaultScheme()->getFont(5));
    URect bounds;
    port.getTextBounds(text_.getText(), bounds);
    out = URect(mouse_.x + 5, mouse_.y - 3 - bounds.getHeight(), mouse_.x + 5 + bounds.getWidth() + 10, mouse_.y - 3);
    return true;
}

void GSelectionDragFeedback::drawText(UView* view, bool draw)
{
    URect box;
    if (!getTextRect(box))
        return;
    if (!draw) {
        view->redraw(box);
        return;
    }
    UDrawPort port(view);
    port.setFont(view->getScheme()->getFont(5));
    port.setBrush(1);
    port.fillRect(box);
    port.setPen(0);
    port.frameRect(box);
    port.drawText(text_.getText(), box, 0, 0);
}

void GSelectionDragFeedback::show(UDragPack& pack, UView* target)
{
    UPoint mouse;
    viewer_->getMousePosition(mouse);
    UPoint destination;
    computeDestination(pack, mouse, destination);
    mouse_ = mouse;
    URect outline;
    computeFeedback(pack, outline, true);
    drawnRect_ = outline;
    text_ = "";
    if (viewer_->getFeedbackText(destination_, &pack, text_)) {
        URect box;
        if (getTextRect(box)) {
            drawText(target ? target : viewer_, true);
            drawnRect_.join(box);
        }
    }
    URect visible;
    if (viewer_->getVisibleRect(visible))
        drawnRect_.intersect(visible);
}

void GSelectionDragFeedback::hide(UDragPack&, UView*)
{
    if (drawnRect_.isEmpty())
        return;
    UController* controller = UController::get();
    if (controller && controller->getMouseButtons())
        viewer_->redraw(drawnRect_);
    else
        viewer_->invalidate(drawnRect_);
    drawnRect_ = URect();
}

void GSelectionDragFeedback::move(UDragPack& pack, UView* target, const UPoint&)
{
    hide(pack, target);
    show(pack, target);
}
