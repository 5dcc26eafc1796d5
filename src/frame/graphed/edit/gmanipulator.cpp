// The manipulator base with its mouse loop and hooks, the text feedback hook, and the null, direct
// and rubber-band selection manipulators.
#include "frame/graphed/edit/gmanipulator.h"

#include <algorithm>
#include <cstdlib>

#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/graphed/edit/grubberband.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"

OX_UNREGISTERED_CLASS(GManipulationHook)
OX_UNREGISTERED_CLASS(GStringFeedbackManipHook)
OX_UNREGISTERED_CLASS(GManipulator)
OX_UNREGISTERED_CLASS(GNullManipulator)
OX_UNREGISTERED_CLASS(GDirectManipulator)
OX_UNREGISTERED_CLASS(GSelectManipulator)

void GManipulationHook::manipulated(GManipulator*, const UPoint&) {}

GStringFeedbackManipHook::~GStringFeedbackManipHook() { delete provider_; }

void GStringFeedbackManipHook::manipulated(GManipulator* manipulator, const UPoint& where)
{
    GViewer* view = manipulator->getViewer();
    UView* window = view ? view->getWindow() : nullptr;
    if (!window || !window->isKindOf<UWindow>())
        return;
    auto* shown = static_cast<UWindow*>(window);
    const int32_t state = manipulator->getState();
    if ((state == kManipulationTracking || state == kManipulationLast) && !box_.isEmpty()) {
        shown->invalidate(box_);
        shown->paint(true);
        box_ = URect();
    }
    if (state == kManipulationLast || !provider_)
        return;
    CmCString text;
    if (!provider_->getFeedbackString(view, where, text))
        return;
    UPoint q(where);
    view->localToWindow(q);
    q.x += 15;
    q.y += 2;
    UDrawPort port(window);
    UFont font = view->getScheme()->getFont(5);
    port.setFont(font);
    URect box;
    port.getTextBounds(text.getText() ? text.getText() : "", box);
    box.left -= 5;
    box.right += 5;
    q.y += box.getHeight();
    box.moveTo(q);
    port.setBrush(1);
    port.fillRect(box);
    port.setPen(0);
    port.frameRect(box);
    port.drawText(text.getText() ? text.getText() : "", box, 0, 0);
    box_ = box;
}

GManipulator::GManipulator(GViewer* viewer, const UPoint& start, CmObject* target)
    : viewer_(viewer), target_(target), start_(start), state_(kManipulationFirst), flags_(kTellController), ownsHooks_(true)
{
    hooks_.reserve(10);
}

GManipulator::GManipulator(const GManipulator& other)
    : FShared(other), viewer_(other.viewer_), finisher_(other.finisher_), target_(other.target_), start_(other.start_),
      state_(other.state_), flags_(other.flags_), ownsHooks_(true)
{
    // The copy owns copies of the hooks, so that each list deletes only its own.
    for (GManipulationHook* hook : other.hooks_)
        hooks_.push_back(static_cast<GManipulationHook*>(hook->clone()));
}

GManipulator::~GManipulator()
{
    if (ownsHooks_)
        for (GManipulationHook* hook : hooks_)
            delete hook;
}

bool GManipulator::track() { return true; }

bool GManipulator::finish() { return finisher_ ? finisher_->finish(this) : false; }

void GManipulator::addHook(GManipulationHook* hook)
{
    if (hook)
        hooks_.push_back(hook);
}

void GManipulator::manipulate(const UPoint& where, int32_t state, bool tellViewer)
{
    state_ = state;
    if (tellViewer && viewer_)
        viewer_->trackManipulation(this, where);
    for (GManipulationHook* hook : hooks_)
        hook->manipulated(this, where);
}

void GManipulator::refreshFeedback(bool show, const UPoint& where)
{
    const int32_t saved = state_;
    state_ = show ? kManipulationTracking : kManipulationLast;
    for (GManipulationHook* hook : hooks_)
        if (hook->isKindOf<GStringFeedbackManipHook>())
            hook->manipulated(this, where);
    state_ = saved;
}

bool GManipulator::keepTracking() const
{
    UController* controller = UController::get();
    if (!controller || !viewer_ || UController::isQuitting())
        return false;
    controller->flushPaintAndTimers();
    if (viewer_->getMouseButtons() != 0)
        return !UController::isQuitting();
    // Released: the pointer may have moved on since it was last looked at (a busy program sees the
    // release late), so the loop takes one more pass at the place where the button went up.
    if (releaseSeen_)
        return false;
    releaseSeen_ = true;
    const UPoint before = mouseNow();
    controller->followPointer();
    const UPoint after = mouseNow();
    return after.x != before.x || after.y != before.y;
}

UPoint GManipulator::mouseNow() const
{
    UPoint p;
    if (viewer_)
        viewer_->getMousePosition(p);
    return p;
}

UPoint GManipulator::keptInside(UPoint point, const URect& area)
{
    point.x = std::clamp(point.x, area.left, std::max(area.left, area.right));
    point.y = std::clamp(point.y, area.top, std::max(area.top, area.bottom));
    return point;
}

GDirectManipulator::GDirectManipulator(GViewer* viewer, const UPoint& start, int32_t mode, CmObject* data)
    : GManipulator(viewer, start, nullptr), data_(data), mode_(mode)
{
}

bool GDirectManipulator::track()
{
    if (!viewer_)
        return false;
    auto ctrlHeld = [] { UController* c = UController::get(); return c && (c->getModifiers() & 4) != 0; };
    const bool constrainedFromStart = (mode_ & kConstrain) && ctrlHeld();
    UPoint first(start_.x + offset_.x, start_.y + offset_.y);
    URect visible;
    viewer_->getVisibleRect(visible);
    if (mode_ & kSnap)
        viewer_->snapPoint(first, this);
    viewer_->manipulateDirect(this, first);
    UPoint last = first;
    state_ = kManipulationTracking;
    enum { kNone, kHorizontal, kVertical } direction = kNone;
    bool mayScroll = true;
    while (keepTracking()) {
        UPoint p = mouseNow();
        p.x += offset_.x;
        p.y += offset_.y;
        if (mode_ & kSnap)
            viewer_->snapPoint(p, this);
        if (mode_ & kConstrain) {
            const int32_t dx = std::abs(start_.x - p.x), dy = std::abs(start_.y - p.y);
            const bool ctrl = ctrlHeld();
            if (constrainedFromStart || (direction == kNone && ctrl))
                direction = dx <= dy ? kVertical : kHorizontal;
            else if (direction != kNone && !ctrl)
                direction = kNone;
            if (direction == kHorizontal)
                p.y = start_.y;
            else if (direction == kVertical)
                p.x = start_.x;
        }
        if ((mode_ & kScroll) && mayScroll && !visible.pointInside(p)) {
            refreshFeedback(false, p);
            if (viewer_->makePointVisible(p))
                viewer_->getVisibleRect(visible);
            else
                mayScroll = false;
            refreshFeedback(true, p);
        }
        const UPoint inside = keptInside(p, visible);
        if (!(mode_ & kFreeHorizontal))
            p.x = inside.x;
        if (!(mode_ & kFreeVertical))
            p.y = inside.y;
        if (p.x != last.x || p.y != last.y) {
            viewer_->manipulateDirect(this, p);
            last = p;
            mayScroll = true;
        }
    }
    state_ = kManipulationLast;
    viewer_->manipulateDirect(this, last);
    return true;
}

GSelectManipulator::GSelectManipulator(GViewer* viewer, const UPoint& start, GSelection* selection)
    : GManipulator(viewer, start, selection)
{
    band_ = FRef<GRubberBand>::adopt(new GRubberBand(viewer, URect(start.x, start.y, start.x + 5, start.y + 5), start,
                                                     GRubberBand::kRight | GRubberBand::kBottom | GRubberBand::kMayCross));
}

GSelectManipulator::GSelectManipulator(const GSelectManipulator& other) : GManipulator(other)
{
    if (other.band_)
        band_ = FRef<GRubberBand>::adopt(static_cast<GRubberBand*>(other.band_->clone()));
}

GSelectManipulator::~GSelectManipulator()
{
    band_.reset();
}

void GSelectManipulator::getRect(URect& out) const
{
    if (band_)
        band_->getRect(out);
    else
        out = URect();
}

bool GSelectManipulator::track()
{
    if (!band_ || !viewer_)
        return false;
    UPoint p = start_;
    URect visible;
    viewer_->getVisibleRect(visible);
    band_->show();
    manipulate(start_, kManipulationFirst, true);
    while (keepTracking()) {
        p = mouseNow();
        if (!visible.pointInside(p)) {
            band_->hide();
            if (viewer_->makePointVisible(p))
                viewer_->getVisibleRect(visible);
            band_->show();
        }
        band_->trackTo(p);
        manipulate(p, kManipulationTracking, true);
    }
    band_->hide();
    manipulate(p, kManipulationLast, true);
    return true;
}

bool GSelectManipulator::finish()
{
    if (GManipulator::finish())
        return true;
    GSelection* selection = viewer_ ? viewer_->getSelection() : nullptr;
    if (!selection)
        return false;
    URect r;
    getRect(r);
    CmLinkedList found;
    if (!viewer_->findObjectsInRect(r, found))
        return false;
    for (int32_t i = 0; i < found.getCount(); ++i)
        selection->add(found.at(i));
    if (found.getCount() == 1)
        viewer_->setCurrentObject(found.at(0));
    viewer_->selectionChanged(selection);
    return true;
}
