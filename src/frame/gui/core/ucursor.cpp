// The standard cursors, made on first use.
#include "frame/gui/core/ucursor.h"

#include <array>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UCursor, 0)

UCursor* UCursor::get(int32_t id)
{
    using platform::PointerShape;
    static const std::array<PointerShape, kStandardCount> shapes = {
        PointerShape::Arrow,  PointerShape::IBeam,  PointerShape::Wait,     PointerShape::Cross,
        PointerShape::Hand,   PointerShape::SizeAll, PointerShape::SizeWE,  PointerShape::SizeNS,
        PointerShape::SizeNWSE, PointerShape::SizeNESW, PointerShape::No};
    // Kept to the end of the program: views hand them around without owning them.
    static std::array<UCursor*, kStandardCount> cache{};
    if (id < 0 || id >= kStandardCount)
        return nullptr;
    UCursor*& cursor = cache[static_cast<size_t>(id)];
    if (!cursor)
        cursor = new UCursor(shapes[static_cast<size_t>(id)]);
    cursor->retain();
    return cursor;
}
