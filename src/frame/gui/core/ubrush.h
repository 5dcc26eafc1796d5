// UBrush: how areas are filled (colour, mode, pattern number, optional pattern bitmap, alpha).
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/values/ucolor.h"

// A value held by devices, views and skins; copied freely. Copies share the pattern bitmap, each
// holding one reference to it. Main thread.
class UBrush : public CmObject {
    OX_CLASS(UBrush, CmObject)
public:
    UBrush() : color(1) {}
    explicit UBrush(int standardIndex) : color(standardIndex) {}
    explicit UBrush(const UColor& color) : color(color) {}
    explicit UBrush(UBitmap* bitmap);
    UBrush(const UBrush& other);
    UBrush& operator=(const UBrush& other) { return assign(other); }
    ~UBrush() override;

    UBrush& assign(const UBrush& other);
    const UColor& getColor() const { return color; }
    void setBitmap(UBitmap* value);
    UBitmap* getBitmap() const { return bitmap_.get(); }

    bool isEqual(const CmObject* other) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    int16_t mode = 0;
    int16_t pattern = 1;
    UColor color;
    float alpha = 1.0f;

private:
    FRef<UBitmap> bitmap_;
};
