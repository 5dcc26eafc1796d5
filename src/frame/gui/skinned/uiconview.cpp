// Icon views and rubber bands.
#include "frame/gui/skinned/uiconview.h"

#include <algorithm>
#include <utility>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"

OX_REGISTER_CLASS(UIconView, 0)
OX_REGISTER_CLASS(URubberBand, 0)

// Icon view --------------------------------------------------------------------------------------

UIconView::UIconView(const URect& rect, UBitmap* icon) : UView(rect, nullptr), icon_(FRef<UBitmap>::retain(icon))
{
}

UIconView::UIconView(const UIconView& other) : UView(other), icon_(other.icon_)
{
}

UIconView::~UIconView() = default;

void UIconView::setIcon(UBitmap* icon)
{
    icon_ = FRef<UBitmap>::retain(icon);
}

bool UIconView::draw(const URect&)
{
    UDrawPort port(this);
    getScheme()->drawFrame(port, URect(0, 0, getWidth(), getHeight()), 4, nullptr);
    return true;
}

// Rubber band ------------------------------------------------------------------------------------

URubberBand::URubberBand(UView* owner, const URect& start, const UPoint& mouse, int16_t mode)
    : owner_(owner), band_(start), anchor_(mouse.x - start.left, mouse.y - start.top), mode_(mode)
{
}

URubberBand::URubberBand(const URect& start, const UPoint& mouse, int16_t mode) : band_(start), mode_(mode)
{
    if (mode_ & kMove)
        anchor_ = UPoint(mouse.x - start.left, mouse.y - start.top);
}

void URubberBand::drawBand()
{
    ++drawCount_;
    // Without an owner view the band belongs on the screen, which this program does not draw on
    // outside its windows: it is only counted.
    if (!owner_)
        return;
    {
        UDrawPort port(owner_);
        UPen pen(UColor(0));
        pen.mode = UPen::kModeNotXor;
        port.setPen(pen);
        port.setBrush(1);
        if (mode_ & kLine) {
            port.moveTo(UPoint(band_.left, band_.top));
            port.lineTo(UPoint(band_.right, band_.bottom));
        } else {
            port.frameRect(band_);
        }
    }
    // Drawn between paints, inside a mouse loop: the band shows at once.
    if (auto* window = fCast<UWindow>(owner_->getWindow()))
        window->presentToLayer();
}

void URubberBand::show()
{
    drawBand();
    visible_ = true;
}

void URubberBand::hide()
{
    if (!visible_)
        return;
    drawBand();
    visible_ = false;
}

void URubberBand::track(const UPoint& mouse)
{
    if (mouse.x == last_.x && mouse.y == last_.y) {
        if (!visible_)
            show();
        return;
    }
    last_ = mouse;
    hide();
    if (mode_ & kLine) {
        band_.right = mouse.x;
        band_.bottom = mouse.y;
    } else if (mode_ & kMove) {
        const int32_t w = band_.getWidth(), h = band_.getHeight();
        int32_t x = mouse.x - anchor_.x, y = mouse.y - anchor_.y;
        x = std::max(x, limit_.left);
        x = std::min(x, limit_.right - w);
        y = std::max(y, limit_.top);
        y = std::min(y, limit_.bottom - h);
        band_ = URect(x, y, x + w, y + h);
    } else {
        const bool flip = (mode_ & kFlip) != 0;
        auto swapBits = [this](int16_t a, int16_t b) {
            const bool hasA = (mode_ & a) != 0, hasB = (mode_ & b) != 0;
            mode_ = static_cast<int16_t>(mode_ & ~(a | b));
            mode_ = static_cast<int16_t>(mode_ | (hasA ? b : 0) | (hasB ? a : 0));
        };
        if (mode_ & kLeft)
            band_.left = mouse.x;
        if (mode_ & kRight)
            band_.right = mouse.x;
        if (mode_ & kTop)
            band_.top = mouse.y;
        if (mode_ & kBottom)
            band_.bottom = mouse.y;
        if (band_.left > band_.right) {
            if (flip) {
                std::swap(band_.left, band_.right);
                swapBits(kLeft, kRight);
            } else if (mode_ & kLeft) {
                band_.left = band_.right;
            } else {
                band_.right = band_.left;
            }
        }
        if (band_.top > band_.bottom) {
            if (flip) {
                std::swap(band_.top, band_.bottom);
                swapBits(kTop, kBottom);
            } else if (mode_ & kTop) {
                band_.top = band_.bottom;
            } else {
                band_.bottom = band_.top;
            }
        }
        band_.intersect(limit_);
    }
    show();
}
