// The list dictionary: associations in insertion order, linked into the list below.
#include "collect/cmdictionary.h"

#include <vector>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmDictionary, 0)

namespace {

// The list below the dictionary must only link and unlink associations: what happens to an
// association and its key and value is the dictionary's business. Mode 0 for the scope makes the
// list's own add and removal leave them alone.
class ListModeZero {
public:
    explicit ListModeZero(CmContainer& container) : container_(container), mode_(container.ownership)
    {
        container_.ownership = CmOwnership::kNone;
    }
    ~ListModeZero() { container_.ownership = mode_; }
    ListModeZero(const ListModeZero&) = delete;
    ListModeZero& operator=(const ListModeZero&) = delete;

private:
    CmContainer& container_;
    CmOwnership mode_;
};

} // namespace

CmDictionary::CmDictionary(const CmContainer& other) { copyFrom(other); }

CmDictionary::CmDictionary(const CmDictionary& other) : CmAssociationTable() { copyFrom(other); }

CmDictionary& CmDictionary::operator=(const CmDictionary& other)
{
    if (&other != this) {
        removeAll();
        copyFrom(other);
    }
    return *this;
}

CmDictionary::~CmDictionary() { removeAll(); }

bool CmDictionary::linkAssociation(CmAssociation* association)
{
    ListModeZero plain(*this);
    return append(association);
}

// The list asks each stored association, which asks its key: storedKey.isEqual(key).
CmAssociation* CmDictionary::unlinkEqual(const CmAssociation& probe)
{
    return unlinkStored(static_cast<CmAssociation*>(CmDLinkedList::find(&probe)));
}

CmAssociation* CmDictionary::unlinkCurrent(CmIterator& iterator)
{
    return unlinkStored(asAssociation(iterator.current()));
}

CmAssociation* CmDictionary::unlinkAt(int32_t index) { return unlinkStored(asAssociation(at(index))); }

CmAssociation* CmDictionary::unlinkStored(CmAssociation* association)
{
    if (!association)
        return nullptr;
    ListModeZero plain(*this);
    return removeObject(association) ? association : nullptr;
}

CmObject* CmDictionary::keyForValue(const CmObject* value) const
{
    CmAutoPtr<CmIterator> iterator(createIterator());
    while (!iterator->isDone()) {
        auto* association = static_cast<CmAssociation*>(iterator->next());
        if (association->getValue() && association->getValue()->isEqual(value))
            return association->getKey();
    }
    return nullptr;
}

void CmDictionary::removeAll()
{
    // Emptied first, so that a release that reaches back into the dictionary finds it empty.
    std::vector<CmAssociation*> associations;
    associations.reserve(static_cast<size_t>(getCount()));
    while (CmObject* element = removeFirst())
        associations.push_back(static_cast<CmAssociation*>(element));
    for (CmAssociation* association : associations) {
        releaseElement(association->getKey());
        releaseElement(association->getValue());
    }
    for (CmAssociation* association : associations)
        delete association;
}
