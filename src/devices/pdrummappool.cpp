// PDrumMapPool: the maps and their binary form.
#include "devices/pdrummappool.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(PDrumMapPool, 0)

namespace {
// More maps than a project could use: a count above this is a damaged file.
constexpr int32_t kMaximumMaps = 4096;
} // namespace

PDrumMapPool::PDrumMapPool(bool withDefaultMap)
{
    if (withDefaultMap) {
        addMap(PDrumMap::makeGMMap());
    }
}

PDrumMapPool::PDrumMapPool(const PDrumMapPool& other) : FShared(other)
{
    for (const FRef<PDrumMap>& map : other.maps_)
        addMap(new PDrumMap(*map));
}

PDrumMap* PDrumMapPool::getMap(int32_t index) const
{
    return index >= 0 && index < countMaps() ? maps_[size_t(index)].get() : nullptr;
}

void PDrumMapPool::addMap(PDrumMap* map)
{
    if (map)
        maps_.push_back(FRef<PDrumMap>::adopt(map));
}

bool PDrumMapPool::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream || !stream->writeInt32(countMaps()))
        return false;
    for (const FRef<PDrumMap>& map : maps_)
        if (!archive.writeObject(map.get(), false))
            return false;
    return archive.error == 0;
}

bool PDrumMapPool::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    int32_t count = 0;
    if (!stream || !stream->readInt32(&count) || count < 0 || count > kMaximumMaps)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        PDrumMap* map = fCast<PDrumMap>(archive.readObject("PDrumMap", false));
        if (!map)
            return false;
        addMap(map);
    }
    return archive.error == 0;
}
