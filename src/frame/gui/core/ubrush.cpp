// The brush value: shared pattern bitmap, comparison and stored forms.
#include "frame/gui/core/ubrush.h"

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(UBrush, 0)

UBrush::UBrush(UBitmap* bitmap) { setBitmap(bitmap); }

UBrush::UBrush(const UBrush& other)
    : CmObject(other), mode(other.mode), pattern(other.pattern), color(other.color), alpha(other.alpha)
{
    bitmap_ = other.bitmap_;
}

UBrush::~UBrush() { setBitmap(nullptr); }

UBrush& UBrush::assign(const UBrush& other)
{
    color = other.color;
    mode = other.mode;
    pattern = other.pattern;
    alpha = other.alpha;
    bitmap_ = other.bitmap_;
    return *this;
}

void UBrush::setBitmap(UBitmap* value) { bitmap_ = FRef<UBitmap>::retain(value); }

bool UBrush::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf<UBrush>())
        return false;
    const auto* b = static_cast<const UBrush*>(other);
    return color.isEqual(b->color) && mode == b->mode && pattern == b->pattern && alpha == b->alpha;
}

bool UBrush::readFrom(FArchive& archive)
{
    if (!color.readFrom(archive))
        return false;
    FStream& s = *archive.stream;
    if (!s.readInt16(&mode) || !s.readInt16(&pattern) || !s.readFloat(&alpha)) {
        if (archive.error == 0)
            archive.error = FArchive::kBadData;
        return false;
    }
    return archive.error == 0;
}

bool UBrush::writeTo(FArchive& archive)
{
    if (!color.writeTo(archive))
        return false;
    FStream& s = *archive.stream;
    if (!s.writeInt16(mode))
        return false;
    if (!s.writeInt16(pattern))
        return false;
    if (!s.writeFloat(alpha))
        return false;
    return archive.error == 0;
}

bool UBrush::store(FAttributes& attributes)
{
    FRef<FAttributes> colorState = FRef<FAttributes>::adopt(new FAttributes);
    color.store(*colorState);
    attributes.setAttributes("Color", colorState.release());
    attributes.setInt64("Mode", mode);
    attributes.setInt64("Pattern", pattern);
    attributes.setFloat("Alpha", alpha);
    return true;
}

bool UBrush::restore(FAttributes& attributes)
{
    if (FAttributes* colorState = attributes.getAttributes("Color"))
        color.restore(*colorState);
    attributes.getInt16("Mode", &mode);
    attributes.getInt16("Pattern", &pattern);
    attributes.getFloat("Alpha", &alpha);
    return true;
}
