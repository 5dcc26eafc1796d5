// MEventViewer's selection commands: select all, none and what lies between the locators, on event
// and range selections, and the left/right keyboard navigation through the current context.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/meditunitcontroller.h"
#include "timeedit/editors/meventselection.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/prangeselection.h"
#include "transport/transportdevice.h"

namespace {

TTime seconds(double value) { return TTime(TTimeDomain::seconds(), value); }

// The time in the range's own domain, relative to the view's start when the range keeps relative
// times.
TTime toRangeTime(MTimeView& view, PRangeSelection& range, const TTime& absolute)
{
    TTime time(range.getDomain(), absolute);
    if (range.getRangeFlags() & PRangeSelection::kRelativeTimes)
        view.absoluteToRelative(time);
    return time;
}

// Every selected event in the selection's own order.
std::vector<MEvent*> selectedEvents(GSelection& selection)
{
    std::vector<MEvent*> events;
    std::unique_ptr<CmIterator> iterator(selection.createIterator());
    while (iterator && !iterator->isDone())
        if (auto* event = fCast<MEvent>(iterator->next()))
            events.push_back(event);
    return events;
}

} // namespace

bool MEventViewer::selectAll(bool select)
{
    GSelection* selection = getSelection();
    if (!selection)
        return false;
    selection->setActive(false);
    if (!select)
        hideSelection(selection);
    if (auto* range = fCast<PRangeSelection>(selection)) {
        if (!select) {
            range->removeAll();
        } else {
            bool found = false;
            double start = 0.0;
            double end = 0.0;
            for (int32_t i = 0; i < countContexts(); ++i) {
                MContext* context = getContextAt(i);
                FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createAccessor(0, context));
                if (!accessor) {
                    selection->setActive(true);
                    return false;
                }
                accessor->toFirst();
                MEvent* first = accessor->getCurrent();
                accessor->toLast();
                MEvent* last = accessor->getCurrent();
                if (!first || !last)
                    continue;
                const double s = context->getStartSeconds(first);
                const double e = last->lastsUntilNext() ? context->getStartSeconds(last) : context->getEndSeconds(last);
                start = found ? std::min(start, s) : s;
                end = found ? std::max(end, e) : e;
                found = true;
            }
            if (found) {
                range->setTimes(toRangeTime(*this, *range, seconds(start)), toRangeTime(*this, *range, seconds(end)));
                if (range->getRowScale())
                    range->setRowsNotify(0, range->getRowCount() - 1);
            }
        }
    } else if (!select) {
        selection->removeAll();
    } else {
        for (int32_t i = 0; i < countContexts(); ++i) {
            FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createAccessor(0, getContextAt(i)));
            if (!accessor) {
                selection->setActive(true);
                return false;
            }
            while (MEvent* event = accessor->getNext())
                if (!event->isSelected())
                    selection->add(event);
        }
    }
    selection->setActive(true);
    if (select)
        showSelection(selection);
    return true;
}

int32_t MEventViewer::selectInLoop(bool query)
{
    TransportDevice* device = TransportDevice::get();
    double left = device ? device->getLeftLocator().getSeconds() : 0.0;
    double right = device ? device->getRightLocator().getSeconds() : 0.0;
    if (auto* unit = fCast<PEditUnitController>(getUnitController())) {
        TTime start;
        TTime end;
        if (unit->getRangeStart(start))
            left = std::max(left, start.getSeconds());
        if (unit->getRangeEnd(end))
            right = std::min(right, end.getSeconds());
    }
    if (left >= right)
        return -1;
    GSelection* selection = getSelection();
    if (!selection)
        return -1;
    if (!query && !selection->isEmpty()) {
        selection->setActive(false);
        hideSelection(selection);
        selection->removeAll();
    }
    if (auto* range = fCast<PRangeSelection>(selection)) {
        if (query)
            return 1;
        range->setTimes(toRangeTime(*this, *range, seconds(left)), toRangeTime(*this, *range, seconds(right)));
    } else {
        for (int32_t i = 0; i < countContexts(); ++i) {
            MContext* context = getContextAt(i);
            FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createAccessor(0, context));
            while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
                const double start = context->getStartSeconds(event);
                if (start > right)
                    break;
                if (context->getEndSeconds(event) < left)
                    continue;
                if (query)
                    return 1;
                selection->add(event);
            }
        }
        if (query)
            return 0;
    }
    selection->setActive(true);
    showSelection(selection);
    return 1;
}

void MEventViewer::navigate(bool rightwards, bool add)
{
    GSelection* selection = getSelection();
    if ((editFlags_ & kNoHorizontalNavigation) || !selection || selection->getKind() != GSelection::kObjectKind)
        return;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createAccessor(0, getContext()));
    if (!accessor)
        return;
    const std::vector<MEvent*> selected = selectedEvents(*selection);
    const size_t n = selected.size();
    if (n == 0) {
        accessor->toFirst();
        if (MEvent* first = accessor->getCurrent()) {
            selectEvent(first, true);
            scrollToObject(first, true, true);
            objectSelected(first);
            showSelection(selection);
        }
        return;
    }
    MEvent* first = selected.front();
    MEvent* second = n > 1 ? selected[1] : first;
    MEvent* last = selected.back();
    MEvent* beforeLast = n > 1 ? selected[n - 2] : last;
    // The event next to one: the accessor stands on it and steps once past it.
    auto neighbour = [&](MEvent* of, bool after) -> MEvent* {
        accessor->setCurrent(of);
        if (accessor->getCurrent() != of)
            return nullptr;
        if (after) {
            accessor->getNext();
            return accessor->getNext();
        }
        accessor->getPrevious();
        return accessor->getPrevious();
    };

    if (!add) {
        MEvent* next = rightwards ? neighbour(last, true) : neighbour(first, false);
        if (!next)
            return;
        selection->setActive(false);
        hideSelection(selection);
        selection->removeAll();
        selection->add(next);
        scrollToObject(next, true, true);
        objectSelected(next);
        selection->setActive(true);
        showSelection(selection);
        return;
    }

    if (n == 1 || !(editFlags_ & kExtended))
        setEditFlag(kExtendsRightwards, rightwards);
    const bool growsRight = editFlags_ & kExtendsRightwards;
    MEvent* toAdd = nullptr;
    MEvent* toRemove = nullptr;
    // From an edge, past the events already selected, to the first one that is not.
    auto firstUnselected = [&](MEvent* from, bool after) -> MEvent* {
        MEvent* event = neighbour(from, after);
        while (event && selection->contains(event))
            event = after ? accessor->getNext() : accessor->getPrevious();
        return event;
    };
    if (rightwards)
        growsRight ? (void)(toAdd = firstUnselected(last, true)) : (void)(toRemove = first);
    else
        growsRight ? (void)(toRemove = last) : (void)(toAdd = firstUnselected(first, false));
    if (!toAdd && !toRemove)
        return;
    auto* window = fCast<UWindow>(getWindow());
    const bool deferred = window && window->isDrawingDeferred();
    if (window)
        window->setDeferDrawing(true);
    if (toRemove) {
        selection->remove(toRemove);
        scrollToObject(toRemove, true, true);
        if (!toAdd)
            objectSelected(toRemove == last ? beforeLast : second);
    }
    if (toAdd) {
        selection->add(toAdd);
        scrollToObject(toAdd, true, true);
        objectSelected(toAdd);
    }
    if (GEditUnitController* unit = getUnitController())
        unit->invalidateViews();
    showSelection(selection);
    update(selection, 1);
    if (window) {
        window->setDeferDrawing(deferred);
        if (!deferred)
            window->paint(false);
    }
    setEditFlag(kExtended, true);
}
