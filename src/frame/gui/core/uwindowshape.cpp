// Window shapes: regions, bitmap outlines, composed shapes, and how a window holds and applies one.
#include "frame/gui/core/uwindowshape.h"

#include <cstring>

#include "frame/base/cmunknown.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/ucolor.h"
#include "platform/window/windowsystem.h"

// ---- UWindowShape ---------------------------------------------------------------------------------

UWindowShape::UWindowShape() { incrementObjectCount(); }

UWindowShape::~UWindowShape() { decrementObjectCount(); }

int32_t UWindowShape::queryInterface(const uint8_t* iid, void** object)
{
    if (!object)
        return cmresult::kInvalidArgument;
    if (iid && (std::memcmp(iid, kIUnknownIID, 16) == 0 || std::memcmp(iid, kWindowShapeIID, 16) == 0)) {
        addRef();
        *object = this;
        return cmresult::kOk;
    }
    *object = nullptr;
    return cmresult::kNoInterface;
}

uint32_t UWindowShape::release()
{
    const uint32_t left = --count_;
    if (left == 0)
        delete this;
    return left;
}

// ---- URegion --------------------------------------------------------------------------------------

URegion::URegion(const URect& rect)
    : region_(platform::PixelRect{rect.left, rect.top, rect.right, rect.bottom}), hasRegion_(true)
{
}

URegion::URegion(UBitmap* bitmap, const UColor& color) : hasRegion_(true)
{
    // The same area as cutting every pixel of the colour out of the bitmap's rectangle, built by rows.
    platform::DrawSurface* pixels = bitmap ? bitmap->getHandle() : nullptr;
    if (pixels)
        region_ = platform::PixelRegion::fromSurface(*pixels, color.getRGB());
}

URegion* URegion::getHandle(bool copy)
{
    if (!copy)
        return this;
    auto* other = new URegion;
    other->region_ = region_;
    other->hasRegion_ = hasRegion_;
    return other;
}

void URegion::combine(const URegion* other, int32_t op)
{
    static const platform::PixelRegion::Op ops[] = {platform::PixelRegion::Op::Union,
                                                    platform::PixelRegion::Op::Intersect,
                                                    platform::PixelRegion::Op::Xor, platform::PixelRegion::Op::Diff};
    if (!other || op < 0 || op > 3)
        return;
    region_.combine(other->region_, ops[op]);
    hasRegion_ = true;
}

URect URegion::getBounds() const
{
    const platform::PixelRect b = region_.getBounds();
    return URect(b.left, b.top, b.right, b.bottom);
}

void URegion::offset(int32_t dx, int32_t dy) { region_.offset(dx, dy); }

bool URegion::contains(const UPoint& point) const { return region_.contains(point.x, point.y); }

void URegion::applyTo(UWindow* window)
{
    platform::WindowSystem* layer = UWindow::getLayer();
    if (!window || !window->getLayerWindow() || !layer)
        return;
    const auto handle = static_cast<platform::WindowHandle>(window->getLayerWindow());
    layer->setWindowShape(handle, hasRegion_ ? &region_.getRects() : nullptr);
    window->invalidate();
}

// ---- Composed shapes ------------------------------------------------------------------------------

URegionView::~URegionView()
{
    if (region_)
        region_->release();
}

UWindowShapeComposer::UWindowShapeComposer() : container_(new UView(URect(0, 0, 100, 100), nullptr)) {}

UWindowShapeComposer::~UWindowShapeComposer() { container_->release(); }

void UWindowShapeComposer::addRegion(URegion* region, int32_t flags, const UPoint* offset)
{
    if (!region)
        return;
    auto* view = new URegionView(region);
    URect r = region->getBounds();
    container_->addView(view);
    const URect& box = container_->getSize();
    if (flags & UView::kAttachRight)
        r.offset(box.getWidth() - r.right, 0);
    if (flags & UView::kAttachBottom)
        r.offset(0, box.getHeight() - r.bottom);
    if (offset)
        r.offset(*offset);
    view->setSize(r, true);
    view->setAttachment(flags & 0xFFFF);
}

void UWindowShapeComposer::applyTo(UWindow* window)
{
    if (!window)
        return;
    URect bounds;
    window->getFrameBounds(bounds);
    container_->setSize(bounds, true);
    auto* shape = new URegion(bounds);
    for (UView* v = container_->getFirstView(); v; v = container_->getNextView(v)) {
        auto* regionView = static_cast<URegionView*>(v);
        URect frame;
        v->getFrameBounds(frame);
        // The part of the view's rectangle outside its region is cut from the window.
        auto* cut = new URegion(frame);
        cut->combine(regionView->getRegion(), URegion::kXor);
        cut->offset(v->getSize().left, v->getSize().top);
        shape->combine(cut, URegion::kDiff);
        cut->release();
    }
    shape->applyTo(window);
    shape->release();
}

// ---- The window's shape ---------------------------------------------------------------------------

void UWindow::setShape(UWindowShape* shape)
{
    UWindowShape* old = shape_;
    shape_ = shape;
    if (shape) {
        shape->addRef();
        shape->applyTo(this);
    } else if (old) {
        auto* none = new URegion;
        none->applyTo(this);
        none->release();
    }
    if (old)
        old->release();
}

void UWindow::releaseShape()
{
    if (shape_)
        shape_->release();
    shape_ = nullptr;
}
