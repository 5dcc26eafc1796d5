// UPen: how lines and outlines are drawn (raster mode, solid or dotted, width, colour).
#pragma once

#include <cstdint>

#include "frame/values/ucolor.h"

// A value held by devices and skins and copied freely. Main thread.
class UPen : public CmObject {
    OX_CLASS(UPen, CmObject)
public:
    static constexpr int16_t kModeCopy = 0;
    static constexpr int16_t kModeMerge = 1;
    static constexpr int16_t kModeNotXor = 2;

    UPen() = default;
    explicit UPen(int standardColor) : color(standardColor) {}
    explicit UPen(const UColor& color) : color(color) {}
    UPen(const UPen&) = default;
    UPen& operator=(const UPen&) = default;

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    int16_t mode = 0;
    int16_t style = 0; // 0 solid, otherwise dotted
    int32_t width = 1;
    UColor color;
    float alpha = 1.0f; // carried and stored; drawing ignores it
    bool flag = false;  // carried and stored; drawing ignores it
};
