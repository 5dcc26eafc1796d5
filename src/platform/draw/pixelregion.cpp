// Region arithmetic by bands: every operation cuts both regions at all their top and bottom edges and
// combines the spans of each band, then joins bands whose spans are equal.
#include "platform/draw/pixelregion.h"

#include <algorithm>

namespace platform {

namespace {

using Spans = std::vector<std::pair<int32_t, int32_t>>;

// The spans of the rectangles that cover the whole band [y0, y1), sorted and merged.
Spans spansIn(const std::vector<PixelRect>& rects, int32_t y0, int32_t y1)
{
    Spans spans;
    for (const PixelRect& r : rects)
        if (r.top <= y0 && r.bottom >= y1)
            spans.emplace_back(r.left, r.right);
    std::sort(spans.begin(), spans.end());
    Spans merged;
    for (const auto& s : spans) {
        if (!merged.empty() && s.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    return merged;
}

bool inSpans(const Spans& spans, int32_t x0)
{
    for (const auto& s : spans)
        if (x0 >= s.first && x0 < s.second)
            return true;
    return false;
}

bool apply(PixelRegion::Op op, bool a, bool b)
{
    switch (op) {
    case PixelRegion::Op::Union: return a || b;
    case PixelRegion::Op::Intersect: return a && b;
    case PixelRegion::Op::Xor: return a != b;
    case PixelRegion::Op::Diff: return a && !b;
    }
    return false;
}

} // namespace

PixelRegion::PixelRegion(const PixelRect& rect)
{
    if (!rect.isEmpty())
        rects_.push_back(rect);
}

PixelRect PixelRegion::getBounds() const
{
    if (rects_.empty())
        return {};
    PixelRect b = rects_.front();
    for (const PixelRect& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool PixelRegion::contains(int32_t x, int32_t y) const
{
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const PixelRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

void PixelRegion::offset(int32_t dx, int32_t dy)
{
    for (PixelRect& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

void PixelRegion::combine(const PixelRegion& other, Op op)
{
    std::vector<int32_t> ys;
    for (const std::vector<PixelRect>* list : {static_cast<const std::vector<PixelRect>*>(&rects_), &other.rects_})
        for (const PixelRect& r : *list) {
            ys.push_back(r.top);
            ys.push_back(r.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<PixelRect> rows;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int32_t y0 = ys[i], y1 = ys[i + 1];
        const Spans a = spansIn(rects_, y0, y1), b = spansIn(other.rects_, y0, y1);
        std::vector<int32_t> xs;
        for (const Spans* spans : {&a, &b})
            for (const auto& s : *spans) {
                xs.push_back(s.first);
                xs.push_back(s.second);
            }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        for (size_t j = 0; j + 1 < xs.size(); ++j) {
            if (!apply(op, inSpans(a, xs[j]), inSpans(b, xs[j])))
                continue;
            if (!rows.empty() && rows.back().top == y0 && rows.back().right == xs[j])
                rows.back().right = xs[j + 1];
            else
                rows.push_back({xs[j], y0, xs[j + 1], y1});
        }
    }
    *this = fromRows(std::move(rows));
}

PixelRegion PixelRegion::fromRows(std::vector<PixelRect> rows)
{
    // Rows come band by band; a band whose spans equal those of the band just above joins it.
    PixelRegion result;
    std::vector<PixelRect>& out = result.rects_;
    size_t previousStart = 0, previousEnd = 0;
    size_t i = 0;
    while (i < rows.size()) {
        size_t end = i;
        while (end < rows.size() && rows[end].top == rows[i].top)
            ++end;
        bool joined = false;
        if (previousEnd > previousStart && end - i == previousEnd - previousStart &&
            out[previousStart].bottom == rows[i].top) {
            joined = true;
            for (size_t k = 0; k < end - i; ++k)
                if (out[previousStart + k].left != rows[i + k].left || out[previousStart + k].right != rows[i + k].right)
                    joined = false;
        }
        if (joined) {
            for (size_t k = previousStart; k < previousEnd; ++k)
                out[k].bottom = rows[i].bottom;
        } else {
            previousStart = out.size();
            out.insert(out.end(), rows.begin() + static_cast<ptrdiff_t>(i), rows.begin() + static_cast<ptrdiff_t>(end));
            previousEnd = out.size();
        }
        i = end;
    }
    return result;
}

PixelRegion PixelRegion::fromSurface(const DrawSurface& surface, uint32_t transparent)
{
    std::vector<PixelRect> rows;
    for (int32_t y = 0; y < surface.getHeight(); ++y) {
        int32_t x = 0;
        while (x < surface.getWidth()) {
            while (x < surface.getWidth() && (surface.getPixel(x, y) & 0xFFFFFF) == (transparent & 0xFFFFFF))
                ++x;
            const int32_t start = x;
            while (x < surface.getWidth() && (surface.getPixel(x, y) & 0xFFFFFF) != (transparent & 0xFFFFFF))
                ++x;
            if (x > start)
                rows.push_back({start, y, x, y + 1});
        }
    }
    return fromRows(std::move(rows));
}

bool PixelRegion::operator==(const PixelRegion& other) const
{
    if (rects_.size() != other.rects_.size())
        return false;
    for (size_t i = 0; i < rects_.size(); ++i) {
        const PixelRect &a = rects_[i], &b = other.rects_[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return false;
    }
    return true;
}

} // namespace platform
