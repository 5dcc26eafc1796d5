// The point value: clamping, distance, angle and its stored forms.
#include "frame/gui/core/upoint.h"

#include <cmath>
#include <ostream>

#include "frame/base/fclass.h"
#include "frame/gui/core/urect.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(UPoint, 0)

void UPoint::clamp(const URect& rect)
{
    x = std::min(std::max(x, rect.left), rect.right);
    y = std::min(std::max(y, rect.top), rect.bottom);
}

bool UPoint::isInside(const URect& rect) const { return rect.pointInside(*this); }

double UPoint::distance(const UPoint& other) const
{
    // Wrapping 32-bit arithmetic as stored callers expect; done unsigned to stay defined.
    const uint32_t dx = static_cast<uint32_t>(other.x) - static_cast<uint32_t>(x);
    const uint32_t dy = static_cast<uint32_t>(other.y) - static_cast<uint32_t>(y);
    const int32_t sum = static_cast<int32_t>(dx * dx + dy * dy);
    return std::sqrt(static_cast<double>(sum));
}

double UPoint::angle(const UPoint& other) const
{
    return std::atan2(static_cast<double>(other.y) - y, static_cast<double>(other.x) - x);
}

bool UPoint::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf<UPoint>())
        return false;
    const auto* p = static_cast<const UPoint*>(other);
    return p->x == x && p->y == y;
}

void UPoint::dump(std::ostream& out) const { out << "UPoint (" << x << "," << y << ")\n"; }

bool UPoint::readFrom(FArchive& archive)
{
    if (!archive.stream || !readFromStream(*archive.stream)) {
        if (archive.error == 0)
            archive.error = FArchive::kBadData;
        return false;
    }
    return archive.error == 0;
}

bool UPoint::writeTo(FArchive& archive)
{
    return archive.stream && writeToStream(*archive.stream) && archive.error == 0;
}

bool UPoint::store(FAttributes& attributes)
{
    attributes.setInt64("H", x);
    attributes.setInt64("V", y);
    return true;
}

bool UPoint::restore(FAttributes& attributes)
{
    attributes.getInt32("H", &x);
    attributes.getInt32("V", &y);
    return true;
}

bool UPoint::readFromStream(FStream& stream)
{
    int32_t nx = 0, ny = 0;
    if (!stream.readInt32(&nx) || !stream.readInt32(&ny))
        return false;
    x = nx;
    y = ny;
    return true;
}

bool UPoint::writeToStream(FStream& stream) const { return stream.writeInt32(x) && stream.writeInt32(y); }
