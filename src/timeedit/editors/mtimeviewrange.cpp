// MTimeView's range selection commands: moving a side of the range to the cursor, selecting up to
// or from the cursor, nudging the range by the grid step, and dropping a dragged range elsewhere.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "collect/cmarray.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/transportdevice.h"

namespace {

// Pixels added on both sides of a nudged range's rectangle when it is drawn anew.
constexpr int32_t kNudgeMargin = 2;

} // namespace

void MTimeView::absoluteToRelative(TTime& time) const
{
    if (auto* controller = fCast<MTimeEditController>(getTimeEditController())) {
        TTime relative(time.getDomain(), 0.0);
        controller->toRelativeTime(time, relative);
        time = relative;
    }
}

void MTimeView::relativeToAbsolute(TTime& time) const
{
    if (auto* controller = fCast<MTimeEditController>(getTimeEditController())) {
        TTime absolute(time.getDomain(), 0.0);
        controller->toAbsoluteTime(time, absolute);
        time = absolute;
    }
}

TTime MTimeView::cursorTimeFor(const PRangeSelection& range) const
{
    PTimeEditController* controller = getTimeEditController();
    TTime time(range.getDomain(), 0.0);
    if (controller)
        (void)time.assign(controller->getCursorTime());
    if (range.getRangeFlags() & PRangeSelection::kRelativeTimes)
        absoluteToRelative(time);
    return time;
}

int32_t MTimeView::moveSelectionSideToCursor(bool left, bool query)
{
    auto* range = fCast<PRangeSelection>(getSelection());
    if (!range)
        return query ? 0 : -1;
    if (query)
        return 1;
    const TTime at = cursorTimeFor(*range);
    hideSelection(range);
    if (range->getRowScale() && range->getState() == PRangeSelection::kEmpty)
        range->setRangeFlag(PRangeSelection::kAllRows, true);
    if (left)
        range->setStart(at);
    else
        range->setEnd(at);
    range->setRangeFlag(PRangeSelection::kVisible, true);
    showSelection(range);
    return 2;
}

int32_t MTimeView::selectToCursor(bool fromStart, bool query)
{
    GSelection* selection = getSelection();
    if (!selection)
        return 0;
    auto* range = fCast<PRangeSelection>(selection);
    PTimeEditController* controller = getTimeEditController();
    if (range && fCast<MTimeEditController>(controller)) {
        const TTime at = cursorTimeFor(*range);
        if (query)
            return fromStart && at.getValue() == 0.0 ? -1 : 1;
        hideSelection(range);
        if (range->getRowScale() && range->getState() == PRangeSelection::kEmpty)
            range->setRangeFlag(PRangeSelection::kAllRows, true);
        range->setRangeFlag(PRangeSelection::kVisible, true);
        if (fromStart) {
            range->setTimes(TTime(range->getDomain(), 0.0), at);
        } else {
            TTime end(range->getDomain(), 0.0);
            if (auto* unit = fCast<PEditUnitController>(getUnitController()); unit && unit->getRangeEnd(end)) {
                end = TTime(range->getDomain(), end);
                if (range->getRangeFlags() & PRangeSelection::kRelativeTimes)
                    absoluteToRelative(end);
            }
            range->setTimes(at, end);
        }
        showSelection(range);
        return 2;
    }
    // Event selections (and ranges without an editor controller): the part of the view left or
    // right of the cursor.
    const int32_t x = range ? 0 : (controller ? controller->getCursorX() : 0);
    URect area(0, 0, getWidth(), getHeight());
    if (fromStart)
        area.right = x - 1;
    else
        area.left = x;
    if (area.isEmpty())
        return 0;
    if (query)
        return 1;
    selection->setActive(false);
    if (!selection->isEmpty()) {
        hideSelection(selection);
        selection->removeAll();
    }
    CmArray found;
    if (findObjectsInRect(area, found) && found.getCount() > 0) {
        for (int32_t i = 0; i < found.getCount(); ++i)
            selection->add(found.at(i));
        selection->setActive(true);
        showSelection(selection);
    }
    selection->setActive(true);
    return 1;
}

int32_t MTimeView::nudgeRangeSelection(GAction& action, bool query)
{
    auto* range = fCast<PRangeSelection>(getSelection());
    PTimeScale* scale = getTimeScale();
    if (!range || !scale)
        return -1;
    const TTimeDomain& display = scale->getDisplayDomain();
    const double step = scale->getGridStep();
    if (!(step > 0.0))
        return -1;
    if (query)
        return 1;
    URect before;
    (void)range->getRect(before);
    TTime start(display, range->getStart());
    TTime end(display, range->getEnd());
    if (range->getRangeFlags() & PRangeSelection::kRelativeTimes) {
        relativeToAbsolute(start);
        relativeToAbsolute(end);
    }
    double s = start.getValue();
    double e = end.getValue();
    const char* name = action.getName().getText();
    const std::string_view which = name ? name : "";
    if (which == "Left") {
        s -= step;
        e -= step;
    } else if (which == "Right") {
        s += step;
        e += step;
    } else if (which == "Start Left") {
        s -= step;
    } else if (which == "Start Right") {
        s += step;
    } else if (which == "End Left") {
        e -= step;
    } else if (which == "End Right") {
        e += step;
    } else {
        return -1;
    }
    TTime newStart(display, s);
    TTime newEnd(display, e);
    if (range->getRangeFlags() & PRangeSelection::kRelativeTimes) {
        absoluteToRelative(newStart);
        absoluteToRelative(newEnd);
    }
    // Start stays before the end: a start nudged past the end takes the end along.
    if (newEnd.isBefore(newStart))
        newEnd = newStart;
    range->setTimes(TTime(range->getDomain(), newStart), TTime(range->getDomain(), newEnd));
    URect after;
    (void)range->getRect(after);
    before.left -= kNudgeMargin;
    before.right += kNudgeMargin;
    after.left -= kNudgeMargin;
    after.right += kNudgeMargin;
    auto* window = fCast<UWindow>(getWindow());
    const bool deferred = window && window->isDrawingDeferred();
    if (window)
        window->setDeferDrawing(true);
    invalidate(before);
    invalidate(after);
    if (window) {
        window->setDeferDrawing(deferred);
        if (!deferred)
            window->paint(false);
    }
    return 1;
}

bool MTimeView::onDrop(const UPoint& where, UDragPack* pack)
{
    const int32_t answer = dropRangeSelection(where, pack);
    if (answer == -1)
        return PTimeView::onDrop(where, pack);
    return answer != 0;
}

int32_t MTimeView::dropRangeSelection(const UPoint& where, UDragPack* pack)
{
    if (!pack)
        return -1;
    TransportDevice* device = TransportDevice::get();
    if (device && device->isEditMode() && device->isStopped() && getTimeScale()) {
        const bool own = pack->isSource(this) && !pack->getFeedbackRect().isEmpty();
        if (TTime at(TTimeDomain::seconds(), 0.0); xToTime(own ? where.x - pack->getGrabOffset().x : where.x, at)) {
            snapTime(at, where.y, pack, 0);
            device->locateTo(at);
        }
    }
    auto* range = fCast<PRangeSelection>(getSelection());
    if (!pack->isSource(this) || !range)
        return -1;
    auto* controller = getTimeEditController();
    UPoint origin = pack->getStartPoint();
    UPoint dest = where;
    if (pack->getFlags() & UDragPack::kHoldX)
        dest.x = origin.x;
    if (pack->getFlags() & UDragPack::kHoldY)
        dest.y = origin.y;
    UPoint snapped = origin;
    snapPoint(snapped, pack);
    origin.y = snapped.y;
    snapped = dest;
    snapPoint(snapped, pack);
    dest.y = snapped.y;
    if (origin.x == dest.x && origin.y == dest.y)
        return 0;
    const int32_t firstRow = range->firstRow();
    const TTime start = range->getStart();
    const int32_t answer = PTimeView::onDrop(where, pack) ? 1 : 0;
    if (answer == 0)
        return 0;
    if (controller)
        controller->setStateFlag(PTimeEditController::kManipulating, false);
    FDependencies::flushDeferred();
    if (range->firstRow() != firstRow || range->getStart().getValue() != start.getValue())
        return answer; // the action moved the range itself
    hideSelection(range);
    const double length = range->getEnd().getValue() - range->getStart().getValue();
    TTime moved(range->getDomain(), 0.0);
    if (xToTime(range->getStartX() + (dest.x - origin.x), moved)) {
        snapTime(moved, dest.y, nullptr, 0);
        if (range->getRangeFlags() & PRangeSelection::kRelativeTimes)
            if (PTimeScale* scale = getTimeScale())
                moved.setValue(moved.getValue() - TTime(range->getDomain(), scale->getStart()).getValue());
        range->setTimes(moved, TTime(range->getDomain(), moved.getValue() + length));
    }
    if (range->getRowScale()) {
        const int32_t row = range->rowAtY(range->getTopY() + (dest.y - origin.y));
        range->shiftRows(row - firstRow, true);
    }
    showSelection(range);
    return answer;
}
