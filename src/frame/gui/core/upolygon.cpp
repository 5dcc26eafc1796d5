// The polygon point list and its stored form.
#include "frame/gui/core/upolygon.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(UPolygon, 0)

void UPolygon::moveTo(const UPoint& p)
{
    coords_.clear();
    coords_.push_back(p.x);
    coords_.push_back(p.y);
    bounds_ = URect(p.x, p.y, p.x, p.y);
}

void UPolygon::lineTo(const UPoint& p)
{
    if (coords_.empty()) {
        moveTo(p);
        return;
    }
    coords_.push_back(p.x);
    coords_.push_back(p.y);
    bounds_.left = std::min(bounds_.left, p.x);
    bounds_.top = std::min(bounds_.top, p.y);
    bounds_.right = std::max(bounds_.right, p.x);
    bounds_.bottom = std::max(bounds_.bottom, p.y);
}

bool UPolygon::readFrom(FArchive& archive)
{
    FStream* s = archive.stream;
    int32_t points = 0;
    auto fail = [&archive]() {
        if (archive.error == 0)
            archive.error = FArchive::kBadData;
        return false;
    };
    if (!s || !s->readInt32(&points) || points < 0)
        return fail();
    // Eight bytes per point must still be there before anything is reserved.
    if (static_cast<int64_t>(points) * 8 > fBytesLeft(*s))
        return fail();
    UPolygon read;
    for (int32_t i = 0; i < points; ++i) {
        UPoint p;
        if (!p.readFromStream(*s))
            return fail();
        read.lineTo(p);
    }
    *this = read;
    return archive.error == 0;
}

bool UPolygon::writeTo(FArchive& archive)
{
    FStream* s = archive.stream;
    if (!s || !s->writeInt32(getPointCount()))
        return false;
    return s->writeInt32Array(coords_.data(), getCount()) && archive.error == 0;
}
