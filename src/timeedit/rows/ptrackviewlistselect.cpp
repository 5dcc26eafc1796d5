// Selection commands and keyboard navigation of the event area: select all, none, on tracks and in
// the loop, showing objects other windows name, and the arrow keys that move or extend the selection.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "collect/cmcontainer.h"
#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/ttimevalue.h"

namespace {

using TrackViewListSelectOp = PTrackViewList::AreaOperation;

// The widest span Select All starts from, in seconds.
constexpr double kLongestSpan = 172800.0;
// How far inside the visible area shown objects come to lie.
constexpr int32_t kRevealMargin = 20;
// Navigation's remembered direction of a growing selection.
constexpr int32_t kGrowingForward = 1;
constexpr int32_t kGrowingBackward = 2;
// Nesting that the search for a named object inside an event goes down at most.
constexpr int32_t kDeepest = 64;

bool isObjectSelection(const GSelection* selection)
{
    return selection && selection->getKind() == GSelection::kObjectKind;
}

// The row's events in the order of its node; the visit answers false to stop.
template <class Visit> void trackViewListSelectForEachRowEvent(PTrackView& row, Visit visit)
{
    FRef<MAccessor> accessor = fAdopt(row.createAccessor(0, row.getContext()));
    while (MEvent* event = accessor ? accessor->getNext() : nullptr)
        if (!visit(event))
            return;
}

bool rowSelected(PTrackView& row) { return row.getTrackEntry() && row.getTrackEntry()->isSelected(); }

// The first and last event of the row; false when it has none.
bool rowExtent(PTrackView& row, MEvent*& first, MEvent*& last)
{
    FRef<MAccessor> accessor = fAdopt(row.createAccessor(0, row.getContext()));
    if (!accessor)
        return false;
    accessor->toFirst();
    first = accessor->getCurrent();
    accessor->toLast();
    last = accessor->getCurrent();
    return first && last;
}

double endOf(MContext& context, MEvent* event)
{
    return event->isPointEvent() ? context.getStartSeconds(event) : context.getEndSeconds(event);
}

// Whether the event is the object, or holds it (as an event or as its data node) at any depth.
bool holds(MEvent* event, CmObject* object, int32_t depth)
{
    if (event == object || event->getNode() == object)
        return true;
    MDataNode* node = event->getNode();
    if (!node || depth >= kDeepest)
        return false;
    FRef<MAccessor> accessor = fAdopt(node->createAccessor(0));
    while (MEvent* inner = accessor ? accessor->getNext() : nullptr)
        if (holds(inner, object, depth + 1))
            return true;
    return false;
}

} // namespace

int32_t PTrackViewList::runSelectOperation(AreaOperation operation, GAction* action, bool query, CmObject* subject)
{
    switch (operation) {
    case TrackViewListSelectOp::SelectAll:
        return selectAll(true, query);
    case TrackViewListSelectOp::SelectNone:
        return selectAll(false, query);
    case TrackViewListSelectOp::SelectInLoop:
        return selectInLoop(query);
    case TrackViewListSelectOp::SelectAllOnTracks:
        return selectAllOnTracks(action, query);
    case TrackViewListSelectOp::SelectObjects:
        return selectObjects(subject);
    case TrackViewListSelectOp::Navigate:
        // Only a run moves the selection; the command is always available.
        if (!query && action)
            navigate(action->getName().getText());
        return 1;
    default:
        return 0;
    }
}

TTime PTrackViewList::toRangeTime(PRangeSelection& range, double seconds)
{
    TTime time(range.getDomain(), TTime(TTimeDomain::seconds(), seconds));
    if (range.getRangeFlags() & PRangeSelection::kRelativeTimes)
        absoluteToRelative(time);
    return time;
}

int32_t PTrackViewList::selectAll(bool select, bool query)
{
    GSelection* selection = getSelection();
    if (!selection)
        return -1;
    if (!select) {
        if (query)
            return selection->isEmpty() ? -1 : 1;
        hideSelection(selection);
        selection->removeAll();
        return 1;
    }
    if (countRows() == 0)
        return -1;

    if (auto* range = fCast<PRangeSelection>(selection)) {
        if (query)
            return 1;
        hideSelection(selection);
        range->setRows(0, countRows() - 1);
        double start = kLongestSpan;
        double end = 0.0;
        for (int32_t i = 0; i < countRows(); ++i) {
            PTrackView* row = getRowAt(i);
            MEvent* first = nullptr;
            MEvent* last = nullptr;
            if (!row || !row->getContext() || !rowExtent(*row, first, last)) {
                range->deselectRow(i);
                continue;
            }
            range->selectRow(i);
            start = std::min(start, row->getContext()->getStartSeconds(first));
            end = std::max(end, endOf(*row->getContext(), last));
        }
        setViewerFlag(kRowsScattered, !range->isContiguous());
        if (end > 0.0)
            range->setTimes(toRangeTime(*range, start), toRangeTime(*range, end));
    } else {
        bool any = false;
        for (int32_t i = 0; i < countRows(); ++i) {
            PTrackView* row = getRowAt(i);
            if (!row)
                continue;
            trackViewListSelectForEachRowEvent(*row, [&](MEvent* event) {
                any = true;
                if (query)
                    return false;
                if (event->isEditable())
                    selection->add(event);
                return true;
            });
            if (query && any)
                return 1;
        }
        if (query)
            return -1;
    }
    showSelection(selection);
    return 1;
}

int32_t PTrackViewList::selectAllOnTracks(GAction* action, bool query)
{
    GSelection* selection = getSelection();
    if (countRows() == 0 || !selection)
        return -1;
    auto* target = action ? fCast<PTrackView>(action->getObject("TrackView")) : nullptr;
    if (query && target)
        return 1;
    auto* range = fCast<PRangeSelection>(selection);
    std::vector<MEvent*> collected;

    if (target) {
        int32_t index = -1;
        for (int32_t i = 0; i < countRows() && index < 0; ++i)
            if (getRowAt(i) == target)
                index = i;
        if (index < 0)
            return -1;
        if (range) {
            hideSelection(selection);
            MEvent* first = nullptr;
            MEvent* last = nullptr;
            if (target->getContext() && rowExtent(*target, first, last))
                range->setTimes(toRangeTime(*range, target->getContext()->getStartSeconds(first)),
                                toRangeTime(*range, endOf(*target->getContext(), last)));
            else
                range->setXRange(0, 0);
            range->setRows(index, index);
            setViewerFlag(kRowsScattered, false);
            showSelection(selection);
            return 1;
        }
        trackViewListSelectForEachRowEvent(*target, [&](MEvent* event) {
            collected.push_back(event);
            return true;
        });
    } else {
        if (range)
            return -1;
        for (int32_t i = 0; i < countRows(); ++i) {
            PTrackView* row = getRowAt(i);
            if (!row || !rowSelected(*row))
                continue;
            const size_t before = collected.size();
            trackViewListSelectForEachRowEvent(*row, [&](MEvent* event) {
                collected.push_back(event);
                return !query;
            });
            if (query && collected.size() > before)
                return 1;
        }
        if (query)
            return -1;
    }
    if (!selection->isEmpty()) {
        hideSelection(selection);
        selection->removeAll();
    }
    for (MEvent* event : collected)
        selection->add(event);
    showSelection(selection);
    return 1;
}

int32_t PTrackViewList::selectInTimeRange(double start, double end, bool query)
{
    GSelection* selection = getSelection();
    if (!selection)
        return -1;
    if (!query && !selection->isEmpty()) {
        hideSelection(selection);
        selection->removeAll();
    }
    if (auto* range = fCast<PRangeSelection>(selection)) {
        if (query)
            return 1;
        range->setRangeFlag(PRangeSelection::kAllRows, true);
        range->setTimes(toRangeTime(*range, start), toRangeTime(*range, end));
        range->setRows(0, std::max(countRows() - 1, 0));
        setViewerFlag(kRowsScattered, false);
    } else {
        for (int32_t i = 0; i < countRows(); ++i) {
            PTrackView* row = getRowAt(i);
            MContext* context = row ? row->getContext() : nullptr;
            if (!context)
                continue;
            bool found = false;
            trackViewListSelectForEachRowEvent(*row, [&](MEvent* event) {
                if (!event->isEditable() || context->getEndSeconds(event) <= start ||
                    context->getStartSeconds(event) >= end)
                    return true;
                found = true;
                if (!query)
                    selection->add(event);
                return !query;
            });
            if (query && found)
                return 1;
        }
        if (query)
            return -1;
    }
    showSelection(selection);
    return 1;
}

int32_t PTrackViewList::selectInLoop(bool query)
{
    if (!leftLocator_ || !rightLocator_)
        return -1;
    const double left = leftLocator_->getTime().getSeconds();
    const double right = rightLocator_->getTime().getSeconds();
    if (left >= right)
        return -1;
    return selectInTimeRange(left, right, query);
}

int32_t PTrackViewList::selectObjects(CmObject* list)
{
    GSelection* selection = getSelection();
    auto* wanted = fCast<CmContainer>(list);
    if (!isObjectSelection(selection) || countRows() == 0 || !wanted)
        return -1;
    if (wanted->isEmpty()) {
        hideSelection(selection);
        selection->removeAll();
        return 1;
    }
    std::vector<CmObject*> open;
    {
        std::unique_ptr<CmIterator> iterator(wanted->createIterator());
        while (iterator && !iterator->isDone())
            if (CmObject* object = iterator->next())
                open.push_back(object);
    }
    auto listed = [&](CmObject* object) { return object && std::find(open.begin(), open.end(), object) != open.end(); };

    int32_t foundRow = -1;
    std::vector<MEvent*> found;
    for (int32_t i = 0; i < countRows() && !open.empty(); ++i) {
        PTrackView* row = getRowAt(i);
        MTrackEvent* track = row ? row->getTrack() : nullptr;
        if (!track)
            continue;
        if (foundRow < 0 && (listed(track) || listed(track->findEnclosingFolder()))) {
            foundRow = i;
            std::erase(open, static_cast<CmObject*>(track));
            if (open.empty())
                break;
        }
        trackViewListSelectForEachRowEvent(*row, [&](MEvent* event) {
            if (!event->isEditable())
                return true;
            for (auto it = open.begin(); it != open.end(); ++it)
                if (holds(event, *it, 0)) {
                    found.push_back(event);
                    if (fCast<MEvent>(*it))
                        open.erase(it);
                    break;
                }
            return true;
        });
    }

    if (foundRow < 0 || !found.empty()) {
        const bool same = int32_t(found.size()) == selection->getCount() &&
                          std::all_of(found.begin(), found.end(), [&](MEvent* e) { return selection->contains(e); });
        if (same)
            return 1;
        selection->setActive(false);
        hideSelection(selection);
        selection->removeAll();
        for (MEvent* event : found)
            selection->add(event);
        URect bounds;
        URect visible;
        if (getSelectionRect(selection, bounds) && !bounds.isEmpty() && getVisibleRect(visible)) {
            if (!visible.rectInside(bounds))
                if (auto* scroller = fCast<UScrollView>(getScrollView())) {
                    scroller->setHorizontalPosition(std::max(bounds.left - kRevealMargin, 0));
                    scroller->setVerticalPosition(std::max(bounds.top - kRevealMargin, 0));
                }
        }
        selection->setActive(true);
        showSelection(selection);
        return 1;
    }
    hideSelection(selection);
    selection->removeAll();
    PTrackView* row = getRowAt(foundRow);
    PTrackList* tracks = getTrackList();
    if (tracks && row)
        selectTrackRowAt(tracks, tracks->indexOfEntry(row->getTrackEntry()), true);
    return 1;
}

int32_t PTrackViewList::collectSelectedData(const char* className, CmContainer& into, bool query)
{
    GSelection* selection = findSelection();
    if (!selection || countRows() == 0)
        return 0;
    std::unique_ptr<CmIterator> iterator(selection->createIterator());
    while (iterator && !iterator->isDone()) {
        auto* event = fCast<MEvent>(iterator->next());
        MDataNode* node = event ? event->getNode() : nullptr;
        if (!node || (className && !node->isKindOf(className)))
            continue;
        if (query)
            return 1;
        if (!into.contains(node))
            (void)into.add(node);
    }
    return query ? 0 : 1;
}

void PTrackViewList::selectTrackRowAt(PTrackList* list, int32_t index, bool exclusive)
{
    if (!list)
        return;
    if (index == -1 || exclusive)
        list->deselectAll();
    if (PTrackListEntry* entry = index >= 0 ? list->entryAt(index) : nullptr)
        entry->setSelected(true);
}

MEvent* PTrackViewList::findNavigationTarget(MEvent* event, int32_t direction)
{
    int32_t index = -1;
    if (!event || !findTrackIndexForEvent(event, nullptr, &index))
        return nullptr;
    PTrackView* row = getRowAt(index);
    MContext* context = row ? row->getContext() : nullptr;
    if (!context)
        return nullptr;

    if (direction == kNavigateLeft || direction == kNavigateRight) {
        FRef<MAccessor> accessor = fAdopt(row->createAccessor(0, context));
        if (!accessor)
            return nullptr;
        accessor->setCurrent(event);
        const bool forwards = direction == kNavigateRight;
        while (MEvent* other = forwards ? accessor->getNext() : accessor->getPrevious())
            if (other != event && (other->isEditable() || other->isSelected()))
                return other;
        return nullptr;
    }

    const int32_t next = direction == kNavigateUp ? index - 1 : index + 1;
    PTrackView* target = next >= 0 && next < countRows() ? getRowAt(next) : nullptr;
    MContext* targetContext = target ? target->getContext() : nullptr;
    if (!targetContext)
        return nullptr;
    const double start = context->getStartSeconds(event);
    MEvent* best = nullptr;
    double distance = 0.0;
    trackViewListSelectForEachRowEvent(*target, [&](MEvent* other) {
        if (!other->isEditable() || other->isSelected())
            return true;
        const double d = std::fabs(targetContext->getStartSeconds(other) - start);
        if (best && d > distance)
            return false;
        if (!best || d < distance) {
            best = other;
            distance = d;
        }
        return d != 0.0;
    });
    return best;
}

void PTrackViewList::moveTrackSelection(bool down, bool add)
{
    PTrackList* list = getTrackList();
    if (!list || countRows() == 0)
        return;
    int32_t first = -1;
    int32_t last = -1;
    int32_t selected = 0;
    for (int32_t i = 0; i < countRows(); ++i)
        if (PTrackView* row = getRowAt(i); row && rowSelected(*row)) {
            first = first < 0 ? i : first;
            last = i;
            ++selected;
        }
    const int32_t from = std::max(down ? last : first, 0);
    int32_t to = from;
    if (down && to < countRows() - 1)
        ++to;
    else if (!down && to > 0)
        --to;
    if (to == from && selected == 1)
        return;
    bool wasDeferred = false;
    deferDrawing(wasDeferred);
    selectTrackRowAt(list, list->indexOfEntry(getRowAt(to)->getTrackEntry()), !add);
    int32_t top = 0;
    int32_t bottom = 0;
    URect visible;
    if (getRowSpan(to, top, bottom) && getVisibleRect(visible))
        (void)makeRectVisible(URect(visible.left, top - 2, visible.right, bottom + 2));
    endDeferral(wasDeferred);
}

void PTrackViewList::navigate(const char* name)
{
    GSelection* selection = getSelection();
    if (!isObjectSelection(selection) || countRows() == 0 || !name)
        return;
    std::string_view text(name);
    const bool add = text.starts_with("Add ");
    if (add)
        text.remove_prefix(4);
    int32_t direction = 0;
    if (text == "Left")
        direction = kNavigateLeft;
    else if (text == "Up")
        direction = kNavigateUp;
    else if (text == "Right")
        direction = kNavigateRight;
    else if (text == "Down")
        direction = kNavigateDown;
    else
        return;

    std::vector<MEvent*> selected;
    bool trackRowSelected = false;
    int32_t firstSelectedRow = -1;
    for (int32_t i = 0; i < countRows(); ++i) {
        PTrackView* row = getRowAt(i);
        if (!row)
            continue;
        if (rowSelected(*row)) {
            trackRowSelected = true;
            firstSelectedRow = firstSelectedRow < 0 ? i : firstSelectedRow;
        }
        trackViewListSelectForEachRowEvent(*row, [&](MEvent* event) {
            if (selection->contains(event))
                selected.push_back(event);
            return true;
        });
    }

    const bool forwards = direction == kNavigateRight || direction == kNavigateDown;
    if (add && navigation_ == 0)
        navigation_ = forwards ? kGrowingForward : kGrowingBackward;
    const int32_t growing = navigation_;

    MEvent* target = nullptr;
    MEvent* release = nullptr;
    if (add && !selected.empty()) {
        if (growing == (forwards ? kGrowingForward : kGrowingBackward))
            target = findNavigationTarget(forwards ? selected.back() : selected.front(), direction);
        else if (selected.size() > 1)
            release = forwards ? selected.front() : selected.back();
    } else {
        if (!selected.empty())
            target = findNavigationTarget(forwards ? selected.back() : selected.front(), direction);
        if (!target && selected.size() > 1 && direction == kNavigateRight)
            target = selected.back();
        if (!target && selected.size() > 1 && direction == kNavigateLeft)
            target = selected.front();
        if (!target) {
            if (direction == kNavigateDown || direction == kNavigateUp) {
                moveTrackSelection(direction == kNavigateDown, add);
            } else if (direction == kNavigateRight && trackRowSelected) {
                MEvent* first = nullptr;
                MEvent* last = nullptr;
                if (PTrackView* row = getRowAt(firstSelectedRow); row && rowExtent(*row, first, last))
                    target = first;
            }
        }
    }

    // Hiding and showing forget the growing direction; an extension keeps it.
    if (add && release) {
        GSelectionList one(this);
        (void)one.add(release);
        selection->setActive(false);
        (void)scrollToObject(release, true, true);
        hideSelection(&one);
        selection->remove(release);
        selection->setActive(true);
        showSelection(selection);
        navigation_ = growing;
    } else if (add && target) {
        GSelectionList one(this);
        (void)one.add(target);
        selection->setActive(false);
        (void)scrollToObject(target, true, true);
        selection->add(target);
        selection->setActive(true);
        showSelection(&one);
        navigation_ = growing;
    } else if (target) {
        selection->setActive(false);
        if (direction == kNavigateUp || direction == kNavigateDown) {
            PTrackList* list = getTrackList();
            PTrackView* row = findTrackViewForEvent(target);
            if (list && row)
                selectTrackRowAt(list, list->indexOfEntry(row->getTrackEntry()), true);
        }
        hideSelection(selection);
        selection->removeAll();
        selection->add(target);
        (void)scrollToObject(target, true, true);
        selection->setActive(true);
        showSelection(selection);
    } else if (!add && !selection->isEmpty()) {
        hideSelection(selection);
        selection->removeAll();
        showSelection(selection);
    }
}
