// CmHashDictionary, a dictionary of key and value associations kept in a hash table by the key's
// hash.
#pragma once

#include "collect/cmassociation.h"
#include "collect/cmhashtable.h"

// Holds CmAssociations, at most one per key, each in its key's bucket. The dictionary owns its
// association objects and deletes each one it removes; the ownership mode applies to the keys and
// values: 1 takes over the caller's references and releases them on removal, 2 retains them when
// stored and releases them on removal, 0 never touches them. Reference-counted; no lock: its
// holder serialises access.
class CmHashDictionary : public CmHashTable {
    OX_CLASS(CmHashDictionary, CmHashTable)
public:
    explicit CmHashDictionary(int32_t buckets = 10);
    CmHashDictionary(const CmHashDictionary& other);
    CmHashDictionary& operator=(const CmHashDictionary& other);
    ~CmHashDictionary() override;

    // Every copy gets associations of its own: clones of key and value in mode 1, the same key
    // and value otherwise (retained in mode 2). Elements that are no associations are passed over.
    void copyFrom(const CmContainer& other) override;

    // False (key and value stay with the caller) for a null key, a key already stored, or a
    // dictionary without buckets.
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
    // Releases every key and value in iteration order (modes 1 and 2), then deletes the
    // associations; the buckets stay.
    void removeAll() override;

    // The container record; an association refused while reading (a key read twice) gives back
    // the key and value it was read with.
    bool readFrom(FArchive& archive) override;

private:
    bool discardStored(CmObject* element);
    void discard(CmAssociation* association) const;
};
