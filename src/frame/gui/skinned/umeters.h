// Level displays: UBarScale, a bar painted part by part by its creator's function with an optional
// marker; UBitmapScale, a meter of a lit and an unlit bitmap with an optional peak, draggable like a
// fader; UBitmapDisplay, one frame of a vertical strip per integer value.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/upoint.h"

class UBitmap;
class UDrawPort;

// Reference counted like every view; holds one reference to its value and depends on (without
// retaining) its marker value. Main thread.
class UBarScale : public UControl {
    OX_CLASS(UBarScale, UControl)
public:
    static constexpr int32_t kVertical = 0x02;
    enum Part : int32_t { kUnfilled = 3, kFilled = 4, kBorder = 5 };
    using DrawFunction = void (*)(int32_t part, UBarScale* scale, UDrawPort& port, const URect& rect);

    UBarScale() = default;
    UBarScale(const URect& rect, int32_t style, DrawFunction draw, UValue* value, UValue* marker);
    UBarScale(const UBarScale& other);
    ~UBarScale() override;

    void setMarkerValue(UValue* marker);
    UValue* getMarkerValue() const { return marker_; }

    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool drawFrame(const URect& update) override;
    bool redraw(const URect& rect) override;

private:
    int32_t style_ = 0;
    DrawFunction drawFunction_ = nullptr;
    UValue* marker_ = nullptr;
};

// Reference counted like every view; holds one reference to its value and to both bitmaps, depends
// on (without retaining) its peak value. Main thread.
class UBitmapScale : public UControl {
    OX_CLASS(UBitmapScale, UControl)
public:
    static constexpr int32_t kVertical = 0x01;
    static constexpr int32_t kEditable = 0x02;

    UBitmapScale() = default;
    UBitmapScale(const URect& rect, UValue* value, int32_t style, UBitmap* lit, UBitmap* unlit, const UPoint& unlitOrigin);
    UBitmapScale(const URect& rect, UValue* value, UValue* peak, int32_t style, UBitmap* lit, UBitmap* unlit,
                 const UPoint& unlitOrigin);
    UBitmapScale(const UBitmapScale& other);
    ~UBitmapScale() override;

    bool isVertical() const { return (style_ & kVertical) != 0; }
    UValue* getPeakValue() const { return peak_; }
    // The lit part grows in whole segments of this many pixels (at least 1).
    void setSegmentSize(int32_t size) { segment_ = size > 0 ? size : 1; }
    int32_t getSegmentSize() const { return segment_; }

    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;

private:
    int32_t segment_ = 1;
    FRef<UBitmap> lit_;
    FRef<UBitmap> unlit_;
    UPoint unlitOrigin_;
    int32_t style_ = 0;
    UValue* peak_ = nullptr;
};

// Reference counted like every view; holds one reference to its value. The frame bitmap is not
// retained: its creator keeps it alive. Main thread.
class UBitmapDisplay : public UControl {
    OX_CLASS(UBitmapDisplay, UControl)
public:
    UBitmapDisplay() = default;
    UBitmapDisplay(const URect& rect, UValue* value, UBitmap* frames) : UControl(rect, nullptr, value), frames_(frames) {}
    UBitmapDisplay(const UBitmapDisplay& other) = default;

    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;

private:
    UBitmap* frames_ = nullptr;
};
