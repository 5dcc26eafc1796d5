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
    widen(p);
}

void UPolygon::lineTo(const UPoint& p)
{
    if (coords_.empty()) {
        moveTo(p);
        return;
    }
    coords_.push_back(p.x);
    coords_.push_back(p.y);
    widen(p);
}

void UPolygon::widen(const UPoint& p)
{
    bounds_.left = std::min(bounds_.left, p.x);
    bounds_.top = std::min(bounds_.top, p.y);
    bounds_.right = std::max(bounds_.right, p.x);
    bounds_.bottom = std::max(bounds_.bottom, p.y);
}

void UPolygon::addRect(const URect& r)
{
    moveTo(UPoint(r.left, r.top));
    lineTo(UPoint(r.right, r.top));
    lineTo(UPoint(r.right, r.bottom));
    lineTo(UPoint(r.left, r.bottom));
    lineTo(UPoint(r.left, r.top));
}

void UPolygon::offset(int32_t dx, int32_t dy)
{
    for (size_t i = 0; i + 1 < coords_.size(); i += 2) {
        coords_[i] += dx;
        coords_[i + 1] += dy;
    }
}

bool UPolygon::readFrom(FArchive& archive)
{
    FStream* s = archive.stream;
    int32_t count = 0;
    auto fail = [&archive]() {
        if (archive.error == 0)
            archive.error = FArchive::kBadData;
        return false;
    };
    if (!s || !s->readInt32(&count) || count < 0 || count % 2 != 0)
        return fail();
    // Four bytes per coordinate must still be there before anything is reserved.
    if (static_cast<int64_t>(count) * 4 > fBytesLeft(*s))
        return fail();
    UPolygon read(count);
    for (int32_t i = 0; i < count / 2; ++i) {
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
    if (!s || !s->writeInt32(getCount()))
        return false;
    return s->writeInt32Array(coords_.data(), getCount()) && archive.error == 0;
}
