// Bitmap collections: filling from resource ids and bitmaps, and selecting.
#include "frame/gui/controls/ubitmapcollection.h"

#include "frame/base/fclass.h"
#include "frame/gui/controls/ubitmapresource.h"
#include "frame/gui/core/ubitmap.h"
#include "platform/draw/drawsurface.h"

OX_REGISTER_CLASS(UBitmapCollection, 0)

UBitmapCollection::UBitmapCollection(int32_t firstId, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        addResource(firstId + i);
    select(0);
}

UBitmapCollection::UBitmapCollection(const int32_t* ids)
{
    for (; ids && *ids; ++ids)
        addResource(*ids);
    select(0);
}

UBitmapCollection::UBitmapCollection(UBitmap* bitmap)
{
    addBitmap(bitmap);
    select(0);
}

UBitmapCollection::UBitmapCollection(const UBitmapCollection& other) : FShared(other), bitmaps_(other.bitmaps_)
{
    for (UBitmap* bitmap : bitmaps_)
        bitmap->retain();
    current_ = other.current_;
}

UBitmapCollection::~UBitmapCollection()
{
    for (UBitmap* bitmap : bitmaps_)
        bitmap->release();
}

bool UBitmapCollection::addResource(int32_t id) { return addBitmap(new UBitmapResource(id)); }

bool UBitmapCollection::addBitmap(UBitmap* bitmap)
{
    if (bitmap)
        bitmaps_.push_back(bitmap);
    return true;
}

bool UBitmapCollection::select(int32_t index)
{
    current_ = getAt(index);
    return true;
}

UBitmap* UBitmapCollection::getAt(int32_t index) const
{
    return index >= 0 && index < getCount() ? bitmaps_[static_cast<size_t>(index)] : nullptr;
}
