// CmDictionary, the small keyed container: key and value associations in insertion order, found
// by a linear search on key equality.
#pragma once

#include "collect/cmassociation.h"
#include "collect/cmdlinkedlist.h"

// Holds CmAssociations in insertion order, at most one per key (the stored key's isEqual decides).
// The dictionary owns its association objects and deletes each one it removes; the ownership mode
// applies to the keys and values: 1 takes over the caller's references and releases them on
// removal, 2 retains them when stored and releases them on removal, 0 never touches them.
// Reference-counted; no lock: its holder serialises access.
class CmDictionary : public CmDLinkedList {
    OX_CLASS(CmDictionary, CmDLinkedList)
public:
    CmDictionary() = default;
    explicit CmDictionary(const CmContainer& other);
    CmDictionary(const CmDictionary& other);
    CmDictionary& operator=(const CmDictionary& other);
    ~CmDictionary() override;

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
    int32_t countEqual(const CmObject* key) const override { return lookup(key) ? 1 : 0; }
    // The key of the first association, in insertion order, whose value isEqual the argument.
    CmObject* keyForValue(const CmObject* value) const;
    // Replaces the value stored for the key; false when the key is absent.
    bool setValue(const CmObject* key, CmObject* value);

    // Each removal, also by position, deletes the association and releases its key and value per
    // the mode.
    bool remove(const CmObject* key) override;
    bool removeCurrent(CmIterator& iterator) override;
    bool removeAt(int32_t index) override;
    // Releases every key and value in insertion order (modes 1 and 2), then deletes the
    // associations; the mode stays.
    void removeAll() override;

    // The container record; an association refused while reading (a key read twice) gives back
    // the key and value it was read with.
    bool readFrom(FArchive& archive) override;

private:
    bool removeAssociation(CmAssociation* association);
    void discard(CmAssociation* association) const;
};
