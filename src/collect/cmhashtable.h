// CmHashTable, the unordered container with constant-time search (a fixed number of buckets,
// each a short chain), and its iterator.
#pragma once

#include <memory>

#include "collect/cmcontainer.h"

// One node of a bucket chain; owned by its table, allocated per insertion.
struct CmHashNode {
    CmHashNode* next;
    CmObject* element; // never null
};

// One chain: the iterator skips buckets whose count is 0.
struct CmHashBucket {
    int32_t count = 0;
    CmHashNode* first = nullptr;
    CmHashNode* last = nullptr;
};

// An element lives in the bucket its own hash names and is found again by the stored element's
// isEqual. The number of buckets (the capacity) is fixed when the table is made and changes only
// through resize; equal elements, even the same object, may be stored more than once.
// Reference-counted; no lock: its holder serialises access.
class CmHashTable : public CmContainer {
    OX_CLASS(CmHashTable, CmContainer)
public:
    // A positive number makes that many empty buckets; 0 or less a table without buckets, which
    // refuses every element until it is resized.
    explicit CmHashTable(int32_t buckets = 10);
    // As many buckets as the other has elements, then its mode and its elements (clones in mode 1).
    explicit CmHashTable(const CmContainer& other);
    CmHashTable(const CmHashTable& other);
    CmHashTable& operator=(const CmHashTable& other);
    ~CmHashTable() override;

    int32_t getCount() const override { return count_; }
    bool isEmpty() const override { return count_ == 0; }

    bool add(CmObject* element) override;
    // The first stored element equal to the argument, which need not be the argument object.
    bool remove(const CmObject* element) override;
    // The very element at the iterator's position. An iterator of this table moves on to the
    // element after it and stays usable.
    bool removeCurrent(CmIterator& iterator) override;
    bool removeAt(int32_t index) override;
    // Empties every bucket, releasing in iteration order; the buckets stay.
    void removeAll() override;

    // Element at a position of the iteration order; bounded by the element count.
    CmObject* at(int32_t index) const override;
    // The searches look only in the argument's bucket and ask the stored element.
    CmObject* find(const CmObject* element) const override;
    bool contains(const CmObject* element) const override { return find(element) != nullptr; }
    bool containsObject(const CmObject* element) const override;
    // Over the whole table.
    int32_t countEqual(const CmObject* element) const override;
    CmIterator* createIterator() const override;

    // Moves every element, in iteration order, into a new array of that many buckets (1 at
    // least); false, and the table unchanged, when the array cannot be allocated.
    bool resize(int32_t buckets);

    // The container record. The elements read go into the table's buckets (one is made when it
    // has none); when they outnumber the buckets, the table is resized to their number.
    bool readFrom(FArchive& archive) override;

protected:
    // Links an element at the end of its bucket, touching no reference count.
    bool link(CmObject* element);
    // Unlinking without releasing: the caller takes the element over. Null when there is none.
    CmObject* takeEqual(const CmObject* element);
    CmObject* takeCurrent(CmIterator& iterator);
    CmObject* takeAt(int32_t index);
    // Empties the table first, then hands every element, in the former iteration order, to the
    // function.
    void clear(void (*dispose)(const CmHashTable& table, CmObject* element));
    bool readTable(FArchive& archive, AddRead addOne);

private:
    friend class CmHashTableIterator;
    int32_t bucketOf(const CmObject* element) const;
    void allocate(int32_t buckets);
    void unlink(int32_t bucket, CmHashNode* previous, CmHashNode* node);

    int32_t count_ = 0;
    std::unique_ptr<CmHashBucket[]> buckets_; // size_ of them; none when size_ is 0
};

// Iterator of CmHashTable and its dictionary: buckets by ascending number, each in insertion
// order. Owned by whoever asked for it.
class CmHashTableIterator : public CmIterator {
public:
    explicit CmHashTableIterator(const CmHashTable& table);

    bool isDone() const override { return node_ == nullptr; }
    CmObject* next() override;
    CmObject* previous() override;
    CmObject* current() const override { return node_ ? node_->element : nullptr; }
    void first() override;
    void last() override;

private:
    friend class CmHashTable;
    void firstFrom(int32_t bucket);
    void lastBelow(int32_t bucket);

    const CmHashTable& table_;
    int32_t bucket_ = 0;
    CmHashNode* node_ = nullptr;
};
