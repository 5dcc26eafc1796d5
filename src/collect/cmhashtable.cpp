// The hash table and its iterator.
#include "collect/cmhashtable.h"

#include <new>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmHashTable, 0)

namespace {

// The bucket an element's hash names among n. A hash outside 0..n - 1 (a class that ignores the
// table size) is folded into the range rather than indexing past the array.
int32_t bucketIn(const CmObject* element, int32_t n)
{
    if (n <= 0)
        return -1;
    int32_t hash = element->hash(n);
    if (hash < 0 || hash >= n) {
        hash %= n;
        if (hash < 0)
            hash += n;
    }
    return hash;
}

void hashTableAppend(CmHashBucket& bucket, CmHashNode* node)
{
    node->next = nullptr;
    (bucket.last ? bucket.last->next : bucket.first) = node;
    bucket.last = node;
    ++bucket.count;
}

} // namespace

CmHashTable::CmHashTable(int32_t buckets) { allocate(buckets); }

CmHashTable::CmHashTable(const CmContainer& other)
{
    allocate(other.getCount());
    copyFrom(other);
}

CmHashTable::CmHashTable(const CmHashTable& other) : CmContainer(other)
{
    allocate(other.size_);
    copyFrom(other);
}

CmHashTable& CmHashTable::operator=(const CmHashTable& other)
{
    if (&other != this) {
        removeAll();
        allocate(other.size_);
        copyFrom(other);
    }
    return *this;
}

CmHashTable::~CmHashTable() { removeAll(); }

void CmHashTable::allocate(int32_t buckets)
{
    buckets_.reset(buckets > 0 ? new CmHashBucket[static_cast<size_t>(buckets)] : nullptr);
    size_ = buckets > 0 ? buckets : 0;
}

int32_t CmHashTable::bucketOf(const CmObject* element) const { return bucketIn(element, size_); }

void CmHashTable::unlink(int32_t bucket, CmHashNode* previous, CmHashNode* node)
{
    CmHashBucket& chain = buckets_[static_cast<size_t>(bucket)];
    (previous ? previous->next : chain.first) = node->next;
    if (chain.last == node)
        chain.last = previous;
    --chain.count;
    --count_;
    delete node;
}

// --- insertion and removal ---

bool CmHashTable::link(CmObject* element)
{
    if (!element)
        return false;
    const int32_t bucket = bucketOf(element);
    if (bucket < 0)
        return false; // no buckets: nowhere to put it
    auto* node = new (std::nothrow) CmHashNode{nullptr, element};
    if (!node)
        return false;
    hashTableAppend(buckets_[static_cast<size_t>(bucket)], node);
    ++count_;
    return true;
}

bool CmHashTable::add(CmObject* element)
{
    if (!link(element))
        return false;
    retainElement(element);
    return true;
}

CmObject* CmHashTable::takeEqual(const CmObject* element)
{
    const int32_t bucket = element ? bucketOf(element) : -1;
    if (bucket < 0)
        return nullptr;
    CmHashNode* previous = nullptr;
    for (CmHashNode* node = buckets_[static_cast<size_t>(bucket)].first; node; previous = node, node = node->next) {
        if (node->element->isEqual(element)) {
            CmObject* stored = node->element;
            unlink(bucket, previous, node);
            return stored;
        }
    }
    return nullptr;
}

CmObject* CmHashTable::takeCurrent(CmIterator& iterator)
{
    auto* own = dynamic_cast<CmHashTableIterator*>(&iterator);
    if (own && &own->table_ == this && own->node_) {
        // The iterator's own node: step past it first, so the iterator outlives the removal.
        const int32_t bucket = own->bucket_;
        CmHashNode* node = own->node_;
        CmHashNode* previous = nullptr;
        for (CmHashNode* walk = buckets_[static_cast<size_t>(bucket)].first; walk != node; walk = walk->next)
            previous = walk;
        own->next();
        CmObject* element = node->element;
        unlink(bucket, previous, node);
        return element;
    }
    // Another kind of iterator: the first bucket, by number, that holds that very object.
    const CmObject* element = iterator.current();
    if (!element)
        return nullptr;
    for (int32_t bucket = 0; bucket < size_; ++bucket) {
        CmHashNode* previous = nullptr;
        for (CmHashNode* node = buckets_[static_cast<size_t>(bucket)].first; node; previous = node, node = node->next) {
            if (node->element == element) {
                unlink(bucket, previous, node);
                return const_cast<CmObject*>(element);
            }
        }
    }
    return nullptr;
}

CmObject* CmHashTable::takeAt(int32_t index)
{
    if (index < 0 || index >= count_)
        return nullptr;
    int32_t position = 0;
    for (int32_t bucket = 0; bucket < size_; ++bucket) {
        const CmHashBucket& chain = buckets_[static_cast<size_t>(bucket)];
        if (position + chain.count <= index) {
            position += chain.count;
            continue;
        }
        CmHashNode* previous = nullptr;
        CmHashNode* node = chain.first;
        for (; position < index; ++position) {
            previous = node;
            node = node->next;
        }
        CmObject* element = node->element;
        unlink(bucket, previous, node);
        return element;
    }
    return nullptr;
}

bool CmHashTable::remove(const CmObject* element)
{
    CmObject* stored = takeEqual(element);
    releaseElement(stored);
    return stored != nullptr;
}

bool CmHashTable::removeCurrent(CmIterator& iterator)
{
    CmObject* element = takeCurrent(iterator);
    releaseElement(element);
    return element != nullptr;
}

bool CmHashTable::removeAt(int32_t index)
{
    CmObject* element = takeAt(index);
    releaseElement(element);
    return element != nullptr;
}

void CmHashTable::clear(void (*dispose)(const CmHashTable& table, CmObject* element))
{
    // All chains joined into one and the buckets emptied first, so that a release that reaches
    // back into the table finds it empty.
    CmHashNode* head = nullptr;
    CmHashNode* tail = nullptr;
    for (int32_t bucket = 0; bucket < size_; ++bucket) {
        CmHashBucket& chain = buckets_[static_cast<size_t>(bucket)];
        if (chain.first) {
            (tail ? tail->next : head) = chain.first;
            tail = chain.last;
        }
        chain = CmHashBucket{};
    }
    count_ = 0;
    while (head) {
        CmHashNode* next = head->next;
        CmObject* element = head->element;
        delete head;
        dispose(*this, element);
        head = next;
    }
}

void CmHashTable::removeAll()
{
    clear([](const CmHashTable& table, CmObject* element) { table.releaseElement(element); });
}

// --- searches ---

CmObject* CmHashTable::at(int32_t index) const
{
    if (index < 0 || index >= count_)
        return nullptr;
    int32_t position = 0;
    for (int32_t bucket = 0; bucket < size_; ++bucket) {
        const CmHashBucket& chain = buckets_[static_cast<size_t>(bucket)];
        if (position + chain.count <= index) {
            position += chain.count;
            continue;
        }
        CmHashNode* node = chain.first;
        for (; position < index; ++position)
            node = node->next;
        return node->element;
    }
    return nullptr;
}

CmObject* CmHashTable::find(const CmObject* element) const
{
    const int32_t bucket = element ? bucketOf(element) : -1;
    if (bucket < 0)
        return nullptr;
    for (CmHashNode* node = buckets_[static_cast<size_t>(bucket)].first; node; node = node->next)
        if (node->element->isEqual(element))
            return node->element;
    return nullptr;
}

bool CmHashTable::containsObject(const CmObject* element) const
{
    const int32_t bucket = element ? bucketOf(element) : -1;
    if (bucket < 0)
        return false;
    for (CmHashNode* node = buckets_[static_cast<size_t>(bucket)].first; node; node = node->next)
        if (node->element == element)
            return true;
    return false;
}

int32_t CmHashTable::countEqual(const CmObject* element) const
{
    if (!element)
        return 0;
    int32_t count = 0;
    for (int32_t bucket = 0; bucket < size_; ++bucket)
        for (CmHashNode* node = buckets_[static_cast<size_t>(bucket)].first; node; node = node->next)
            if (node->element->isEqual(element))
                ++count;
    return count;
}

CmIterator* CmHashTable::createIterator() const { return new CmHashTableIterator(*this); }

// --- resizing and reading ---

bool CmHashTable::resize(int32_t buckets)
{
    if (buckets < 1)
        buckets = 1;
    std::unique_ptr<CmHashBucket[]> fresh(new (std::nothrow) CmHashBucket[static_cast<size_t>(buckets)]);
    if (!fresh)
        return false;
    for (int32_t bucket = 0; bucket < size_; ++bucket) {
        CmHashNode* node = buckets_[static_cast<size_t>(bucket)].first;
        while (node) {
            CmHashNode* next = node->next;
            hashTableAppend(fresh[static_cast<size_t>(bucketIn(node->element, buckets))], node);
            node = next;
        }
    }
    buckets_ = std::move(fresh);
    size_ = buckets;
    return true;
}

bool CmHashTable::readTable(FArchive& archive, AddRead addOne)
{
    if (size_ == 0 && !resize(1))
        return false;
    const bool complete = readRecord(archive, addOne);
    if (count_ > size_)
        resize(count_); // keeps the chains short; the table stays as it is should this fail
    return complete;
}

bool CmHashTable::readFrom(FArchive& archive)
{
    return readTable(archive, [](CmContainer& container, CmObject* element) { return container.add(element); });
}

// --- CmHashTableIterator ---

CmHashTableIterator::CmHashTableIterator(const CmHashTable& table) : table_(table) { first(); }

void CmHashTableIterator::firstFrom(int32_t bucket)
{
    for (; bucket < table_.size_; ++bucket) {
        const CmHashBucket& chain = table_.buckets_[static_cast<size_t>(bucket)];
        if (chain.count != 0) {
            bucket_ = bucket;
            node_ = chain.first;
            return;
        }
    }
    node_ = nullptr;
}

void CmHashTableIterator::lastBelow(int32_t bucket)
{
    while (--bucket >= 0) {
        const CmHashBucket& chain = table_.buckets_[static_cast<size_t>(bucket)];
        if (chain.count != 0) {
            bucket_ = bucket;
            node_ = chain.last;
            return;
        }
    }
    node_ = nullptr;
}

void CmHashTableIterator::first() { firstFrom(0); }
void CmHashTableIterator::last() { lastBelow(table_.size_); }

CmObject* CmHashTableIterator::next()
{
    if (!node_)
        return nullptr;
    CmObject* element = node_->element;
    if (node_->next)
        node_ = node_->next;
    else
        firstFrom(bucket_ + 1);
    return element;
}

CmObject* CmHashTableIterator::previous()
{
    if (!node_)
        return nullptr;
    CmObject* element = node_->element;
    CmHashNode* walk = table_.buckets_[static_cast<size_t>(bucket_)].first;
    if (walk == node_) {
        lastBelow(bucket_);
    } else {
        while (walk->next != node_)
            walk = walk->next;
        node_ = walk;
    }
    return element;
}
