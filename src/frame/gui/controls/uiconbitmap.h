// UIconBitmap: a bitmap showing one of the system's icons (question, exclamation, information) or an
// icon picture given to it, rendered over standard colour 15, which it keys out when drawn.
#pragma once

#include <cstdint>

#include "frame/gui/core/ubitmap.h"

// Reference counted like every bitmap; owns its copy of the icon. It answers to its class as a
// plain bitmap. Main thread.
class UIconBitmap : public UBitmap {
public:
    static constexpr int32_t kQuestion = 0;
    static constexpr int32_t kExclamation = 1;
    static constexpr int32_t kInformation = 2;
    // The size of the system's icons, taken where a size is 0.
    static constexpr int32_t kDefaultSize = 32;

    // A system icon of that kind at the size; another kind gives no icon and no rendered pixels.
    UIconBitmap(const UPoint& size, int32_t kind);
    // The same at the icon's own size.
    explicit UIconBitmap(int32_t kind);
    // Icons stored inside files do not exist here: a bitmap of the size without an icon.
    UIconBitmap(const UPoint& size, const char* path, int32_t index);
    // A copy of the given icon picture (the caller keeps its own), at its size.
    explicit UIconBitmap(UBitmap* icon);
    UIconBitmap(const UIconBitmap& other);
    UIconBitmap& operator=(const UIconBitmap&) = delete;
    ~UIconBitmap() override;

    bool hasIcon() const { return icon_ != nullptr; }
    // The whole bitmap draws the icon itself, stretched to the destination; a part of it draws the
    // rendered pixels with the background keyed out.
    bool draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode) override;

private:
    void adopt(UBitmap* picture);
    void render();

    UDIBitmap* icon_ = nullptr;
};
