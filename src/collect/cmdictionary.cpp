// The list dictionary: associations in insertion order, keys and values handled per the mode.
#include "collect/cmdictionary.h"

#include <new>
#include <vector>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmDictionary, 0)

namespace {

CmAssociation* asAssociation(CmObject* element)
{
    return element && element->isKindOf("CmAssociation") ? static_cast<CmAssociation*>(element) : nullptr;
}

// The list below the dictionary must only link and unlink associations: what happens to an
// association and its key and value is the dictionary's business. Mode 0 for the scope makes the
// list's own add and removal leave them alone.
class ListModeZero {
public:
    explicit ListModeZero(CmContainer& container) : container_(container), mode_(container.ownership)
    {
        container_.ownership = 0;
    }
    ~ListModeZero() { container_.ownership = mode_; }
    ListModeZero(const ListModeZero&) = delete;
    ListModeZero& operator=(const ListModeZero&) = delete;

private:
    CmContainer& container_;
    int16_t mode_;
};

} // namespace

CmDictionary::CmDictionary(const CmContainer& other) { copyFrom(other); }

CmDictionary::CmDictionary(const CmDictionary& other) : CmDLinkedList() { copyFrom(other); }

CmDictionary& CmDictionary::operator=(const CmDictionary& other)
{
    if (&other != this) {
        removeAll();
        copyFrom(other);
    }
    return *this;
}

CmDictionary::~CmDictionary() { removeAll(); }

void CmDictionary::copyFrom(const CmContainer& other)
{
    // Sharing the other's association objects would have both dictionaries delete them.
    ownership = other.ownership;
    std::vector<CmAssociation*> copies; // made first: the other may be this dictionary
    CmAutoPtr<CmIterator> iterator(other.createIterator());
    while (!iterator->isDone()) {
        CmAssociation* association = asAssociation(iterator->next());
        if (!association || !association->getKey())
            continue;
        auto* copy = ownership == 1 ? new (std::nothrow) CmAssociation(*association)
                                    : new (std::nothrow) CmAssociation(association->getKey(), association->getValue());
        if (copy)
            copies.push_back(copy);
    }
    for (CmAssociation* copy : copies)
        if (!addAssociation(copy))
            discard(copy);
}

// Deletes an association that is not stored; in mode 1 its key and value are its own clones.
void CmDictionary::discard(CmAssociation* association) const
{
    if (ownership == 1) {
        if (association->getKey())
            association->getKey()->release();
        if (association->getValue())
            association->getValue()->release();
    }
    delete association;
}

bool CmDictionary::add(CmObject* key, CmObject* value)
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

bool CmDictionary::addAssociation(CmObject* element)
{
    CmAssociation* association = asAssociation(element);
    if (!association || !association->getKey() || lookup(association->getKey()))
        return false;
    {
        ListModeZero plain(*this);
        if (!append(association))
            return false;
    }
    retainElement(association->getKey());
    retainElement(association->getValue());
    return true;
}

CmAssociation* CmDictionary::lookup(const CmObject* key) const
{
    if (!key)
        return nullptr;
    // The list asks each stored association, which asks its key: storedKey.isEqual(key).
    CmAssociation probe(const_cast<CmObject*>(key), nullptr);
    return static_cast<CmAssociation*>(CmDLinkedList::find(&probe));
}

CmObject* CmDictionary::get(const CmObject* key) const
{
    CmAssociation* association = lookup(key);
    return association ? association->getValue() : nullptr;
}

CmObject* CmDictionary::findKey(const CmObject* key) const
{
    CmAssociation* association = lookup(key);
    return association ? association->getKey() : nullptr;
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

bool CmDictionary::setValue(const CmObject* key, CmObject* value)
{
    CmAssociation* association = lookup(key);
    if (!association)
        return false;
    CmObject* old = association->getValue();
    retainElement(value); // before the release: the value may be the one it replaces
    association->setValue(value);
    releaseElement(old);
    return true;
}

bool CmDictionary::removeAssociation(CmAssociation* association)
{
    if (!association)
        return false;
    {
        ListModeZero plain(*this);
        if (!removeObject(association))
            return false;
    }
    releaseElement(association->getKey());
    releaseElement(association->getValue());
    delete association;
    return true;
}

bool CmDictionary::remove(const CmObject* key) { return removeAssociation(lookup(key)); }

bool CmDictionary::removeCurrent(CmIterator& iterator)
{
    return removeAssociation(asAssociation(iterator.current()));
}

bool CmDictionary::removeAt(int32_t index) { return removeAssociation(asAssociation(at(index))); }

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

bool CmDictionary::readFrom(FArchive& archive)
{
    return readRecord(archive, [](CmContainer& container, CmObject* element) {
        if (static_cast<CmDictionary&>(container).addAssociation(element))
            return true;
        if (CmAssociation* refused = asAssociation(element)) {
            if (refused->getKey())
                refused->getKey()->release();
            if (refused->getValue())
                refused->getValue()->release();
            refused->setKey(nullptr);
            refused->setValue(nullptr);
        }
        return false;
    });
}
