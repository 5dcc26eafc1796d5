// Attribute values: setting, clearing and copying under the ownership flags, the keyed entries'
// comparisons, and the binary form of all three classes.
#include "frame/storage/fattributevalue.h"

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(FAttributeValue, 0)
OX_REGISTER_CLASS(FStringIDAttribute, 0)
OX_REGISTER_CLASS(FIntIDAttribute, 0)

FAttributeValue::FAttributeValue(const FAttributeValue& other) : CmObject(other), flags_(0)
{
    switch (other.kind()) {
    case kObject:
        if (other.flags_ & kOwned) {
            CmObject* source = other.value_.object;
            setObject(source ? source->clone() : nullptr, kOwned);
        } else {
            setObject(other.value_.object, other.flags_ & (kShared | kOwned));
        }
        break;
    case kString:
        if (other.isBorrowedString())
            setString(other.value_.text, true);
        else
            setString(other.getText(), false); // a missing text copies as ""
        break;
    case kInteger:
        setInt64(other.value_.integer);
        break;
    case kFloat:
        setFloat(other.value_.real);
        break;
    default:
        break;
    }
    if (other.flags_ & kTransient)
        flags_ |= kTransient;
}

FAttributeValue::~FAttributeValue() { clear(); }

void FAttributeValue::zeroSlot()
{
    switch (kind()) {
    case kObject:
        value_.object = nullptr;
        break;
    case kString:
        if (flags_ & kBorrowed)
            value_.text = nullptr;
        else
            value_.string = nullptr;
        break;
    case kFloat:
        value_.real = 0.0;
        break;
    default:
        value_.integer = 0;
        break;
    }
}

void FAttributeValue::clear()
{
    if (kind() == kObject && value_.object && (flags_ & (kShared | kOwned)))
        value_.object->release();
    else if (kind() == kString && !(flags_ & kBorrowed) && value_.string)
        value_.string->release();
    zeroSlot();
}

void FAttributeValue::setInt64(int64_t value)
{
    clear();
    setKind(kInteger);
    value_.integer = value;
}

void FAttributeValue::setFloat(double value)
{
    clear();
    setKind(kFloat);
    value_.real = value;
}

void FAttributeValue::setString(const char* text, bool borrow)
{
    if (kind() == kString && (flags_ & kBorrowed)) {
        // A borrowed text is the caller's: nothing to release.
        if (borrow)
            value_.text = text;
        else
            value_.string = new CmString(text ? text : "");
    } else if (kind() == kString) {
        if (borrow) {
            clear();
            value_.text = text;
        } else if (value_.string) {
            value_.string->getString().assign(text ? text : "");
        } else {
            value_.string = new CmString(text ? text : "");
        }
    } else {
        clear();
        if (borrow)
            value_.text = text;
        else
            value_.string = new CmString(text ? text : "");
    }
    setKind(borrow ? uint16_t(kString | kBorrowed) : kString);
}

void FAttributeValue::setObject(CmObject* object, uint16_t ownFlags)
{
    if (kind() == kObject && value_.object == object)
        return;
    clear();
    setKind(static_cast<uint16_t>(kObject | (ownFlags & (kShared | kOwned))));
    value_.object = object;
    if (object && (flags_ & kShared))
        object->retain();
}

CmObject* FAttributeValue::takeObject()
{
    if (kind() != kObject)
        return nullptr;
    CmObject* object = value_.object;
    value_.object = nullptr;
    return object;
}

const char* FAttributeValue::getText() const
{
    if (kind() != kString)
        return nullptr;
    if (flags_ & kBorrowed)
        return value_.text;
    return value_.string ? value_.string->getText() : nullptr;
}

bool FAttributeValue::writeTo(FArchive& archive)
{
    if (!archive.stream->writeUInt16(flags_))
        return false;
    switch (kind()) {
    case kInteger:
        if (!archive.stream->writeInt64(value_.integer))
            return false;
        break;
    case kFloat:
        if (!archive.stream->writeDouble(value_.real))
            return false;
        break;
    case kObject:
        if (!archive.writeObject(value_.object, true))
            return false;
        break;
    case kString:
        if (flags_ & kBorrowed)
            return false; // only an owned string object has an object form
        if (!archive.writeObject(value_.string, true))
            return false;
        break;
    default:
        return false; // an empty value has no payload
    }
    return archive.error == 0;
}

bool FAttributeValue::readFrom(FArchive& archive)
{
    uint16_t stored = 0;
    if (!archive.stream->readUInt16(&stored))
        return false;
    clear();
    // What the file says about ownership is not trusted: everything read is held by this value
    // (a string as an owned string object, an object with the reference the archive gave).
    const uint16_t kindBits = stored & kKindMask;
    const uint16_t kept = stored & ~(kKindMask | kShared | kOwned);
    switch (kindBits) {
    case kInteger:
    case kFloat:
    case kString:
        flags_ = kept | kindBits;
        break;
    case kObject:
        flags_ = kept | kObject | ((stored & kOwned) ? kOwned : kShared);
        break;
    default:
        flags_ = kept; // no kind, or more than one: nothing can be read for it
        return false;
    }
    if (archive.error != 0)
        return false;
    switch (kindBits) {
    // A value cut short is no value: it is left empty rather than holding a number never stored.
    case kInteger:
        if (archive.stream->readInt64(&value_.integer))
            return true;
        clear();
        setKind(0);
        return false;
    case kFloat:
        if (archive.stream->readDouble(&value_.real))
            return true;
        clear();
        setKind(0);
        return false;
    case kString:
        value_.string = static_cast<CmString*>(archive.readObject("CmString", true));
        return archive.error == 0;
    default:
        value_.object = archive.refuseEnclosing(archive.readObject("CmObject", true));
        return archive.error == 0;
    }
}

FStringIDAttribute::FStringIDAttribute(const char* name, bool transient) : FAttributeValue(transient)
{
    if (name && *name)
        name_ = name;
}

bool FStringIDAttribute::isEqual(const CmObject* other) const
{
    auto* entry = dynamic_cast<const FStringIDAttribute*>(other);
    return entry && name_.compare(entry->name_) == 0;
}

int32_t FStringIDAttribute::compare(const CmObject* other) const
{
    auto* entry = dynamic_cast<const FStringIDAttribute*>(other);
    return entry ? name_.compare(entry->name_) : CmObject::compare(other);
}

bool FStringIDAttribute::writeTo(FArchive& archive)
{
    if (!name_.write(*archive.stream))
        return false;
    return FAttributeValue::writeTo(archive);
}

bool FStringIDAttribute::readFrom(FArchive& archive)
{
    return name_.read(*archive.stream) && FAttributeValue::readFrom(archive);
}

bool FIntIDAttribute::isEqual(const CmObject* other) const
{
    auto* entry = dynamic_cast<const FIntIDAttribute*>(other);
    return entry && entry->id_ == id_;
}

int32_t FIntIDAttribute::compare(const CmObject* other) const
{
    auto* entry = dynamic_cast<const FIntIDAttribute*>(other);
    if (!entry)
        return CmObject::compare(other);
    return id_ == entry->id_ ? 0 : (id_ > entry->id_ ? 1 : -1);
}

bool FIntIDAttribute::writeTo(FArchive& archive)
{
    return archive.stream->writeUInt32(id_) && FAttributeValue::writeTo(archive);
}

bool FIntIDAttribute::readFrom(FArchive& archive)
{
    return archive.stream->readUInt32(&id_) && FAttributeValue::readFrom(archive);
}
