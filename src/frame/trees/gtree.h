// GTree, the persistent tree of entries shown by tree views, its entries (GTreeEntry), the stored
// subclass GContainerTree and the walk over it (GTreeIterator).
#pragma once

#include <cstdint>
#include <vector>

#include "collect/cmidlinkedlist.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class GTree;
class GTreeDataInformer;

// One node of a tree: either named by itself or standing for a data object of the model. Counts its
// own references (16-bit); the parent's sub-entry list holds one, the tree holds the root's. Main thread.
class GTreeEntry : public CmIDLink {
    OX_CLASS(GTreeEntry, CmIDLink)
public:
    static constexpr uint16_t kOwnsObject = 0x0001;
    static constexpr uint16_t kSorted = 0x0002;
    static constexpr uint16_t kOpened = 0x0008;
    static constexpr uint16_t kExpanded = 0x0010;
    static constexpr uint16_t kEditable = 0x0020;
    static constexpr uint16_t kAcceptsEntries = 0x0040;
    static constexpr uint16_t kBuilt = 0x0100;
    static constexpr uint16_t kFolder = 0x0200;
    static constexpr uint16_t kResorted = 0x0400;
    static constexpr uint16_t kRebuilding = 0x0800;
    // Sub-entries nest at most this deep in a stored tree: deeper data is damaged.
    static constexpr int32_t kMaxStoredDepth = 256;

    GTreeEntry();
    GTreeEntry(GTree* tree, const char* name, GTreeEntry* parent, CmObject* object);
    GTreeEntry(const GTreeEntry& other);
    ~GTreeEntry() override;

    bool isEqual(const CmObject* other) const override;
    void release() override;
    void retain() override;
    int32_t getRetainCount() const override { return retainCount_; }
    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;

    CmObject* getDataObject() const { return dataObject_; }
    GTreeEntry* getParent() const { return parent_; }
    void setParent(GTreeEntry* parent) { parent_ = parent; }
    uint16_t getFlags() const { return flags_; }
    bool hasFlag(uint16_t flag) const { return (flags_ & flag) != 0; }
    void setFlag(uint16_t flag, bool on) { flags_ = static_cast<uint16_t>(on ? flags_ | flag : flags_ & ~flag); }
    int16_t getLayoutCache() const { return layoutCache_; }
    void setLayoutCache(int16_t value) { layoutCache_ = value; }
    // The own name; null when the entry stands for a data object.
    const char* getName() const;
    bool setName(const char* name);
    const CmCString& getOwnName() const { return name_; }

    bool hasSubEntries() const { return subEntries_ && subEntries_->getCount() > 0; }
    bool isFolder() const { return !dataObject_ || hasSubEntries() || hasFlag(kFolder); }
    bool isLastSibling() const { return getNext() == nullptr; }
    int32_t getDepth() const;
    int32_t countSubEntries(bool recursive) const;
    int32_t countObjectEntries(bool recursive) const;
    int32_t countFolderEntries(bool recursive) const;
    GTreeEntry* getSubEntry(int32_t index) const;
    GTreeEntry* getFirstSubEntry() const;
    GTreeEntry* getLastSubEntry() const;
    GTreeEntry* findSubEntry(const CmObject* object) const;
    bool contains(const GTreeEntry* entry, bool recursive) const;
    bool containsObject(const CmObject* object, bool recursive) const;
    GTreeEntry* nextSibling() const { return static_cast<GTreeEntry*>(getNext()); }
    GTreeEntry* previousSibling() const { return static_cast<GTreeEntry*>(getPrevious()); }

    GTreeEntry* addSubEntry(GTree* tree, const char* name, CmObject* object);
    bool insertSubEntry(GTree* tree, GTreeEntry* entry);
    // Links an existing entry right after a sub-entry (first with null); a sorted list sorts it instead.
    bool insertSubEntryAfter(GTree* tree, GTreeEntry* entry, GTreeEntry* after);
    // Unlinks without releasing: the caller receives the list's reference.
    bool unlinkSubEntry(GTreeEntry* entry);
    bool removeSubEntry(GTreeEntry* entry);
    void clearSubEntries();
    void sortSubEntries(GTree* tree);
    void reverseSubEntries();
    void resortSubEntry(GTree* tree, GTreeEntry* entry);
    void setSortKey(int16_t key) { sortKey_ = key; }
    int16_t getSortKey() const { return sortKey_; }
    int32_t getSortColumn() const { return sortKey_ > 0 ? sortKey_ - 1 : -sortKey_ - 1; }
    void invalidateLayout();

private:
    friend class GTree;
    bool insertSorted(GTree* tree, GTreeEntry* entry);
    CmIDLinkedList* ensureList();
    bool readSubEntries(FArchive& archive, int32_t classVersion);

    CmObject* dataObject_ = nullptr;
    CmIDLinkedList* subEntries_ = nullptr; // one reference, ownership kOwns
    GTreeEntry* parent_ = nullptr;
    int16_t layoutCache_ = -1;
    CmCString name_;
    uint16_t flags_ = kEditable | kAcceptsEntries | kFolder;
    uint16_t retainCount_ = 1;
    int16_t sortKey_ = 0;
};

// The tree: its root entry and, when one is attached, the informer that grows it from a model.
// Reference counted; made by the owner of the shown objects. Main thread.
class GTree : public FShared {
    OX_CLASS(GTree, FShared)
public:
    static constexpr int32_t kAdoptsObjects = 0x0001;
    static constexpr int32_t kRetainsObjects = 0x0002;
    static constexpr int32_t kSorting = 0x0004;
    static constexpr int32_t kForTreeView = 0x0004;
    static constexpr int32_t kModified = 0x0100;

    GTree() : GTree(nullptr, nullptr, 0) {}
    GTree(const char* rootName, CmObject* rootObject, int32_t flags);
    GTree(const GTree& other);
    ~GTree() override;

    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;
    virtual bool hasSubEntries(GTreeEntry* entry, bool foldersOnly);

    int32_t getFlags() const { return flags_; }
    void setFlags(int32_t flags) { flags_ = flags; }
    bool isModified() const { return (flags_ & kModified) != 0; }
    void setModified() { flags_ |= kModified; }
    GTreeEntry* getRoot() const { return root_; }
    CmObject* getRootObject() const { return root_ ? root_->getDataObject() : nullptr; }
    // The root's own name, also when it stands for an object (an archive names its tree so).
    const char* getRootName() const { return root_ ? root_->getOwnName().getText() : nullptr; }
    GTreeDataInformer* getInformer() const { return informer_; }
    void setInformer(GTreeDataInformer* informer) { informer_ = informer; } // by the informer only

    void setRootObject(CmObject* object);
    void clear();
    GTreeEntry* addEntry(GTreeEntry* parent, CmObject* object, const char* name);
    GTreeEntry* addEntry(GTreeEntry* parent, const char* name) { return addEntry(parent, nullptr, name); }
    bool insertEntry(GTreeEntry* parent, GTreeEntry* entry);
    bool insertObjects(GTreeEntry* parent, CmContainer& objects);
    bool canInsert(GTreeEntry* entry, CmObject* object);
    bool removeEntry(GTreeEntry* entry);
    bool removeEntries(CmContainer& entries);
    bool removeEntryFor(const CmObject* object);
    bool removeEntryOf(const CmObject* object);
    bool canRemove(GTreeEntry* entry, bool deep);
    bool canMove(GTreeEntry* entry, GTreeEntry* target);
    bool moveEntry(GTreeEntry* entry, GTreeEntry* target);
    bool moveEntries(CmContainer& entries, GTreeEntry* target);
    bool buildSubEntries(GTreeEntry* entry);
    void refreshEntry(GTreeEntry* entry);
    void buildAll();
    void resetEntries();
    bool setExpanded(GTreeEntry* entry, bool on);
    void setAllExpanded(bool on);
    bool setOpened(GTreeEntry* entry, bool on);
    void applySortKey();
    GTreeEntry* findEntry(const CmObject* object) const;
    GTreeEntry* findEntryOf(const CmObject* object) const;
    GTreeEntry* findParentEntry(const CmObject* object) const;
    template <class Filter>
    bool collectEntries(Filter filter, CmContainer& out) const;
    bool containsObject(const CmObject* object) const;
    int32_t countEntries(int32_t flags) const;
    CmObject* getObjectAt(int32_t index, int32_t flags) const;
    int32_t indexOfEntry(const GTreeEntry* entry, int32_t flags) const;
    int32_t indexOfObject(const CmObject* object, int32_t flags) const;
    const char* getEntryText(const GTreeEntry* entry) const;
    bool getPath(const GTreeEntry* entry, CmCString& out, char separator) const;
    bool collectSelection(CmContainer& out);
    // Negative, 0 or positive; siblings only (the parent's sort key gives the direction).
    int32_t compareEntries(const GTreeEntry* a, const GTreeEntry* b) const;

private:
    void linkBack(GTreeEntry* entry, GTreeEntry* oldParent);
    int32_t flags_ = 0;
    GTreeEntry* root_ = nullptr;
    GTreeDataInformer* informer_ = nullptr; // one reference taken back when the tree dies
};

// Stored trees made under this class name.
class GContainerTree : public GTree {
    OX_CLASS(GContainerTree, GTree)
public:
    using GTree::GTree;
};

// A walk over a tree, depth first; flags choose what is visited. A plain value; main thread.
class GTreeIterator {
public:
    static constexpr int32_t kFoldersOnly = 0x02;
    static constexpr int32_t kObjectsOnly = 0x04;
    static constexpr int32_t kRecursive = 0x08;
    static constexpr int32_t kExpandedOnly = 0x10;
    static constexpr int32_t kAskInformer = 0x20;

    GTreeIterator(const GTree* tree, int32_t flags);
    GTreeIterator(const GTree* tree, GTreeEntry* entry, int32_t flags);

    bool isDone() const { return current_ == nullptr; }
    GTreeEntry* current() const { return current_; }
    GTreeEntry* next();
    GTreeEntry* previous();
    void first();
    void last();
    int32_t getDepth() const { return static_cast<int32_t>(stack_.size()); }

private:
    bool accepts(const GTreeEntry* entry) const;
    bool descends(const GTreeEntry* entry) const;
    GTreeEntry* successor(GTreeEntry* entry);
    GTreeEntry* predecessor(GTreeEntry* entry);
    GTreeEntry* deepestLast(GTreeEntry* entry, bool always);

    GTreeEntry* current_ = nullptr;
    const GTree* tree_;
    int32_t flags_;
    std::vector<GTreeEntry*> stack_;
    GTreeEntry* start_;
    bool below_;
};

template <class Filter>
bool GTree::collectEntries(Filter filter, CmContainer& out) const
{
    bool any = false;
    for (GTreeIterator it(this, GTreeIterator::kRecursive | 1); !it.isDone();) {
        GTreeEntry* entry = it.next();
        if (filter(entry)) {
            out.add(entry);
            any = true;
        }
    }
    return any;
}
