// platform::PixelRegion: an area of pixels kept as non-overlapping rectangles in horizontal bands,
// with union, intersection, exclusive or and difference, for window outlines and clipping.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/drawsurface.h"

namespace platform {

// A value; any thread that owns it.
class PixelRegion {
public:
    enum class Op { Union, Intersect, Xor, Diff };

    PixelRegion() = default;
    explicit PixelRegion(const PixelRect& rect);

    bool isEmpty() const { return rects_.empty(); }
    // Bounding box; empty (0, 0, 0, 0) for an empty region.
    PixelRect getBounds() const;
    bool contains(int32_t x, int32_t y) const;
    void offset(int32_t dx, int32_t dy);
    void combine(const PixelRegion& other, Op op);
    // Rows top to bottom, rectangles left to right, neighbours in a row merged.
    const std::vector<PixelRect>& getRects() const { return rects_; }

    // The pixels of the surface whose colour (0xRRGGBB) differs from `transparent`.
    static PixelRegion fromSurface(const DrawSurface& surface, uint32_t transparent);

    bool operator==(const PixelRegion& other) const;

private:
    static PixelRegion fromRows(std::vector<PixelRect> rows);
    std::vector<PixelRect> rects_;
};

} // namespace platform
