// GTreeSelection and the iterator that hands out the selected entries' objects.
#include "frame/graphed/edit/gtreeselection.h"

#include "frame/base/fclass.h"
#include "frame/trees/gtree.h"

OX_REGISTER_CLASS(GTreeSelection, 0)

namespace {

CmObject* shown(CmObject* element)
{
    auto* entry = static_cast<GTreeEntry*>(element);
    return entry && entry->getDataObject() ? entry->getDataObject() : entry;
}

// Walks the entry list and yields what each entry stands for. Owned by whoever asked for it.
class GTreeSelectionIterator : public CmIterator {
public:
    explicit GTreeSelectionIterator(const CmLinkedList& entries) : entries_(entries) {}
    bool isDone() const override { return index_ < 0 || index_ >= entries_.getCount(); }
    CmObject* next() override { return isDone() ? nullptr : shown(entries_.at(index_++)); }
    CmObject* previous() override { return isDone() ? nullptr : shown(entries_.at(index_--)); }
    CmObject* current() const override { return isDone() ? nullptr : shown(entries_.at(index_)); }
    void first() override { index_ = 0; }
    void last() override { index_ = entries_.getCount() - 1; }

private:
    const CmLinkedList& entries_;
    int32_t index_ = 0;
};

// By identity: entries compare equal by their data objects, which is not the same entry.
int32_t identityIndex(const CmLinkedList& list, const CmObject* element)
{
    for (int32_t i = 0; i < list.getCount(); ++i)
        if (list.at(i) == element)
            return i;
    return -1;
}

} // namespace

GTreeSelection::GTreeSelection(const GTreeSelection& other) : GSelection(other)
{
    for (int32_t i = 0; i < other.entries_.getCount(); ++i)
        entries_.append(other.entries_.at(i));
    size_ = entries_.getCount();
}

bool GTreeSelection::add(CmObject* entry)
{
    if (!entry || (isActive() && containsEntry(static_cast<GTreeEntry*>(entry))))
        return false;
    entries_.append(entry);
    size_ = entries_.getCount();
    announce();
    return true;
}

bool GTreeSelection::remove(const CmObject* entry)
{
    const int32_t index = identityIndex(entries_, entry);
    if (index < 0)
        return false;
    entries_.removeAt(index);
    size_ = entries_.getCount();
    announce();
    return true;
}

bool GTreeSelection::removeCurrent(CmIterator& iterator)
{
    // The iterator yields objects; find the entry that stands for the current one.
    CmObject* current = iterator.current();
    for (int32_t i = 0; i < entries_.getCount(); ++i)
        if (shown(entries_.at(i)) == current)
            return remove(entries_.at(i));
    return false;
}

void GTreeSelection::removeAll()
{
    if (entries_.getCount() == 0)
        return;
    entries_.removeAll();
    size_ = 0;
    announce();
}

bool GTreeSelection::contains(const CmObject* object) const
{
    if (!object)
        return false;
    for (int32_t i = 0; i < entries_.getCount(); ++i) {
        auto* entry = static_cast<GTreeEntry*>(entries_.at(i));
        if (entry == object || entry->getDataObject() == object)
            return true;
    }
    return false;
}

bool GTreeSelection::containsEntry(const GTreeEntry* entry) const
{
    return entry && identityIndex(entries_, entry) >= 0;
}

CmObject* GTreeSelection::at(int32_t index) const
{
    return entries_.at(index);
}

GTreeEntry* GTreeSelection::entryAt(int32_t index) const
{
    return static_cast<GTreeEntry*>(entries_.at(index));
}

CmIterator* GTreeSelection::createIterator() const
{
    return new GTreeSelectionIterator(entries_);
}
