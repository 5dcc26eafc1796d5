// Layered image files: the header, the three skipped sections and the planar merged image, all
// big-endian; lengths and sizes are checked against what the stream holds before use.
#include "frame/gui/controls/upsdfilehandler.h"

#include <algorithm>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/upoint.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(PsdFileHandler, 0)

namespace {

constexpr uint32_t kPsdFileHandlerSignature = 0x38425053; // "8BPS"
// Channel c lands in byte kChannelByte[c] of a stored pixel (blue, green, red, alpha).
constexpr int32_t kChannelByte[4] = {2, 1, 0, 3};

bool registerPsdHandler()
{
    static UTranslatableString description("Photoshop File");
    UGraphicFileHandler::registerFormat(PsdFileHandler::fileType(), description, &PsdFileHandler::detect,
                                        new PsdFileHandler);
    return true;
}

const FInitializer psdInitializer(&registerPsdHandler, "PsdFileHandler");

bool skipForward(FStream& stream, uint32_t length)
{
    if (int64_t(length) > fBytesLeft(stream))
        return false;
    return length == 0 || stream.seek(length, FSeekMode::kCurrent) >= 0;
}

} // namespace

const FFileType& PsdFileHandler::fileType()
{
    static const FFileType type("Photoshop File", "PSD", "psd", "psd", "image/psd");
    return type;
}

const FFileType* PsdFileHandler::detect(const void* bytes, int32_t count)
{
    auto* stream = new FMemoryStream(bytes, count);
    Header header;
    const bool known = readHeader(*stream, header);
    stream->release();
    return known ? &fileType() : nullptr;
}

bool PsdFileHandler::readHeader(FStream& stream, Header& header)
{
    stream.swapBytes = 1;
    uint32_t signature = 0;
    uint16_t version = 0;
    uint8_t reserved[6];
    if (!stream.readUInt32(&signature) || signature != kPsdFileHandlerSignature || !stream.readUInt16(&version) || version != 1 ||
        !stream.readBytes(reserved, 6) || !stream.readInt16(&header.channels) || !stream.readInt32(&header.height) ||
        !stream.readInt32(&header.width) || !stream.readInt16(&header.bitsPerChannel) ||
        !stream.readInt16(&header.colorMode))
        return false;
    return header.colorMode == 3 && header.bitsPerChannel == 8 && header.channels >= 1 && header.channels <= 4 &&
           header.width > 0 && header.height > 0 && header.width <= kMaxSide && header.height <= kMaxSide;
}

bool PsdFileHandler::skipSections(FStream& stream)
{
    for (int i = 0; i < 3; ++i) {
        uint32_t length = 0;
        if (!stream.readUInt32(&length) || !skipForward(stream, length))
            return false;
    }
    return true;
}

bool PsdFileHandler::unpackRow(FStream& stream, uint8_t* row, int32_t width)
{
    int32_t count = 0;
    while (count < width) {
        int8_t h = 0;
        if (!stream.readInt8(&h))
            return false;
        if (h >= 0) {
            const int32_t n = h + 1;
            if (n > width - count || !stream.readBytes(row + count, n))
                return false;
            count += n;
        } else if (h != -128) {
            const int32_t n = 1 - h;
            uint8_t v = 0;
            if (n > width - count || !stream.readUInt8(&v))
                return false;
            std::fill_n(row + count, n, v);
            count += n;
        }
    }
    return true;
}

bool PsdFileHandler::readImageData(FStream& stream, const Header& header, UDIBitmap* bitmap)
{
    const int32_t step = bitmap->getDepth() / 8;
    const int32_t channels = std::min<int32_t>(step, header.channels);
    const size_t stride = static_cast<size_t>(bitmap->getRowBytes());
    uint8_t* bits = bitmap->getBits();
    int16_t compression = -1;
    if (!stream.readInt16(&compression))
        return false;
    std::vector<uint8_t> row(static_cast<size_t>(header.width));
    if (compression == 1) {
        // The table of packed row lengths is not needed: each row unpacks to its width.
        if (!skipForward(stream, uint32_t(header.channels) * uint32_t(header.height) * 2))
            return false;
    } else if (compression == 0) {
        if (int64_t(channels) * header.width * header.height > fBytesLeft(stream))
            return false;
    } else {
        return false;
    }
    for (int32_t c = 0; c < channels; ++c) {
        for (int32_t y = 0; y < header.height; ++y) {
            const bool ok = compression == 1 ? unpackRow(stream, row.data(), header.width)
                                             : stream.readBytes(row.data(), header.width);
            if (!ok)
                return false;
            uint8_t* target = bits + (header.height - 1 - y) * stride + kChannelByte[c];
            for (int32_t x = 0; x < header.width; ++x)
                target[static_cast<size_t>(x) * step] = row[static_cast<size_t>(x)];
        }
    }
    return true;
}

bool PsdFileHandler::readBitmap(UDIBitmap* bitmap, FStream* stream, int32_t)
{
    if (!bitmap || !stream)
        return false;
    Header header;
    if (!readHeader(*stream, header) || !skipSections(*stream))
        return false;
    if (!prepareBitmap(bitmap, UPoint(header.width, header.height), header.channels == 3 ? 24 : 32))
        return false;
    // Pixels with fewer than 4 channels are opaque; the alpha channel, where there is one, replaces it.
    if (bitmap->getDepth() == 32)
        bitmap->setAlpha(255);
    return readImageData(*stream, header, bitmap);
}

bool PsdFileHandler::writeBitmap(UDIBitmap* bitmap, FStream* stream)
{
    if (!bitmap || !stream || bitmap->getDepth() < 24 || !bitmap->getBits())
        return false;
    const int32_t step = bitmap->getDepth() / 8;
    const int32_t width = bitmap->getWidth();
    const int32_t height = bitmap->getHeight();
    const size_t stride = static_cast<size_t>(bitmap->getRowBytes());
    const uint8_t* bits = bitmap->getBits();
    stream->swapBytes = 1;
    const uint8_t reserved[6] = {};
    bool ok = stream->writeUInt32(kPsdFileHandlerSignature) && stream->writeUInt16(1) && stream->writeBytes(reserved, 6) &&
              stream->writeInt16(static_cast<int16_t>(step)) && stream->writeInt32(height) &&
              stream->writeInt32(width) && stream->writeInt16(8) && stream->writeInt16(3) && stream->writeUInt32(0) &&
              stream->writeUInt32(0) && stream->writeUInt32(0) && stream->writeInt16(0);
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int32_t c = 0; ok && c < step; ++c) {
        for (int32_t y = 0; ok && y < height; ++y) {
            const uint8_t* src = bits + (height - 1 - y) * stride + kChannelByte[c];
            for (int32_t x = 0; x < width; ++x)
                row[static_cast<size_t>(x)] = src[static_cast<size_t>(x) * step];
            ok = stream->writeBytes(row.data(), width);
        }
    }
    return ok;
}
