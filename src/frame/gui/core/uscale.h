// UScale: the layout of numbered items along one axis (rows, lanes): a default size, single items
// with their own size, and a zoom factor between two limits carried by a 0..10000 position value;
// UZoomValue: the same zoom law in an integer value for controls that need only the factor.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/values/uvalue.h"

// Shared (reference counted); main thread. Owns its position value; a clone shares it. Announces
// change 1 after each change of zoom, default size or item sizes while notification is on.
//
// Items are numbered from 1 in the item operations (getItemPosition, getItemAt, setItemSize);
// the row views index from 0 through getPosition (index) and getIndexAt.
class UScale : public FShared {
    OX_CLASS(UScale, FShared)
public:
    // Zoom applies to sizes and positions.
    static constexpr uint16_t kZoomSizes = 0x2;

    UScale() : UScale(1.0, 0.0, 1.0) {}
    UScale(double zoom, double minZoom, double maxZoom);
    UScale(const UScale& other);
    UScale& operator=(const UScale&) = delete;
    ~UScale() override;

    // The position value moved by a bound control: the zoom follows it.
    void update(CmObject* sender, int32_t code) override;

    int32_t getOwnerValue() const { return ownerValue_; }
    void setOwnerValue(int32_t value) { ownerValue_ = value; }
    int32_t getOwnerValue2() const { return ownerValue2_; }
    void setOwnerValue2(int32_t value) { ownerValue2_ = value; }
    void setNotify(bool notify) { notify_ = notify; }
    void setFlags(uint16_t flags) { flags_ = flags; }
    uint16_t getFlags() const { return flags_; }

    // Clamped to the limits; the position value follows with a square-root law.
    void setZoom(double zoom);
    double getZoom() const { return zoom_; }
    double getMinZoom() const { return minZoom_; }
    double getMaxZoom() const { return maxZoom_; }
    // Ignored unless minimum < maximum and different from the current limits.
    void setZoomRange(double minimum, double maximum);
    // The position value, with the scale as its target; not retained for the caller.
    UValue* getZoomValue();

    void setDefaultSize(int32_t size);
    // The default size, zoomed when kZoomSizes is set.
    int32_t getDefaultSize() const;
    // An item's own size: replaces it, or inserts the item (later items move up by one).
    void setItemSize(int32_t item, int32_t size, int32_t unused = 0);
    // Removes an item: its own size goes, later items move down by one. True when it had one.
    bool removeItem(int32_t item);
    void clearItemSizes();
    int32_t getExceptionCount() const { return static_cast<int32_t>(exceptions_.size()); }
    // The own size of the i-th item that has one (in item order), zoomed with kZoomSizes; 0 for an
    // index out of range.
    int32_t getExceptionSize(int32_t index) const;
    // The end of item n (the sum of the sizes of items 1..n). Always true.
    bool getItemPosition(int32_t item, int32_t& position, int32_t* unused = nullptr) const;
    bool getPosition(int32_t item, int32_t& position) const { return getItemPosition(item, position); }
    // The number of items wholly before the position; false only past the last item of own size.
    bool getItemAt(int32_t position, int32_t& count) const;

    int32_t zoom(int32_t value) const { return static_cast<int32_t>(value * zoom_); }
    int32_t zoom(double value) const { return static_cast<int32_t>(value * zoom_); }
    // A zoom of 0 (allowed by a minimum of 0) unzooms to 0 rather than dividing by it.
    int32_t unzoom(int32_t value) const { return zoom_ > 0 ? static_cast<int32_t>(value / zoom_) : 0; }
    int32_t unzoom(double value) const { return zoom_ > 0 ? static_cast<int32_t>(value / zoom_) : 0; }

    // Row views (indexes from 0): the default size as drawn (zoom applied, at least 1).
    void setDefaultStep(int32_t step) { setDefaultSize(step); }
    int32_t getDefaultStep() const;
    int64_t getPosition(int64_t index) const { return index * getDefaultStep(); }
    // The index whose span holds the position (negative positions give negative indexes).
    int32_t getIndexAt(int64_t position) const;

private:
    struct Exception {
        int32_t item;
        int32_t size;
    };
    void notify();
    // The index of the pair of the item, or where it would go (found false).
    size_t find(int32_t item, bool& found) const;

    std::vector<Exception> exceptions_;
    bool notify_ = false;
    int32_t ownerValue_ = 0;
    int32_t ownerValue2_ = 0;
    int32_t defaultSize_ = 20;
    double zoom_ = 1.0;
    double minZoom_ = 0.0;
    double maxZoom_ = 1.0;
    FRef<UIntValue> position_; // owned (shared with clones)
    uint16_t flags_ = 0;
};

// An integer value 0..10000 that stands for a zoom factor between two limits (square-root law).
// Shared; main thread.
class UZoomValue : public UIntValue {
    OX_CLASS(UZoomValue, UIntValue)
public:
    UZoomValue() : UZoomValue(1.0, 10) {}
    UZoomValue(double minZoom, int32_t maxZoom);

    void setZoom(double zoom);
    double getZoom() const { return zoom_; }
    void setZoomRange(double minimum, double maximum);
    // A position: the zoom follows it.
    void setValue(int32_t value) override;

private:
    void applyZoom(double zoom, bool force);

    double zoom_ = 1.0;
    double minZoom_ = 1.0;
    double maxZoom_ = 10.0;
};
