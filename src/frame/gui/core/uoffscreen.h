// UOffscreen: the drawing target over a memory surface, either the one shared screen-sized buffer
// that windows and views paint through without flicker, or a given bitmap; the text-measuring
// device; and the software blend of bitmaps with a constant alpha.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/gui/core/uphysicaldrawdevice.h"

class UBitmap;

// Reference counted. A view buffer lives for one paint or redraw and borrows the shared buffer; a
// bitmap device lives as long as its creator draws into the bitmap (which the creator keeps alive).
// Main thread, as the shared buffer, the measuring device and the blend scratch bitmaps are.
class UOffscreen : public UPhysicalDrawDevice {
    OX_ABSTRACT_CLASS(UOffscreen, UPhysicalDrawDevice) // a device is not copied: clone traps
public:
    UOffscreen();
    UOffscreen(UView* view, const URect& rect);
    explicit UOffscreen(UBitmap* bitmap);
    UOffscreen(const UOffscreen&) = delete;
    UOffscreen& operator=(const UOffscreen&) = delete;
    ~UOffscreen() override;

    bool initialize() override;
    const URect& getBufferRect() const { return bufferRect; }
    bool blitTo(UPhysicalDrawDevice* target, const URect* area, int16_t mode);

    int32_t getMinCoordinate() override { return -5; }
    int32_t getMaxCoordinate() override { return std::max(bufferRect.right, bufferRect.bottom) + 10; }

    // The shared buffer, as large as the screen; recreated when the screen size changes.
    static bool createSharedBuffer(int32_t width, int32_t height);
    static void deleteSharedBuffer();
    static platform::DrawSurface* getSharedBuffer();
    static int32_t getLiveViewBuffers();

    static void getTextBoundsForFont(const UFont& font, const char* text, URect& out);
    static int32_t getTextWidthForFont(const UFont& font, const char* text);
    static void releaseMeasuringDevice();

    static bool alphaBlendBitmap(UPhysicalDrawDevice* device, const URect& dest, UBitmap* bitmap,
                                 const URect& source, uint8_t alpha, int16_t mode);
    static void releaseBlendBitmaps();

protected:
    URect bufferRect;
    UBitmap* bitmap = nullptr; // not owned
    bool viewBuffer_ = false;
    bool countedAsLive_ = false;
};
