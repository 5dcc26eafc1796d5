// Fuzz target: picture files. The first byte picks the reader: the handler found by the file's first
// bytes (at the depth the file gives, or at 32 bits), or one handler at a time (BMP, PNG, JPEG,
// layered images); then the stored polygon form.
#include "fuzzsupport.h"

#include "frame/gui/controls/ubitmapfilehandler.h"
#include "frame/gui/controls/ugraphicfilehandler.h"
#include "frame/gui/controls/ujpegfilehandler.h"
#include "frame/gui/controls/upngfilehandler.h"
#include "frame/gui/controls/upsdfilehandler.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/upolygon.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

// A small picture with a gradient and translucent corner, so that every writer has pixels to keep.
UDIBitmap* seedPicture()
{
    auto* bitmap = new UDIBitmap(UPoint(7, 5), 32);
    uint8_t* bits = bitmap->getBits();
    const int32_t rowBytes = bitmap->getRowBytes();
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            uint8_t* pixel = bits + y * rowBytes + x * 4; // blue, green, red, alpha
            pixel[0] = 0x40;
            pixel[1] = uint8_t(y * 50);
            pixel[2] = uint8_t(x * 30);
            pixel[3] = x == 0 && y == 0 ? 0x80 : 0xFF;
        }
    return bitmap;
}

void addPictureSeed(const char* name, uint8_t selector, UGraphicFileHandler* handler)
{
    UDIBitmap* bitmap = seedPicture();
    FMemoryStream stream;
    stream.write(&selector, 1);
    if (handler->writeBitmap(bitmap, &stream))
        fuzz::addSeed(name, stream);
    bitmap->release();
    handler->release();
}

} // namespace

void fuzz::makeSeeds()
{
    addPictureSeed("bmp", 2, new UBitmapFileHandler);
    addPictureSeed("png", 3, new PngFileHandler);
    addPictureSeed("jpeg", 4, new JpegFileHandler);
    addPictureSeed("psd", 5, new PsdFileHandler);
    UPolygon polygon;
    polygon.moveTo(UPoint(1, 2));
    polygon.lineTo(UPoint(30, 4));
    polygon.lineTo(UPoint(9, 17));
    FMemoryStream stream;
    const uint8_t selector = 6;
    stream.write(&selector, 1);
    {
        FObjectArchive writer(&stream, true);
        (void)polygon.writeTo(writer);
    }
    addSeed("polygon", stream);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    auto* stream = new FMemoryStream(data + 1, static_cast<int64_t>(size - 1));
    const uint8_t selector = data[0] % 7;
    if (selector <= 1) {
        if (UDIBitmap* bitmap = readBitmapFromStream(stream, selector == 0 ? 0 : 32))
            bitmap->release();
    } else if (selector <= 5) {
        UGraphicFileHandler* handler = nullptr;
        switch (selector) {
        case 2: handler = new UBitmapFileHandler; break;
        case 3: handler = new PngFileHandler; break;
        case 4: handler = new JpegFileHandler; break;
        default: handler = new PsdFileHandler; break;
        }
        auto* bitmap = new UDIBitmap;
        (void)handler->readBitmap(bitmap, stream, 0);
        bitmap->release();
        handler->release();
    } else {
        UPolygon polygon;
        FObjectArchive reader(stream, false);
        (void)polygon.readFrom(reader);
    }
    stream->release();
    return 0;
}
