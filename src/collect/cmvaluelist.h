// CmValueList, a singly linked list of pointer-sized plain values (pointers, function pointers,
// integers) with its iterator, and the abstract value collection and iterator it implements.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

// A cursor over one value collection; whoever asked for it deletes it. It does not keep its
// collection alive and is used on the collection's thread.
template <class T>
class CmValueIterator {
public:
    CmValueIterator() = default;
    CmValueIterator(const CmValueIterator&) = delete;
    CmValueIterator& operator=(const CmValueIterator&) = delete;
    virtual ~CmValueIterator() = default;

    virtual bool isDone() const = 0;
    // The value at the position, then one step on (back); the collection's spare slot when done.
    virtual T* next() = 0;
    virtual T* previous() = 0;
    virtual T* current() const = 0;
    virtual void first() = 0;
    virtual void last() = 0;
};

// Abstract collection of plain values compared by ==. Reads outside the collection return its
// spare slot (zero until a caller writes to it). No lock: its holder serialises access.
template <class T>
class CmValueCollection {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(void*),
                  "a value collection holds plain pointer-sized values");

public:
    CmValueCollection() = default;
    CmValueCollection(const CmValueCollection&) = delete;
    CmValueCollection& operator=(const CmValueCollection&) = delete;
    virtual ~CmValueCollection() = default;

    // A new, empty collection of the same kind, owned by the caller.
    virtual CmValueCollection* newInstance() const = 0;
    virtual int32_t getCount() const { return count_; }
    virtual int32_t getSize() const { return count_; }
    virtual bool isEmpty() const { return count_ == 0; }
    virtual bool add(T value) = 0;
    virtual bool removeCurrent(CmValueIterator<T>& iterator) = 0;
    virtual bool remove(T value) = 0;
    virtual bool removeAt(int32_t index) = 0;
    virtual void removeAll() = 0;

    virtual T* at(int32_t index) const
    {
        if (index < 0 || index >= count_)
            return &spare_;
        Iterator iterator(createIterator());
        for (int32_t i = 0; i < index; ++i)
            iterator.get()->next();
        return iterator.get()->current();
    }
    virtual T* find(T value) const
    {
        Iterator iterator(createIterator());
        for (CmValueIterator<T>* walk = iterator.get(); !walk->isDone(); walk->next())
            if (*walk->current() == value)
                return walk->current();
        return &spare_;
    }
    virtual bool contains(T value) const { return find(value) != &spare_; }
    virtual int32_t countEqual(T value) const
    {
        int32_t count = 0;
        Iterator iterator(createIterator());
        for (CmValueIterator<T>* walk = iterator.get(); !walk->isDone(); walk->next())
            if (*walk->current() == value)
                ++count;
        return count;
    }
    // A new iterator on the first value, deleted by the caller.
    virtual CmValueIterator<T>* createIterator() const = 0;

    // The slot handed out for reads outside the collection.
    T* spare() const { return &spare_; }

protected:
    // Deletes an iterator at the end of a walk.
    struct Iterator {
        explicit Iterator(CmValueIterator<T>* iterator) : iterator_(iterator) {}
        ~Iterator() { delete iterator_; }
        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;
        CmValueIterator<T>* get() const { return iterator_; }
        CmValueIterator<T>* iterator_;
    };

    int32_t count_ = 0;
    mutable T spare_{};
};

template <class T>
class CmValueListIterator;

// The list: nodes allocated per value, owned by the list and freed with it. The same value may
// stand in several nodes. Owned by its holder (often a registry or a chain), used on its thread;
// never copied.
template <class T = intptr_t>
class CmValueList : public CmValueCollection<T> {
public:
    using Super = CmValueCollection<T>;

    CmValueList() = default;
    ~CmValueList() override { removeAll(); }

    CmValueCollection<T>* newInstance() const override { return new CmValueList<T>; }

    // Appends a node; false when none could be made.
    bool add(T value) override
    {
        auto* node = new (std::nothrow) Node{nullptr, value};
        if (!node)
            return false;
        if (last_)
            last_->next = node;
        else
            first_ = node;
        last_ = node;
        ++this->count_;
        return true;
    }
    // Removes the node the iterator stands on and moves the iterator to the node after it, so the
    // walk can go on. The list then holds the same values as after remove(current value). An
    // iterator of another list removes through remove.
    bool removeCurrent(CmValueIterator<T>& iterator) override
    {
        auto* own = dynamic_cast<CmValueListIterator<T>*>(&iterator);
        if (!own || &own->list_ != this)
            return iterator.isDone() ? false : remove(*iterator.current());
        Node* node = own->node_;
        if (!node)
            return false;
        own->node_ = node->next;
        unlink(previousOf(node), node);
        return true;
    }
    // Removes the first node holding the value.
    bool remove(T value) override
    {
        Node* previous = nullptr;
        for (Node* node = first_; node; previous = node, node = node->next) {
            if (node->value == value) {
                unlink(previous, node);
                return true;
            }
        }
        return false;
    }
    bool removeAt(int32_t index) override
    {
        if (index < 0 || index >= this->count_)
            return false;
        Node* previous = nullptr;
        Node* node = first_;
        for (int32_t i = 0; i < index; ++i) {
            previous = node;
            node = node->next;
        }
        unlink(previous, node);
        return true;
    }
    void removeAll() override
    {
        while (first_) {
            Node* next = first_->next;
            delete first_;
            first_ = next;
        }
        last_ = nullptr;
        this->count_ = 0;
    }
    CmValueIterator<T>* createIterator() const override { return new CmValueListIterator<T>(*this); }

private:
    friend class CmValueListIterator<T>;
    struct Node {
        Node* next;
        T value;
    };

    Node* previousOf(const Node* node) const
    {
        if (node == first_)
            return nullptr;
        Node* previous = first_;
        while (previous && previous->next != node)
            previous = previous->next;
        return previous;
    }
    void unlink(Node* previous, Node* node)
    {
        (previous ? previous->next : first_) = node->next;
        if (last_ == node)
            last_ = previous;
        delete node;
        --this->count_;
    }

    Node* first_ = nullptr;
    Node* last_ = nullptr;
};

// Iterator of CmValueList; previous walks from the first node. Owned by whoever asked for it.
template <class T>
class CmValueListIterator : public CmValueIterator<T> {
public:
    explicit CmValueListIterator(const CmValueList<T>& list) : list_(list), node_(list.first_) {}

    bool isDone() const override { return node_ == nullptr; }
    T* next() override
    {
        if (!node_)
            return list_.spare();
        T* value = &node_->value;
        node_ = node_->next;
        return value;
    }
    T* previous() override
    {
        if (!node_)
            return list_.spare();
        T* value = &node_->value;
        node_ = list_.previousOf(node_);
        return value;
    }
    T* current() const override { return node_ ? &node_->value : list_.spare(); }
    void first() override { node_ = list_.first_; }
    void last() override { node_ = list_.last_; }

private:
    friend class CmValueList<T>;
    const CmValueList<T>& list_;
    typename CmValueList<T>::Node* node_;
};
