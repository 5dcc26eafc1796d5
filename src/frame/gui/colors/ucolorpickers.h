// URoundSelector, the colour circle that picks hue and saturation, and ULumSelector, the bar that
// picks lightness; both move a marker and report "HLS Change" to their window.
#pragma once

#include <cstdint>

#include "frame/gui/controls/uimage.h"

class USprite;

// Hue, saturation and lightness on the 0..255 scale of UColor::setHLS. The circle's geometry is kept
// apart so that the dialog's controller and the tests share it.
namespace colorcircle {
struct Polar {
    double angle = 0.0;
    double distance = 0.0;
};
// Angle (0 straight up, growing counter-clockwise) and distance of a point from the centre.
Polar polarOf(int32_t width, int32_t height, const UPoint& p);
// Hue and saturation of a point; false when it lies outside the circle (the distance then counts as
// the radius).
bool hueSatAt(int32_t width, int32_t height, const UPoint& p, int32_t& hue, int32_t& sat);
// Where the marker of a hue and saturation lies.
UPoint markerPoint(int32_t width, int32_t height, int32_t hue, int32_t sat);
} // namespace colorcircle

// Views in the set-up dialog's tree (reference counted, owned by the parent). Each owns its marker
// sprite. The controller writes hue, sat and lum directly and then moves the marker. Main thread.
class URoundSelector : public UImage {
    OX_CLASS(URoundSelector, UImage)
public:
    URoundSelector() = default;
    URoundSelector(const URect& rect, UBitmap* bitmap);
    URoundSelector(const URoundSelector& other);
    URoundSelector& operator=(const URoundSelector&) = delete;
    ~URoundSelector() override;

    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    // Moves the marker to where hue and sat put it.
    void moveMarker();

    int32_t hue = 0;
    int32_t sat = 0;
    USprite* getMarker() const { return marker_; }

private:
    USprite* marker_ = nullptr;
};

class ULumSelector : public UView {
    OX_CLASS(ULumSelector, UView)
public:
    ULumSelector() = default;
    explicit ULumSelector(const URect& rect);
    ULumSelector(const ULumSelector& other);
    ULumSelector& operator=(const ULumSelector&) = delete;
    ~ULumSelector() override;

    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    // Moves the marker to the row of lum.
    void moveMarker();
    // The marker's row for a lightness.
    int32_t markerRow(int32_t lightness) const;

    int32_t hue = 0;
    int32_t sat = 0;
    int32_t lum = 255;
    USprite* getMarker() const { return marker_; }

private:
    USprite* marker_ = nullptr;
};
