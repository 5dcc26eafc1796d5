// Palettes: the shared interface of indexed colour tables (UAbstractPalette), the use-counted screen
// palette (UPalette), the identity palette of true-colour screens (URgbPalette) and the fixed colour
// table of device-independent bitmaps (UDibPalette). Colour values are 0x00RRGGBB.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/values/ucolor.h"

// Owned by whoever made it (the colour space, a bitmap reader); main thread.
class UAbstractPalette : public CmObject {
    OX_ABSTRACT_CLASS(UAbstractPalette, CmObject)
public:
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;

    virtual void realize() = 0;
    // The layer keeps no native palettes: the handle is the palette's own entry table or null.
    virtual const uint32_t* getHandle() = 0;
    virtual uint32_t count() const = 0;
    virtual int32_t countUsed() const = 0;
    virtual bool toColor(uint32_t index, UColor& out) const = 0;
    virtual uint32_t getColor(uint32_t index) const = 0;
    virtual int32_t findColor(uint32_t value) const = 0;
    virtual int32_t findOrAddColor(uint32_t value) = 0;
    virtual int32_t releaseColorValue(uint32_t value) = 0;
    virtual int32_t setColor(uint32_t value, uint32_t index) = 0;
    virtual void setEntry(uint32_t value, uint32_t index, int32_t useCount) = 0;
    virtual int32_t getUseCount(uint32_t index) const = 0;
    virtual int32_t retainColor(uint32_t index) = 0;
    virtual int32_t releaseColor(uint32_t index) = 0;
};

// At most 256 entries; places 0-9 and 246-255 are the screen's static colours, 10-245 are handed out
// by findOrAddColor and counted.
class UPalette : public UAbstractPalette {
    OX_CLASS(UPalette, UAbstractPalette)
public:
    static constexpr uint32_t kMaxEntries = 256;

    UPalette() : UPalette(kMaxEntries) {}
    // More than 256 entries are refused like 0: the palette is left without entries.
    explicit UPalette(uint32_t entries);
    UPalette(const UPalette& other);
    UPalette& operator=(const UPalette&) = delete;

    bool initialize() override;
    bool isValid() const override { return !colors_.empty(); }

    void realize() override;
    const uint32_t* getHandle() override;
    uint32_t count() const override { return count_; }
    int32_t countUsed() const override;
    bool toColor(uint32_t, UColor&) const override { return true; }
    uint32_t getColor(uint32_t index) const override { return index < count_ ? colors_[index] : 0; }
    int32_t findColor(uint32_t value) const override;
    int32_t findOrAddColor(uint32_t value) override;
    int32_t releaseColorValue(uint32_t value) override;
    int32_t setColor(uint32_t value, uint32_t index) override;
    void setEntry(uint32_t value, uint32_t index, int32_t useCount) override;
    int32_t getUseCount(uint32_t index) const override { return index < count_ ? useCounts_[index] : 0; }
    int32_t retainColor(uint32_t index) override;
    int32_t releaseColor(uint32_t index) override;

    bool isDirty() const { return dirty_; }
    // The realized table: what a screen palette would show for each entry (white where never set).
    const std::vector<uint32_t>& getRealized() const { return realized_; }

private:
    uint32_t count_ = 0;
    std::vector<uint32_t> colors_;
    std::vector<int32_t> useCounts_;
    std::vector<uint32_t> realized_;
    bool dirty_ = false;
};

// Every 24-bit colour value is its own index.
class URgbPalette : public UAbstractPalette {
    OX_CLASS(URgbPalette, UAbstractPalette)
public:
    static constexpr uint32_t kColors = 1u << 24;

    URgbPalette() = default;
    URgbPalette(const URgbPalette&) = default;

    void realize() override {}
    const uint32_t* getHandle() override { return nullptr; }
    uint32_t count() const override { return kColors; }
    int32_t countUsed() const override { return static_cast<int32_t>(kColors); }
    bool toColor(uint32_t, UColor&) const override { return true; }
    uint32_t getColor(uint32_t index) const override { return index; }
    int32_t findColor(uint32_t value) const override { return static_cast<int32_t>(value); }
    int32_t findOrAddColor(uint32_t value) override { return static_cast<int32_t>(value); }
    int32_t releaseColorValue(uint32_t) override { return 1; }
    int32_t setColor(uint32_t, uint32_t) override { return 1; }
    void setEntry(uint32_t, uint32_t, int32_t) override {}
    int32_t getUseCount(uint32_t) const override { return 1; }
    int32_t retainColor(uint32_t) override { return 1; }
    int32_t releaseColor(uint32_t) override { return 1; }
};

// The colour table of a bitmap of 8 bits or fewer: fixed entries, no use counts, nothing allocated.
class UDibPalette : public UAbstractPalette {
    OX_CLASS(UDibPalette, UAbstractPalette)
public:
    static constexpr uint32_t kMaxEntries = 256;

    UDibPalette() : UDibPalette(kMaxEntries) {}
    // A count above 256 (more than any bitmap of 8 bits can index) is cut to 256.
    explicit UDibPalette(uint32_t entries);
    UDibPalette(const UDibPalette&) = default;

    void storeColor(uint32_t index, uint32_t value)
    {
        if (index < colors_.size())
            colors_[index] = value & 0xFFFFFF;
    }

    void realize() override {}
    const uint32_t* getHandle() override { return nullptr; }
    uint32_t count() const override { return static_cast<uint32_t>(colors_.size()); }
    int32_t countUsed() const override { return static_cast<int32_t>(colors_.size()); }
    bool toColor(uint32_t index, UColor& out) const override;
    uint32_t getColor(uint32_t index) const override { return index < colors_.size() ? colors_[index] : 0; }
    int32_t findColor(uint32_t value) const override;
    int32_t findOrAddColor(uint32_t) override { return -1; }
    int32_t releaseColorValue(uint32_t) override { return -1; }
    int32_t setColor(uint32_t, uint32_t) override { return 0; }
    void setEntry(uint32_t, uint32_t, int32_t) override {}
    int32_t getUseCount(uint32_t) const override { return 0; }
    int32_t retainColor(uint32_t) override { return 0; }
    int32_t releaseColor(uint32_t) override { return 0; }

private:
    std::vector<uint32_t> colors_;
};
