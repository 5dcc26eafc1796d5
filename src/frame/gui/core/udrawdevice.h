// UDrawDevice: the abstract drawing target (lines, shapes, text, bitmaps, scrolling, clipping with a
// current pen, brush and font), and UFontInfo, the measurements of a font.
#pragma once

#include <cstdint>

#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/upolygon.h"
#include "frame/gui/core/urect.h"

class UBitmap;

struct UFontInfo {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t leading = 0;
};

// Reference counted; only subclasses are made. Used on the main thread.
class UDrawDevice : public FShared {
    OX_ABSTRACT_CLASS(UDrawDevice, FShared)
public:
    // Text placement in a box: low four bits horizontal, next four vertical.
    static constexpr int32_t kAlignLeft = 0x01;
    static constexpr int32_t kAlignRight = 0x02;
    static constexpr int32_t kAlignTop = 0x10;
    static constexpr int32_t kAlignBottom = 0x20;

    virtual void lineTo(const UPoint& to) = 0;
    virtual void moveTo(const UPoint& to) = 0;
    virtual void moveBy(const UPoint& delta) = 0;
    // count is the number of int32 values; every four are one segment x1, y1, x2, y2.
    virtual void drawLines(int32_t* coords, int count) = 0;
    virtual void eraseRect(const URect& r) = 0;
    virtual void frameRect(const URect& r) = 0;
    virtual void fillRect(const URect& r) = 0;
    virtual void fillRoundRect(const URect& r, int corner) = 0;
    virtual void invertRect(const URect& r) = 0;
    virtual void frameEllipse(const URect& r) = 0;
    virtual void fillEllipse(const URect& r) = 0;
    virtual void framePolygon(const UPolygon& polygon) = 0;
    virtual void fillPolygon(const UPolygon& polygon) = 0;
    virtual void drawPolyline(const UPolygon& polygon) = 0;
    virtual void setPen(int standardColor) = 0;
    virtual void setPen(const UPen& pen) = 0;
    virtual UPen& getPen() = 0;
    virtual void setBrush(int standardColor) = 0;
    virtual void setBrush(const UBrush& brush) = 0;
    virtual UBrush& getBrush() = 0;
    virtual void setFont(const UFont& font) = 0;
    virtual UFont& getFont() = 0;
    virtual void drawText(const char* text, const UPoint& at) = 0;
    virtual void drawText(const char* text, const URect& box, int align, int inset) = 0;
    virtual void drawChar(char c, const UPoint& at) = 0;
    virtual int32_t getTextWidth(const char* text) = 0;
    virtual void getTextBounds(const char* text, URect& out) = 0;
    virtual void getFontInfo(UFontInfo& out) = 0;
    virtual void drawBitmap(UBitmap* bitmap, const URect& source, const URect& dest, int mode) = 0;
    virtual void drawBitmapAt(UBitmap* bitmap, const UPoint& at, int mode) = 0;
    virtual void scrollRect(const URect& r, const UPoint& delta) = 0;
    virtual void drawBitmapBlended(UBitmap* bitmap, const URect& source, const URect& dest, uint8_t alpha,
                                   int16_t mode) = 0;
    virtual void setClipRect(const URect& r) = 0;
    virtual void getClipRect(URect& out) = 0;
};
