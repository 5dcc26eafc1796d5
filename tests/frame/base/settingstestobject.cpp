// The test setting's archive form: a 32-bit number and a string.
#include "settingstestobject.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(TestSetting, 1)

// The number is taken before the text is known to read, so a failed read leaves a half-changed
// object, as careless readers do.
bool TestSetting::readFrom(FArchive& archive)
{
    return archive.stream->readLong(&number) && text.readFrom(archive);
}

bool TestSetting::writeTo(FArchive& archive)
{
    if (!archive.stream->writeLong(number))
        return false;
    return !failWrites && text.writeTo(archive);
}
