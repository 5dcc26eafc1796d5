// The hash dictionary: associations in their keys' buckets, keys and values handled per the mode.
#include "collect/cmhashdictionary.h"

#include <new>
#include <vector>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmHashDictionary, 0)

static CmAssociation* asAssociation(CmObject* element)
{
    return element && element->isKindOf("CmAssociation") ? static_cast<CmAssociation*>(element) : nullptr;
}

CmHashDictionary::CmHashDictionary(int32_t buckets) : CmHashTable(buckets) {}

CmHashDictionary::CmHashDictionary(const CmHashDictionary& other) : CmHashTable(other.getCapacity())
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

void CmHashDictionary::copyFrom(const CmContainer& other)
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
void CmHashDictionary::discard(CmAssociation* association) const
{
    if (ownership == 1) {
        if (association->getKey())
            association->getKey()->release();
        if (association->getValue())
            association->getValue()->release();
    }
    delete association;
}

bool CmHashDictionary::add(CmObject* key, CmObject* value)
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

bool CmHashDictionary::addAssociation(CmObject* element)
{
    CmAssociation* association = asAssociation(element);
    if (!association || !association->getKey() || lookup(association->getKey()) || !link(association))
        return false;
    retainElement(association->getKey());
    retainElement(association->getValue());
    return true;
}

CmAssociation* CmHashDictionary::lookup(const CmObject* key) const
{
    if (!key)
        return nullptr;
    CmAssociation probe(const_cast<CmObject*>(key), nullptr);
    return static_cast<CmAssociation*>(CmHashTable::find(&probe));
}

CmObject* CmHashDictionary::get(const CmObject* key) const
{
    CmAssociation* association = lookup(key);
    return association ? association->getValue() : nullptr;
}

CmObject* CmHashDictionary::findKey(const CmObject* key) const
{
    CmAssociation* association = lookup(key);
    return association ? association->getKey() : nullptr;
}

int32_t CmHashDictionary::countEqual(const CmObject* key) const
{
    if (!key)
        return 0;
    CmAssociation probe(const_cast<CmObject*>(key), nullptr);
    return CmHashTable::countEqual(&probe);
}

bool CmHashDictionary::setValue(const CmObject* key, CmObject* value)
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

bool CmHashDictionary::discardStored(CmObject* element)
{
    auto* association = static_cast<CmAssociation*>(element);
    if (!association)
        return false;
    releaseElement(association->getKey());
    releaseElement(association->getValue());
    delete association;
    return true;
}

bool CmHashDictionary::remove(const CmObject* key)
{
    if (!key)
        return false;
    CmAssociation probe(const_cast<CmObject*>(key), nullptr);
    return discardStored(takeEqual(&probe));
}

bool CmHashDictionary::removeCurrent(CmIterator& iterator) { return discardStored(takeCurrent(iterator)); }

bool CmHashDictionary::removeAt(int32_t index) { return discardStored(takeAt(index)); }

void CmHashDictionary::removeAll()
{
    clear([](const CmHashTable& table, CmObject* element) {
        auto* association = static_cast<CmAssociation*>(element);
        table.releaseElement(association->getKey());
        table.releaseElement(association->getValue());
        delete association;
    });
}

bool CmHashDictionary::readFrom(FArchive& archive)
{
    return readTable(archive, [](CmContainer& container, CmObject* element) {
        if (static_cast<CmHashDictionary&>(container).addAssociation(element))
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
