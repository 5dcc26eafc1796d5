// UGraphicFileHandler: the base of the image file readers and writers, the registry that maps a file
// type to its handler, and loading and saving bitmaps through it.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/storage/ffiletype.h"

class FStream;
class UDIBitmap;
class UDibPalette;
class UPoint;
class UTranslatableString;
class UView;

// One handler per format, created once at start-up and owned by the registry until exit. Main thread.
// Readers fill a UDIBitmap bottom-up (row 0 is the bottom row), blue, green, red (and alpha) bytes.
class UGraphicFileHandler : public FShared {
    OX_ABSTRACT_CLASS(UGraphicFileHandler, FShared)
public:
    // The largest pixel store a reader makes (a 16384 x 16384 picture of 32 bits), so that a header
    // cannot make us allocate without bound.
    static constexpr int64_t kMaxPixelBytes = int64_t(1) << 30;

    // Requested depth 0 is the handler's own choice, else 24 or 32.
    virtual bool readBitmap(UDIBitmap* bitmap, FStream* stream, int32_t depth) = 0;
    virtual bool canWrite() { return false; }
    // A new view of the save options (one reference for the caller), or null when there are none.
    virtual UView* createOptionsView() { return nullptr; }
    virtual bool writeBitmap(UDIBitmap*, FStream*) { return false; }
    // The text of the last failure, or null when the handler keeps none.
    virtual const char* getErrorText() { return nullptr; }

    // The registry owns the handler; false (and the handler released) when the type is there already.
    static bool registerHandler(const FFileType& type, UGraphicFileHandler* handler);
    // Registers the BMP handler, once; every use of the registry calls it first.
    static void initRegistry();
    // What each handler's start-up step does: the type, with its description translated, goes into
    // the list of file types, the detector into the list of signature tests, and the handler (owned
    // from now on) into this registry.
    static void registerFormat(const FFileType& type, UTranslatableString& description,
                               FFileType::Detector detector, UGraphicFileHandler* handler);
    static UGraphicFileHandler* findHandler(const FFileType& type);
    // The registered types in registration order, only those whose handler writes when asked.
    static void collectFileTypes(std::vector<FFileType>& types, bool writableOnly);
    static const FFileType& getBitmapFileType();

    // Sizes the bitmap with cleared pixels; false when the size or depth cannot be made.
    static bool prepareBitmap(UDIBitmap* bitmap, const UPoint& size, int32_t depth);
    // Readers call it last: 32-bit colours are premultiplied by alpha.
    static void finishBitmap(UDIBitmap* bitmap);

protected:
    UGraphicFileHandler() = default;
    UGraphicFileHandler(const UGraphicFileHandler& other) = default;
};

// A new bitmap (one reference for the caller) read from the stream by the handler of the type its
// first bytes show; null when no handler knows them or reading failed. The stream's file type is set
// to what was recognised (BMP when nothing was).
UDIBitmap* readBitmapFromStream(FStream* stream, int32_t depth);
// The same for a file, recognised by its first bytes as well.
UDIBitmap* readBitmapFromFile(const char* path, int32_t depth);
// Writes through the handler of the stream's file type (BMP when none has one). With askOptions the
// handler's options are shown first in the "Image Options" dialog (nothing is written unless the user
// presses OK), and a failure is told in an alert with the handler's error text.
bool writeBitmapToStream(UDIBitmap* bitmap, FStream* stream, bool askOptions = false);
