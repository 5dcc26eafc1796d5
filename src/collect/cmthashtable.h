// CmTHashTable: the chained hash table of value copies behind the CmTCollection interface, and its
// iterator, which walks buckets in ascending order and each chain in the order of adding.
#pragma once

#include "collect/cmtarray.h" // CmTCollection and CmTIterator

template <class T>
class CmTHashTableIterator;

// Owns its nodes and the copies in them (not what a copy points to). A member of its owner, used on
// the owner's thread; no lock. The bucket count lives in the collection's size field. Elements are
// equal by their ==; the hash function maps an element and the bucket count to 0..count-1.
template <class T>
class CmTHashTable : public CmTCollection<T> {
public:
    using HashFunction = int32_t (*)(const T* element, int32_t buckets);
    struct Node {
        Node* next;
        T element;
    };
    struct Bucket {
        int32_t count = 0;
        Node* head = nullptr;
        Node* tail = nullptr;
    };

    explicit CmTHashTable(int32_t buckets = 10, HashFunction hash = nullptr)
        : hash_(hash), buckets_(new Bucket[size_t(buckets > 0 ? buckets : 1)])
    {
        this->size_ = buckets > 0 ? buckets : 1;
    }
    ~CmTHashTable() override
    {
        removeAll();
        delete[] buckets_;
    }
    CmTHashTable(const CmTHashTable&) = delete;
    CmTHashTable& operator=(const CmTHashTable&) = delete;

    // Always the generic table of 10 buckets without a hash function.
    CmTCollection<T>* createEmpty() const override { return new CmTHashTable<T>(10, nullptr); }
    int32_t getCount() const override { return entries_; }
    bool isEmpty() const override { return entries_ == 0; }

    // Appends at the tail of the element's bucket without looking for an equal one.
    bool add(const T* value) override
    {
        if (!hash_ || !value)
            return false;
        Node* node = new (std::nothrow) Node{nullptr, *value};
        if (!node)
            return false;
        Bucket& bucket = buckets_[bucketOf(value)];
        if (bucket.tail)
            bucket.tail->next = node;
        else
            bucket.head = node;
        bucket.tail = node;
        ++bucket.count;
        ++entries_;
        return true;
    }

    bool removeCurrent(CmTIterator<T>& iterator) override
    {
        return !iterator.isDone() && remove(iterator.current());
    }

    bool remove(const T* value) override
    {
        if (!hash_ || !value)
            return false;
        Bucket& bucket = buckets_[bucketOf(value)];
        Node* previous = nullptr;
        for (Node* node = bucket.head; node; previous = node, node = node->next)
            if (node->element == *value) {
                unlink(bucket, previous, node);
                return true;
            }
        return false;
    }

    bool removeAt(int32_t index) override
    {
        if (index < 0 || index >= entries_)
            return false;
        for (int32_t b = 0; b < this->size_; ++b) {
            Bucket& bucket = buckets_[b];
            if (index >= bucket.count) {
                index -= bucket.count;
                continue;
            }
            Node* previous = nullptr;
            Node* node = bucket.head;
            for (; index > 0; --index) {
                previous = node;
                node = node->next;
            }
            unlink(bucket, previous, node);
            return true;
        }
        return false;
    }

    void removeAll() override
    {
        for (int32_t b = 0; b < this->size_; ++b) {
            Bucket& bucket = buckets_[b];
            while (bucket.head) {
                Node* next = bucket.head->next;
                delete bucket.head;
                bucket.head = next;
            }
            bucket = Bucket{};
        }
        entries_ = 0;
    }

    // The stored element of the first equal one in its bucket, or the spare.
    T* find(const T* value) override
    {
        if (!hash_ || !value)
            return this->getSpare();
        for (Node* node = buckets_[bucketOf(value)].head; node; node = node->next)
            if (node->element == *value)
                return &node->element;
        return this->getSpare();
    }
    bool contains(const T* value) override { return hash_ && value && find(value) != this->getSpare(); }
    int32_t countEqual(const T* value) override
    {
        int32_t count = 0;
        for (int32_t b = 0; value && b < this->size_; ++b)
            for (Node* node = buckets_[b].head; node; node = node->next)
                if (node->element == *value)
                    ++count;
        return count;
    }

    CmTIterator<T>* createIterator() override { return new CmTHashTableIterator<T>(*this); }

    int32_t getBucketCount() const { return this->size_; }
    const Bucket& getBucket(int32_t index) const { return buckets_[index]; }
    HashFunction getHashFunction() const { return hash_; }

private:
    int32_t bucketOf(const T* value) const
    {
        const int32_t b = hash_(value, this->size_);
        return b >= 0 && b < this->size_ ? b : 0;
    }
    void unlink(Bucket& bucket, Node* previous, Node* node)
    {
        if (previous)
            previous->next = node->next;
        else
            bucket.head = node->next;
        if (bucket.tail == node)
            bucket.tail = previous;
        delete node;
        --bucket.count;
        --entries_;
    }

    HashFunction hash_;
    Bucket* buckets_;
    int32_t entries_ = 0;
};

// Iterator of CmTHashTable in table order. Owned by whoever asked for it; it must not outlive the
// table or a removal of its current node.
template <class T>
class CmTHashTableIterator : public CmTIterator<T> {
public:
    using Table = CmTHashTable<T>;
    using Node = typename Table::Node;

    explicit CmTHashTableIterator(Table& table) : table_(table) { first(); }

    bool isDone() const override { return node_ == nullptr; }
    T* next() override
    {
        if (!node_)
            return table_.getSpare();
        T* element = &node_->element;
        node_ = node_->next;
        if (!node_)
            seekForward(bucket_ + 1);
        return element;
    }
    T* previous() override
    {
        if (!node_)
            return table_.getSpare();
        T* element = &node_->element;
        Node* before = nullptr;
        for (Node* walk = table_.getBucket(bucket_).head; walk && walk != node_; walk = walk->next)
            before = walk;
        node_ = before;
        if (!node_)
            seekBackward(bucket_ - 1);
        return element;
    }
    T* current() override { return node_ ? &node_->element : table_.getSpare(); }
    void first() override { seekForward(0); }
    void last() override { seekBackward(table_.getBucketCount() - 1); }

private:
    void seekForward(int32_t from)
    {
        node_ = nullptr;
        for (bucket_ = from; bucket_ < table_.getBucketCount(); ++bucket_)
            if ((node_ = table_.getBucket(bucket_).head))
                return;
    }
    void seekBackward(int32_t from)
    {
        node_ = nullptr;
        for (bucket_ = from; bucket_ >= 0; --bucket_)
            if ((node_ = table_.getBucket(bucket_).tail))
                return;
    }

    Table& table_;
    int32_t bucket_ = 0;
    Node* node_ = nullptr;
};
