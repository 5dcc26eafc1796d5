// Resource and file bitmaps: finding and reading the picture, its size from the pixels.
#include "frame/gui/controls/ubitmapresource.h"

#include <string>

#include "frame/base/fclass.h"
#include "frame/gui/core/upngpicture.h"
#include "frame/gui/core/uresourcefiles.h"
#include "platform/draw/drawsurface.h"

OX_REGISTER_CLASS(UBitmapResource, 0)
OX_REGISTER_CLASS(UBitmapFile, 0)

namespace {

// The picture's pixels on a surface of their own, with its size; null when the file gave none.
std::unique_ptr<platform::DrawSurface> readPicture(const char* path, int32_t& width, int32_t& height)
{
    UDIBitmap* picture = readPngPicture(path, kMaxPictureSide);
    platform::DrawSurface* pixels = picture ? picture->getHandle() : nullptr;
    std::unique_ptr<platform::DrawSurface> surface;
    if (pixels) {
        surface = std::make_unique<platform::DrawSurface>(picture->getWidth(), picture->getHeight());
        if (surface->isValid()) {
            surface->bitBlt(surface->getBounds(), *pixels, 0, 0, platform::BlitRop::SrcCopy);
            width = picture->getWidth();
            height = picture->getHeight();
        } else {
            surface.reset();
        }
    }
    if (picture)
        picture->release();
    return surface;
}

} // namespace

// ---- resources

platform::DrawSurface* UBitmapResource::getHandle()
{
    if (!surface_ && !tried_) {
        tried_ = true;
        const std::string path = findResourceFile("bitmaps/" + std::to_string(id_) + ".png");
        if (!path.empty())
            surface_ = readPicture(path.c_str(), width_, height_);
    }
    return surface_.get();
}

URect UBitmapResource::getBounds() const { return URect(getWidth(), getHeight()); }

int32_t UBitmapResource::getWidth() const
{
    const_cast<UBitmapResource*>(this)->getHandle();
    return width_;
}

int32_t UBitmapResource::getHeight() const
{
    const_cast<UBitmapResource*>(this)->getHandle();
    return height_;
}

bool UBitmapResource::draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode)
{
    getHandle();
    UBitmap::draw(device, source, dest, mode);
    return true;
}

// ---- files

bool UBitmapFile::load(const char* path)
{
    surface_.reset();
    clearTransparentColor();
    width_ = height_ = 0;
    if (path && *path)
        surface_ = readPicture(path, width_, height_);
    return surface_ != nullptr;
}
