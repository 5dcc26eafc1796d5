// BMP files: the header variants of 12, 40 and 64 bytes, colour tables, and rows bottom-up padded to
// 32-bit words; every size in the header is checked against the bytes the stream still holds.
#include "frame/gui/controls/ubitmapfilehandler.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/upoint.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(UBitmapFileHandler, 0)

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr int32_t kFileHeaderBytes = 14;

} // namespace

const FFileType& UBitmapFileHandler::fileType()
{
    static const FFileType type("Bitmap File", "BMP", "bmp", "bmp", "image/bitmap");
    return type;
}

const FFileType* UBitmapFileHandler::detect(const void* bytes, int32_t count)
{
    const auto* b = static_cast<const uint8_t*>(bytes);
    return count >= 2 && b[0] == 'B' && b[1] == 'M' ? &fileType() : nullptr;
}

int32_t UBitmapFileHandler::fileRowBytes(int32_t depth, int32_t width)
{
    if (depth > 24)
        depth = 24;
    const int64_t bytes = depth == 4 ? (int64_t(width) + 1) / 2 : int64_t(width) * (depth / 8);
    const int64_t rounded = (bytes + 3) & ~int64_t(3);
    return rounded > INT32_MAX ? 0 : static_cast<int32_t>(rounded);
}

bool UBitmapFileHandler::fail(const char* message)
{
    errorText_.assign(message);
    return false;
}

bool UBitmapFileHandler::readHeader(FStream& stream, Info& info)
{
    uint8_t head[kFileHeaderBytes];
    if (stream.read(head, kFileHeaderBytes) != kFileHeaderBytes || head[0] != 'B' || head[1] != 'M')
        return fail("'BM' signature not found!");
    const uint32_t dataOffset = le32(head + 10);
    uint8_t info40[64] = {};
    if (stream.read(info40, 4) != 4)
        return fail("Invalid info header size!");
    const uint32_t headerSize = le32(info40);
    if (headerSize != 12 && headerSize != 40 && headerSize != 64)
        return fail("Invalid info header size!");
    if (stream.read(info40 + 4, int32_t(headerSize) - 4) != int32_t(headerSize) - 4)
        return fail("The file ends inside its header!");
    uint32_t colorsUsed = 0;
    if (headerSize == 12) {
        info.width = le16(info40 + 4);
        info.height = le16(info40 + 6);
        info.depth = le16(info40 + 10);
    } else {
        info.width = static_cast<int32_t>(le32(info40 + 4));
        info.height = static_cast<int32_t>(le32(info40 + 8));
        info.depth = le16(info40 + 14);
        if (le32(info40 + 16) != 0)
            return fail("Bitmap decompression not supported!");
        colorsUsed = le32(info40 + 32);
    }
    // Top-down files (negative height) and empty pictures are not read.
    if (info.width <= 0 || info.height <= 0)
        return fail("Invalid bitmap size!");
    if (info.depth != 4 && info.depth != 8 && info.depth != 16 && info.depth != 24)
        return fail("Bit depth not supported!");
    info.rowBytes = fileRowBytes(info.depth, info.width);
    if (info.rowBytes == 0)
        return fail("Invalid bitmap size!");

    int64_t gap = int64_t(dataOffset) - headerSize - kFileHeaderBytes;
    if (info.depth <= 8) {
        const uint32_t entrySize = headerSize == 12 ? 3 : 4;
        const uint32_t maxColors = 1u << info.depth;
        if (headerSize == 12 || colorsUsed == 0)
            colorsUsed = maxColors;
        if (colorsUsed > maxColors)
            return fail("Invalid colour table!");
        uint8_t table[256 * 4];
        const int32_t tableBytes = int32_t(colorsUsed * entrySize);
        if (stream.read(table, tableBytes) != tableBytes)
            return fail("The file ends inside its colour table!");
        info.palette.resize(colorsUsed);
        for (uint32_t i = 0; i < colorsUsed; ++i) {
            const uint8_t* e = table + i * entrySize;
            info.palette[i] = uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
        }
        gap -= tableBytes;
    }
    if (gap < 0)
        return fail("Invalid pixel data offset!");
    // The rows must all be there before the picture is allocated.
    const int64_t left = fBytesLeft(stream);
    if (gap > left || int64_t(info.rowBytes) * info.height > left - gap)
        return fail("The file is shorter than its pixels!");
    if (gap > 0 && stream.seek(gap, FSeekMode::kCurrent) < 0)
        return fail("Invalid pixel data offset!");
    info.row.assign(static_cast<size_t>(info.rowBytes), 0);
    return true;
}

bool UBitmapFileHandler::readRow(FStream& stream, Info& info, uint8_t* target, int32_t targetDepth)
{
    if (stream.read(info.row.data(), info.rowBytes) != info.rowBytes)
        return fail("The file is shorter than its pixels!");
    const uint8_t* src = info.row.data();
    const int32_t step = targetDepth / 8;
    auto put = [&](int32_t x, uint32_t rgb) {
        uint8_t* p = target + static_cast<size_t>(x) * step;
        p[0] = static_cast<uint8_t>(rgb);
        p[1] = static_cast<uint8_t>(rgb >> 8);
        p[2] = static_cast<uint8_t>(rgb >> 16);
        if (step == 4)
            p[3] = 255;
    };
    auto color = [&](uint32_t index) { return index < info.palette.size() ? info.palette[index] : 0u; };
    for (int32_t x = 0; x < info.width; ++x) {
        switch (info.depth) {
        case 4: {
            const uint8_t byte = src[x / 2];
            put(x, color(x % 2 ? byte & 0x0F : byte >> 4));
            break;
        }
        case 8:
            put(x, color(src[x]));
            break;
        case 16: {
            // 5 bits each of red, green and blue, widened to 8 bits.
            const uint16_t v = le16(src + 2 * x);
            auto widen = [](uint32_t c) { return (c << 3) | (c >> 2); };
            put(x, widen((v >> 10) & 31) << 16 | widen((v >> 5) & 31) << 8 | widen(v & 31));
            break;
        }
        default:
            put(x, uint32_t(src[3 * x + 2]) << 16 | uint32_t(src[3 * x + 1]) << 8 | src[3 * x]);
            break;
        }
    }
    return true;
}

bool UBitmapFileHandler::readBitmap(UDIBitmap* bitmap, FStream* stream, int32_t depth)
{
    if (!bitmap || !stream)
        return false;
    const int16_t swap = stream->swapBytes;
    stream->swapBytes = 0;
    Info info;
    bool ok = readHeader(*stream, info);
    if (ok) {
        // Our bitmaps hold 24 or 32 bits: indexed and 16-bit pixels become 24-bit colours.
        if (depth != 32)
            depth = 24;
        ok = prepareBitmap(bitmap, UPoint(info.width, info.height), depth);
        if (!ok)
            fail("The picture is too large!");
    }
    if (ok) {
        uint8_t* bits = bitmap->getBits();
        const int32_t rowBytes = bitmap->getRowBytes();
        for (int32_t y = 0; ok && y < info.height; ++y)
            ok = readRow(*stream, info, bits + static_cast<size_t>(y) * rowBytes, depth);
        if (ok)
            finishBitmap(bitmap);
    }
    stream->swapBytes = swap;
    return ok;
}

bool UBitmapFileHandler::writeBitmap(UDIBitmap* bitmap, FStream* stream)
{
    if (!bitmap || !stream)
        return false;
    const int32_t depth = bitmap->getDepth();
    if (depth < 24)
        return fail("Bit depth must be true color!");
    const int32_t width = bitmap->getWidth();
    const int32_t height = bitmap->getHeight();
    const uint8_t* bits = bitmap->getBits();
    const int32_t rowBytes = fileRowBytes(24, width);
    const int64_t imageBytes = int64_t(rowBytes) * height;
    if (!bits || imageBytes + 54 > UINT32_MAX)
        return fail("The picture is too large!");

    uint8_t header[54] = {'B', 'M'};
    put32(header + 2, uint32_t(imageBytes + 54));
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, uint32_t(width));
    put32(header + 22, uint32_t(height));
    header[26] = 1;
    header[28] = 24;
    put32(header + 34, uint32_t(imageBytes));
    // Every write is checked: a full disk must not pass for a saved picture.
    bool ok = stream->write(header, sizeof header) == int32_t(sizeof header);
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes), 0);
    const int32_t sourceRowBytes = bitmap->getRowBytes();
    const int32_t step = depth / 8;
    for (int32_t y = 0; ok && y < height; ++y) {
        const uint8_t* src = bits + static_cast<size_t>(y) * sourceRowBytes;
        for (int32_t x = 0; x < width; ++x)
            std::memcpy(&row[static_cast<size_t>(x) * 3], src + static_cast<size_t>(x) * step, 3);
        ok = stream->write(row.data(), rowBytes) == rowBytes;
    }
    return ok ? true : fail("The file could not be written!");
}
