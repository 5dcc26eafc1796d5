// The range tool's press: draws a new range, extends or re-anchors one, moves one of its edges or
// toggles a row, snapping every time through the viewer.
#include "timeedit/editors/prangeselectmanipulator.h"

#include <algorithm>
#include <cstdlib>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uctrler.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimeview.h"

OX_REGISTER_CLASS(PRangeSelectManipulator, 0)

namespace {

constexpr int32_t kShift = 1;
constexpr int32_t kCtrl = 4;
// How far the mouse must move from a press inside a range before the press re-anchors it.
constexpr int32_t kMoveSlop = 2;

int32_t rangeSelectManipulatorModifiersNow()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

} // namespace

PRangeSelectManipulator::PRangeSelectManipulator(GViewer* viewer, const UPoint& start, UScale* rowScale, int32_t mode)
    : GManipulator(viewer, start, viewer ? viewer->getSelection() : nullptr), mode_(mode), rowScale_(rowScale)
{
}

PRangeSelection* PRangeSelectManipulator::range() const
{
    return viewer_ ? fCast<PRangeSelection>(viewer_->getSelection()) : nullptr;
}

int32_t PRangeSelectManipulator::minRow() const { return std::min(anchorRow_, currentRow_); }
int32_t PRangeSelectManipulator::maxRow() const { return std::max(anchorRow_, currentRow_); }

const TTime& PRangeSelectManipulator::getStart() const
{
    const bool anchorFirst = !anchor_.isAfter(current_);
    if (PRangeSelection* r = range())
        r->setRangeFlag(PRangeSelection::kAnchorEarlier, anchorFirst);
    return anchorFirst ? anchor_ : current_;
}

const TTime& PRangeSelectManipulator::getEnd() const
{
    const bool anchorFirst = !anchor_.isAfter(current_);
    if (PRangeSelection* r = range())
        r->setRangeFlag(PRangeSelection::kAnchorEarlier, anchorFirst);
    return anchorFirst ? current_ : anchor_;
}

int32_t PRangeSelectManipulator::rowAtPoint(int32_t y) const
{
    PRangeSelection* r = range();
    if (!rowScale_ || !r || (r->getRangeFlags() & PRangeSelection::kAllRows))
        return 0;
    return r->rowAtY(y);
}

void PRangeSelectManipulator::snapTime(TTime& time, int32_t y)
{
    if (!viewer_)
        return;
    PMessageTime holder(time);
    FMessage message("Snap Time");
    message.setObject("Time", &holder, false);
    message.setObject("Manipulator", this, false);
    message.setInt("Vertical", y);
    const int32_t answer = viewer_->handleMessage(message);
    if (answer != 0)
        time = holder.time;
    else if (auto* view = fCast<PTimeView>(viewer_))
        view->snapTime(time, y, this, 0);
}

bool PRangeSelectManipulator::timeAt(int32_t x, int32_t y, TTime& out)
{
    PRangeSelection* r = range();
    PTimeView* owner = r && r->getOwner() ? r->getOwner() : fCast<PTimeView>(viewer_);
    if (!owner || !owner->xToTime(x, out))
        return false;
    snapTime(out, y);
    return true;
}

bool PRangeSelectManipulator::startOnExisting(PRangeSelection& r, bool& released)
{
    auto* view = fCast<PTimeView>(viewer_);
    anchorRow_ = rowAtPoint(start_.y);
    const TTime s = r.getStart();
    const TTime e = r.getEnd();
    const int32_t first = r.firstRow();
    const int32_t last = r.lastRow();
    if (r.getState() == PRangeSelection::kPoint && s.isEqual(anchor_) && !(mode_ & kToggleRow)) {
        hideRangeSelection(view, &r);
        anchorRow_ = (r.getRangeFlags() & PRangeSelection::kAnchorTopRow) ? first : last;
        return true;
    }
    const bool allRows = (r.getRangeFlags() & PRangeSelection::kAllRows) != 0;
    bool rowStepRan = false;
    if (rowScale_ && (!allRows || (mode_ & kToggleRow)) && !(mode_ & kTimesOnly)) {
        rowStepRan = true;
        hideRangeSelection(view, &r);
        if (mode_ & kToggleRow) {
            if (allRows) {
                r.setRangeFlag(PRangeSelection::kAllRows, false);
                r.setRows(0, std::max(0, r.getRowCount() - 1));
                anchorRow_ = rowAtPoint(start_.y);
            }
            if (r.isRowSelected(anchorRow_))
                r.deselectRow(anchorRow_);
            else
                r.selectRow(anchorRow_);
            r.changed(1);
        } else {
            bool top = (r.getRangeFlags() & PRangeSelection::kAnchorTopRow) != 0;
            const int32_t pressed = anchorRow_;
            if ((mode_ & kRowsOnly) && first != last)
                top = std::abs(pressed - last) < std::abs(pressed - first);
            const int32_t fixed = top ? first : last;
            r.setRowsNotify(std::min(fixed, pressed), std::max(fixed, pressed));
            anchorRow_ = fixed;
        }
        showRangeSelection(view, &r);
    }
    if (mode_ & kRowsOnly)
        return true;
    const bool inside = rowStepRan && s.isBeforeOrAt(anchor_) && anchor_.isBeforeOrAt(e);
    if (inside) {
        bool moved = false;
        while (keepTracking()) {
            UPoint p = mouseNow();
            if (view)
                view->snapPoint(p, this);
            if (std::abs(p.x - start_.x) > kMoveSlop) {
                moved = true;
                break;
            }
        }
        if (!moved) {
            anchor_ = s;
            current_ = e;
            released = true;
            return true;
        }
    }
    hideRangeSelection(view, &r);
    if (anchor_.isAfter(e)) {
        r.setTimes(s, anchor_);
        anchor_ = s;
    } else if (anchor_.isBefore(s)) {
        r.setTimes(anchor_, e);
        anchor_ = e;
    } else if (anchor_.minus(s) > e.minus(anchor_)) {
        r.setTimes(s, anchor_);
        anchor_ = s;
    } else {
        r.setTimes(anchor_, e);
        anchor_ = e;
    }
    showRangeSelection(view, &r);
    return true;
}

bool PRangeSelectManipulator::track()
{
    PRangeSelection* r = range();
    if (!r)
        return false;
    auto* view = fCast<PTimeView>(viewer_);
    r->setRangeFlag(PRangeSelection::kAnchorEarlier, false);
    anchor_ = TTime(r->getDomain(), 0.0);
    current_ = anchor_;
    if (!timeAt(start_.x, start_.y, anchor_))
        return false;
    current_ = anchor_;
    if (PTimeView* owner = r->getOwner() ? r->getOwner() : view) {
        int32_t x = start_.x;
        if (owner->timeToX(anchor_, x))
            start_.x = x;
    }
    bool released = false;
    if (!(mode_ & kExisting)) {
        hideRangeSelection(view, r);
        const int32_t keys = rangeSelectManipulatorModifiersNow();
        r->setRangeFlag(PRangeSelection::kAllRows, (keys & (kCtrl | kShift)) == (kCtrl | kShift));
        anchorRow_ = rowAtPoint(start_.y);
        r->setTimes(anchor_, anchor_);
        r->setRowsNotify(anchorRow_, anchorRow_);
    } else if (!startOnExisting(*r, released)) {
        return false;
    }
    currentRow_ = anchorRow_;
    if (released) {
        // A click inside the range without moving: it stays as it is.
        currentRow_ = (r->getRangeFlags() & PRangeSelection::kAnchorTopRow) ? r->lastRow() : r->firstRow();
        manipulate(start_, 1, true);
        manipulate(start_, 3, true);
        return true;
    }
    manipulate(start_, 1, true);
    TTime last = anchor_;
    int32_t lastRow = anchorRow_;
    URect visible;
    viewer_->getVisibleRect(visible);
    UPoint mouse = start_;
    while (keepTracking()) {
        mouse = mouseNow();
        if (!visible.pointInside(mouse) && viewer_->makePointVisible(mouse))
            viewer_->getVisibleRect(visible);
        if (!(mode_ & kRowsOnly)) {
            TTime at = current_;
            if (timeAt(mouse.x, mouse.y, at))
                current_ = at;
        }
        currentRow_ = (mode_ & (kTimesOnly | kToggleRow)) ? lastRow : rowAtPoint(mouse.y);
        const bool timeChanged = !current_.isEqual(last);
        const bool rowChanged = currentRow_ != lastRow;
        manipulate(mouse, 2, true);
        if (!timeChanged && !rowChanged)
            continue;
        hideRangeSelection(view, r);
        r->setRangeFlag(PRangeSelection::kQuiet, true);
        if (rowScale_ && !(r->getRangeFlags() & PRangeSelection::kAllRows) && rowChanged)
            r->setRowsNotify(minRow(), maxRow());
        r->setRangeFlag(PRangeSelection::kQuiet, false);
        r->setRangeFlag(PRangeSelection::kVisible, true);
        if (timeChanged)
            r->setTimes(getStart(), getEnd());
        else
            r->changed(1);
        showRangeSelection(view, r);
        last = current_;
        lastRow = currentRow_;
    }
    manipulate(mouse, 3, true);
    return true;
}
