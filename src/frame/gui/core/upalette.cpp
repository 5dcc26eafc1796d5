// Palettes: lookup, allocation of free places with use counts, the nearest used colour when the
// palette is full, and the fixed tables of device-independent bitmaps.
#include "frame/gui/core/upalette.h"

#include <cstdlib>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UAbstractPalette, 0)
OX_REGISTER_CLASS(UPalette, 0)
OX_REGISTER_CLASS(URgbPalette, 0)
OX_REGISTER_CLASS(UDibPalette, 0)

namespace {

constexpr uint32_t kFirstFree = 10;
constexpr uint32_t kLastFree = 245;


uint32_t distance(uint32_t a, uint32_t b)
{
    return static_cast<uint32_t>(std::abs(int32_t(a >> 16 & 0xFF) - int32_t(b >> 16 & 0xFF)) +
                                 std::abs(int32_t(a >> 8 & 0xFF) - int32_t(b >> 8 & 0xFF)) +
                                 std::abs(int32_t(a & 0xFF) - int32_t(b & 0xFF)));
}

} // namespace

// ---- UPalette

UPalette::UPalette(uint32_t entries) : count_(entries <= kMaxEntries ? entries : 0) { initialize(); }

UPalette::UPalette(const UPalette& other)
    : UAbstractPalette(other), count_(other.count_), colors_(other.colors_), useCounts_(other.useCounts_),
      dirty_(true)
{
}

bool UPalette::initialize()
{
    if (count_ == 0)
        return false;
    colors_.assign(count_, kUnset);
    useCounts_.assign(count_, 0);
    realized_.clear();
    dirty_ = true;
    realize();
    return true;
}

// The realized table stands for the screen palette: entries never set show white, as a palette
// built from unset values would.
void UPalette::realize()
{
    if (!dirty_)
        return;
    realized_.resize(count_);
    for (uint32_t i = 0; i < count_; ++i)
        realized_[i] = colors_[i] & 0xFFFFFF;
    dirty_ = false;
}

const uint32_t* UPalette::getHandle()
{
    realize();
    return realized_.empty() ? nullptr : realized_.data();
}

int32_t UPalette::countUsed() const
{
    int32_t n = 0;
    for (int32_t c : useCounts_)
        n += c != 0;
    return n;
}

int32_t UPalette::findColor(uint32_t value) const
{
    for (uint32_t i = 0; i < count_; ++i)
        if (colors_[i] == value)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t UPalette::findOrAddColor(uint32_t value)
{
    if (const int32_t found = findColor(value); found >= 0) {
        retainColor(static_cast<uint32_t>(found));
        return found;
    }
    for (uint32_t n = kFirstFree; n <= kLastFree && n < count_; ++n)
        if (useCounts_[n] == 0) {
            setColor(value, n);
            return static_cast<int32_t>(n);
        }
    // Full: the nearest colour in use stands in, without a use of its own.
    int32_t best = 0;
    uint32_t bestDistance = UINT32_MAX;
    for (uint32_t i = 0; i < count_; ++i)
        if (useCounts_[i] != 0) {
            const uint32_t d = distance(value, colors_[i]);
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int32_t>(i);
            }
        }
    return best;
}

int32_t UPalette::releaseColorValue(uint32_t value)
{
    const int32_t index = findColor(value);
    return index < 0 ? 0 : releaseColor(static_cast<uint32_t>(index));
}

int32_t UPalette::setColor(uint32_t value, uint32_t index)
{
    if (index < count_ && colors_[index] != value) {
        colors_[index] = value;
        dirty_ = true;
    }
    return retainColor(index);
}

void UPalette::setEntry(uint32_t value, uint32_t index, int32_t useCount)
{
    if (index >= count_)
        return;
    if (colors_[index] != value) {
        colors_[index] = value;
        dirty_ = true;
    }
    useCounts_[index] = useCount;
}

int32_t UPalette::retainColor(uint32_t index)
{
    return index < count_ ? ++useCounts_[index] : 0;
}

int32_t UPalette::releaseColor(uint32_t index)
{
    if (index >= count_ || useCounts_[index] <= 0)
        return 0;
    if (--useCounts_[index] == 0)
        dirty_ = true;
    return useCounts_[index];
}

// ---- UDibPalette

UDibPalette::UDibPalette(uint32_t entries) : colors_(entries < kMaxEntries ? entries : kMaxEntries, 0) {}

bool UDibPalette::toColor(uint32_t index, UColor& out) const
{
    if (index >= colors_.size())
        return false;
    out.setRGB(colors_[index]);
    return true;
}

int32_t UDibPalette::findColor(uint32_t value) const
{
    for (size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i] == value)
            return static_cast<int32_t>(i);
    return -1;
}
