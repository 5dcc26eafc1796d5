// UBitmapResource, a numbered picture the program ships, and UBitmapFile, a picture read from a file;
// both read their pixels only when first needed (resources) or when loaded (files).
#pragma once

#include <cstdint>

#include "frame/gui/core/ubitmap.h"

// Reference counted like every bitmap. Picture id N is the file bitmaps/N.png in the program's
// resources; a missing or unreadable picture leaves the bitmap without pixels. Main thread.
class UBitmapResource : public UBitmap {
    OX_CLASS(UBitmapResource, UBitmap)
public:
    UBitmapResource() = default;
    // Only the low 16 bits of the id name the picture.
    explicit UBitmapResource(int32_t id) : id_(id & 0xFFFF) {}
    UBitmapResource(const UBitmapResource& other) : UBitmap(), id_(other.id_) {}

    int32_t getId() const { return id_; }
    // The size is known once the pixels were asked for; these ask for them.
    URect getBounds() const override;
    int32_t getWidth() const override;
    int32_t getHeight() const override;
    platform::DrawSurface* getHandle() override;
    bool createHandle() override { return getHandle() != nullptr; }
    // Answers true whether or not there was a picture to draw.
    bool draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode) override;

private:
    int32_t id_ = 0;
    bool tried_ = false;
};

// Reference counted like every bitmap. Reads PNG pictures; without a picture it has no pixels, no
// size, and draws the black outline. Main thread.
class UBitmapFile : public UBitmap {
    OX_CLASS(UBitmapFile, UBitmap)
public:
    UBitmapFile() = default;
    explicit UBitmapFile(const char* path) { load(path); }
    UBitmapFile(const UBitmapFile& other) : UBitmap(other) {}

    // Drops the picture and key colour held before; answers whether a picture was read.
    bool load(const char* path);
    platform::DrawSurface* getHandle() override { return surface_.get(); }
    bool createHandle() override { return surface_ != nullptr; }
};

// The largest side of a picture read from a resource or a file.
constexpr int32_t kMaxPictureSide = 16384;
