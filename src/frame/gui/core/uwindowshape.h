// Window outlines: the shape interface a window holds, the plain region shape (also the opaque part
// of a bitmap) and the composed shape that cuts the window's rectangle with regions placed like views.
#pragma once

#include <cstdint>

#include "frame/base/cmpluginterface.h"
#include "frame/gui/core/urect.h"
#include "frame/gui/core/uview.h"
#include "platform/draw/pixelregion.h"

class UBitmap;
class UColor;
class UWindow;

// {6E3C1A52-7B0D-4F1B-9C1E-2A55D0F3B7A1}: the shape interface's id.
inline constexpr uint8_t kWindowShapeIID[16] = {0x52, 0x1A, 0x3C, 0x6E, 0x0D, 0x7B, 0x1B, 0x4F,
                                                0x9C, 0x1E, 0x2A, 0x55, 0xD0, 0xF3, 0xB7, 0xA1};

// Reference counted through the interface (born with 1, held by its creator); each shape counts as one
// live interface object while it exists. Main thread.
class UWindowShape : public IUnknown {
public:
    int32_t queryInterface(const uint8_t* iid, void** object) override;
    uint32_t addRef() override { return ++count_; }
    uint32_t release() override;
    // Gives the window its outline.
    virtual void applyTo(UWindow* window) = 0;
    // The window changed its size.
    virtual void windowResized(UWindow* window) = 0;

protected:
    UWindowShape();
    virtual ~UWindowShape();

private:
    uint32_t count_ = 1;
};

// An area of pixels; without one (empty default) the window keeps its rectangle.
class URegion : public UWindowShape {
public:
    enum Op { kUnion = 0, kIntersect = 1, kXor = 2, kDiff = 3 };

    URegion() = default;
    explicit URegion(const URect& rect);
    // Every pixel of the bitmap except those of the transparent colour.
    URegion(UBitmap* bitmap, const UColor& color);

    bool hasRegion() const { return hasRegion_; }
    const platform::PixelRegion& getPixels() const { return region_; }
    // A copy of the area (with `copy`), or the region itself.
    URegion* getHandle(bool copy);
    void combine(const URegion* other, int32_t op);
    URect getBounds() const;
    void offset(int32_t dx, int32_t dy);
    bool contains(const UPoint& point) const;

    void applyTo(UWindow* window) override;
    void windowResized(UWindow*) override {}

protected:
    ~URegion() override = default;

private:
    platform::PixelRegion region_;
    bool hasRegion_ = false;
};

// A view that stands for one region inside a composed shape: it follows the container's edges by
// its attachment. Holds one reference to its region. Reports the class name "UView".
class URegionView : public UView {
public:
    explicit URegionView(URegion* region) : region_(region) {}
    ~URegionView() override;
    URegion* getRegion() const { return region_; }

private:
    URegion* region_;
};

class UWindowShapeComposer : public UWindowShape {
public:
    UWindowShapeComposer();

    // Takes over the caller's reference to the region. Flags 0x400 and 0x800 pin it to the right and
    // bottom edges; `offset` moves it further.
    void addRegion(URegion* region, int32_t flags, const UPoint* offset);
    UView* getContainer() const { return container_; }

    void applyTo(UWindow* window) override;
    void windowResized(UWindow* window) override { applyTo(window); }

protected:
    ~UWindowShapeComposer() override;

private:
    UView* container_;
};
