// Off-screen devices: the shared screen-sized buffer and its view buffers, bitmap devices, the text-
// measuring device, and the software blend over two cached 32-bit scratch bitmaps.
#include "frame/gui/core/uoffscreen.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawviewlink.h"
#include "platform/draw/drawsurface.h"

OX_REGISTER_CLASS(UOffscreen, 0)

namespace {

std::unique_ptr<platform::DrawSurface> sharedBuffer;
int32_t liveViewBuffers = 0;

UBitmap* measuringBitmap = nullptr;
UOffscreen* measuringDevice = nullptr;

UDIBitmap* blendDestination = nullptr;
UDIBitmap* blendSource = nullptr;

// The screen size used until the desktop tells the real one.
constexpr int32_t kDefaultScreenWidth = 1920;
constexpr int32_t kDefaultScreenHeight = 1200;

UOffscreen* getMeasuringDevice()
{
    if (!measuringDevice) {
        measuringBitmap = new UBitmap(UPoint(100, 100));
        measuringDevice = new UOffscreen(measuringBitmap);
    }
    return measuringDevice;
}

// A scratch bitmap at least w x h; it never shrinks.
UDIBitmap* offscreenScratch(UDIBitmap*& holder, int32_t w, int32_t h)
{
    if (!holder || holder->getWidth() < w || holder->getHeight() < h) {
        const int32_t width = std::max(w, holder ? holder->getWidth() : 0);
        const int32_t height = std::max(h, holder ? holder->getHeight() : 0);
        if (holder)
            holder->release();
        holder = new UDIBitmap(UPoint(width, height), 32);
        holder->setDrawAlpha(-1); // a scratch picture is copied out plainly
    }
    return holder;
}

bool startShared()
{
    return UOffscreen::createSharedBuffer(kDefaultScreenWidth, kDefaultScreenHeight);
}
bool endShared()
{
    UOffscreen::deleteSharedBuffer();
    return true;
}
bool startMeasuring()
{
    getMeasuringDevice();
    return true;
}
bool endMeasuring()
{
    UOffscreen::releaseMeasuringDevice();
    return true;
}
bool endBlend()
{
    UOffscreen::releaseBlendBitmaps();
    return true;
}

FInitializer sharedInitializer(startShared, "UOffscreen");
FTerminator sharedTerminator(endShared, "UOffscreen");
FInitializer measuringInitializer(startMeasuring, "UDrawDevice");
FTerminator measuringTerminator(endMeasuring, "UDrawDevice");
FTerminator blendTerminator(endBlend, "UAlphaBlend");

} // namespace

UOffscreen::UOffscreen() = default;

UOffscreen::UOffscreen(UView* view, const URect& rect) : bufferRect(rect), viewBuffer_(true), countedAsLive_(true)
{
    owner = view;
    if (view && getDrawViewLink().localToWindowOffset)
        bufferRect.offset(getDrawViewLink().localToWindowOffset(view));
    ++liveViewBuffers;
}

UOffscreen::UOffscreen(UBitmap* bitmap) : bitmap(bitmap)
{
    if (bitmap) {
        bufferRect = bitmap->getBounds();
        dc = bitmap->getHandle();
        if (dc)
            dc->resetClip();
    }
}

UOffscreen::~UOffscreen()
{
    releaseObjects();
    if (countedAsLive_) {
        --liveViewBuffers;
        if (dc && owner && getDrawViewLink().setDrawDevice)
            getDrawViewLink().setDrawDevice(owner, nullptr);
    }
    dc = nullptr;
}

bool UOffscreen::initialize()
{
    if (!viewBuffer_)
        return dc != nullptr;
    // Only the outermost buffer draws through the shared one; an inner one draws directly.
    if (liveViewBuffers >= 2)
        return false;
    if (dc)
        return true;
    if (!sharedBuffer)
        return false;
    if (sharedBuffer->getWidth() < bufferRect.right || sharedBuffer->getHeight() < bufferRect.bottom)
        return false;
    dc = sharedBuffer.get();
    dc->resetClip();
    if (owner && getDrawViewLink().setDrawDevice)
        getDrawViewLink().setDrawDevice(owner, this);
    return true;
}

bool UOffscreen::blitTo(UPhysicalDrawDevice* target, const URect* area, int16_t mode)
{
    if (!target)
        return false;
    if (bufferRect.isEmpty())
        return true;
    platform::DrawSurface* to = target->getDC();
    if (!to || !dc)
        return false;
    const platform::BlitRop rop = mode == 2 ? platform::BlitRop::NotXor : platform::BlitRop::SrcCopy;
    const platform::PixelRect from{bufferRect.left, bufferRect.top, bufferRect.right, bufferRect.bottom};
    if (!area) {
        // The target's own clip limits the copy.
        target->applyClip();
        to->bitBlt(from, *dc, bufferRect.left, bufferRect.top, rop);
        return true;
    }
    // The area alone is the clip of this copy; the target's selected clip is put back afterwards,
    // so its record of what is selected stays true.
    const platform::PixelRect saved = to->getClip();
    to->setClip({area->left, area->top, area->right, area->bottom});
    to->bitBlt(from, *dc, bufferRect.left, bufferRect.top, rop);
    to->setClip(saved);
    return true;
}

bool UOffscreen::createSharedBuffer(int32_t width, int32_t height)
{
    auto buffer = std::make_unique<platform::DrawSurface>(width, height);
    if (!buffer->isValid())
        return false;
    sharedBuffer = std::move(buffer);
    return true;
}

void UOffscreen::deleteSharedBuffer() { sharedBuffer.reset(); }
platform::DrawSurface* UOffscreen::getSharedBuffer() { return sharedBuffer.get(); }
int32_t UOffscreen::getLiveViewBuffers() { return liveViewBuffers; }

void UOffscreen::getTextBoundsForFont(const UFont& font, const char* text, URect& out)
{
    UOffscreen* device = getMeasuringDevice();
    device->setFont(font);
    device->getTextBounds(text, out);
}

int32_t UOffscreen::getTextWidthForFont(const UFont& font, const char* text)
{
    UOffscreen* device = getMeasuringDevice();
    device->setFont(font);
    return device->getTextWidth(text);
}

void UOffscreen::releaseMeasuringDevice()
{
    if (measuringDevice)
        measuringDevice->release();
    measuringDevice = nullptr;
    if (measuringBitmap)
        measuringBitmap->release();
    measuringBitmap = nullptr;
}

void UOffscreen::releaseBlendBitmaps()
{
    if (blendDestination)
        blendDestination->release();
    if (blendSource)
        blendSource->release();
    blendDestination = blendSource = nullptr;
}

bool UOffscreen::alphaBlendBitmap(UPhysicalDrawDevice* device, const URect& dest, UBitmap* bitmap,
                                  const URect& source, uint8_t alpha, int16_t)
{
    const int32_t w = dest.getWidth(), h = dest.getHeight();
    if (!device || !bitmap || w <= 0 || h <= 0)
        return false;
    FRef<UDIBitmap> destination = FRef<UDIBitmap>::adopt(offscreenScratch(blendDestination, w, h));
    destination->retain();
    if (!destination->getBits() || !destination->copyFromDevice(device, dest, URect(0, 0, w, h), 4))
        return false;

    // The bitmap is read directly when it is a DIB of the right size and depth; otherwise its
    // source part is scaled into the source scratch bitmap first.
    UDIBitmap* read = nullptr;
    URect from = source;
    auto* dib = fCast<UDIBitmap>(bitmap);
    if (dib && dib->getDepth() >= 24 && source.getWidth() == w && source.getHeight() == h &&
        bitmap->getBounds().rectInside(source)) {
        read = dib;
    } else {
        read = offscreenScratch(blendSource, w, h);
        if (!read->getBits() || !read->copyFromBitmap(bitmap, source, URect(0, 0, w, h), 4))
            return false;
        from = URect(0, 0, w, h);
    }
    read->retain();
    FRef<UDIBitmap> readHolder = FRef<UDIBitmap>::adopt(read);

    const int32_t srcBytes = read->getDepth() / 8;
    const int32_t dstHeight = destination->getHeight(), srcHeight = read->getHeight();
    uint8_t* dstBits = destination->getBits();
    const uint8_t* srcBits = read->getBits();
    if (!srcBits)
        return false;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* d = dstBits + static_cast<size_t>(dstHeight - 1 - y) * destination->getRowBytes();
        const uint8_t* s = srcBits + static_cast<size_t>(srcHeight - 1 - (from.top + y)) * read->getRowBytes() +
                           static_cast<size_t>(from.left) * srcBytes;
        for (int32_t x = 0; x < w; ++x, d += 4, s += srcBytes) {
            for (int c = 0; c < 3; ++c) {
                const uint32_t sc = s[c], dc = d[c];
                uint32_t v;
                if (srcBytes == 3)
                    v = alpha == 255 ? sc : (sc * alpha + dc * (255u - alpha)) >> 8;
                else if (alpha == 255)
                    // A source that is not premultiplied could exceed its channel: keep it at 255.
                    v = std::min<uint32_t>(255, sc + (((255u - s[3]) * dc) >> 8));
                else
                    v = (sc * alpha + dc * ((65025u - s[3] * uint32_t(alpha)) >> 8)) >> 8;
                d[c] = static_cast<uint8_t>(std::min<uint32_t>(v, 255));
            }
        }
    }
    destination->setTransparentColor(-1);
    destination->draw(device, URect(0, 0, w, h), dest, 4);
    return true;
}
