// The screen's colour space: measuring the screen, the screen palette with its static colours, and
// moving the colours of 8-bit bitmaps into it.
#include "frame/gui/core/ucolorspace.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/gui/core/upalette.h"
#include "frame/values/ucolor.h"

OX_REGISTER_CLASS(UColorSpace, 0)

namespace {

UColorSpace* globalSpace = nullptr;

uint32_t readLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void writeLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Standard colours are refreshed through a plain function; it reaches the palette of the colour
// space being built.
UPalette* refreshingPalette = nullptr;
int32_t nearestInPalette(uint32_t colorRef)
{
    const uint32_t rgb = (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) | (colorRef >> 16 & 0xFF);
    return refreshingPalette ? refreshingPalette->findOrAddColor(rgb) : 0;
}

} // namespace

UColorSpace::UColorSpace() : UColorSpace(measureScreen()) {}

UColorSpace::UColorSpace(const Screen& screen)
{
    globalSpace = this;
    build(screen);
}

UColorSpace::UColorSpace(const UColorSpace& other)
    : CmObject(other), colorCount_(other.colorCount_), bitsPerPixel_(other.bitsPerPixel_)
{
}

UColorSpace::~UColorSpace()
{
    if (globalSpace == this)
        globalSpace = nullptr;
}

UColorSpace* UColorSpace::getGlobal() { return globalSpace; }

UColorSpace::Screen UColorSpace::measureScreen() { return Screen{}; }

void UColorSpace::build(const Screen& screen)
{
    bitsPerPixel_ = 0;
    if (screen.hasPalette) {
        colorCount_ = screen.paletteSize;
    } else {
        bitsPerPixel_ = screen.bitsPerPixel;
        colorCount_ = bitsPerPixel_ >= 32 ? 0xFFFFFFFFu : (bitsPerPixel_ <= 0 ? 1u : 1u << bitsPerPixel_);
    }
    if (colorCount_ > 256)
        return;
    auto palette = std::make_unique<UPalette>(256);
    if (!palette->isValid())
        return;
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t value = i < screen.systemPalette.size() ? screen.systemPalette[i] & 0xFFFFFF : 0;
        palette->setEntry(value, i, (i <= 9 || i >= 246) ? 1 : 0);
    }
    palette_ = std::move(palette);
    if (screen.refreshStandardColors) {
        refreshingPalette = palette_.get();
        UColor::updateSystemColors(nearestInPalette);
        refreshingPalette = nullptr;
    }
}

int32_t UColorSpace::findOrAddColor(uint32_t value) { return palette_ ? palette_->findOrAddColor(value) : -1; }

int32_t UColorSpace::releaseColorValue(uint32_t value) { return palette_ ? palette_->releaseColorValue(value) : 0; }

std::unique_ptr<std::vector<uint8_t>> UColorSpace::mapToPalette(const uint8_t* packed, size_t bytes)
{
    // Header fields: size at 0, bit count at 14, image size at 20, colours used at 32.
    if (!palette_ || !packed || bytes < 40)
        return nullptr;
    const uint32_t headerSize = readLe32(packed);
    if (headerSize < 40 || headerSize > bytes)
        return nullptr;
    const uint16_t bitCount = readLe16(packed + 14);
    const uint32_t imageSize = readLe32(packed + 20);
    uint32_t colors = readLe32(packed + 32);
    if (colors == 0)
        colors = bitCount <= 8 ? 1u << bitCount : 0;
    // Every size comes from the header: checked against the bytes given before anything is made.
    if (bitCount != 8 || colors > 256)
        return nullptr;
    const size_t tableBytes = size_t(colors) * 4;
    if (bytes - headerSize < tableBytes || bytes - headerSize - tableBytes < imageSize)
        return nullptr;
    const uint8_t* table = packed + headerSize;
    const uint8_t* pixels = table + tableBytes;

    const uint32_t places = colorCount_;
    auto result = std::make_unique<std::vector<uint8_t>>(headerSize + imageSize + 4 * size_t(places), 0);
    std::vector<int32_t> map(colors, 0);
    bool occurs[256] = {};
    for (uint32_t i = 0; i < imageSize; ++i)
        occurs[pixels[i]] = true;
    for (uint32_t i = 0; i < colors; ++i) {
        if (!occurs[i])
            continue;
        const uint8_t* e = table + 4 * i;
        const uint32_t v = uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
        const int32_t found = palette_->findColor(v);
        if (found >= 0) {
            palette_->retainColor(static_cast<uint32_t>(found));
            map[i] = found;
        } else {
            map[i] = palette_->findOrAddColor(v);
        }
    }
    uint8_t* out = result->data();
    std::memcpy(out, packed, headerSize);
    writeLe32(out + 32, places);
    for (uint32_t i = 0; i < places; ++i) {
        out[headerSize + 2 * i] = static_cast<uint8_t>(i);
        out[headerSize + 2 * i + 1] = static_cast<uint8_t>(i >> 8);
    }
    uint8_t* outPixels = out + headerSize + 4 * size_t(places);
    for (uint32_t i = 0; i < imageSize; ++i)
        outPixels[i] = pixels[i] < colors ? static_cast<uint8_t>(map[pixels[i]]) : 0;
    return result;
}
