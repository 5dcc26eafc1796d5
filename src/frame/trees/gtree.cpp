// GTree and GTreeEntry: building, sorting, changing, walking and looking up the tree of entries.
#include "frame/trees/gtree.h"

#include <algorithm>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/trees/gtreedatainformer.h"

OX_REGISTER_CLASS(GTree, 2)
OX_REGISTER_CLASS(GContainerTree, 0)
OX_REGISTER_CLASS(GTreeEntry, 2)

namespace {

// Short lists are sorted by ordered insertion, longer ones by a sort of the array.
constexpr int32_t kInsertionSortLimit = 40;

} // namespace

// ---- GTreeEntry ----

GTreeEntry::GTreeEntry() = default;

GTreeEntry::GTreeEntry(GTree* tree, const char* name, GTreeEntry* parent, CmObject* object)
    : dataObject_(object), parent_(parent), name_(name)
{
    const int32_t treeFlags = tree ? tree->getFlags() : 0;
    if (treeFlags & GTree::kSorting)
        flags_ |= kSorted;
    if (object) {
        if (treeFlags & GTree::kRetainsObjects) {
            object->retain();
            flags_ |= kOwnsObject;
        } else if (treeFlags & GTree::kAdoptsObjects) {
            flags_ |= kOwnsObject;
        }
    }
}

GTreeEntry::GTreeEntry(const GTreeEntry& other)
    : CmIDLink(other), dataObject_(other.dataObject_), subEntries_(other.subEntries_), parent_(other.parent_),
      name_(other.name_), flags_(other.flags_)
{
    if (subEntries_)
        subEntries_->retain();
    if (dataObject_ && (flags_ & kOwnsObject))
        dataObject_->retain();
}

GTreeEntry::~GTreeEntry()
{
    if (subEntries_)
        subEntries_->release();
    if (dataObject_ && (flags_ & kOwnsObject))
        dataObject_->release();
}

void GTreeEntry::release()
{
    if (retainCount_ <= 1)
        delete this;
    else
        --retainCount_;
}

void GTreeEntry::retain()
{
    ++retainCount_;
}

bool GTreeEntry::isEqual(const CmObject* other) const
{
    if (other == this)
        return true;
    if (!other)
        return false;
    if (other->isKindOf<GTreeEntry>()) {
        const auto* entry = static_cast<const GTreeEntry*>(other);
        if ((dataObject_ == nullptr) != (entry->dataObject_ == nullptr))
            return false;
        if (hasSubEntries() && countSubEntries(false) != entry->countSubEntries(false))
            return false;
        return dataObject_ && dataObject_->isEqual(entry->dataObject_);
    }
    return dataObject_ && dataObject_->isEqual(other);
}

const char* GTreeEntry::getName() const
{
    return dataObject_ ? nullptr : name_.getText();
}

bool GTreeEntry::setName(const char* name)
{
    if (dataObject_)
        return false;
    name_ = name;
    return true;
}

int32_t GTreeEntry::getDepth() const
{
    int32_t depth = 0;
    for (const GTreeEntry* p = parent_; p; p = p->parent_)
        ++depth;
    return depth;
}

namespace {

template <class Test>
int32_t countWhere(const GTreeEntry& entry, bool recursive, Test test)
{
    int32_t count = 0;
    for (GTreeEntry* sub = entry.getFirstSubEntry(); sub; sub = sub->nextSibling()) {
        if (test(*sub))
            ++count;
        if (recursive && sub->hasSubEntries())
            count += countWhere(*sub, true, test);
    }
    return count;
}

} // namespace

int32_t GTreeEntry::countSubEntries(bool recursive) const
{
    return countWhere(*this, recursive, [](const GTreeEntry&) { return true; });
}

int32_t GTreeEntry::countObjectEntries(bool recursive) const
{
    return countWhere(*this, recursive, [](const GTreeEntry& e) { return e.getDataObject() != nullptr; });
}

int32_t GTreeEntry::countFolderEntries(bool recursive) const
{
    return countWhere(*this, recursive, [](const GTreeEntry& e) { return e.hasFlag(kFolder); });
}

GTreeEntry* GTreeEntry::getSubEntry(int32_t index) const
{
    return subEntries_ ? static_cast<GTreeEntry*>(subEntries_->at(index)) : nullptr;
}

GTreeEntry* GTreeEntry::getFirstSubEntry() const
{
    return subEntries_ && subEntries_->getCount() > 0 ? static_cast<GTreeEntry*>(subEntries_->at(0)) : nullptr;
}

GTreeEntry* GTreeEntry::getLastSubEntry() const
{
    GTreeEntry* last = getFirstSubEntry();
    while (last && last->nextSibling())
        last = last->nextSibling();
    return last;
}

GTreeEntry* GTreeEntry::findSubEntry(const CmObject* object) const
{
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->nextSibling())
        if (sub->dataObject_ == object)
            return sub;
    return nullptr;
}

bool GTreeEntry::contains(const GTreeEntry* entry, bool recursive) const
{
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->nextSibling())
        if (sub == entry || (recursive && sub->contains(entry, true)))
            return true;
    return false;
}

bool GTreeEntry::containsObject(const CmObject* object, bool recursive) const
{
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->nextSibling()) {
        if (sub->dataObject_ && sub->dataObject_->isEqual(object))
            return true;
        if (recursive && sub->containsObject(object, true))
            return true;
    }
    return false;
}

CmIDLinkedList* GTreeEntry::ensureList()
{
    if (!subEntries_) {
        subEntries_ = new CmIDLinkedList;
        subEntries_->ownership = CmOwnership::kOwns;
    }
    return subEntries_;
}

GTreeEntry* GTreeEntry::addSubEntry(GTree* tree, const char* name, CmObject* object)
{
    ensureList();
    auto* entry = new GTreeEntry(tree, name, this, object);
    GTreeDataInformer* informer = tree ? tree->getInformer() : nullptr;
    if (informer && object && !informer->canHaveSubEntries(object))
        entry->setFlag(kFolder, false);
    const bool linked = (flags_ & kSorted) ? insertSorted(tree, entry) : subEntries_->append(entry);
    if (!linked) {
        entry->release();
        return nullptr;
    }
    if (tree)
        tree->setModified();
    invalidateLayout();
    return entry;
}

bool GTreeEntry::insertSubEntry(GTree* tree, GTreeEntry* entry)
{
    if (!entry || entry->isLinked())
        return false;
    ensureList();
    const bool linked = (flags_ & kSorted) ? insertSorted(tree, entry) : subEntries_->append(entry);
    if (!linked)
        return false;
    entry->parent_ = this;
    invalidateLayout();
    return true;
}

bool GTreeEntry::insertSubEntryAfter(GTree* tree, GTreeEntry* entry, GTreeEntry* after)
{
    if ((flags_ & kSorted) || (after && after->parent_ != this) || !entry || entry->isLinked())
        return insertSubEntry(tree, entry);
    CmIDLinkedList* list = ensureList();
    if (!(after ? list->insertAfter(after, entry) : list->prepend(entry)))
        return false;
    entry->parent_ = this;
    invalidateLayout();
    return true;
}

bool GTreeEntry::unlinkSubEntry(GTreeEntry* entry)
{
    if (!subEntries_ || !entry || entry->parent_ != this || !entry->isLinked())
        return false;
    const CmOwnership mode = subEntries_->ownership;
    subEntries_->ownership = CmOwnership::kNone;
    const bool removed = subEntries_->remove(static_cast<CmIDLink*>(entry));
    subEntries_->ownership = mode;
    if (!removed)
        return false;
    if (subEntries_->getCount() == 0) {
        subEntries_->release();
        subEntries_ = nullptr;
    }
    invalidateLayout();
    return true;
}

bool GTreeEntry::removeSubEntry(GTreeEntry* entry)
{
    if (!unlinkSubEntry(entry))
        return false;
    entry->release();
    return true;
}

void GTreeEntry::clearSubEntries()
{
    if (subEntries_) {
        subEntries_->release();
        subEntries_ = nullptr;
    }
    flags_ &= ~kBuilt;
    invalidateLayout();
}

bool GTreeEntry::insertSorted(GTree* tree, GTreeEntry* entry)
{
    CmIDLinkedList* list = ensureList();
    if (tree && !tree->getInformer() && entry->dataObject_ && entry->name_.isEmpty())
        return list->append(entry);
    GTreeEntry* first = getFirstSubEntry();
    if (!first)
        return list->append(entry);
    GTreeEntry* last = getLastSubEntry();
    auto compare = [&](const GTreeEntry* a, const GTreeEntry* b) { return tree ? tree->compareEntries(a, b) : 0; };
    if (compare(last, entry) <= 0)
        return list->append(entry);
    if (compare(entry, first) <= 0)
        return list->prepend(entry);
    for (GTreeEntry* at = last; at; at = at->previousSibling())
        if (compare(at, entry) <= 0)
            return list->insertAfter(at, entry);
    return list->prepend(entry);
}

void GTreeEntry::sortSubEntries(GTree* tree)
{
    if (!(flags_ & kSorted) || !subEntries_ || subEntries_->getCount() < 2)
        return;
    std::vector<GTreeEntry*> entries;
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->nextSibling())
        entries.push_back(sub);
    subEntries_->ownership = CmOwnership::kNone;
    subEntries_->removeAll();
    if (static_cast<int32_t>(entries.size()) <= kInsertionSortLimit) {
        for (GTreeEntry* e : entries)
            (void)insertSorted(tree, e);
    } else {
        std::sort(entries.begin(), entries.end(),
                  [tree](const GTreeEntry* a, const GTreeEntry* b) { return tree && tree->compareEntries(a, b) < 0; });
        for (GTreeEntry* e : entries)
            subEntries_->append(e);
    }
    subEntries_->ownership = CmOwnership::kOwns;
    invalidateLayout();
}

void GTreeEntry::reverseSubEntries()
{
    if (!(flags_ & kSorted))
        return;
    sortKey_ = static_cast<int16_t>(-sortKey_);
    if (!subEntries_)
        return;
    std::vector<GTreeEntry*> entries;
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->nextSibling())
        entries.push_back(sub);
    subEntries_->ownership = CmOwnership::kNone;
    subEntries_->removeAll();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        subEntries_->append(*it);
    subEntries_->ownership = CmOwnership::kOwns;
    invalidateLayout();
}

void GTreeEntry::resortSubEntry(GTree* tree, GTreeEntry* entry)
{
    if (!(flags_ & kSorted) || !subEntries_ || !entry || entry->parent_ != this)
        return;
    subEntries_->ownership = CmOwnership::kNone;
    const bool removed = subEntries_->remove(static_cast<CmIDLink*>(entry));
    subEntries_->ownership = CmOwnership::kOwns;
    if (removed && !insertSorted(tree, entry))
        subEntries_->append(entry);
    invalidateLayout();
}

void GTreeEntry::invalidateLayout()
{
    for (GTreeEntry* e = this; e; e = e->parent_)
        e->layoutCache_ = -1;
}

// ---- GTree ----

GTree::GTree(const char* rootName, CmObject* rootObject, int32_t flags) : flags_(flags)
{
    root_ = new GTreeEntry(this, rootName, nullptr, rootObject);
}

GTree::GTree(const GTree& other) : FShared(other), flags_(other.flags_), root_(other.root_), informer_(other.informer_)
{
    if (root_)
        root_->retain();
    if (informer_)
        informer_->retain();
}

GTree::~GTree()
{
    if (root_)
        root_->release();
    if (informer_)
        informer_->release();
}

void GTree::setRootObject(CmObject* object)
{
    if (root_)
        root_->release();
    root_ = new GTreeEntry(this, nullptr, nullptr, object);
    setModified();
}

void GTree::clear()
{
    if (!root_)
        return;
    root_->clearSubEntries();
    setModified();
}

bool GTree::hasSubEntries(GTreeEntry* entry, bool foldersOnly)
{
    if (!entry)
        return false;
    if (!entry->hasSubEntries()) {
        if (informer_ && entry->getDataObject()) {
            const int32_t answer = informer_->hasSubObjects(entry->getDataObject(), foldersOnly);
            if (answer >= 0)
                return answer != 0;
        }
        if (!buildSubEntries(entry))
            return false;
    }
    if (!foldersOnly)
        return entry->hasSubEntries();
    return entry->countFolderEntries(false) > 0;
}

GTreeEntry* GTree::addEntry(GTreeEntry* parent, CmObject* object, const char* name)
{
    return parent ? parent->addSubEntry(this, name, object) : nullptr;
}

bool GTree::insertEntry(GTreeEntry* parent, GTreeEntry* entry)
{
    if (!parent || !entry)
        return false;
    if (informer_ && entry->getDataObject() && !informer_->canHaveSubEntries(entry->getDataObject()))
        entry->setFlag(GTreeEntry::kFolder, false);
    return parent->insertSubEntry(this, entry);
}

bool GTree::insertObjects(GTreeEntry* parent, CmContainer& objects)
{
    if (!informer_ || !parent || !parent->getDataObject())
        return false;
    if (!informer_->insertObjects(objects, parent))
        return false;
    for (int32_t i = 0; i < objects.getCount(); ++i)
        addEntry(parent, objects.at(i), nullptr);
    return true;
}

bool GTree::canInsert(GTreeEntry* entry, CmObject* object)
{
    if (!entry || !entry->hasFlag(GTreeEntry::kAcceptsEntries))
        return false;
    if (!informer_)
        return true;
    CmObject* target = entry->getDataObject() ? entry->getDataObject() : entry;
    return informer_->canInsertInto(object, target);
}

bool GTree::removeEntry(GTreeEntry* entry)
{
    if (!entry || entry == root_ || !entry->getParent())
        return false;
    GTreeEntry* parent = entry->getParent();
    if (informer_ && entry->getDataObject() && parent->getDataObject()) {
        CmLinkedList objects;
        objects.append(entry->getDataObject());
        if (!informer_->removeObjects(objects, parent->getDataObject()))
            return false;
    } else {
        setModified();
    }
    return parent->removeSubEntry(entry);
}

bool GTree::removeEntries(CmContainer& entries)
{
    const int32_t count = entries.getCount();
    if (count == 0)
        return false;
    GTreeEntry* parent = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        auto* entry = static_cast<GTreeEntry*>(entries.at(i));
        if (!entry || entry == root_ || !entry->getParent())
            return false;
        if (i == 0)
            parent = entry->getParent();
        else if (entry->getParent() != parent)
            return false;
    }
    if (informer_ && parent->getDataObject()) {
        CmLinkedList objects;
        for (int32_t i = 0; i < count; ++i)
            if (CmObject* object = static_cast<GTreeEntry*>(entries.at(i))->getDataObject())
                objects.append(object);
        if (!informer_->removeObjects(objects, parent->getDataObject()))
            return false;
    } else {
        setModified();
    }
    for (int32_t i = 0; i < count; ++i)
        parent->removeSubEntry(static_cast<GTreeEntry*>(entries.at(i)));
    return true;
}

bool GTree::removeEntryFor(const CmObject* object)
{
    return removeEntry(findEntry(object));
}

bool GTree::removeEntryOf(const CmObject* object)
{
    return removeEntry(findEntryOf(object));
}

bool GTree::canRemove(GTreeEntry* entry, bool deep)
{
    if (!entry || entry == root_ || !entry->hasFlag(GTreeEntry::kEditable))
        return false;
    if (!informer_)
        return true;
    if (entry->getDataObject() && !informer_->canRemoveObject(entry->getDataObject(), deep))
        return false;
    for (GTreeEntry* sub = entry->getFirstSubEntry(); sub; sub = sub->nextSibling())
        if (!canRemove(sub, true))
            return false;
    return true;
}

bool GTree::canMove(GTreeEntry* entry, GTreeEntry* target)
{
    if (!entry || !entry->getParent() || !target || target == entry || target == entry->getParent())
        return false;
    if (!entry->hasFlag(GTreeEntry::kEditable) || !target->hasFlag(GTreeEntry::kAcceptsEntries))
        return false;
    if (informer_) {
        if (informer_->getOptions() & GTreeDataInformer::kNoMove)
            return false;
        CmObject* what = entry->getDataObject() ? entry->getDataObject() : entry;
        CmObject* into = target->getDataObject() ? target->getDataObject() : target;
        if (!informer_->canInsertInto(what, into))
            return false;
    }
    return !entry->contains(target, true);
}

void GTree::linkBack(GTreeEntry* entry, GTreeEntry* oldParent)
{
    if (!oldParent->insertSubEntry(this, entry))
        entry->release();
}

bool GTree::moveEntry(GTreeEntry* entry, GTreeEntry* target)
{
    if (!entry || !target || !entry->getParent() || entry->contains(target, true) || entry == target)
        return false;
    GTreeEntry* oldParent = entry->getParent();
    if (informer_ && entry->getDataObject() && oldParent->getDataObject() && target->getDataObject()) {
        if (target->isFolder() && !target->hasFlag(GTreeEntry::kBuilt))
            buildSubEntries(target);
        CmLinkedList objects;
        objects.append(entry->getDataObject());
        if (!informer_->moveObjects(objects, oldParent->getDataObject(), target->getDataObject()))
            return false;
    }
    // The list's reference passes to this function while the entry is between parents.
    if (!oldParent->unlinkSubEntry(entry))
        return false;
    if (!target->insertSubEntry(this, entry)) {
        linkBack(entry, oldParent);
        return false;
    }
    setModified();
    return true;
}

bool GTree::moveEntries(CmContainer& entries, GTreeEntry* target)
{
    const int32_t count = entries.getCount();
    if (count == 0 || !target)
        return false;
    GTreeEntry* oldParent = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        auto* entry = static_cast<GTreeEntry*>(entries.at(i));
        if (!entry || !entry->getParent() || entry == target || entry->contains(target, true))
            return false;
        if (i == 0)
            oldParent = entry->getParent();
        else if (entry->getParent() != oldParent)
            return false;
    }
    if (informer_ && oldParent->getDataObject() && target->getDataObject()) {
        if (target->isFolder() && !target->hasFlag(GTreeEntry::kBuilt))
            buildSubEntries(target);
        CmLinkedList objects;
        for (int32_t i = 0; i < count; ++i)
            if (CmObject* object = static_cast<GTreeEntry*>(entries.at(i))->getDataObject())
                objects.append(object);
        if (!informer_->moveObjects(objects, oldParent->getDataObject(), target->getDataObject()))
            return false;
        if (oldParent->hasFlag(GTreeEntry::kBuilt) && target->hasFlag(GTreeEntry::kBuilt)) {
            auto isAncestor = [](const GTreeEntry* a, const GTreeEntry* of) {
                for (const GTreeEntry* p = of->getParent(); p; p = p->getParent())
                    if (p == a)
                        return true;
                return false;
            };
            const bool targetBelowOld = isAncestor(oldParent, target);
            const bool oldBelowTarget = isAncestor(target, oldParent);
            if (!targetBelowOld)
                informer_->entryChanged(target, true, true);
            if (!oldBelowTarget)
                informer_->entryChanged(oldParent, true, true);
            return true;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* entry = static_cast<GTreeEntry*>(entries.at(i));
        if (!oldParent->unlinkSubEntry(entry))
            continue;
        if (!target->insertSubEntry(this, entry))
            linkBack(entry, oldParent);
    }
    setModified();
    return true;
}

bool GTree::buildSubEntries(GTreeEntry* entry)
{
    if (!informer_ || !entry || !entry->hasFlag(GTreeEntry::kFolder) || !entry->getDataObject() ||
        entry->hasSubEntries())
        return false;
    if (entry->hasFlag(GTreeEntry::kBuilt))
        return true;
    CmLinkedList objects;
    int32_t hints = 0;
    if (!informer_->getSubObjects(entry->getDataObject(), objects, hints))
        return false;
    entry->setFlag(GTreeEntry::kBuilt, true);
    bool sorted = (flags_ & kSorting) != 0;
    if (hints & 0x1)
        sorted = !sorted;
    if (objects.getCount() == 0) {
        entry->setFlag(GTreeEntry::kSorted, sorted);
        return false;
    }
    entry->setFlag(GTreeEntry::kSorted, (hints & 0x2) ? false : sorted);
    // Built entries mirror the model: they do not mark the tree modified.
    const int32_t modified = flags_ & kModified;
    for (int32_t i = 0; i < objects.getCount(); ++i)
        entry->addSubEntry(this, nullptr, objects.at(i));
    flags_ = (flags_ & ~kModified) | modified;
    if (hints & 0x2)
        entry->setFlag(GTreeEntry::kSorted, sorted);
    return true;
}

void GTree::refreshEntry(GTreeEntry* entry)
{
    if (!entry || !entry->isFolder())
        return;
    entry->clearSubEntries();
    if (entry->hasFlag(GTreeEntry::kExpanded)) {
        setExpanded(entry, false);
        setExpanded(entry, true);
        if (entry->hasFlag(GTreeEntry::kSorted))
            entry->sortSubEntries(this);
    } else {
        buildSubEntries(entry);
    }
}

void GTree::buildAll()
{
    for (GTreeIterator it(this, GTreeIterator::kRecursive | 1); !it.isDone();)
        buildSubEntries(it.next());
}

void GTree::resetEntries()
{
    std::vector<GTreeEntry*> built;
    for (GTreeIterator it(this, GTreeIterator::kRecursive | 1); !it.isDone();) {
        GTreeEntry* entry = it.next();
        entry->setLayoutCache(-1);
        if (entry->hasFlag(GTreeEntry::kBuilt))
            built.push_back(entry);
    }
    // Deepest first, so that no entry is dropped before a walk below it ends.
    for (auto it = built.rbegin(); it != built.rend(); ++it) {
        (*it)->clearSubEntries();
        (*it)->setFlag(GTreeEntry::kExpanded, false);
    }
}

bool GTree::setExpanded(GTreeEntry* entry, bool on)
{
    if (!entry)
        return false;
    if (on && !entry->hasSubEntries()) {
        buildSubEntries(entry);
        if (!entry->hasSubEntries())
            return false;
    }
    if (entry->hasFlag(GTreeEntry::kExpanded) != on) {
        entry->setFlag(GTreeEntry::kExpanded, on);
        entry->invalidateLayout();
    }
    return true;
}

void GTree::setAllExpanded(bool on)
{
    std::vector<GTreeEntry*> entries;
    for (GTreeIterator it(this, GTreeIterator::kRecursive | 1); !it.isDone();)
        entries.push_back(it.next());
    for (GTreeEntry* entry : entries)
        if (on || entry != root_)
            setExpanded(entry, on);
}

bool GTree::setOpened(GTreeEntry* entry, bool on)
{
    if (!entry)
        return true;
    if (on && !entry->hasSubEntries())
        buildSubEntries(entry);
    entry->setFlag(GTreeEntry::kOpened, on);
    return true;
}

void GTree::applySortKey()
{
    if (!root_)
        return;
    for (GTreeIterator it(this, GTreeIterator::kRecursive | 1); !it.isDone();) {
        GTreeEntry* entry = it.next();
        if (entry != root_)
            entry->setSortKey(root_->getSortKey());
    }
    for (GTreeIterator it(this, GTreeIterator::kRecursive | 1); !it.isDone();) {
        GTreeEntry* entry = it.next();
        if (entry != root_)
            entry->sortSubEntries(this);
    }
}

GTreeEntry* GTree::findEntry(const CmObject* object) const
{
    for (GTreeIterator it(this, GTreeIterator::kRecursive | 1); !it.isDone();) {
        GTreeEntry* entry = it.next();
        if (entry->getDataObject() && entry->getDataObject()->isEqual(object))
            return entry;
    }
    return nullptr;
}

GTreeEntry* GTree::findEntryOf(const CmObject* object) const
{
    if (!object)
        return nullptr;
    for (GTreeIterator it(this, GTreeIterator::kRecursive | 1); !it.isDone();) {
        GTreeEntry* entry = it.next();
        if (entry->getDataObject() == object)
            return entry;
    }
    return nullptr;
}

GTreeEntry* GTree::findParentEntry(const CmObject* object) const
{
    GTreeEntry* entry = findEntry(object);
    return entry ? entry->getParent() : nullptr;
}

bool GTree::containsObject(const CmObject* object) const
{
    for (GTreeIterator it(this, GTreeIterator::kRecursive | GTreeIterator::kObjectsOnly); !it.isDone();)
        if (it.next()->getDataObject()->isEqual(object))
            return true;
    return false;
}

int32_t GTree::countEntries(int32_t flags) const
{
    int32_t count = 0;
    for (GTreeIterator it(this, flags); !it.isDone(); it.next())
        ++count;
    return count;
}

CmObject* GTree::getObjectAt(int32_t index, int32_t flags) const
{
    int32_t i = 0;
    for (GTreeIterator it(this, flags); !it.isDone(); ++i) {
        GTreeEntry* entry = it.next();
        if (i == index)
            return entry->getDataObject();
    }
    return nullptr;
}

int32_t GTree::indexOfEntry(const GTreeEntry* entry, int32_t flags) const
{
    int32_t i = 0;
    for (GTreeIterator it(this, flags); !it.isDone(); ++i)
        if (it.next() == entry)
            return i;
    return -1;
}

int32_t GTree::indexOfObject(const CmObject* object, int32_t flags) const
{
    int32_t i = 0;
    for (GTreeIterator it(this, flags); !it.isDone(); ++i)
        if (it.next()->getDataObject() == object)
            return i;
    return -1;
}

const char* GTree::getEntryText(const GTreeEntry* entry) const
{
    if (!entry)
        return nullptr;
    if (!entry->getDataObject())
        return entry->getOwnName().getText();
    return informer_ ? informer_->getText(entry->getDataObject()) : nullptr;
}

bool GTree::getPath(const GTreeEntry* entry, CmCString& out, char separator) const
{
    std::vector<const GTreeEntry*> chain;
    for (const GTreeEntry* e = entry; e; e = e->getParent())
        chain.push_back(e);
    if (chain.empty())
        return false;
    const char sep[2] = {separator, 0};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const char* text = getEntryText(*it);
        if (!text)
            return false;
        if (it == chain.rbegin()) {
            out = text;
        } else {
            out.append(sep);
            out.append(text);
        }
    }
    return true;
}

bool GTree::collectSelection(CmContainer& out)
{
    return informer_ ? informer_->collectSelectedEntries(out) : false;
}

int32_t GTree::compareEntries(const GTreeEntry* a, const GTreeEntry* b) const
{
    const GTreeEntry* parent = a->getParent() ? a->getParent() : b->getParent();
    const int32_t key = parent ? parent->getSortKey() : 0;
    if (a->getDataObject() && b->getDataObject() && informer_) {
        const int32_t r = informer_->compareEntries(a, b);
        return key < 0 ? -r : r;
    }
    if (a->isFolder() != b->isFolder())
        return a->isFolder() ? 1 : -1;
    if (a->hasFlag(GTreeEntry::kEditable) != b->hasFlag(GTreeEntry::kEditable))
        return a->hasFlag(GTreeEntry::kEditable) ? 1 : -1;
    const int32_t r = a->getOwnName().compare(b->getOwnName());
    return key < 0 ? -r : r;
}

// ---- GTreeIterator ----

GTreeIterator::GTreeIterator(const GTree* tree, int32_t flags)
    : tree_(tree), flags_(flags), start_(tree ? tree->getRoot() : nullptr), below_(false)
{
    first();
}

GTreeIterator::GTreeIterator(const GTree* tree, GTreeEntry* entry, int32_t flags)
    : tree_(tree), flags_(flags), start_(entry), below_(true)
{
    first();
}

bool GTreeIterator::accepts(const GTreeEntry* entry) const
{
    if ((flags_ & kAskInformer) && tree_ && tree_->getInformer() &&
        !tree_->getInformer()->acceptEntry(const_cast<GTreeEntry*>(entry)))
        return false;
    if ((flags_ & kFoldersOnly) && !entry->hasFlag(GTreeEntry::kFolder))
        return false;
    if ((flags_ & kObjectsOnly) && !entry->getDataObject())
        return false;
    return true;
}

bool GTreeIterator::descends(const GTreeEntry* entry) const
{
    return entry->hasSubEntries() && (flags_ & kRecursive) &&
           (!(flags_ & kExpandedOnly) || entry->hasFlag(GTreeEntry::kExpanded));
}

GTreeEntry* GTreeIterator::successor(GTreeEntry* entry)
{
    if (descends(entry)) {
        stack_.push_back(entry);
        return entry->getFirstSubEntry();
    }
    if (entry == start_ && !below_)
        return nullptr;
    GTreeEntry* next = entry->nextSibling();
    while (!next && !stack_.empty()) {
        GTreeEntry* up = stack_.back();
        stack_.pop_back();
        if (up == start_)
            return nullptr;
        next = up->nextSibling();
    }
    return next;
}

GTreeEntry* GTreeIterator::deepestLast(GTreeEntry* entry, bool always)
{
    while (entry && entry->hasSubEntries() && (always || (flags_ & kRecursive)) &&
           (!(flags_ & kExpandedOnly) || entry->hasFlag(GTreeEntry::kExpanded))) {
        stack_.push_back(entry);
        entry = entry->getLastSubEntry();
    }
    return entry;
}

GTreeEntry* GTreeIterator::predecessor(GTreeEntry* entry)
{
    if (entry == start_)
        return nullptr;
    if (GTreeEntry* previous = entry->previousSibling())
        return deepestLast(previous, false);
    if (stack_.empty())
        return nullptr;
    GTreeEntry* up = stack_.back();
    stack_.pop_back();
    if (below_ && up == start_)
        return nullptr;
    return up;
}

void GTreeIterator::first()
{
    stack_.clear();
    if (!start_) {
        current_ = nullptr;
        return;
    }
    if (below_) {
        stack_.push_back(start_);
        current_ = start_->getFirstSubEntry();
    } else {
        current_ = start_;
    }
    while (current_ && !accepts(current_))
        current_ = successor(current_);
}

void GTreeIterator::last()
{
    stack_.clear();
    if (!start_) {
        current_ = nullptr;
        return;
    }
    GTreeEntry* from = start_;
    if (below_) {
        stack_.push_back(start_);
        from = start_->getLastSubEntry();
    }
    current_ = deepestLast(from, true);
    while (current_ && !accepts(current_))
        current_ = predecessor(current_);
}

GTreeEntry* GTreeIterator::next()
{
    GTreeEntry* entry = current_;
    if (!entry)
        return nullptr;
    do
        current_ = successor(current_);
    while (current_ && !accepts(current_));
    return entry;
}

GTreeEntry* GTreeIterator::previous()
{
    GTreeEntry* entry = current_;
    if (!entry)
        return nullptr;
    do
        current_ = predecessor(current_);
    while (current_ && !accepts(current_));
    return entry;
}
