// CmBTreeDictionary, a dictionary of key and value associations kept in a B-tree by key order.
#pragma once

#include "collect/cmassociationtable.h"
#include "collect/cmbtree.h"

// Holds CmAssociations ordered by key, at most one per key. The dictionary owns its association
// objects; the ownership mode applies to the keys and values: 1 takes over the caller's
// references and releases them on removal, 2 retains them when stored and releases them on
// removal, 0 never touches them. Reference-counted; its holder serialises access.
class CmBTreeDictionary : public CmAssociationTable<CmBTree> {
    OX_CLASS(CmBTreeDictionary, CmAssociationTable<CmBTree>)
public:
    explicit CmBTreeDictionary(int32_t order = 3);
    CmBTreeDictionary(const CmBTreeDictionary& other);
    CmBTreeDictionary& operator=(const CmBTreeDictionary& other);
    ~CmBTreeDictionary() override;

    // Releases every key and value in key order (modes 1 and 2), then deletes the associations.
    void removeAll() override;

private:
    bool linkAssociation(CmAssociation* association) override { return insert(association); }
    CmAssociation* unlinkEqual(const CmAssociation& probe) override { return detachAt(findPosition(&probe)); }
    CmAssociation* unlinkCurrent(CmIterator& iterator) override { return detachAt(takePosition(iterator)); }
    CmAssociation* unlinkAt(int32_t index) override { return detachAt(positionAt(index)); }
    CmAssociation* detachAt(Position position);
};
