// The compiled form of skin elements: the fields of plain, view and picture elements, and the pixel
// record that carries a decoded picture.
#include <cstring>

#include "frame/base/cmcstring.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/skins/uibitmapelement.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/storage/fstream.h"

namespace {

// "RBMP" as the 32-bit value whose little-endian bytes spell it.
constexpr int32_t kPixelsMarker = 0x504d4252;
// More attributes than any tag of a skin has: a larger count is damage.
constexpr int32_t kMaxAttributes = 4096;

bool writeText(FStream& stream, const char* text) { return CmCString(text).write(stream); }

bool readText(FStream& stream, std::string& out)
{
    CmCString text;
    if (!text.read(stream))
        return false;
    out = text.getText();
    return true;
}

bool writeAttributeList(FStream& stream, const UIAttributeList& list)
{
    if (!stream.writeInt32(list.count()))
        return false;
    for (int32_t i = 0; i < list.count(); ++i)
        if (!writeText(stream, list.nameAt(i)) || !writeText(stream, list.valueAt(i)))
            return false;
    return true;
}

bool readAttributeList(FStream& stream, UIAttributeList& list)
{
    int32_t count = 0;
    if (!stream.readInt32(&count) || count > kMaxAttributes)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string name, value;
        if (!readText(stream, name) || !readText(stream, value))
            return false;
        list.set(name.c_str(), value.c_str());
    }
    return true;
}

// Bytes left from the stream's position to its end; -1 when the stream cannot tell.
int64_t remainingBytes(FStream& stream)
{
    const int64_t position = stream.getPosition();
    const int64_t end = stream.seek(0, FSeekMode::kEnd);
    if (position < 0 || end < position || stream.seek(position, FSeekMode::kSet) != position)
        return -1;
    return end - position;
}

} // namespace

// ---- plain elements: name and attributes as the tag gave them (translated, paths with '\')

bool UIElement::writeBinary(FStream& stream) const
{
    return writeText(stream, name_.c_str()) && writeAttributeList(stream, attributes_);
}

bool UIElement::readBinary(FStream& stream)
{
    std::string name;
    if (!readText(stream, name))
        return false;
    name_ = name;
    // Set directly, not through readAttributes: the texts were translated when the skin was read.
    attributes_.clear();
    return readAttributeList(stream, attributes_);
}

// ---- view elements

bool UIViewTemplate::writeBinary(FStream& stream) const
{
    return UIElement::writeBinary(stream) && stream.writeInt32(left_) && stream.writeInt32(top_) &&
           stream.writeInt32(width_) && stream.writeInt32(height_) && stream.writeInt32(attach_) &&
           writeText(stream, sizeExpression_.c_str());
}

bool UIViewTemplate::readBinary(FStream& stream)
{
    const bool read = UIElement::readBinary(stream) && stream.readInt32(&left_) && stream.readInt32(&top_) &&
                      stream.readInt32(&width_) && stream.readInt32(&height_) && stream.readInt32(&attach_) &&
                      readText(stream, sizeExpression_);
    clampRect();
    return read;
}

// ---- picture elements

bool UIBitmapElement::writeBinary(FStream& stream) const
{
    if (!UIElement::writeBinary(stream))
        return false;
    if (!decoded_)
        return stream.writeInt32(0);
    return stream.writeInt32(kPixelsMarker) && writeBitmapRecord(stream, *decoded_);
}

bool UIBitmapElement::readBinary(FStream& stream)
{
    int32_t marker = 0;
    if (!UIElement::readBinary(stream) || !stream.readInt32(&marker))
        return false;
    // Any other marker means no pixels follow.
    if (marker != kPixelsMarker)
        return true;
    UDIBitmap* bitmap = readBitmapRecord(stream);
    setDecoded(bitmap);
    return bitmap != nullptr;
}

bool writeBitmapRecord(FStream& stream, UDIBitmap& bitmap)
{
    const int64_t bytes = int64_t(bitmap.getRowBytes()) * bitmap.getHeight();
    if (bytes <= 0 || bytes > kMaxRecordBytes)
        return false;
    return stream.writeInt32(bitmap.getWidth()) && stream.writeInt32(bitmap.getHeight()) &&
           stream.writeInt32(bitmap.getDepth()) && stream.writeInt32(static_cast<int32_t>(bytes)) &&
           stream.writeBytes(bitmap.getBits(), static_cast<int32_t>(bytes));
}

UDIBitmap* readBitmapRecord(FStream& stream)
{
    int32_t width = 0, height = 0, depth = 0, count = 0;
    if (!stream.readInt32(&width) || !stream.readInt32(&height) || !stream.readInt32(&depth) || !stream.readInt32(&count))
        return nullptr;
    if (width <= 0 || height <= 0 || width > kMaxRecordSide || height > kMaxRecordSide || (depth != 24 && depth != 32))
        return nullptr;
    // The claimed size must be exactly the picture's, and present, before anything is allocated.
    const int64_t bytes = int64_t(UDIBitmap::rowBytesOf(width, depth)) * height;
    if (bytes != count || bytes > kMaxRecordBytes)
        return nullptr;
    const int64_t left = remainingBytes(stream);
    if (left >= 0 && left < bytes)
        return nullptr;
    auto bitmap = FRef<UDIBitmap>::adopt(new UDIBitmap);
    if (!bitmap->createPixels(UPoint(width, height), depth, kMaxRecordBytes) || bitmap->getRowBytes() * int64_t(height) != bytes ||
        !stream.readBytes(bitmap->getBits(), count))
        return nullptr;
    return bitmap.release();
}
