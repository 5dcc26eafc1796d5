// The selection base with its change announcements, and the selection list.
#include "frame/graphed/edit/gselection.h"

#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/graphed/edit/gview.h"

OX_UNREGISTERED_CLASS(GSelection)
OX_REGISTER_CLASS(GSelectionList, 0)

GSelection::~GSelection() { FDependencies::cancelDeferred(this); }

void GSelection::setActive(bool on)
{
    if (isActive() == on)
        return;
    flags_ = on ? (flags_ | kActive) : (flags_ & ~kActive);
    if (on)
        changed(1);
}

void GSelection::didChange()
{
    if (viewer_)
        viewer_->update(this, 1);
}

void GSelection::announce()
{
    if (isActive())
        deferChanged(1);
}

GSelectionList::GSelectionList(const GSelectionList& other) : GSelection(other)
{
    objects_.copyFrom(other.objects_);
    size_ = objects_.getCount();
}

bool GSelectionList::add(CmObject* object)
{
    if (!object || objects_.containsObject(object))
        return false;
    const bool added = objects_.add(object);
    if (added) {
        size_ = objects_.getCount();
        announce();
    }
    return added;
}

bool GSelectionList::removeCurrent(CmIterator& iterator)
{
    const bool removed = objects_.removeCurrent(iterator);
    if (removed) {
        size_ = objects_.getCount();
        announce();
    }
    return removed;
}

bool GSelectionList::remove(const CmObject* object)
{
    const bool removed = objects_.removeObject(object);
    if (removed) {
        size_ = objects_.getCount();
        announce();
    }
    return removed;
}

void GSelectionList::removeAll()
{
    objects_.removeAll();
    size_ = 0;
    announce();
}

bool GSelectionList::contains(const CmObject* object) const { return objects_.containsObject(object); }
