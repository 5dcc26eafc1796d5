// JpegFileHandler: JPEG files decoded into 24- or 32-bit bitmaps and written as baseline JPEG at the
// quality the settings store keeps, through libjpeg.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ugraphicfilehandler.h"

class UIntValue;
class UValue;

// Owned by the handler registry; a copy shares the quality value. The first handler made is the one
// whose quality the settings store loads and saves. Main thread.
class JpegFileHandler : public UGraphicFileHandler {
    OX_CLASS(JpegFileHandler, UGraphicFileHandler)
public:
    static constexpr uint32_t kMaxSide = 16384;

    JpegFileHandler();
    JpegFileHandler(const JpegFileHandler& other);
    JpegFileHandler& operator=(const JpegFileHandler&) = delete;
    ~JpegFileHandler() override;

    // Index 0 is the quality (0 to 100); others null.
    UValue* getOption(int32_t index) const;

    // Requested depth 32 gives opaque 32-bit pixels, anything else 24 bits.
    bool readBitmap(UDIBitmap* bitmap, FStream* stream, int32_t depth) override;
    bool canWrite() override { return true; }
    // A titled frame with a quality slider where the scheme makes sliders.
    UView* createOptionsView() override;
    // 24- and 32-bit bitmaps (the alpha byte is dropped); smaller depths are refused.
    bool writeBitmap(UDIBitmap* bitmap, FStream* stream) override;
    // The library's message of the last failure; never null.
    const char* getErrorText() override { return errorText_.getText(); }
    const char* getWarningText() const { return warningText_.getText(); }

    // "Quality" in section "JpegFileHandler" of the settings store, for the settings instance.
    static void loadSettings();
    static void saveSettings();
    static JpegFileHandler* getSettingsInstance();

    static const FFileType& fileType();
    // JPEG when the four bytes at offset 6 are "JFIF" or "Exif".
    static const FFileType* detect(const void* bytes, int32_t count);

    void setError(const char* message) { errorText_.assign(message); }
    void setWarning(const char* message) { warningText_.assign(message); }

private:
    template <int32_t depth>
    bool decode(UDIBitmap* bitmap, FStream* stream);

    FRef<UIntValue> quality_;
    CmCString errorText_;
    CmCString warningText_;
};
