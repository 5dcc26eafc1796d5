// The default answers of the archive interface.
#include "frame/storage/farchive.h"

#include "frame/base/cmobject.h"

FArchive::~FArchive() = default;

CmObject* FArchive::readSharedObject(const char* className) { return readObject(className, true); }

bool FArchive::writeSharedObject(CmObject* object) { return writeObject(object, true); }

int32_t FArchive::getClassVersion(const char*) { return 0; }

bool FArchive::keepObject(CmObject*) { return false; }

bool FArchive::isBeingRead(const CmObject* object) const
{
    for (const CmObject* reading : reading_)
        if (reading == object)
            return true;
    return false;
}

CmObject* FArchive::refuseEnclosing(CmObject* object)
{
    if (!object || !isBeingRead(object))
        return object;
    object->release();
    setError(kBadData);
    return nullptr;
}
