// MEventSelection: counting the selected events of the contexts, keeping the count exact where it
// can, and deselecting everything the viewer shows.
#include "timeedit/editors/meventselection.h"

#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/gview.h"
#include "timeedit/editors/meditcontextowner.h"

OX_REGISTER_CLASS(MEventSelection, 0)

MEventSelection::MEventSelection(GViewer* viewer, MEditContextOwner* owner) : GSelection(viewer), owner_(owner) {}

MEventSelection::MEventSelection(const MEventSelection& other)
    : GSelection(other), owner_(other.owner_), cache_(other.cache_), count_(other.count_), stale_(other.stale_)
{
}

template <class Visit> bool MEventSelection::walkEvents(bool everyNode, Visit visit) const
{
    if (!owner_)
        return true;
    std::vector<const MDataNode*> visited;
    for (int32_t index = 0; index < owner_->countContexts(); ++index) {
        MContext* context = owner_->getContextAt(index);
        if (!everyNode) {
            bool seen = false;
            for (const MDataNode* node : visited)
                seen = seen || node == context->getNode();
            if (seen)
                continue;
            visited.push_back(context->getNode());
        }
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(owner_->createAccessor(0, context));
        if (!accessor)
            return false;
        while (MEvent* event = accessor->getNext())
            visit(event);
    }
    return true;
}

void MEventSelection::update(CmObject* sender, int32_t code)
{
    const CmObject* ownerView = owner_ ? owner_->getView() : nullptr;
    if (code == 1 && sender && (sender == getViewer() || sender == ownerView))
        invalidate();
    else
        GSelection::update(sender, code);
}

void MEventSelection::invalidate()
{
    stale_ = true;
    cache_.removeAll();
}

int32_t MEventSelection::countSelected() const
{
    if (!stale_)
        return count_;
    int32_t count = 0;
    if (!walkEvents(false, [&count](MEvent* event) { count += event->isSelected() ? 1 : 0; })) {
        count_ = 0;
        return 0; // stays stale
    }
    count_ = count;
    stale_ = false;
    return count_;
}

bool MEventSelection::add(CmObject* element)
{
    MEvent* event = fCast<MEvent>(element);
    if (!event)
        return false;
    if (event->isSelected())
        stale_ = true;
    else
        ++count_;
    cache_.removeAll();
    event->setSelected(true);
    announce();
    return true;
}

bool MEventSelection::removeCurrent(CmIterator& iterator) { return remove(iterator.current()); }

bool MEventSelection::remove(const CmObject* element)
{
    MEvent* event = const_cast<MEvent*>(fCast<MEvent>(element));
    if (!event)
        return false;
    if (event->isSelected() && count_ > 0)
        --count_;
    else
        stale_ = true;
    cache_.removeAll();
    event->setSelected(false);
    announce();
    return false;
}

void MEventSelection::removeAll()
{
    if (!stale_ && count_ == 0) {
        cache_.removeAll();
        return;
    }
    // A node shown by two contexts is walked twice; an accessor that cannot be made leaves the rest.
    if (!walkEvents(true, [](MEvent* event) {
            if (event->isSelected())
                event->setSelected(false);
        }))
        return;
    count_ = 0;
    stale_ = false;
    cache_.removeAll();
    announce();
}

bool MEventSelection::contains(const CmObject* element) const
{
    const MEvent* event = fCast<MEvent>(element);
    return event && event->isSelected();
}

CmObject* MEventSelection::at(int32_t index) const
{
    CmIterator* iterator = createIterator();
    CmObject* found = nullptr;
    for (int32_t i = 0; iterator && !iterator->isDone(); ++i) {
        CmObject* element = iterator->next();
        if (i == index) {
            found = element;
            break;
        }
    }
    delete iterator;
    return found;
}

CmIterator* MEventSelection::createIterator() const
{
    if (cache_.getCount() != countSelected()) {
        cache_.removeAll();
        walkEvents(false, [this](MEvent* event) {
            if (event->isSelected())
                cache_.add(event);
        });
    }
    return cache_.createIterator();
}
