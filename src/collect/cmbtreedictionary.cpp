// The B-tree dictionary: associations in key order, keys and values handled per the mode.
#include "collect/cmbtreedictionary.h"

#include <new>
#include <vector>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmBTreeDictionary, 0)

CmBTreeDictionary::CmBTreeDictionary(int32_t order) : CmBTree(order) {}

CmBTreeDictionary::CmBTreeDictionary(const CmBTreeDictionary& other) : CmBTree(other.getOrder())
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

static CmAssociation* asAssociation(CmObject* element)
{
    return element && element->isKindOf("CmAssociation") ? static_cast<CmAssociation*>(element) : nullptr;
}

void CmBTreeDictionary::copyFrom(const CmContainer& other)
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
void CmBTreeDictionary::discard(CmAssociation* association) const
{
    if (ownership == 1) {
        if (association->getKey())
            association->getKey()->release();
        if (association->getValue())
            association->getValue()->release();
    }
    delete association;
}

bool CmBTreeDictionary::insertAssociation(CmAssociation* association)
{
    if (!association || !association->getKey() || lookup(association->getKey()) || !insert(association))
        return false;
    retainElement(association->getKey());
    retainElement(association->getValue());
    return true;
}

bool CmBTreeDictionary::add(CmObject* key, CmObject* value)
{
    if (!key)
        return false;
    auto* association = new (std::nothrow) CmAssociation(key, value);
    if (!association)
        return false;
    if (!insertAssociation(association)) {
        delete association; // key and value stay with the caller
        return false;
    }
    return true;
}

bool CmBTreeDictionary::addAssociation(CmObject* element) { return insertAssociation(asAssociation(element)); }

CmAssociation* CmBTreeDictionary::lookup(const CmObject* key) const
{
    if (!key)
        return nullptr;
    CmAssociation probe(const_cast<CmObject*>(key), nullptr);
    return static_cast<CmAssociation*>(CmBTree::find(&probe));
}

CmObject* CmBTreeDictionary::get(const CmObject* key) const
{
    CmAssociation* association = lookup(key);
    return association ? association->getValue() : nullptr;
}

CmObject* CmBTreeDictionary::findKey(const CmObject* key) const
{
    CmAssociation* association = lookup(key);
    return association ? association->getKey() : nullptr;
}

int32_t CmBTreeDictionary::countEqual(const CmObject* key) const
{
    if (!key)
        return 0;
    CmAssociation probe(const_cast<CmObject*>(key), nullptr);
    return CmBTree::countEqual(&probe);
}

bool CmBTreeDictionary::setValue(const CmObject* key, CmObject* value)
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

bool CmBTreeDictionary::removeAtPosition(Position position)
{
    if (!position.node)
        return false;
    auto* association = static_cast<CmAssociation*>(detach(position));
    releaseElement(association->getKey());
    releaseElement(association->getValue());
    delete association;
    return true;
}

bool CmBTreeDictionary::remove(const CmObject* key)
{
    if (!key)
        return false;
    CmAssociation probe(const_cast<CmObject*>(key), nullptr);
    return removeAtPosition(findPosition(&probe));
}

bool CmBTreeDictionary::removeCurrent(CmIterator& iterator)
{
    return removeAtPosition(takePosition(iterator));
}

bool CmBTreeDictionary::removeAt(int32_t index) { return removeAtPosition(positionAt(index)); }

void CmBTreeDictionary::removeAll()
{
    clear([](const CmContainer& container, CmObject* element) {
        auto* association = static_cast<CmAssociation*>(element);
        container.releaseElement(association->getKey());
        container.releaseElement(association->getValue());
        delete association;
    });
}

bool CmBTreeDictionary::readFrom(FArchive& archive)
{
    return readRecord(archive, [](CmContainer& container, CmObject* element) {
        auto& dictionary = static_cast<CmBTreeDictionary&>(container);
        if (dictionary.addAssociation(element))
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
