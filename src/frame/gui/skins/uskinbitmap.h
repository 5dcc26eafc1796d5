// USkinBitmap and USkinBitmapCollection: stand for the current skin's bitmap or bitmap collection of
// a name and follow the skin when it changes.
#pragma once

#include "frame/base/fref.h"
#include "frame/gui/controls/ubitmapcollection.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/skins/uiwizard.h"

// Reference counted like every bitmap; keeps one reference to the skin's bitmap. The name is not
// copied: the creator keeps it alive (normally a constant). Without a skin bitmap of the name it has
// no size and draws nothing. Main thread.
class USkinBitmap : public UBitmap, public USkinListener {
    OX_CLASS(USkinBitmap, UBitmap)
public:
    USkinBitmap() = default;
    explicit USkinBitmap(const char* name);
    USkinBitmap(const USkinBitmap& other);
    ~USkinBitmap() override;

    void skinChanged() override;
    UBitmap* getResolved() const { return resolved_.get(); }

    bool isAvailable() const override { return static_cast<bool>(resolved_); }
    platform::DrawSurface* getHandle() override { return resolved_ ? resolved_->getHandle() : nullptr; }
    URect getBounds() const override { return resolved_ ? resolved_->getBounds() : URect(); }
    int32_t getWidth() const override { return resolved_ ? resolved_->getWidth() : 0; }
    int32_t getHeight() const override { return resolved_ ? resolved_->getHeight() : 0; }
    int32_t getDepth() const override { return resolved_ ? resolved_->getDepth() : 0; }
    void setTransparentColor(int32_t rgb) override;
    using UBitmap::setTransparentColor;
    void clearTransparentColor() override;
    bool hasTransparentColor() const override { return resolved_ && resolved_->hasTransparentColor(); }
    int32_t getTransparentColor() const override { return resolved_ ? resolved_->getTransparentColor() : -1; }
    bool createHandle() override { return resolved_ && resolved_->createHandle(); }
    bool copyFromDevice(UPhysicalDrawDevice* device, const URect& deviceRect, const URect& bitmapRect,
                        int32_t mode) override;
    bool copyFromBitmap(UBitmap* source, const URect& sourceRect, const URect& destRect, int32_t mode) override;
    UBitmap* createSubBitmap(const URect& part) override { return resolved_ ? resolved_->createSubBitmap(part) : nullptr; }
    bool draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode) override;
    bool setSize(const UPoint& size) override { return resolved_ && resolved_->setSize(size); }

private:
    FRef<UBitmap> resolved_;
    const char* skinName_ = nullptr;
};

// Resolved at each skin change (not when made): every operation goes to the skin's collection of the
// name, and answers false, 0 or null while the skin has none. Keeps one reference to it. The name is
// not copied: the creator keeps it alive (normally a constant).
class USkinBitmapCollection : public UBitmapCollection, public USkinListener {
    OX_CLASS(USkinBitmapCollection, UBitmapCollection)
public:
    USkinBitmapCollection() = default;
    explicit USkinBitmapCollection(const char* name) : skinName_(name) {}
    USkinBitmapCollection(const USkinBitmapCollection& other);
    ~USkinBitmapCollection() override;

    void skinChanged() override;

    bool isAvailable() const override { return static_cast<bool>(resolved_); }
    bool addResource(int32_t id) override { return resolved_ && resolved_->addResource(id); }
    bool addBitmap(UBitmap* bitmap) override;
    bool select(int32_t index) override { return resolved_ && resolved_->select(index); }
    int32_t getCount() const override { return resolved_ ? resolved_->getCount() : 0; }
    UBitmap* getAt(int32_t index) const override { return resolved_ ? resolved_->getAt(index) : nullptr; }
    UBitmap* getCurrent() const override { return resolved_ ? resolved_->getCurrent() : nullptr; }

private:
    FRef<UBitmapCollection> resolved_;
    const char* skinName_ = nullptr;
};
