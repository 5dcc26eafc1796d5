// MGridQuantize: its settings, comparison and both stored forms.
#include "devices/mgridquantize.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(MGridQuantize, 0)

MGridQuantize& MGridQuantize::operator=(const MGridQuantize& other)
{
    grid = other.grid;
    type = other.type;
    swing = other.swing;
    maxDiff = other.maxDiff;
    tuplet = other.tuplet;
    return *this;
}

bool MGridQuantize::operator==(const MGridQuantize& other) const
{
    return grid == other.grid && type == other.type && swing == other.swing && maxDiff == other.maxDiff &&
           tuplet == other.tuplet;
}

bool MGridQuantize::isEqual(const CmObject* other) const
{
    const auto* grid = fCast<MGridQuantize>(other);
    return grid && *this == *grid;
}

bool MGridQuantize::store(FAttributes& attributes)
{
    return attributes.setInt64("Grid", grid) && attributes.setInt64("Type", type) &&
           attributes.setFloat("Swing", swing) && attributes.setFloat("MaxDiff", maxDiff) &&
           attributes.setInt64("Tuplet", tuplet);
}

bool MGridQuantize::restore(FAttributes& attributes)
{
    (void)attributes.getInt16("Grid", &grid);
    (void)attributes.getInt16("Type", &type);
    (void)attributes.getDouble("Swing", &swing);
    (void)attributes.getDouble("MaxDiff", &maxDiff);
    (void)attributes.getInt16("Tuplet", &tuplet);
    return true;
}

bool MGridQuantize::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    return stream && stream->writeInt16(grid) && stream->writeInt16(type) && stream->writeDouble(swing) &&
           stream->writeDouble(maxDiff) && stream->writeInt16(tuplet);
}

bool MGridQuantize::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    return stream && stream->readInt16(&grid) && stream->readInt16(&type) && stream->readDouble(&swing) &&
           stream->readDouble(&maxDiff) && stream->readInt16(&tuplet);
}
