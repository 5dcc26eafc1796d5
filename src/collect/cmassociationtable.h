// CmAssociationTable, the association handling that every dictionary shares, placed between a
// dictionary and the container that stores its associations.
#pragma once

#include <new>
#include <vector>

#include "collect/cmassociation.h"
#include "collect/cmcontainer.h"
#include "frame/base/fcast.h"

// The dictionary's own objects are the CmAssociations: it makes them, stores at most one per key
// and deletes each one it removes. The ownership mode applies to the keys and values (1 takes over
// the caller's references, 2 retains them when stored; both release them on removal). The
// container below only links and unlinks associations, through the hooks each dictionary fills
// in; the searches go to that container with a probe association holding the key.
// Has no class object of its own: type tests answer through the container below.
template <class Base>
class CmAssociationTable : public Base {
public:
    using Base::Base;

    // Every copy gets associations of its own: clones of key and value in mode 1, the same key
    // and value otherwise (retained in mode 2). Elements that are no associations are passed over.
    void copyFrom(const CmContainer& other) override;

    // False (key and value stay with the caller) for a null key or a key already stored.
    bool add(CmObject* key, CmObject* value);
    // The container's add: takes an association whose key is not stored yet.
    bool add(CmObject* element) override { return addAssociation(element); }
    bool addAssociation(CmObject* element);

    CmAssociation* lookup(const CmObject* key) const;
    CmObject* get(const CmObject* key) const;
    // The stored key equal to the argument (the dictionary's own key object).
    CmObject* findKey(const CmObject* key) const;
    CmObject* find(const CmObject* key) const override { return findKey(key); }
    bool contains(const CmObject* key) const override { return lookup(key) != nullptr; }
    int32_t countEqual(const CmObject* key) const override;
    // Replaces the value stored for the key; false when the key is absent.
    bool setValue(const CmObject* key, CmObject* value);

    // Each removal, also by position, deletes the association and releases its key and value per
    // the mode.
    bool remove(const CmObject* key) override;
    bool removeCurrent(CmIterator& iterator) override;
    bool removeAt(int32_t index) override;

    // The container record; an association refused while reading (a key read twice) gives back
    // the key and value it was read with.
    bool readFrom(FArchive& archive) override { return this->readRecord(archive, addRead); }

protected:
    // Links a new association into the container below, touching no reference count.
    virtual bool linkAssociation(CmAssociation* association) = 0;
    // Unlink without releasing or deleting: the stored association equal to the probe, the one at
    // the iterator's position, the one at an index. Null when there is none.
    virtual CmAssociation* unlinkEqual(const CmAssociation& probe) = 0;
    virtual CmAssociation* unlinkCurrent(CmIterator& iterator) = 0;
    virtual CmAssociation* unlinkAt(int32_t index) = 0;

    static CmAssociation* asAssociation(CmObject* element)
    {
        return fCast<CmAssociation>(element);
    }
    // Releases the key and value of an association taken out of the container, then deletes it.
    static void disposeStored(const CmContainer& container, CmAssociation* association)
    {
        container.releaseElement(association->getKey());
        container.releaseElement(association->getValue());
        delete association;
    }
    // The readers' add: the dictionary takes over the key and value of an association it stores;
    // one it refuses keeps them, and gives them back when it goes.
    static bool addRead(CmContainer& container, CmObject* element);

private:
    void discard(CmAssociation* association) const;
    bool disposeUnlinked(CmAssociation* association);
};

template <class Base>
void CmAssociationTable<Base>::copyFrom(const CmContainer& other)
{
    // Sharing the other's association objects would have both dictionaries delete them.
    this->ownership = other.ownership;
    std::vector<CmAssociation*> copies; // made first: the other may be this dictionary
    CmAutoPtr<CmIterator> iterator(other.createIterator());
    while (!iterator->isDone()) {
        CmAssociation* association = asAssociation(iterator->next());
        if (!association || !association->getKey())
            continue;
        auto* copy = this->ownership == CmOwnership::kOwns
                         ? new (std::nothrow) CmAssociation(*association)
                         : new (std::nothrow) CmAssociation(association->getKey(), association->getValue());
        if (copy)
            copies.push_back(copy);
    }
    for (CmAssociation* copy : copies)
        if (!addAssociation(copy))
            discard(copy);
}

// Deletes an association that is not stored; in mode 1 its key and value are its own clones.
template <class Base>
void CmAssociationTable<Base>::discard(CmAssociation* association) const
{
    if (this->ownership == CmOwnership::kOwns) {
        if (association->getKey())
            association->getKey()->release();
        if (association->getValue())
            association->getValue()->release();
    }
    delete association;
}

template <class Base>
bool CmAssociationTable<Base>::add(CmObject* key, CmObject* value)
{
    if (!key)
        return false;
    auto* association = new (std::nothrow) CmAssociation(key, value);
    if (!association)
        return false;
    if (!addAssociation(association)) {
        delete association; // key and value stay with the caller
        return false;
    }
    return true;
}

template <class Base>
bool CmAssociationTable<Base>::addAssociation(CmObject* element)
{
    CmAssociation* association = asAssociation(element);
    if (!association || !association->getKey() || lookup(association->getKey()) || !linkAssociation(association))
        return false;
    this->retainElement(association->getKey());
    this->retainElement(association->getValue());
    return true;
}

template <class Base>
CmAssociation* CmAssociationTable<Base>::lookup(const CmObject* key) const
{
    if (!key)
        return nullptr;
    CmAssociation probe(const_cast<CmObject*>(key), nullptr);
    return static_cast<CmAssociation*>(Base::find(&probe));
}

template <class Base>
CmObject* CmAssociationTable<Base>::get(const CmObject* key) const
{
    CmAssociation* association = lookup(key);
    return association ? association->getValue() : nullptr;
}

template <class Base>
CmObject* CmAssociationTable<Base>::findKey(const CmObject* key) const
{
    CmAssociation* association = lookup(key);
    return association ? association->getKey() : nullptr;
}

template <class Base>
int32_t CmAssociationTable<Base>::countEqual(const CmObject* key) const
{
    if (!key)
        return 0;
    CmAssociation probe(const_cast<CmObject*>(key), nullptr);
    return Base::countEqual(&probe);
}

template <class Base>
bool CmAssociationTable<Base>::setValue(const CmObject* key, CmObject* value)
{
    CmAssociation* association = lookup(key);
    if (!association)
        return false;
    CmObject* old = association->getValue();
    this->retainElement(value); // before the release: the value may be the one it replaces
    association->setValue(value);
    this->releaseElement(old);
    return true;
}

template <class Base>
bool CmAssociationTable<Base>::disposeUnlinked(CmAssociation* association)
{
    if (!association)
        return false;
    disposeStored(*this, association);
    return true;
}

template <class Base>
bool CmAssociationTable<Base>::remove(const CmObject* key)
{
    if (!key)
        return false;
    CmAssociation probe(const_cast<CmObject*>(key), nullptr);
    return disposeUnlinked(unlinkEqual(probe));
}

template <class Base>
bool CmAssociationTable<Base>::removeCurrent(CmIterator& iterator)
{
    return disposeUnlinked(unlinkCurrent(iterator));
}

template <class Base>
bool CmAssociationTable<Base>::removeAt(int32_t index)
{
    return disposeUnlinked(unlinkAt(index));
}

template <class Base>
bool CmAssociationTable<Base>::addRead(CmContainer& container, CmObject* element)
{
    // A refused association still owns what it was read with and gives it back when it goes.
    if (!static_cast<CmAssociationTable&>(container).addAssociation(element))
        return false;
    // Stored: the dictionary keeps the references the key and value arrived with.
    asAssociation(element)->setOwnsPair(false);
    return true;
}
