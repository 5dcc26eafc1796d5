// The image handler registry, and bitmaps read and written through the handler of their file type.
#include "frame/gui/controls/ugraphicfilehandler.h"

#include <algorithm>
#include <utility>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/ubitmapfilehandler.h"
#include "frame/gui/controls/uimageoptionsdialog.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fstream.h"

OX_UNREGISTERED_CLASS(UGraphicFileHandler)

namespace {

// The registry owns its handlers and releases them at exit.
struct Registry {
    std::vector<std::pair<FFileType, UGraphicFileHandler*>> entries;
    ~Registry()
    {
        for (auto& entry : entries)
            entry.second->release();
    }
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

bool UGraphicFileHandler::registerHandler(const FFileType& type, UGraphicFileHandler* handler)
{
    if (!handler)
        return false;
    auto& entries = registry().entries;
    if (std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == type; })) {
        handler->release();
        return false;
    }
    entries.emplace_back(type, handler);
    return true;
}

void UGraphicFileHandler::registerFormat(const FFileType& type, UTranslatableString& description,
                                         FFileType::Detector detector, UGraphicFileHandler* handler)
{
    FFileType translated(type);
    translated.setDescription(description.getText());
    FFileType::registerType(translated);
    FFileType::registerDetector(detector);
    registerHandler(translated, handler);
}

void UGraphicFileHandler::initRegistry()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static UTranslatableString description("Bitmap File");
    registerFormat(getBitmapFileType(), description, &UBitmapFileHandler::detect, new UBitmapFileHandler);
}

const FFileType& UGraphicFileHandler::getBitmapFileType() { return UBitmapFileHandler::fileType(); }

UGraphicFileHandler* UGraphicFileHandler::findHandler(const FFileType& type)
{
    initRegistry();
    for (auto& entry : registry().entries)
        if (entry.first == type)
            return entry.second;
    return nullptr;
}

void UGraphicFileHandler::collectFileTypes(std::vector<FFileType>& types, bool writableOnly)
{
    initRegistry();
    for (auto& entry : registry().entries)
        if (!writableOnly || entry.second->canWrite())
            types.push_back(entry.first);
}

bool UGraphicFileHandler::prepareBitmap(UDIBitmap* bitmap, const UPoint& size, int32_t depth)
{
    return bitmap && bitmap->createPixels(size, depth, kMaxPixelBytes);
}

void UGraphicFileHandler::finishBitmap(UDIBitmap* bitmap)
{
    if (bitmap && bitmap->getDepth() == 32)
        bitmap->premultiplyAlpha();
}

UDIBitmap* readBitmapFromStream(FStream* stream, int32_t depth)
{
    UGraphicFileHandler::initRegistry();
    if (!stream)
        return nullptr;
    uint8_t head[1024];
    const int32_t got = stream->read(head, sizeof head);
    stream->rewind();
    const FFileType* type = got > 0 ? FFileType::detect(head, got) : nullptr;
    stream->setFileType(type ? *type : UGraphicFileHandler::getBitmapFileType());
    UGraphicFileHandler* handler = type ? UGraphicFileHandler::findHandler(*type) : nullptr;
    if (!handler)
        return nullptr;
    auto* bitmap = new UDIBitmap;
    if (!handler->readBitmap(bitmap, stream, depth)) {
        // A failed read leaves no half-filled picture behind.
        bitmap->release();
        return nullptr;
    }
    return bitmap;
}

UDIBitmap* readBitmapFromFile(const char* path, int32_t depth)
{
    auto* stream = new FFileStream(FFileStream::kRead);
    UDIBitmap* bitmap = nullptr;
    if (path && stream->open(path))
        bitmap = readBitmapFromStream(stream, depth);
    stream->release();
    return bitmap;
}

bool writeBitmapToStream(UDIBitmap* bitmap, FStream* stream, bool askOptions)
{
    if (!bitmap || !stream)
        return false;
    UGraphicFileHandler* handler = UGraphicFileHandler::findHandler(stream->getFileType());
    if (!handler)
        handler = UGraphicFileHandler::findHandler(UGraphicFileHandler::getBitmapFileType());
    if (!handler)
        return false;
    if (askOptions) {
        if (UView* view = handler->createOptionsView()) {
            auto* dialog = new UImageOptionsDialog(view);
            dialog->runModal();
            const bool accepted = dialog->isAccepted();
            dialog->release();
            if (!accepted)
                return false;
        }
    }
    const bool written = handler->writeBitmap(bitmap, stream);
    if (!written && askOptions) {
        const char* text = handler->getErrorText();
        if (text && *text)
            UAlert::show(text);
    }
    return written;
}
