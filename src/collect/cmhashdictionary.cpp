// The hash dictionary: associations linked into and taken from their keys' buckets.
#include "collect/cmhashdictionary.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmHashDictionary, 0)

CmHashDictionary::CmHashDictionary(int32_t buckets) : CmAssociationTable(buckets) {}

CmHashDictionary::CmHashDictionary(const CmHashDictionary& other) : CmAssociationTable(other.getCapacity())
{
    copyFrom(other);
}

CmHashDictionary& CmHashDictionary::operator=(const CmHashDictionary& other)
{
    if (&other != this) {
        removeAll();
        if (getCapacity() != other.getCapacity())
            resize(other.getCapacity());
        copyFrom(other);
    }
    return *this;
}

CmHashDictionary::~CmHashDictionary() { removeAll(); }

void CmHashDictionary::removeAll()
{
    clear([](const CmHashTable& table, CmObject* element) {
        disposeStored(table, static_cast<CmAssociation*>(element));
    });
}
