// CmContainer, the abstract base of the framework's collections (ownership modes, generic searches,
// dump and archive record), and CmIterator, the cursor that every container hands out.
#pragma once

#include <cstdint>

#include "collect/cmownership.h"
#include "frame/base/cmobject.h"

class CmLinkedList;
class FStream;

// A cursor over one container. Not a CmObject: whoever asked for it deletes it (usually through a
// CmAutoPtr). It does not keep its container alive and is used on the container's thread.
// A new iterator stands on the first element; next and previous return the element at the
// position and then step.
class CmIterator {
public:
    CmIterator() = default;
    CmIterator(const CmIterator&) = delete;
    CmIterator& operator=(const CmIterator&) = delete;
    virtual ~CmIterator();

    virtual bool isDone() const = 0;
    virtual CmObject* next() = 0;
    virtual CmObject* previous() = 0;
    virtual CmObject* current() const = 0;
    virtual void first() = 0;
    virtual void last() = 0;

    // From the position forward (backward), the first element that isEqual the argument; the
    // iterator is left one step past it. Null when the walk ends.
    CmObject* seekNext(const CmObject* element);
    CmObject* seekPrevious(const CmObject* element);
    // Goes to that very object; false (and done) when it is not in the walk.
    bool moveTo(const CmObject* element);
    // n steps, then the element at the new position.
    CmObject* forward(int32_t n);
    CmObject* backward(int32_t n);
};

// Abstract base of every container. Holds pointers to CmObjects; the ownership mode (CmOwnership)
// says what it does to their reference counts. Reference-counted; no lock: its holder serialises
// access.
class CmContainer : public FShared {
    OX_ABSTRACT_CLASS(CmContainer, FShared)
public:
    using ElementFunction = bool (*)(CmObject* element, void* data);

    CmContainer() = default;
    ~CmContainer() override;

    // Writes the class name and " contains -", then the dump of every element.
    void dump(std::ostream& out) const override;
    // The record: 16-bit mode, 32-bit count, then each element through the archive.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    virtual int32_t getCapacity() const;
    virtual int32_t getCount() const;
    virtual bool isEmpty() const;
    virtual bool add(CmObject* element) = 0;
    // Removes the element at the iterator's position.
    virtual bool removeCurrent(CmIterator& iterator) = 0;
    // Removes that very object (identity, not isEqual) unless a container says otherwise.
    virtual bool remove(const CmObject* element) = 0;
    virtual bool removeAt(int32_t index) = 0;
    // Empties the container, releasing per the mode.
    virtual void removeAll() = 0;
    virtual CmObject* at(int32_t index) const;
    // The base searches ask the argument: argument->isEqual(element).
    virtual CmObject* find(const CmObject* element) const;
    virtual bool contains(const CmObject* element) const;
    virtual bool containsObject(const CmObject* element) const;
    virtual int32_t countEqual(const CmObject* element) const;
    virtual int32_t indexOf(const CmObject* element) const;
    // A new iterator on the first element; the caller deletes it.
    virtual CmIterator* createIterator() const = 0;
    // Takes over the other's mode and adds its elements (clones of them in mode 1).
    virtual void copyFrom(const CmContainer& other);

    // A new list (mode 0, owned by the caller) of the elements that isEqual the argument.
    CmLinkedList* selectEqual(const CmObject* element) const;
    // Adds every element of the other container (clones when this container owns its elements).
    bool addAll(const CmContainer& other);

    // The callback walks, in iteration order (lastThat backwards). Each comes in two forms: a free
    // function called with (element, data), and an operation of the element's class called on the
    // element with (data); elements not of that class are passed over.
    void forEach(ElementFunction function, void* data) const;
    CmObject* firstThat(ElementFunction test, void* data) const;
    CmObject* lastThat(ElementFunction test, void* data) const;
    CmLinkedList* select(ElementFunction test, void* data) const;
    template <class T>
    void forEach(bool (T::*operation)(void*), void* data) const;
    template <class T>
    CmObject* firstThat(bool (T::*test)(void*), void* data) const;
    template <class T>
    CmObject* lastThat(bool (T::*test)(void*), void* data) const;
    template <class T>
    CmLinkedList* select(bool (T::*test)(void*), void* data) const;

    // The ownership rule, called by every concrete container.
    void retainElement(CmObject* element) const;
    void releaseElement(CmObject* element) const;

    bool writeOwnership(FStream& stream) const;
    bool readOwnership(FStream& stream);

    CmOwnership ownership = CmOwnership::kNone; // set by the holder right after construction

protected:
    // Copies share nothing of the source but the reference-count rule of FShared; the concrete
    // containers fill themselves through copyFrom.
    CmContainer(const CmContainer& other) : FShared(other) {}
    CmContainer& operator=(const CmContainer&) { return *this; }

    // The container record for readFrom, handing each object read to addOne (which must take
    // it or fail). Nothing is reserved from the count read: a count larger than the data simply
    // ends at the first object that cannot be read.
    using AddRead = bool (*)(CmContainer& container, CmObject* element);
    bool readRecord(FArchive& archive, AddRead addOne);
    bool writeRecord(FArchive& archive);

    int32_t size_ = 0; // element count (the arrays keep their capacity here)

private:
    template <class T>
    struct MemberCall {
        bool (T::*operation)(void*);
        void* data;
        bool whenOtherClass;
        static bool call(CmObject* element, void* self)
        {
            auto* me = static_cast<MemberCall*>(self);
            T* typed = dynamic_cast<T*>(element);
            return typed ? (typed->*(me->operation))(me->data) : me->whenOtherClass;
        }
    };
};

template <class T>
void CmContainer::forEach(bool (T::*operation)(void*), void* data) const
{
    MemberCall<T> call{operation, data, true};
    forEach(&MemberCall<T>::call, &call);
}

template <class T>
CmObject* CmContainer::firstThat(bool (T::*test)(void*), void* data) const
{
    MemberCall<T> call{test, data, false};
    return firstThat(&MemberCall<T>::call, &call);
}

template <class T>
CmObject* CmContainer::lastThat(bool (T::*test)(void*), void* data) const
{
    MemberCall<T> call{test, data, false};
    return lastThat(&MemberCall<T>::call, &call);
}

template <class T>
CmLinkedList* CmContainer::select(bool (T::*test)(void*), void* data) const
{
    MemberCall<T> call{test, data, false};
    return select(&MemberCall<T>::call, &call);
}
