// The rubber band: edges following the point by style, and its overlay view.
#include "frame/graphed/edit/grubberband.h"

#include <algorithm>
#include <climits>

#include "frame/base/fclass.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uview.h"

OX_UNREGISTERED_CLASS(GRubberBand)

// Covers the owner's client area and draws only the band; it takes no mouse (it is gone before the
// button goes up).
class GRubberBand::Overlay : public UView {
public:
    Overlay(GRubberBand* band, const URect& rect) : UView(rect, "Rubber Band"), band_(band) {}
    bool draw(const URect&) override
    {
        if (!band_)
            return true;
        UDrawPort port(this);
        port.setPen(0); // standard colour 0: black
        if (band_->style_ & kLine) {
            port.moveTo(UPoint(band_->rect_.left, band_->rect_.top));
            port.lineTo(band_->point_);
        } else {
            port.frameRect(band_->rect_);
        }
        return true;
    }
    GRubberBand* band_;
};

GRubberBand::GRubberBand(UView* owner, const URect& start, const UPoint& anchor, int32_t style)
    : owner_(owner), rect_(start), start_(start), limits_(INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2),
      anchor_(anchor), point_(start.left, start.top), style_(style)
{
}

// A copy has its own overlay: a band is never shared, so it is never removed twice.
GRubberBand::GRubberBand(const GRubberBand& other)
    : FShared(other), owner_(other.owner_), rect_(other.rect_), start_(other.start_), limits_(other.limits_),
      anchor_(other.anchor_), point_(other.point_), style_(other.style_)
{
}

GRubberBand::~GRubberBand() { hide(); }

void GRubberBand::invalidate()
{
    if (!owner_ || !overlay_)
        return;
    URect r = rect_;
    if (style_ & kLine)
        r = URect(std::min(rect_.left, point_.x), std::min(rect_.top, point_.y), std::max(rect_.left, point_.x),
                  std::max(rect_.top, point_.y));
    r.inset(-2, -2);
    overlay_->invalidate(r);
}

void GRubberBand::show()
{
    if (shown_ || !owner_)
        return;
    shown_ = true;
    overlay_ = new Overlay(this, URect(0, 0, owner_->getWidth(), owner_->getHeight()));
    owner_->addView(overlay_);
    invalidate();
}

void GRubberBand::hide()
{
    if (!shown_)
        return;
    shown_ = false;
    invalidate();
    overlay_->band_ = nullptr;
    owner_->removeView(overlay_);
    overlay_->release();
    overlay_ = nullptr;
}

void GRubberBand::trackTo(const UPoint& where)
{
    UPoint p(std::clamp(where.x, limits_.left, limits_.right), std::clamp(where.y, limits_.top, limits_.bottom));
    if (tracked_ && p.x == point_.x && p.y == point_.y)
        return;
    tracked_ = true;
    hide();
    point_ = p;
    if (style_ & kMoveAll) {
        URect r = start_;
        r.offset(p.x - anchor_.x, p.y - anchor_.y);
        const int32_t dx = r.left < limits_.left ? limits_.left - r.left : r.right > limits_.right ? limits_.right - r.right : 0;
        const int32_t dy = r.top < limits_.top ? limits_.top - r.top : r.bottom > limits_.bottom ? limits_.bottom - r.bottom : 0;
        r.offset(dx, dy);
        rect_ = r;
    }
    // One axis: the moving edge follows, stopping at the opposite one unless the band may turn over.
    auto follow = [&](int32_t value, int32_t& moving, int32_t fixedStart, bool movingIsLow, int32_t& low, int32_t& high) {
        if (style_ & kMayCross) {
            low = std::min(value, fixedStart);
            high = std::max(value, fixedStart);
            return;
        }
        moving = movingIsLow ? std::min(value, high) : std::max(value, low);
    };
    if (style_ & kLeft)
        follow(p.x, rect_.left, start_.right, true, rect_.left, rect_.right);
    else if (style_ & kRight)
        follow(p.x, rect_.right, (style_ & kMayCross) ? anchor_.x : start_.left, false, rect_.left, rect_.right);
    if (style_ & kTop)
        follow(p.y, rect_.top, start_.bottom, true, rect_.top, rect_.bottom);
    else if (style_ & kBottom)
        follow(p.y, rect_.bottom, (style_ & kMayCross) ? anchor_.y : start_.top, false, rect_.top, rect_.bottom);
    show();
}
