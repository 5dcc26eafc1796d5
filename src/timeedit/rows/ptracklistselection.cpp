// PTrackListSelection: counting the selected events of the track rows lazily, selecting virtual
// groups with their members, and deselecting everything the rows show.
#include "timeedit/rows/ptracklistselection.h"

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/gview.h"
#include "timeedit/rows/ptrackview.h"

OX_REGISTER_CLASS(PTrackListSelection, 0)

PTrackListSelection::PTrackListSelection() : GSelection(nullptr), cache_(0, kDefaultGrowth) {}

PTrackListSelection::PTrackListSelection(GViewer* viewer, MRoot* root)
    : GSelection(viewer), root_(root), cache_(0, kViewerGrowth)
{
}

PTrackListSelection::PTrackListSelection(const PTrackListSelection& other)
    : GSelection(other), root_(other.root_), cache_(other.cache_), count_(other.count_), stale_(other.stale_)
{
}

template <class Visit> void PTrackListSelection::walkRows(Visit visit) const
{
    GViewer* viewer = getViewer();
    if (!viewer)
        return;
    for (UView* child = viewer->getFirstView(); child; child = viewer->getNextView(child)) {
        auto* row = fCast<PTrackView>(child);
        MContext* context = row ? row->getContext() : nullptr;
        if (!context)
            continue;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(row->createAccessor(0, context));
        if (!accessor)
            continue;
        while (MEvent* event = accessor->getNext())
            visit(event);
    }
}

void PTrackListSelection::invalidate()
{
    stale_ = true;
    cache_.removeAll();
}

int32_t PTrackListSelection::getCapacity() const
{
    if (!stale_)
        return count_;
    int32_t count = 0;
    walkRows([&count](MEvent* event) { count += event->isSelected() ? 1 : 0; });
    count_ = count;
    stale_ = false;
    return count_;
}

void PTrackListSelection::markGroup(MEvent* event, bool selected)
{
    if (!root_ || !(event->getFlags() & MEvent::kVirtualGroupMember))
        return;
    // The group's own flag only: its setter would pass the change on to every member.
    if (MEvent* group = root_->findChildHolding(event))
        group->setFlag(MEvent::kSelected, selected);
    stale_ = true;
}

bool PTrackListSelection::add(CmObject* element)
{
    auto* event = fCast<MEvent>(element);
    if (!event)
        return false;
    if (event->isSelected()) {
        stale_ = true;
    } else {
        event->setSelected(true);
        ++count_;
        announce();
    }
    markGroup(event, true);
    cache_.removeAll();
    return true;
}

bool PTrackListSelection::removeCurrent(CmIterator& iterator) { return remove(iterator.current()); }

bool PTrackListSelection::remove(const CmObject* element)
{
    auto* event = const_cast<MEvent*>(fCast<MEvent>(element));
    if (!event)
        return false;
    if (event->isSelected()) {
        event->setSelected(false);
        if (count_ > 0)
            --count_;
        else
            stale_ = true;
        announce();
    } else {
        stale_ = true;
    }
    markGroup(event, false);
    cache_.removeAll();
    return true;
}

void PTrackListSelection::removeAll()
{
    CmIterator* iterator = createIterator();
    if (!iterator)
        return;
    while (!iterator->isDone())
        if (auto* event = fCast<MEvent>(iterator->next())) {
            event->setSelected(false);
            markGroup(event, false);
        }
    delete iterator;
    count_ = 0;
    stale_ = false;
    cache_.removeAll();
    announce();
}

bool PTrackListSelection::contains(const CmObject* element) const
{
    const auto* event = fCast<MEvent>(element);
    return event && event->isSelected();
}

CmIterator* PTrackListSelection::createIterator() const
{
    if (cache_.getCount() != getCount()) {
        cache_.removeAll();
        walkRows([this](MEvent* event) {
            if (event->isSelected())
                cache_.add(event);
        });
    }
    return cache_.createIterator();
}

void PTrackListSelection::update(CmObject* sender, int32_t code)
{
    if (sender && sender == static_cast<CmObject*>(root_) && code == 1)
        invalidate();
    else
        GSelection::update(sender, code);
}
