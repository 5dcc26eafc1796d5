// The cached value of a settings section and its binary record.
#include "frame/base/fdefaultentry.h"

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(FDefaultEntry, 0)

namespace {

bool isReferenceCounted(const CmObject& object)
{
    return object.isKindOf<FShared>() || object.isKindOf<FThreadShared>();
}

} // namespace

FDefaultEntry::FDefaultEntry(const FDefaultEntry& other)
    : CmObject(other), key_(other.key_), type_(other.type_), int_(other.int_), double_(other.double_)
{
    if (!other.object_)
        return;
    // A text is changed in place by setString, so each copy keeps its own; a plain object dies at
    // its first release, so sharing it would delete it twice.
    if (type_ != kString && isReferenceCounted(*other.object_)) {
        object_ = other.object_;
    } else {
        object_ = FRef<CmObject>::adopt(other.object_->clone());
    }
}

FDefaultEntry::~FDefaultEntry() { clearValue(); }

void FDefaultEntry::clearValue()
{
    object_.reset();
    int_ = 0;
    double_ = 0.0;
}

void FDefaultEntry::setInt(int32_t value)
{
    clearValue();
    type_ = kInt;
    int_ = value;
}

void FDefaultEntry::setDouble(double value)
{
    clearValue();
    type_ = kDouble;
    double_ = value;
}

void FDefaultEntry::setObject(CmObject* object)
{
    if (type_ == kObject && object == object_.get())
        return;
    clearValue();
    type_ = kObject;
    object_ = FRef<CmObject>::adopt(object);
}

void FDefaultEntry::setString(const char* text)
{
    if (type_ == kString && object_) {
        static_cast<CmString*>(object_.get())->getString().assign(text);
        return;
    }
    clearValue();
    type_ = kString;
    object_ = FRef<CmObject>::adopt(new CmString(text));
}

const char* FDefaultEntry::getString() const
{
    if (type_ != kString)
        return nullptr;
    return object_ ? static_cast<const CmString*>(object_.get())->getText() : CmCString::kEmptyText;
}

bool FDefaultEntry::writeTo(FArchive& archive)
{
    if (!key_.writeTo(archive) || !archive.stream->writeLong(type_))
        return false;
    bool written = true;
    switch (type_) {
    case kInt:
        written = archive.stream->writeLong(int_);
        break;
    case kDouble:
        written = archive.stream->writeDouble(double_);
        break;
    case kObject:
    case kString:
        written = archive.writeObject(object_.get(), true);
        break;
    default:
        break;
    }
    return written && archive.error == 0;
}

// A record cut short, of an unknown type, or holding an object of the wrong kind fails and leaves
// the entry as it was.
bool FDefaultEntry::readFrom(FArchive& archive)
{
    CmCString key;
    int32_t type = -1;
    if (!key.readFrom(archive) || !archive.stream->readLong(&type) || archive.error != 0)
        return false;
    switch (type) {
    case kInt: {
        int32_t value = 0;
        if (!archive.stream->readLong(&value))
            return false;
        setInt(value);
        break;
    }
    case kDouble: {
        double value = 0.0;
        if (!archive.stream->readDouble(&value))
            return false;
        setDouble(value);
        break;
    }
    case kObject:
    case kString: {
        CmObject* object = archive.readObject(type == kObject ? "CmObject" : "CmString", true);
        if (!object)
            return false;
        if (archive.error != 0) {
            object->release();
            return false;
        }
        clearValue();
        type_ = type;
        object_ = FRef<CmObject>::adopt(object);
        break;
    }
    default:
        return false;
    }
    key_ = key;
    return archive.error == 0;
}
