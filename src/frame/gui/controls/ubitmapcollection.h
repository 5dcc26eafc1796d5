// UBitmapCollection: a numbered set of bitmaps with one selected (the states or frames of a control),
// and USkinBitmapCollection, which stands for the skin's collection of a name across skin changes.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/gui/skins/uiwizard.h"

class UBitmap;

// Reference counted; owns one reference to each of its bitmaps. Main thread.
class UBitmapCollection : public FShared {
    OX_CLASS(UBitmapCollection, FShared)
public:
    UBitmapCollection() = default;
    // Resource bitmaps of count ids from the first, the first selected.
    UBitmapCollection(int32_t firstId, int32_t count);
    // Resource bitmaps of the ids up to the terminating 0, the first selected.
    explicit UBitmapCollection(const int32_t* ids);
    // Takes over the caller's reference to the bitmap and selects it.
    explicit UBitmapCollection(UBitmap* bitmap);
    UBitmapCollection(const UBitmapCollection& other);
    ~UBitmapCollection() override;

    virtual bool isAvailable() const { return true; }
    virtual bool addResource(int32_t id);
    // Takes over the caller's reference.
    virtual bool addBitmap(UBitmap* bitmap);
    // Null outside the list.
    virtual bool select(int32_t index);
    virtual int32_t getCount() const { return static_cast<int32_t>(bitmaps_.size()); }
    // Not retained for the caller.
    virtual UBitmap* getAt(int32_t index) const;
    virtual UBitmap* getCurrent() const { return current_; }

private:
    std::vector<UBitmap*> bitmaps_;
    UBitmap* current_ = nullptr;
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
