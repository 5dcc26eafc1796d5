// GRubberBand: the outline (or line) that follows the mouse during a manipulation, drawn by an
// overlay view over its owner.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/gui/core/urect.h"

class UView;

// Reference counted; owned by the manipulator that made it. Main thread. Its limits are unbounded
// at construction.
class GRubberBand : public FShared {
    OX_CLASS(GRubberBand, FShared)
public:
    // Styles.
    static constexpr int32_t kLine = 0x1;        // a line from the rectangle's top-left to the point
    static constexpr int32_t kMoveAll = 0x2;     // the whole rectangle moves within the limits
    static constexpr int32_t kLeft = 0x4;        // the left edge follows x
    static constexpr int32_t kRight = 0x8;       // the right edge follows x
    static constexpr int32_t kTop = 0x10;        // the top edge follows y
    static constexpr int32_t kBottom = 0x20;     // the bottom edge follows y
    static constexpr int32_t kMayCross = 0x8000; // edges may pass the opposite edge (the band turns over)

    GRubberBand(UView* owner, const URect& start, const UPoint& anchor, int32_t style);
    GRubberBand(const GRubberBand& other);
    GRubberBand& operator=(const GRubberBand&) = delete;
    ~GRubberBand() override;

    void setLimits(const URect& limits) { limits_ = limits; }
    // When the point changed: hides the band, moves its edges by the style and shows it again.
    void trackTo(const UPoint& where);
    void show();
    void hide();
    bool isShown() const { return shown_; }
    void getRect(URect& out) const { out = rect_; }
    int32_t getStyle() const { return style_; }
    // The point a line band ends at.
    const UPoint& getPoint() const { return point_; }

private:
    class Overlay;
    void invalidate();

    UView* owner_;              // not retained: the band lives shorter than its view
    Overlay* overlay_ = nullptr; // a child of the owner while shown
    URect rect_;
    URect start_;
    URect limits_;
    UPoint anchor_;
    UPoint point_;
    int32_t style_;
    bool shown_ = false;
    bool tracked_ = false;
};
