// The control point's stored forms.
#include "engine/curves/mpoint.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(MPoint, 1)


MPoint::~MPoint() = default;

bool MPoint::readFrom(FArchive& archive) { return readFromStream(*archive.stream) && archive.error == 0; }

bool MPoint::writeTo(FArchive& archive) { return writeToStream(*archive.stream) && archive.error == 0; }

bool MPoint::store(FAttributes& attributes)
{
    attributes.setFloat("X", x);
    attributes.setFloat("Y", y);
    return true;
}

bool MPoint::restore(FAttributes& attributes)
{
    attributes.getDouble("X", &x);
    attributes.getDouble("Y", &y);
    return true;
}

bool MPoint::readFromStream(FStream& stream)
{
    double newX, newY;
    if (!stream.readDouble(&newX) || !stream.readDouble(&newY))
        return false;
    x = newX;
    y = newY;
    return true;
}

bool MPoint::writeToStream(FStream& stream) const { return stream.writeDouble(x) && stream.writeDouble(y); }
