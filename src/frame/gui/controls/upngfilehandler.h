// PngFileHandler: PNG files read into 32-bit bitmaps with alpha and written as RGB or RGBA images,
// optionally interlaced, through libpng.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ugraphicfilehandler.h"

class UValue;

// Owned by the handler registry; a copy shares the interlace option. Main thread.
class PngFileHandler : public UGraphicFileHandler {
    OX_CLASS(PngFileHandler, UGraphicFileHandler)
public:
    // The largest width and height read, so that a header cannot ask for an unbounded picture.
    static constexpr uint32_t kMaxSide = 16384;

    PngFileHandler();
    PngFileHandler(const PngFileHandler& other);
    PngFileHandler& operator=(const PngFileHandler&) = delete;
    ~PngFileHandler() override;

    // Index 0 is the interlace option (non-zero writes Adam7 images); others null.
    UValue* getOption(int32_t index) const { return index == 0 ? interlaced_.get() : nullptr; }

    // Any PNG becomes a 32-bit bitmap, premultiplied; the requested depth is ignored.
    bool readBitmap(UDIBitmap* bitmap, FStream* stream, int32_t depth) override;
    bool canWrite() override { return true; }
    // A titled frame with the "Interlaced" check box where the scheme makes check boxes.
    UView* createOptionsView() override;
    // 24-bit bitmaps as RGB, 32-bit ones as RGBA with straight alpha, with a "Software" text chunk.
    bool writeBitmap(UDIBitmap* bitmap, FStream* stream) override;
    const char* getErrorText() override { return errorText_.getText(); }
    const char* getWarningText() const { return warningText_.getText(); }

    static const FFileType& fileType();
    static const FFileType* detect(const void* bytes, int32_t count);

    // Called by the library's callbacks.
    void setError(const char* message) { errorText_.assign(message); }
    void setWarning(const char* message) { warningText_.assign(message); }

private:
    CmCString errorText_;
    CmCString warningText_;
    FRef<UValue> interlaced_;
};
