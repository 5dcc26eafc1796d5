// CmTCollection and CmTArray: collections of plain values (not objects) of one element type, with
// their iterator interface CmTIterator and the array's iterator CmTArrayIterator.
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

// The array of values: capacity in `size_`, growing by `growBy` elements (0: fixed).
template <class T>
class CmTArray : public CmTCollection<T> {
public:
    explicit CmTArray(int32_t capacity = 0, int32_t growBy = 10) : growBy_(growBy) { setCapacity(capacity); }
    // Same grow step and capacity, every element copied in order.
    CmTArray(const CmTArray& other) : CmTCollection<T>(other), growBy_(other.growBy_)
    {
        if (setCapacity(other.size_)) {
            for (int32_t i = 0; i < other.count_; ++i)
                items_[i] = other.items_[i];
            count_ = other.count_;
        }
    }
    CmTArray& operator=(const CmTArray&) = delete;

    CmTCollection<T>* createEmpty() const override { return new CmTArray(0, 10); }
    int32_t getCapacity() const override { return this->size_; }
    int32_t getCount() const override { return count_; }
    bool isEmpty() const override { return count_ == 0; }
    int32_t getGrowBy() const { return growBy_; }

    bool add(const T* value) override
    {
        if (!value)
            return false;
        if (count_ == this->size_) {
            if (growBy_ <= 0 || this->size_ > INT32_MAX - growBy_ || !setCapacity(this->size_ + growBy_))
                return false;
        }
        items_[count_++] = *value;
        return true;
    }
    bool add(const T& value) { return add(&value); }

    bool removeCurrent(CmTIterator<T>& iterator) override { return remove(iterator.current()); }
    bool remove(const T* value) override { return value && removeAt(indexOf(*value)); }
    bool removeAt(int32_t index) override
    {
        if (index < 0 || index >= count_)
            return false;
        for (int32_t i = index; i + 1 < count_; ++i)
            items_[i] = items_[i + 1];
        --count_;
        return true;
    }
    void removeAll() override { count_ = 0; }

    T* at(int32_t index) override { return index >= 0 && index < count_ ? &items_[index] : this->getSpare(); }
    T* find(const T* value) override
    {
        const int32_t index = value ? indexOf(*value) : -1;
        return index >= 0 ? &items_[index] : this->getSpare();
    }
    bool contains(const T* value) override { return value && indexOf(*value) >= 0; }
    int32_t countEqual(const T* value) override
    {
        int32_t n = 0;
        for (int32_t i = 0; value && i < count_; ++i)
            n += items_[i] == *value ? 1 : 0;
        return n;
    }
    CmTIterator<T>* createIterator() override;

    int32_t indexOf(const T& value) const
    {
        for (int32_t i = 0; i < count_; ++i)
            if (items_[i] == value)
                return i;
        return -1;
    }

private:
    // A new block of n elements holding the elements in use; false (nothing changed) without memory.
    bool setCapacity(int32_t n)
    {
        if (n <= 0) {
            items_.reset();
            this->size_ = count_ = 0;
            return true;
        }
        std::unique_ptr<T[]> block(new (std::nothrow) T[size_t(n)]());
        if (!block)
            return false;
        for (int32_t i = 0; i < count_ && i < n; ++i)
            block[i] = items_[i];
        items_ = std::move(block);
        this->size_ = n;
        if (count_ > n)
            count_ = n;
        return true;
    }

    int32_t growBy_;
    int32_t count_ = 0;
    std::unique_ptr<T[]> items_;
};

// Iterator of CmTArray: an index from 0; out of range, next and previous give the spare and stay.
template <class T>
class CmTArrayIterator : public CmTIterator<T> {
public:
    explicit CmTArrayIterator(CmTArray<T>& array) : array_(array) {}

    bool isDone() const override { return index_ < 0 || index_ >= array_.getCount(); }
    T* next() override
    {
        if (isDone())
            return array_.getSpare();
        return array_.at(index_++);
    }
    T* previous() override
    {
        if (isDone())
            return array_.getSpare();
        return array_.at(index_--);
    }
    T* current() override { return array_.at(index_); }
    void first() override { index_ = 0; }
    void last() override { index_ = array_.getCount() - 1; }

private:
    CmTArray<T>& array_;
    int32_t index_ = 0;
};

template <class T>
CmTIterator<T>* CmTArray<T>::createIterator()
{
    return new CmTArrayIterator<T>(*this);
}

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
