// CmHashDictionary, a dictionary of key and value associations kept in a hash table by the key's
// hash.
#pragma once

#include "collect/cmassociationtable.h"
#include "collect/cmhashtable.h"

// Holds CmAssociations, at most one per key, each in its key's bucket. The dictionary owns its
// association objects and deletes each one it removes; the ownership mode applies to the keys and
// values: 1 takes over the caller's references and releases them on removal, 2 retains them when
// stored and releases them on removal, 0 never touches them. Adding fails in a dictionary without
// buckets. Reference-counted; no lock: its holder serialises access.
class CmHashDictionary : public CmAssociationTable<CmHashTable> {
    OX_CLASS(CmHashDictionary, CmAssociationTable<CmHashTable>)
public:
    explicit CmHashDictionary(int32_t buckets = 10);
    CmHashDictionary(const CmHashDictionary& other);
    CmHashDictionary& operator=(const CmHashDictionary& other);
    ~CmHashDictionary() override;

    // Releases every key and value in iteration order (modes 1 and 2), then deletes the
    // associations; the buckets stay.
    void removeAll() override;

    // The table's record: the buckets grow to the number of associations read.
    bool readFrom(FArchive& archive) override { return readTable(archive, addRead); }

private:
    bool linkAssociation(CmAssociation* association) override { return link(association); }
    CmAssociation* unlinkEqual(const CmAssociation& probe) override
    {
        return static_cast<CmAssociation*>(takeEqual(&probe));
    }
    CmAssociation* unlinkCurrent(CmIterator& iterator) override
    {
        return static_cast<CmAssociation*>(takeCurrent(iterator));
    }
    CmAssociation* unlinkAt(int32_t index) override { return static_cast<CmAssociation*>(takeAt(index)); }
};
