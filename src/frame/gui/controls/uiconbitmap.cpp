// Icon bitmaps: the system icons from the program's resources, a copy of the icon picture, and the
// rendering over the keyed background.
#include "frame/gui/controls/uiconbitmap.h"

#include <string>

#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upngpicture.h"
#include "frame/gui/core/uresourcefiles.h"
#include "platform/draw/drawsurface.h"

namespace {

constexpr int32_t kBackground = 15; // the standard colour the icon is rendered over and keyed by

UDIBitmap* systemIcon(int32_t kind)
{
    static const char* const names[] = {"icon-question", "icon-exclamation", "icon-information"};
    if (kind < 0 || kind > 2)
        return nullptr;
    const std::string path = findResourceFile(std::string("bitmaps/") + names[kind] + ".png");
    return path.empty() ? nullptr : readPngPicture(path.c_str(), 256);
}

UPoint sizeOr(const UPoint& size, const UBitmap* icon)
{
    const int32_t fallback = icon ? icon->getWidth() : UIconBitmap::kDefaultSize;
    const int32_t fallbackHeight = icon ? icon->getHeight() : UIconBitmap::kDefaultSize;
    return UPoint(size.x > 0 ? size.x : fallback, size.y > 0 ? size.y : fallbackHeight);
}

} // namespace

UIconBitmap::UIconBitmap(const UPoint& size, int32_t kind)
{
    UDIBitmap* picture = systemIcon(kind);
    const UPoint s = sizeOr(size, picture);
    width_ = s.x;
    height_ = s.y;
    adopt(picture);
}

UIconBitmap::UIconBitmap(int32_t kind) : UIconBitmap(UPoint(0, 0), kind) {}

UIconBitmap::UIconBitmap(const UPoint& size, const char*, int32_t)
{
    const UPoint s = sizeOr(size, nullptr);
    width_ = s.x;
    height_ = s.y;
}

UIconBitmap::UIconBitmap(UBitmap* icon)
{
    if (!icon || icon->getWidth() <= 0 || icon->getHeight() <= 0)
        return;
    width_ = icon->getWidth();
    height_ = icon->getHeight();
    // Its own 32-bit copy: a picture with alpha keeps it, an opaque one becomes fully opaque.
    auto* copy = new UDIBitmap(UPoint(width_, height_), 32);
    copy->copyFromBitmap(icon, icon->getBounds(), copy->getBounds(), kCopyMode);
    adopt(copy);
}

UIconBitmap::UIconBitmap(const UIconBitmap& other) : UBitmap(other)
{
    if (other.icon_)
        icon_ = new UDIBitmap(*other.icon_);
}

UIconBitmap::~UIconBitmap()
{
    if (icon_)
        icon_->release();
}

void UIconBitmap::adopt(UBitmap* picture)
{
    if (!picture)
        return;
    icon_ = static_cast<UDIBitmap*>(picture);
    render();
}

void UIconBitmap::render()
{
    if (!createHandle())
        return;
    setTransparentColor(UColor(kBackground));
    auto* device = new UOffscreen(this);
    surface_->fillRect(surface_->getBounds(), UColor(kBackground).getRGB());
    icon_->draw(device, icon_->getBounds(), getBounds(), kCopyMode);
    device->release();
}

bool UIconBitmap::draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode)
{
    if (icon_ && source.getWidth() == width_ && source.getHeight() == height_)
        return icon_->draw(device, icon_->getBounds(), dest, mode);
    return UBitmap::draw(device, source, dest, mode);
}
