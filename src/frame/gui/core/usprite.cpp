// The sprite: saving the background under it, drawing it through its callback, and moving it either
// by hiding and showing or, double buffered, by repainting only the strips a move uncovers.
#include "frame/gui/core/usprite.h"

#include <utility>

#include "frame/base/fclass.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/utransform2d.h"

OX_REGISTER_CLASS(USprite, 0)

USprite::USprite(const URect& rect, int32_t flags, DrawCallback draw, const UPoint& grabPoint, CmObject* owner)
    : draw_(draw), rect_(rect), grabOffset_(grabPoint.x - rect.left, grabPoint.y - rect.top), owner_(owner),
      flags_(flags)
{
    createBuffers();
}

USprite::USprite(const USprite& other)
    : FShared(other), draw_(other.draw_), rect_(other.rect_), grabOffset_(other.grabOffset_),
      position_(other.position_), owner_(other.owner_), flags_(other.flags_)
{
    createBuffers(); // a copy starts hidden, with buffers of its own
}

USprite::~USprite() { releaseBuffers(); }

void USprite::releaseBuffers()
{
    background_.reset();
    spareBackground_.reset();
    background_ = spareBackground_ = nullptr;
}

void USprite::createBuffers()
{
    releaseBuffers();
    const UPoint size(rect_.getWidth(), rect_.getHeight());
    if (size.x <= 0 || size.y <= 0)
        return; // nothing to save: show and hide only draw
    background_ = FRef<UBitmap>::adopt(new UBitmap(size));
    background_->createHandle();
    if (flags_ & kDoubleBuffered) {
        spareBackground_ = FRef<UBitmap>::adopt(new UBitmap(size));
        spareBackground_->createHandle();
    }
}

void USprite::setPosition(const UPoint& point)
{
    if (point.x == position_.x && point.y == position_.y)
        return;
    position_ = point;
    rect_.moveTo(UPoint(point.x - grabOffset_.x, point.y - grabOffset_.y));
}

void USprite::setSize(const UPoint& size)
{
    if (rect_.getWidth() == size.x && rect_.getHeight() == size.y)
        return;
    rect_.right = rect_.left + size.x;
    rect_.bottom = rect_.top + size.y;
    createBuffers();
}

URect USprite::toDevice(UDrawPort& port, const URect& r)
{
    const UTransform2D& t = port.getTransform();
    return URect(r.left * t.scaleX + t.offsetX, r.top * t.scaleY + t.offsetY, r.right * t.scaleX + t.offsetX,
                 r.bottom * t.scaleY + t.offsetY);
}

void USprite::drawPicture(UDrawPort& port)
{
    if (!draw_)
        return;
    URect clip;
    port.getClipRect(clip);
    URect area(rect_);
    area.intersect(clip);
    port.setClipRect(area);
    draw_(port, *this);
    port.setClipRect(clip);
}

void USprite::show(UDrawPort& port, const URect& update)
{
    shown_ = true;
    if (!background_)
        return;
    URect r(rect_);
    URect clip;
    port.getClipRect(clip);
    if (!r.intersect(update) || !r.intersect(clip) || r.isEmpty())
        return;
    URect inBuffer(r);
    inBuffer.offset(-rect_.left, -rect_.top);
    background_->copyFromDevice(port.getDevice(), toDevice(port, r), inBuffer, UBitmap::kCopyMode);
    if (draw_) {
        port.setClipRect(r);
        draw_(port, *this);
        port.setClipRect(clip);
    }
}

void USprite::hide(UDrawPort& port)
{
    if (!shown_)
        return;
    shown_ = false;
    if (background_)
        port.drawBitmap(background_.get(), URect(rect_.getWidth(), rect_.getHeight()), rect_, UBitmap::kCopyMode);
}

void USprite::moveTo(UDrawPort& port, const UPoint& point)
{
    if (point.x == position_.x && point.y == position_.y)
        return;
    // A hidden sprite has nothing on screen to shift: it only moves.
    if ((flags_ & kDoubleBuffered) && shown_ && moveOverlapping(port, point))
        return;
    const bool wasShown = shown_;
    if (wasShown)
        hide(port);
    setPosition(point);
    if (wasShown)
        show(port, rect_);
}

void USprite::split(const URect& a, const URect& b, URect& band, URect& side, URect& overlap)
{
    const int32_t dx = b.left - a.left;
    const int32_t dy = b.top - a.top;
    band = side = URect();
    overlap = a;
    if (!a.overlaps(b) || (dx == 0 && dy == 0))
        return;
    if (dy >= 0) {
        band = URect(a.left, a.top, a.right, b.top);
        if (dx >= 0) {
            side = URect(a.left, b.top, b.left, a.bottom);
            overlap = URect(b.left, b.top, a.right, a.bottom);
        } else {
            side = URect(b.right, b.top, a.right, a.bottom);
            overlap = URect(a.left, b.top, b.right, a.bottom);
        }
    } else {
        band = URect(a.left, b.bottom, a.right, a.bottom);
        if (dx >= 0) {
            side = URect(a.left, a.top, b.left, b.bottom);
            overlap = URect(b.left, a.top, a.right, b.bottom);
        } else {
            side = URect(b.right, a.top, a.right, b.bottom);
            overlap = URect(a.left, a.top, b.right, b.bottom);
        }
    }
}

bool USprite::moveOverlapping(UDrawPort& port, const UPoint& point)
{
    if (!background_ || !spareBackground_)
        return false;
    const URect old(rect_);
    URect moved(rect_);
    moved.moveTo(UPoint(point.x - grabOffset_.x, point.y - grabOffset_.y));
    if (!old.overlaps(moved))
        return false;
    URect a, b, c, d, e, f;
    split(old, moved, a, b, c);
    split(moved, old, d, e, f);
    for (const URect& left : {a, b}) {
        if (left.isEmpty())
            continue;
        URect inBuffer(left);
        inBuffer.offset(-old.left, -old.top);
        port.drawBitmap(background_.get(), inBuffer, left, UBitmap::kCopyMode);
    }
    if (!c.isEmpty()) {
        URect from(c), to(f);
        from.offset(-old.left, -old.top);
        to.offset(-moved.left, -moved.top);
        spareBackground_->copyFromBitmap(background_.get(), from, to, UBitmap::kCopyMode);
    }
    for (const URect& uncovered : {d, e}) {
        if (uncovered.isEmpty())
            continue;
        URect inBuffer(uncovered);
        inBuffer.offset(-moved.left, -moved.top);
        spareBackground_->copyFromDevice(port.getDevice(), toDevice(port, uncovered), inBuffer, UBitmap::kCopyMode);
    }
    std::swap(background_, spareBackground_);
    position_ = point;
    rect_ = moved;
    drawPicture(port);
    return true;
}
