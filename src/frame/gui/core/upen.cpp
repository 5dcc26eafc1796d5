// The pen value and its binary form.
#include "frame/gui/core/upen.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(UPen, 0)

bool UPen::readFrom(FArchive& archive)
{
    if (!color.readFrom(archive))
        return false;
    FStream& s = *archive.stream;
    if (!s.readInt16(&mode) || !s.readInt16(&style) || !s.readInt32(&width) || !s.readFloat(&alpha) ||
        !s.readBool(&flag)) {
        if (archive.error == 0)
            archive.error = FArchive::kBadData;
        return false;
    }
    return archive.error == 0;
}

bool UPen::writeTo(FArchive& archive)
{
    if (!color.writeTo(archive))
        return false;
    FStream& s = *archive.stream;
    if (!s.writeInt16(mode))
        return false;
    if (!s.writeInt16(style))
        return false;
    if (!s.writeInt32(width))
        return false;
    if (!s.writeFloat(alpha))
        return false;
    if (!s.writeBool(flag))
        return false;
    return archive.error == 0;
}
