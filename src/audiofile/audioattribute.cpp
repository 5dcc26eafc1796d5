// AudioAttribute: values, copies and the binary archive form.
#include "audiofile/audioattribute.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(AudioAttribute, 0)

AudioAttribute::AudioAttribute(const char* name, CmObject* object) : name_(name), kind_(kObject), object_(object) {}

AudioAttribute::AudioAttribute(const char* name, int32_t value) : name_(name), kind_(kInt), intValue_(value) {}

AudioAttribute::AudioAttribute(const char* name, double value) : name_(name), kind_(kDouble), doubleValue_(value) {}

AudioAttribute::AudioAttribute(const AudioAttribute& other)
    : CmObject(other), name_(other.name_), kind_(other.kind_), intValue_(other.intValue_),
      doubleValue_(other.doubleValue_)
{
    if (other.object_)
        object_ = other.object_->clone();
}

AudioAttribute::~AudioAttribute() { dropObject(); }

void AudioAttribute::dropObject()
{
    if (object_)
        object_->release();
    object_ = nullptr;
}

void AudioAttribute::setObject(CmObject* object)
{
    if (object != object_)
        dropObject();
    object_ = object;
    kind_ = kObject;
}

void AudioAttribute::setInt(int32_t value)
{
    dropObject();
    intValue_ = value;
    kind_ = kInt;
}

void AudioAttribute::setDouble(double value)
{
    dropObject();
    doubleValue_ = value;
    kind_ = kDouble;
}

bool AudioAttribute::writeTo(FArchive& archive)
{
    FStream& stream = *archive.stream;
    bool ok = archive.writeString(name_) && stream.writeInt32(kind_) && stream.writeInt16(0);
    if (ok) {
        switch (kind_) {
        case kObject:
            if (object_)
                ok = archive.writeObject(object_, false);
            break;
        case kInt:
            ok = stream.writeInt32(intValue_);
            break;
        default:
            ok = stream.writeDouble(doubleValue_);
            break;
        }
    }
    return ok && archive.error == 0;
}

bool AudioAttribute::readFrom(FArchive& archive)
{
    dropObject();
    FStream& stream = *archive.stream;
    int32_t kind = 0;
    int16_t unused = 0;
    if (!archive.readString(name_) || !stream.readInt32(&kind) || !stream.readInt16(&unused))
        return false;
    switch (kind) {
    case kObject:
        object_ = archive.readObject("CmObject", false);
        if (!object_)
            return false;
        break;
    case kInt:
        if (!stream.readInt32(&intValue_))
            return false;
        break;
    case kDouble:
        if (!stream.readDouble(&doubleValue_))
            return false;
        break;
    default:
        return false; // an unknown kind: damaged data
    }
    kind_ = kind;
    return archive.error == 0;
}
