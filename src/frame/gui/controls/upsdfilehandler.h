// PsdFileHandler: the flattened image of layered image files (version 1, RGB, 8 bits a channel), read
// raw or run-length packed and written raw.
#pragma once

#include <cstdint>

#include "frame/gui/controls/ugraphicfilehandler.h"

// Owned by the handler registry; keeps no state between reads. Main thread.
class PsdFileHandler : public UGraphicFileHandler {
    OX_CLASS(PsdFileHandler, UGraphicFileHandler)
public:
    static constexpr int32_t kMaxSide = 16384;

    PsdFileHandler() = default;
    PsdFileHandler(const PsdFileHandler& other) = default;

    // 3 channels give a 24-bit bitmap, 1, 2 or 4 a 32-bit one whose alpha (channel 3) is taken as
    // it stands; the requested depth is ignored.
    bool readBitmap(UDIBitmap* bitmap, FStream* stream, int32_t depth) override;
    bool canWrite() override { return true; }
    // 3 channels from a 24-bit bitmap, 4 from a 32-bit one, uncompressed.
    bool writeBitmap(UDIBitmap* bitmap, FStream* stream) override;

    struct Header {
        int16_t channels = 0;
        int32_t height = 0;
        int32_t width = 0;
        int16_t bitsPerChannel = 0;
        int16_t colorMode = 0;
    };
    // Reads and checks the header: version 1, RGB, 8 bits, 1 to 4 channels and a size we can hold.
    static bool readHeader(FStream& stream, Header& header);
    // Unpacks one PackBits row of exactly width bytes; a packet running past the row fails.
    static bool unpackRow(FStream& stream, uint8_t* row, int32_t width);

    static const FFileType& fileType();
    static const FFileType* detect(const void* bytes, int32_t count);

private:
    static bool skipSections(FStream& stream);
    static bool readImageData(FStream& stream, const Header& header, UDIBitmap* bitmap);
};
