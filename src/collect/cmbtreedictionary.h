// CmBTreeDictionary, a dictionary of key and value associations kept in a B-tree by key order.
#pragma once

#include "collect/cmassociation.h"
#include "collect/cmbtree.h"

// Holds CmAssociations ordered by key, at most one per key. The dictionary owns its association
// objects; the ownership mode applies to the keys and values: 1 takes over the caller's
// references and releases them on removal, 2 retains them when stored and releases them on
// removal, 0 never touches them. Reference-counted; its holder serialises access.
class CmBTreeDictionary : public CmBTree {
    OX_CLASS(CmBTreeDictionary, CmBTree)
public:
    explicit CmBTreeDictionary(int32_t order = 3);
    CmBTreeDictionary(const CmBTreeDictionary& other);
    CmBTreeDictionary& operator=(const CmBTreeDictionary& other);
    ~CmBTreeDictionary() override;

    // Every copy gets associations of its own: clones of key and value in mode 1, the same key
    // and value otherwise (retained in mode 2).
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

    // Each removal deletes the association and releases its key and value per the mode.
    bool remove(const CmObject* key) override;
    bool removeCurrent(CmIterator& iterator) override;
    bool removeAt(int32_t index) override;
    // Releases every key and value in key order (modes 1 and 2), then deletes the associations.
    void removeAll() override;

    // The container record; an association refused while reading (a key read twice) gives back
    // the key and value it was read with.
    bool readFrom(FArchive& archive) override;

private:
    bool insertAssociation(CmAssociation* association);
    void discard(CmAssociation* association) const;
    bool removeAtPosition(Position position);
};
