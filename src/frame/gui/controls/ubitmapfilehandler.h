// UBitmapFileHandler: reads uncompressed BMP files of 4, 8, 16 and 24 bits and writes 24-bit ones;
// the registry's fallback handler.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/gui/controls/ugraphicfilehandler.h"

// Owned by the handler registry. Main thread.
class UBitmapFileHandler : public UGraphicFileHandler {
    OX_CLASS(UBitmapFileHandler, UGraphicFileHandler)
public:
    UBitmapFileHandler() = default;
    UBitmapFileHandler(const UBitmapFileHandler& other) = default;

    bool readBitmap(UDIBitmap* bitmap, FStream* stream, int32_t depth) override;
    bool canWrite() override { return true; }
    bool writeBitmap(UDIBitmap* bitmap, FStream* stream) override;
    // The message of the last failure, kept until the next one; never null.
    const char* getErrorText() override { return errorText_.getText(); }

    // Bytes of one file row: 4-bit rows take half a byte a pixel, others whole bytes (so 1-bit gives
    // 0), rounded up to whole 32-bit words; the depth is capped at 24.
    static int32_t fileRowBytes(int32_t depth, int32_t width);
    static const FFileType& fileType();
    // The BMP type when the bytes start with "BM".
    static const FFileType* detect(const void* bytes, int32_t count);

private:
    struct Info {
        int32_t width = 0;
        int32_t height = 0;
        int32_t depth = 0;
        std::vector<uint32_t> palette; // 0x00RRGGBB
        int32_t rowBytes = 0;
        std::vector<uint8_t> row;
    };
    bool readHeader(FStream& stream, Info& info);
    bool readRow(FStream& stream, Info& info, uint8_t* target, int32_t targetDepth);
    bool fail(const char* message);

    CmCString errorText_;
};
