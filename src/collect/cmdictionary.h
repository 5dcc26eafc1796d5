// CmDictionary, the small keyed container: key and value associations in insertion order, found
// by a linear search on key equality.
#pragma once

#include "collect/cmassociationtable.h"
#include "collect/cmdlinkedlist.h"

// Holds CmAssociations in insertion order, at most one per key (the stored key's isEqual decides).
// The dictionary owns its association objects and deletes each one it removes; the ownership mode
// applies to the keys and values: 1 takes over the caller's references and releases them on
// removal, 2 retains them when stored and releases them on removal, 0 never touches them.
// Reference-counted; no lock: its holder serialises access.
class CmDictionary : public CmAssociationTable<CmDLinkedList> {
    OX_CLASS(CmDictionary, CmAssociationTable<CmDLinkedList>)
public:
    CmDictionary() = default;
    explicit CmDictionary(const CmContainer& other);
    CmDictionary(const CmDictionary& other);
    CmDictionary& operator=(const CmDictionary& other);
    ~CmDictionary() override;

    int32_t countEqual(const CmObject* key) const override { return lookup(key) ? 1 : 0; }
    // The key of the first association, in insertion order, whose value isEqual the argument.
    CmObject* keyForValue(const CmObject* value) const;

    // Releases every key and value in insertion order (modes 1 and 2), then deletes the
    // associations; the mode stays.
    void removeAll() override;

private:
    bool linkAssociation(CmAssociation* association) override;
    CmAssociation* unlinkEqual(const CmAssociation& probe) override;
    CmAssociation* unlinkCurrent(CmIterator& iterator) override;
    CmAssociation* unlinkAt(int32_t index) override;
    CmAssociation* unlinkStored(CmAssociation* association);
};
