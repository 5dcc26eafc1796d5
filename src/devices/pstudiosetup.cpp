// PStudioSetup: the stored form of the studio's setup.
#include "devices/pstudiosetup.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"

OX_REGISTER_CLASS(PStudioSetup, 0)

bool PStudioSetup::writeTo(FArchive& archive)
{
    return archive.stream && devicestates::write(*archive.stream, entries) && archive.error == 0;
}

bool PStudioSetup::readFrom(FArchive& archive)
{
    return archive.stream && devicestates::read(*archive.stream, entries);
}
