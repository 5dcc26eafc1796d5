// CmTCollection: the interface of collections of plain values of one element type, and CmTIterator,
// their cursor, with the default searches that walk an iterator. Declared as the value array (with
// the attribute lists) declares them, so that the array and the list share one interface.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

template <class T>
class CmTIterator;

// The interface of a value collection. Not a CmObject: owned by one holder, used on its thread.
// `spare` is one element that the collection never writes; accessors return it for a bad index or
// an absent value, so callers test the index first.
template <class T>
class CmTCollection {
public:
    CmTCollection() : spare_(new T()) {}
    CmTCollection(const CmTCollection&) : spare_(new T()) {}
    CmTCollection& operator=(const CmTCollection&) { return *this; }
    virtual ~CmTCollection() = default;

    virtual CmTCollection* createEmpty() const = 0;
    virtual int32_t getCapacity() const { return size_; }
    virtual int32_t getCount() const { return size_; }
    virtual bool isEmpty() const { return size_ == 0; }
    virtual bool add(const T* value) = 0;
    virtual bool removeCurrent(CmTIterator<T>& iterator) = 0;
    virtual bool remove(const T* value) = 0;
    virtual bool removeAt(int32_t index) = 0;
    virtual void removeAll() = 0;
    virtual T* at(int32_t index);
    virtual T* find(const T* value);
    virtual bool contains(const T* value);
    virtual int32_t countEqual(const T* value);
    // A new iterator at the first element, owned by the caller.
    virtual CmTIterator<T>* createIterator() = 0;

    T* getSpare() { return spare_.get(); }

protected:
    std::unique_ptr<T> spare_;
    int32_t size_ = 0; // the array keeps its capacity here
};

// A cursor over a value collection; owned by whoever asked for it.
template <class T>
class CmTIterator {
public:
    virtual ~CmTIterator() = default;
    virtual bool isDone() const = 0;
    virtual T* next() = 0;
    virtual T* previous() = 0;
    virtual T* current() = 0;
    virtual void first() = 0;
    virtual void last() = 0;
};

template <class T>
T* CmTCollection<T>::at(int32_t index)
{
    if (index < 0 || index >= getCapacity())
        return getSpare();
    std::unique_ptr<CmTIterator<T>> iterator(createIterator());
    for (int32_t i = 0; i < index && !iterator->isDone(); ++i)
        iterator->next();
    return iterator->isDone() ? getSpare() : iterator->current();
}

template <class T>
T* CmTCollection<T>::find(const T* value)
{
    std::unique_ptr<CmTIterator<T>> iterator(createIterator());
    while (value && !iterator->isDone()) {
        T* element = iterator->next();
        if (*element == *value)
            return element;
    }
    return nullptr;
}

template <class T>
bool CmTCollection<T>::contains(const T* value)
{
    std::unique_ptr<CmTIterator<T>> iterator(createIterator());
    while (value && !iterator->isDone())
        if (*iterator->next() == *value)
            return true;
    return false;
}

template <class T>
int32_t CmTCollection<T>::countEqual(const T* value)
{
    int32_t n = 0;
    std::unique_ptr<CmTIterator<T>> iterator(createIterator());
    while (value && !iterator->isDone())
        n += *iterator->next() == *value ? 1 : 0;
    return n;
}
