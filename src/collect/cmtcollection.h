// CmTCollection: the template interface of a collection of plain values of one element type, its
// iterator interface, and the element equality that every implementation uses.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#include "frame/base/cmobject.h"

// Equality of two elements: the object's own isEqual for CmObject values (file types compare by
// their keys), the stored value otherwise (pointers: the same address).
template <class T>
bool cmTElementsEqual(const T& a, const T& b)
{
    if constexpr (std::is_base_of_v<CmObject, T>)
        return a.isEqual(&b);
    else
        return a == b;
}

// A cursor over a CmTCollection. Made by the collection, deleted by whoever asked for it; it does
// not keep the collection alive.
template <class T>
class CmTIterator {
public:
    CmTIterator() = default;
    CmTIterator(const CmTIterator&) = delete;
    CmTIterator& operator=(const CmTIterator&) = delete;
    virtual ~CmTIterator() = default;

    virtual bool isDone() const = 0;
    // The element at the position, then one step; the collection's spare when done.
    virtual T* next() = 0;
    virtual T* previous() = 0;
    virtual T* current() const = 0;
    virtual void first() = 0;
    virtual void last() = 0;
};

// Not a CmObject: a member of its owner, used on the owner's thread. Elements are copies of what
// callers add. The spare element (a default T made with the collection) stands in for every failed
// access, so element accessors never answer null; callers tell it apart with isSpare.
template <class T>
class CmTCollection {
public:
    CmTCollection() : spare_(new T()) {}
    CmTCollection(const CmTCollection&) = delete;
    CmTCollection& operator=(const CmTCollection&) = delete;
    virtual ~CmTCollection() = default;

    // A new empty collection of the same kind, owned by the caller.
    virtual CmTCollection* createEmpty() const = 0;
    virtual int32_t getCapacity() const { return size_; }
    virtual int32_t getCount() const { return size_; }
    virtual bool isEmpty() const { return size_ == 0; }
    // Adds a copy; false only when memory runs out (or a fixed collection is full).
    virtual bool add(const T& element) = 0;
    // Removes the first element equal to the iterator's current one.
    virtual bool removeCurrent(CmTIterator<T>& iterator) = 0;
    virtual bool remove(const T& element) = 0;
    virtual bool removeAt(int32_t index) = 0;
    virtual void removeAll() = 0;

    // The element at the index; the spare for an index outside 0..capacity-1 or a walk that ends.
    virtual T* at(int32_t index) const
    {
        if (index < 0 || index >= getCapacity())
            return spare_.get();
        std::unique_ptr<CmTIterator<T>> walk(createIterator());
        for (int32_t i = 0; i < index && !walk->isDone(); ++i)
            walk->next();
        return walk->current();
    }
    // The first equal element held, or the spare.
    virtual T* find(const T& element) const
    {
        std::unique_ptr<CmTIterator<T>> walk(createIterator());
        while (!walk->isDone()) {
            T* held = walk->next();
            if (cmTElementsEqual(*held, element))
                return held;
        }
        return spare_.get();
    }
    virtual bool contains(const T& element) const { return !isSpare(find(element)); }
    virtual int32_t countEqual(const T& element) const
    {
        int32_t count = 0;
        std::unique_ptr<CmTIterator<T>> walk(createIterator());
        while (!walk->isDone())
            if (cmTElementsEqual(*walk->next(), element))
                ++count;
        return count;
    }
    // A new iterator at the first element, owned by the caller.
    virtual CmTIterator<T>* createIterator() const = 0;

    T* getSpare() const { return spare_.get(); }
    bool isSpare(const T* element) const { return element == spare_.get(); }

protected:
    std::unique_ptr<T> spare_;
    int32_t size_ = 0; // the count or the capacity, as the implementation uses it
};
