// UBitmapCollection: a numbered set of bitmaps with one selected (the states or frames of a control);
// USkinBitmapCollection (skins) is the one that follows the skin.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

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
