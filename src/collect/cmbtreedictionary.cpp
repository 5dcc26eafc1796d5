// The B-tree dictionary: associations in key order, inserted into and detached from the tree below.
#include "collect/cmbtreedictionary.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmBTreeDictionary, 0)

CmBTreeDictionary::CmBTreeDictionary(int32_t order) : CmAssociationTable(order) {}

CmBTreeDictionary::CmBTreeDictionary(const CmBTreeDictionary& other) : CmAssociationTable(other.getOrder())
{
    copyFrom(other);
}

CmBTreeDictionary& CmBTreeDictionary::operator=(const CmBTreeDictionary& other)
{
    if (&other != this) {
        removeAll();
        copyFrom(other);
    }
    return *this;
}

CmBTreeDictionary::~CmBTreeDictionary() { removeAll(); }

CmAssociation* CmBTreeDictionary::detachAt(Position position)
{
    return position.node ? static_cast<CmAssociation*>(detach(position)) : nullptr;
}

void CmBTreeDictionary::removeAll()
{
    clear([](const CmContainer& tree, CmObject* element) {
        disposeStored(tree, static_cast<CmAssociation*>(element));
    });
}
