// Presets: names, data objects, flags and their stored forms.
#include "frame/storage/fpreset.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "frame/storage/ftakeobject.h"

OX_REGISTER_CLASS(FPreset, 0)
// Older files name the class by its persistent name.
static FClass gPresetAlias(const_cast<FClass&>(FPreset::classObject()), "PPreset");

FPreset::FPreset(FShared* object, const char* name)
    : name_(name), object_(FRef<FShared>::adopt(object)), flags_(kModifiable)
{
}

FPreset::FPreset(const FPreset& other) : CmObject(other), name_(other.name_), object_(other.object_), flags_(other.flags_)
{
}

FPreset::~FPreset() = default;

void FPreset::setObject(FShared* object)
{
    object_ = FRef<FShared>::adopt(object);
}

void FPreset::setName(const char* name)
{
    if (!isModifiable())
        return;
    name_ = name;
    flags_ |= kUserNamed;
}

int32_t FPreset::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf<FPreset>())
        return CmObject::compare(other);
    return name_.compare(static_cast<const FPreset*>(other)->name_);
}

bool FPreset::writeTo(FArchive& archive)
{
    if (!name_.writeTo(archive) || !archive.writeObject(object_.get(), true) || !archive.stream->writeLong(flags_))
        return false;
    return archive.error == 0;
}

bool FPreset::readFrom(FArchive& archive)
{
    if (!name_.readFrom(archive))
        return false;
    CmObject* object = archive.readObject("FShared", true);
    // The list this preset stands in (or one further out) cannot be its settings.
    if (object && archive.isBeingRead(object)) {
        object->release();
        return false;
    }
    setObject(static_cast<FShared*>(object));
    // The flags keep their value when the stream ends before them.
    int32_t flags = 0;
    if (!archive.stream->readLong(&flags))
        return false;
    flags_ = flags;
    return archive.error == 0;
}

bool FPreset::store(FAttributes& attributes)
{
    attributes.setString("Name", name_);
    attributes.setObject("Object", object_.get());
    if (!isModifiable())
        attributes.setInt64("No Modify", 1);
    if (!isUserNamed())
        attributes.setInt64("Unrenamed", 1);
    return true;
}

bool FPreset::restore(FAttributes& attributes)
{
    attributes.getString("Name", name_);
    if (CmObject* object = fTakeObject(attributes, "Object", "FShared"))
        setObject(static_cast<FShared*>(object));
    flags_ = 0;
    if (attributes.getInt64Value("No Modify") == 0)
        flags_ |= kModifiable;
    if (attributes.getInt64Value("Unrenamed") == 0)
        flags_ |= kUserNamed;
    return true;
}
