// Skin bitmaps: looking the name up in the skin at once and after every skin change, and passing
// every operation to what was found.
#include "frame/gui/skins/uskinbitmap.h"

#include "frame/base/fclass.h"
#include "platform/draw/drawsurface.h"

OX_REGISTER_CLASS(USkinBitmap, 0)
OX_REGISTER_CLASS(USkinBitmapCollection, 0)

USkinBitmap::USkinBitmap(const char* name) : skinName_(name) { skinChanged(); }

USkinBitmap::USkinBitmap(const USkinBitmap& other)
    : UBitmap(), USkinListener(), resolved_(other.resolved_), skinName_(other.skinName_)
{
}

USkinBitmap::~USkinBitmap() = default;

void USkinBitmap::skinChanged()
{
    UIWizard* wizard = UIWizard::getExisting();
    if (!wizard)
        return;
    resolved_ = FRef<UBitmap>::retain(wizard->getDescription()->getBitmap(skinName_, true));
}

void USkinBitmap::setTransparentColor(int32_t rgb)
{
    if (resolved_)
        resolved_->setTransparentColor(rgb);
}

void USkinBitmap::clearTransparentColor()
{
    if (resolved_)
        resolved_->clearTransparentColor();
}

bool USkinBitmap::copyFromDevice(UPhysicalDrawDevice* device, const URect& deviceRect, const URect& bitmapRect,
                                 int32_t mode)
{
    return resolved_ && resolved_->copyFromDevice(device, deviceRect, bitmapRect, mode);
}

bool USkinBitmap::copyFromBitmap(UBitmap* source, const URect& sourceRect, const URect& destRect, int32_t mode)
{
    return resolved_ && resolved_->copyFromBitmap(source, sourceRect, destRect, mode);
}

bool USkinBitmap::draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode)
{
    return resolved_ && resolved_->draw(device, source, dest, mode);
}

// ---- collections

USkinBitmapCollection::USkinBitmapCollection(const USkinBitmapCollection& other)
    : UBitmapCollection(), USkinListener(), resolved_(other.resolved_), skinName_(other.skinName_)
{
}

USkinBitmapCollection::~USkinBitmapCollection() = default;

bool USkinBitmapCollection::addBitmap(UBitmap* bitmap)
{
    if (resolved_)
        return resolved_->addBitmap(bitmap);
    if (bitmap)
        bitmap->release(); // nowhere to keep it: the reference handed over is given back
    return false;
}

void USkinBitmapCollection::skinChanged()
{
    UIWizard* wizard = UIWizard::getExisting();
    if (!wizard)
        return;
    resolved_ = FRef<UBitmapCollection>::retain(wizard->getDescription()->getBitmapCollection(skinName_));
}
