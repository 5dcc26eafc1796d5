// PAppVersion: the version record's binary form.
#include "project/pappversion.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(PAppVersion, 0)

PAppVersion* PAppVersion::makeCurrent()
{
    auto* record = new PAppVersion;
    record->name = kProductName;
    record->version = kVersionText;
    record->buildDate = __DATE__;
    record->format = kFormat;
    return record;
}

bool PAppVersion::writeTo(FArchive& archive)
{
    return archive.stream && archive.writeString(name) && archive.writeString(version) &&
           archive.writeString(buildDate) && archive.stream->writeInt32(format) && archive.error == 0;
}

bool PAppVersion::readFrom(FArchive& archive)
{
    return archive.stream && archive.readString(name) && archive.readString(version) &&
           archive.readString(buildDate) && archive.stream->readInt32(&format) && archive.error == 0;
}
