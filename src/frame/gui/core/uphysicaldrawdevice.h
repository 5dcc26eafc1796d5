// UPhysicalDrawDevice: the drawing target over a platform drawing surface, which keeps pen, brush,
// font, position and clip as plain values and hands them to the surface only when a drawing call
// needs them, remembering what it last handed over.
#pragma once

#include <cstdint>

#include "frame/gui/core/udrawdevice.h"

namespace platform {
class DrawSurface;
}
class UView;

// Abstract: subclasses (the off-screen buffer, screen and printer devices) supply the surface.
// Reference counted; main thread.
class UPhysicalDrawDevice : public UDrawDevice {
    OX_ABSTRACT_CLASS(UPhysicalDrawDevice, UDrawDevice)
public:
    static constexpr int32_t kNotApplied = -1;

    UPhysicalDrawDevice();
    UPhysicalDrawDevice(const UPhysicalDrawDevice&) = delete;
    UPhysicalDrawDevice& operator=(const UPhysicalDrawDevice&) = delete;
    ~UPhysicalDrawDevice() override;

    void lineTo(const UPoint& to) override;
    void moveTo(const UPoint& to) override { position = to; }
    void moveBy(const UPoint& delta) override;
    void drawLines(int32_t* coords, int count) override;
    void eraseRect(const URect& r) override;
    void frameRect(const URect& r) override;
    void fillRect(const URect& r) override;
    void fillRoundRect(const URect& r, int corner) override;
    void invertRect(const URect& r) override;
    void frameEllipse(const URect& r) override;
    void fillEllipse(const URect& r) override;
    void framePolygon(const UPolygon& polygon) override;
    void fillPolygon(const UPolygon& polygon) override;
    void drawPolyline(const UPolygon& polygon) override;
    void setPen(int standardColor) override;
    void setPen(const UPen& value) override { pen = value; }
    UPen& getPen() override { return pen; }
    void setBrush(int standardColor) override;
    void setBrush(const UBrush& value) override { brush.assign(value); }
    UBrush& getBrush() override { return brush; }
    void setFont(const UFont& value) override { font = value; }
    UFont& getFont() override { return font; }
    void drawText(const char* text, const UPoint& at) override;
    void drawText(const char* text, const URect& box, int align, int inset) override;
    void drawChar(char c, const UPoint& at) override;
    int32_t getTextWidth(const char* text) override;
    void getTextBounds(const char* text, URect& out) override;
    void getFontInfo(UFontInfo& out) override;
    void drawBitmap(UBitmap* bitmap, const URect& source, const URect& dest, int mode) override;
    void drawBitmapAt(UBitmap* bitmap, const UPoint& at, int mode) override;
    void scrollRect(const URect& r, const UPoint& delta) override;
    void drawBitmapBlended(UBitmap* bitmap, const URect& source, const URect& dest, uint8_t alpha,
                           int16_t mode) override;
    void setClipRect(const URect& r) override;
    void getClipRect(URect& out) override { out = clip; }

    virtual bool applyFont();
    virtual bool applyBrush();
    virtual bool applyPen();
    virtual bool applyEraseBrush();
    virtual bool updateClip(int ignored);
    virtual bool applyClip();
    virtual void resetState();
    virtual platform::DrawSurface* getDC() { return dc; }
    virtual UPhysicalDrawDevice* getPhysicalDevice() { return this; }
    virtual void beginDrawing() {}
    virtual void endDrawing() {}
    virtual int32_t getMinCoordinate();
    virtual int32_t getMaxCoordinate();

    UView* getOwner() const { return owner; }
    const UPoint& getPosition() const { return position; }
    // How many times the surface state was set since construction: the cost that the cache saves.
    int32_t getSelectionCount() const { return selections_; }

    // Called when the surface has scrolled: the owner's window redraws the uncovered rectangles.
    // Without an owner (or a handler) nothing is redrawn.
    using ScrollHandler = void (*)(UPhysicalDrawDevice& device, const URect& uncovered);
    static void setScrollHandler(ScrollHandler handler);

protected:
    void releaseObjects();

    platform::DrawSurface* dc = nullptr; // supplied by the subclass, not owned here
    UView* owner = nullptr;              // not retained
    UPoint position;
    URect clip;
    UBrush brush;
    UPen pen;
    UFont font;

    // What was last handed to the surface (kNotApplied: nothing yet).
    int64_t bkColor = kNotApplied;
    int64_t brushColor = kNotApplied;
    int64_t penColor = kNotApplied;
    int32_t penWidth = kNotApplied;
    int16_t penStyle = kNotApplied;
    int16_t rop2 = kNotApplied;
    int16_t bkMode = kNotApplied;
    int16_t faceCode = kNotApplied;
    char faceName[32] = {};
    int32_t fontSize = kNotApplied;
    int16_t fontStyle = kNotApplied;
    int16_t textAlign = kNotApplied;
    int64_t textColor = kNotApplied;
    UBitmap* patternBitmap = nullptr; // not retained: the brush holds it
    bool paletteSelected = false;
    URect appliedClip;

private:
    void resetCache();
    void drawClampedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void dottedLine(const UPoint& s, const UPoint& p);
    int32_t selections_ = 0;
};
