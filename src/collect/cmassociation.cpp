// The key and value pair.
#include "collect/cmassociation.h"

#include <ostream>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"

OX_REGISTER_CLASS(CmAssociation, 0)

CmAssociation::CmAssociation(const CmAssociation& other)
    : CmObject(other), key_(other.key_ ? other.key_->clone() : nullptr),
      value_(other.value_ ? other.value_->clone() : nullptr), ownsPair_(other.ownsPair_)
{
}

CmAssociation& CmAssociation::operator=(const CmAssociation& other)
{
    if (&other != this) {
        CmObject* key = other.key_ ? other.key_->clone() : nullptr;
        CmObject* value = other.value_ ? other.value_->clone() : nullptr;
        releasePair();
        key_ = key;
        value_ = value;
        ownsPair_ = other.ownsPair_;
    }
    return *this;
}

CmAssociation::~CmAssociation() { releasePair(); }

void CmAssociation::releasePair()
{
    if (!ownsPair_)
        return;
    if (key_)
        key_->release();
    if (value_)
        value_->release();
}

const CmAssociation* CmAssociation::otherAssociation(const CmObject* other) const
{
    if (!key_ || !other || !other->isKindOf<CmAssociation>())
        return nullptr;
    return static_cast<const CmAssociation*>(other);
}

bool CmAssociation::isEqual(const CmObject* other) const
{
    const CmAssociation* association = otherAssociation(other);
    return association && key_->isEqual(association->key_);
}

int32_t CmAssociation::compare(const CmObject* other) const
{
    const CmAssociation* association = otherAssociation(other);
    return association ? key_->compare(association->key_) : -1;
}

int32_t CmAssociation::hash(int32_t tableSize) const
{
    return key_ ? key_->hash(tableSize) : CmObject::hash(tableSize);
}

void CmAssociation::dump(std::ostream& out) const
{
    if (!key_ || !value_)
        return;
    out << " (";
    key_->dump(out);
    out << ", ";
    value_->dump(out);
    out << ")";
}

bool CmAssociation::writeTo(FArchive& archive)
{
    const bool keyWritten = archive.writeObject(key_, true);
    const bool valueWritten = archive.writeObject(value_, true);
    return keyWritten && valueWritten;
}

bool CmAssociation::readFrom(FArchive& archive)
{
    CmObject* key = archive.refuseEnclosing(archive.readObject("CmObject", true));
    CmObject* value = archive.refuseEnclosing(archive.readObject("CmObject", true));
    // A null value is a value like any other (a dictionary may store one); a null key, or a slot
    // that could not be read, is a failure.
    if (!key || archive.error != 0) {
        if (key)
            key->release();
        if (value)
            value->release();
        return false;
    }
    releasePair();
    key_ = key;
    value_ = value;
    ownsPair_ = true;
    return true;
}
