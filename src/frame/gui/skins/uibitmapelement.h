// UIBitmapElement: a picture element of a skin (bitmap, film strip, section) that can hold its
// picture already decoded, as a compiled skin carries it; and the pixel record of that form.
#pragma once

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/skins/uielement.h"

class FStream;

// Owned by its parent element. The decoded picture is the file's pixels before the element's mask
// and frame layout are applied; the description copies it when it resolves the element. Main thread.
class UIBitmapElement : public UIElement {
public:
    explicit UIBitmapElement(int32_t type) : UIElement(type) {}

    // Null when the picture is read from the skin's files instead.
    UDIBitmap* getDecoded() const { return decoded_.get(); }
    // Takes over the caller's reference (null: none).
    void setDecoded(UDIBitmap* bitmap) { decoded_ = FRef<UDIBitmap>::adopt(bitmap); }

    // The base fields, then "RBMP" and the pixel record when a decoded picture is held, else 0.
    [[nodiscard]] bool writeBinary(FStream& stream) const override;
    [[nodiscard]] bool readBinary(FStream& stream) override;

private:
    FRef<UDIBitmap> decoded_;
};

// Largest side and pixel store a pixel record may claim: a cache is outside data.
inline constexpr int32_t kMaxRecordSide = 16384;
inline constexpr int64_t kMaxRecordBytes = int64_t(64) << 20;

// Width, height, bits per pixel, byte count (row bytes x height), then the pixel bytes.
[[nodiscard]] bool writeBitmapRecord(FStream& stream, UDIBitmap& bitmap);
// A new bitmap (one reference for the caller), or null: a side outside 1..16384, a depth other than
// 24 or 32, a byte count that is not the bitmap's row bytes x height, or bytes that do not all arrive.
[[nodiscard]] UDIBitmap* readBitmapRecord(FStream& stream);
