// Layout sums of pixel coordinates taken in 64 bits and held to the 32-bit range, so that many
// large views side by side never wrap around.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "frame/gui/core/urect.h"

inline int32_t uCoordinate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Width and height of a frame, exact whatever its edges.
inline int64_t uWidthOf(const URect& frame) { return int64_t(frame.right) - frame.left; }
inline int64_t uHeightOf(const URect& frame) { return int64_t(frame.bottom) - frame.top; }
