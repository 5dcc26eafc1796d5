// The studio's records: the stored setup's list of class names and the setting record's saved form.
#include "devices/pstudiosetup.h"

#include "devices/pdevice.h"
#include "devices/pstudio.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(PDeviceDescription, 0)
OX_REGISTER_CLASS(PStudioSetup, 1)
OX_REGISTER_CLASS(PStudioSetupItem, 0)

namespace {
constexpr int16_t kOwnsElements = 1; // the ownership mode a container record of owned strings names
} // namespace

void PStudioSetup::collect()
{
    items.clear();
    const PStudio& studio = PStudio::getInstance();
    for (int32_t i = 0; i < studio.countDevices(); ++i) {
        const uint32_t flags = studio.getDeviceFlags(studio.getDeviceAt(i));
        if (!(flags & (PDeviceDescription::kFixed | PDeviceDescription::kNotInSetup)))
            items.push_back(studio.getDeviceAt(i)->getDeviceClassName().getText() ? studio.getDeviceAt(i)->getDeviceClassName().getText() : "");
    }
}

bool PStudioSetup::writeTo(FArchive& archive)
{
    if (!archive.stream || !archive.stream->writeInt16(kOwnsElements) ||
        !archive.stream->writeLong(int32_t(items.size())))
        return false;
    for (const std::string& item : items) {
        FRef<CmString> name = FRef<CmString>::adopt(new CmString(item.c_str()));
        if (!archive.writeObject(name.get(), true))
            return false;
    }
    return archive.error == 0;
}

bool PStudioSetup::readFrom(FArchive& archive)
{
    items.clear();
    earlierForm = archive.version < 1;
    if (earlierForm)
        return true; // states by name of an earlier version: nothing in them names a class
    int16_t mode = 0;
    int32_t count = 0;
    if (!archive.stream || !archive.stream->readInt16(&mode) || !archive.stream->readLong(&count) || count < 0)
        return false;
    // Each name is read as it comes: a count beyond the data ends at the first object missing.
    std::vector<std::string> read;
    for (int32_t i = 0; i < count; ++i) {
        CmObject* object = archive.readObject("CmString", true);
        auto* name = dynamic_cast<CmString*>(object);
        if (!name) {
            if (object)
                object->release();
            return false;
        }
        read.emplace_back(name->getText() ? name->getText() : "");
        name->release();
    }
    items = std::move(read);
    return true;
}

PStudioSetupItem::PStudioSetupItem(const PStudioSetupItem& other)
    : FShared(other), firstName(other.firstName), secondName(other.secondName), value_(other.value_),
      isObject_(other.isObject_)
{
    // Each item owns its object: a copy holds a copy of it.
    object_ = other.object_ ? other.object_->clone() : nullptr;
}

PStudioSetupItem::~PStudioSetupItem()
{
    if (object_)
        object_->release();
}

void PStudioSetupItem::setObject(CmObject* object)
{
    if (object_)
        object_->release();
    object_ = object;
    isObject_ = true;
}

void PStudioSetupItem::setValue(int32_t value)
{
    setObject(nullptr);
    isObject_ = false;
    value_ = value;
}

bool PStudioSetupItem::writeTo(FArchive& archive)
{
    if (!archive.writeString(firstName) || !archive.writeString(secondName) || !archive.stream ||
        !archive.stream->writeInt16(isObject_ ? 1 : 0))
        return false;
    const bool written = isObject_ ? archive.writeObject(object_, true) : archive.stream->writeInt32(value_);
    return written && archive.error == 0;
}

bool PStudioSetupItem::readFrom(FArchive& archive)
{
    int16_t isObject = 0;
    if (!archive.readString(firstName) || !archive.readString(secondName) || !archive.stream ||
        !archive.stream->readInt16(&isObject))
        return false;
    if (isObject == 0) {
        int32_t value = 0;
        if (!archive.stream->readInt32(&value))
            return false;
        setValue(value);
        return true;
    }
    setObject(archive.readObject("CmObject", true));
    return archive.error == 0;
}
