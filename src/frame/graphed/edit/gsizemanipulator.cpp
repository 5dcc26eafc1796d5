// Sizing objects at an edge with one band per object, and dragging a line; each ends in one action
// sent to the viewer.
#include "frame/graphed/edit/gsizemanipulator.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/graphed/edit/grubberband.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uctrler.h"

OX_UNREGISTERED_CLASS(GSizeManipulator)
OX_UNREGISTERED_CLASS(GLineManipulator)

namespace {

// Sends the action to the viewer as a request to carry it out.
int32_t sendAction(GViewer* viewer, GAction* action)
{
    if (!viewer)
        return 0;
    FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(kActionExecute));
    message->setObject("Action", action, false);
    return viewer->handleMessage(*message);
}

} // namespace

GSizeManipulator::GSizeManipulator(GViewer* viewer, const UPoint& press, int32_t edges, const URect& start,
                                   const URect& limit, CmObject* object)
    : GManipulator(viewer, press, nullptr), edges_(edges), anchor_(press), start_rect_(start), limit_(limit),
      object_(object), additional_(0, 10)
{
}

GSizeManipulator::GSizeManipulator(const GSizeManipulator& other)
    : GManipulator(other), edges_(other.edges_), offset_(other.offset_), anchor_(other.anchor_),
      start_rect_(other.start_rect_), current_(other.current_), limit_(other.limit_), object_(other.object_),
      additional_(other.additional_)
{
}

GSizeManipulator::~GSizeManipulator() { dropBands(); }

void GSizeManipulator::dropBands()
{
    for (Band& b : bands_)
        b.band->release();
    bands_.clear();
}

int32_t GSizeManipulator::getDeltaX() const
{
    URect now;
    getNewSize(now);
    return (edges_ & kLeft) ? now.left - start_rect_.left : (edges_ & kRight) ? now.right - start_rect_.right : 0;
}

int32_t GSizeManipulator::getDeltaY() const
{
    URect now;
    getNewSize(now);
    return (edges_ & kTop) ? now.top - start_rect_.top : (edges_ & kBottom) ? now.bottom - start_rect_.bottom : 0;
}

bool GSizeManipulator::isSnapping() const
{
    if (edges_ & kNoSnapping)
        return false;
    GEditModifiers* category = GEditModifierPool::getGlobal().findModifiers("Size Objects");
    if (!category)
        return true;
    UController* controller = UController::get();
    const int32_t held = controller ? controller->getModifiers() : 0;
    return (held & category->getModifier("Disable Snapping")) == 0;
}

bool GSizeManipulator::registerModifiers()
{
    auto* category = new GEditModifiers("Size Objects");
    category->setModifier("Disable Snapping", 4);
    GEditModifierPool::getGlobal().addModifiers(category);
    return true;
}

bool GSizeManipulator::track()
{
    if (!viewer_)
        return false;
    const int32_t style = (edges_ & kLeft) ? GRubberBand::kLeft : (edges_ & kRight) ? GRubberBand::kRight : 0;
    anchor_.x += offset_.x;
    anchor_.y += offset_.y;
    dropBands();
    auto addBand = [&](const URect& r, int32_t offset) {
        bands_.push_back(Band{new GRubberBand(viewer_, r, anchor_, style), offset});
    };
    if (edges_ & kSelection) {
        if (GSelection* selection = viewer_->getSelection()) {
            if (object_)
                addBand(start_rect_, 0);
            for (int32_t i = 0; i < selection->getCount(); ++i) {
                CmObject* other = selection->at(i);
                URect r;
                if (other == object_ || !viewer_->getObjectRect(other, r))
                    continue;
                const int32_t offset = (edges_ & kLeft) ? r.left - start_rect_.left
                                       : (edges_ & kRight) ? r.right - start_rect_.right : 0;
                addBand(r, offset);
            }
        }
    } else {
        addBand(start_rect_, 0);
    }
    if (!bands_.empty() && (object_ || !(edges_ & kSelection)))
        bands_.front().band->getRect(current_);

    UPoint m(start_.x + offset_.x, start_.y + offset_.y);
    UPoint last = m;
    URect visible;
    viewer_->getVisibleRect(visible);
    for (Band& b : bands_)
        b.band->show();
    manipulate(m, kManipulationFirst, true);
    bool outside = false, mayScroll = true;
    auto hideBands = [&] { for (Band& b : bands_) b.band->hide(); };
    auto showBands = [&] { for (Band& b : bands_) b.band->show(); };
    const bool horizontalEdge = (edges_ & (kLeft | kRight)) != 0;
    while (keepTracking()) {
        m = mouseNow();
        m.x += offset_.x;
        m.y += offset_.y;
        if (edges_ & kCancelOutside) {
            const bool now = horizontalEdge
                                 ? (m.y > start_rect_.bottom + 50 || m.y < start_rect_.top - 50)
                                 : (m.x > start_rect_.right + 50 || m.x < start_rect_.left - 50);
            if (now && !outside) {
                refreshFeedback(false, m);
                hideBands();
            } else if (!now && outside) {
                last = UPoint(-1, -1);
            }
            outside = now;
        }
        if (outside)
            continue;
        if (horizontalEdge)
            m.y = start_.y;
        else if (edges_ & (kTop | kBottom))
            m.x = start_.x;
        URect around(m.x - 10, m.y - 10, m.x + 10, m.y + 10);
        if (mayScroll && !visible.rectInside(around)) {
            refreshFeedback(false, m);
            hideBands();
            if (viewer_->makeRectVisible(around))
                viewer_->getVisibleRect(visible);
            else
                mayScroll = false;
            showBands();
            refreshFeedback(true, m);
        }
        // The action carries the mouse itself; its handler snaps and limits.
        if (edges_ & kLeft)
            current_.left = m.x;
        else if (edges_ & kRight)
            current_.right = m.x;
        if (isSnapping()) {
            UPoint snap(m.x, 0);
            viewer_->snapPoint(snap, this);
            m.x = snap.x;
        }
        // An empty limit (no limit given) would pin the edge to one column: only a real one limits.
        if (!limit_.isEmpty())
            m.x = std::clamp(m.x, limit_.left, std::max(limit_.left, limit_.right));
        if (m.x != last.x || m.y != last.y) {
            mayScroll = true;
            hideBands();
            refreshFeedback(false, m);
            for (size_t i = 0; i < bands_.size(); ++i)
                bands_[i].band->trackTo(i == 0 ? m : UPoint(m.x + bands_[i].offset, m.y));
            manipulate(m, kManipulationTracking, true);
            last = m;
        }
    }
    hideBands();
    manipulate(m, kManipulationLast, true);
    return !outside;
}

bool GSizeManipulator::finish()
{
    if (GManipulator::finish())
        return true;
    URect now, old;
    getNewSize(now);
    getOldSize(old);
    if (now.isEqual(old))
        return true;
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Size"));
    // The action owns its rectangles (plain objects: it deletes them with the attributes).
    action->addObject("NewSize", new URect(now), true);
    action->addObject("OldSize", new URect(old), true);
    if (edges_ & kAlternative)
        action->addInt("Alternative", 1);
    if (!isSnapping())
        action->addInt("No Snapping", 1);
    if (object_)
        action->addObject("Object", object_, false);
    if (additional_.getCount() > 0)
        action->addObject("Additional Objects", &additional_, false);
    if (edges_ & kSelection)
        action->addInt("SizeSelection", 1);
    if (!limit_.isEmpty())
        action->addObject("MaxSize", new URect(limit_), true);
    sendAction(viewer_, action.get());
    // The list dies with the manipulator while the action may be kept for undo.
    action->removeAttribute("Additional Objects");
    return true;
}

GLineManipulator::GLineManipulator(GViewer* viewer, const UPoint& press)
    : GManipulator(viewer, press, nullptr), end_(press)
{
}

const UPoint& GLineManipulator::getLeftPoint() const { return start_.x <= end_.x ? start_ : end_; }
const UPoint& GLineManipulator::getRightPoint() const { return start_.x <= end_.x ? end_ : start_; }

bool GLineManipulator::track()
{
    if (!viewer_)
        return false;
    URect visible;
    viewer_->getVisibleRect(visible);
    manipulate(start_, kManipulationFirst, true);
    FRef<GRubberBand> band =
        FRef<GRubberBand>::adopt(new GRubberBand(viewer_, URect(end_.x, end_.y, end_.x + 2, end_.y + 2), end_, GRubberBand::kLine));
    band->show();
    do {
        end_ = mouseNow() + offset_;
        if (!visible.pointInside(end_)) {
            band->hide();
            if (viewer_->makePointVisible(end_))
                viewer_->getVisibleRect(visible);
            band->trackTo(end_);
        }
        keepEndInside(visible);
        band->trackTo(end_);
        manipulate(end_, kManipulationTracking, true);
    } while (keepTracking());
    band->hide();
    manipulate(end_, kManipulationLast, true);
    return true;
}

void GLineManipulator::keepEndInside(const URect& visible)
{
    end_ = keptInside(end_, visible);
    if (limit_.getWidth() > 0 || limit_.getHeight() > 0)
        end_ = keptInside(end_, limit_);
}

bool GLineManipulator::finishBase()
{
    return GManipulator::finish() || !viewer_ || (end_.x == start_.x && end_.y == start_.y);
}

bool GLineManipulator::finish()
{
    if (GManipulator::finish())
        return true;
    FRef<UPoint> left = FRef<UPoint>::adopt(new UPoint(getLeftPoint()));
    FRef<UPoint> right = FRef<UPoint>::adopt(new UPoint(getRightPoint()));
    if (left->x == right->x && left->y == right->y)
        return true;
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "LineManipulation"));
    action->addObject("Start", left.get(), false);
    action->addObject("End", right.get(), false);
    sendAction(viewer_, action.get());
    action->removeAttribute("End");
    action->removeAttribute("Start");
    return true;
}

namespace {
const FInitializer sizeManipulatorInitializer(&GSizeManipulator::registerModifiers, "GSizeManipulator");
}
