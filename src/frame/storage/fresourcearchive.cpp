// The resource archive: opening (header line, trailer, engine, directory), reading compressed entries
// through the engine, and the file type, detector and handler registered at start-up.
#include "frame/storage/fresourcearchive.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/base/fuid.h"
#include "frame/storage/fcompressionengine.h"
#include "frame/storage/fcompressionstream.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fresourceentry.h"
#include "frame/storage/fstreamproxy.h"
#include "frame/storage/fvfshandler.h"

OX_REGISTER_CLASS(FResourceArchive, 0)
OX_REGISTER_CLASS(FResourceEntry, 0)

namespace {

// Folders nested deeper than this are taken for a damaged directory.
constexpr int32_t kMaxDepth = 256;
// The smallest record: three integers and the name's zero byte.
constexpr int32_t kMinRecordSize = 13;

// Reads the directory's little-endian fields from memory, never past its end.
class DirectoryReader {
public:
    explicit DirectoryReader(const std::vector<char>& bytes) : bytes_(bytes) {}

    bool int32(int32_t& value)
    {
        if (bytes_.size() - at_ < 4)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
        value = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
        at_ += 4;
        return true;
    }
    // A zero-terminated name of at most kMaxNameLength characters.
    bool name(CmCString& text)
    {
        const size_t limit = std::min(bytes_.size() - at_, size_t(FResourceArchive::kMaxNameLength) + 1);
        const void* end = std::memchr(bytes_.data() + at_, 0, limit);
        if (!end)
            return false;
        const size_t length = static_cast<const char*>(end) - (bytes_.data() + at_);
        text.assign(bytes_.data() + at_, static_cast<int32_t>(length));
        at_ += length + 1;
        return true;
    }

private:
    const std::vector<char>& bytes_;
    size_t at_ = 0;
};

// Reads records into the folder until its end-of-folder marker (or the count runs out). Every file's
// data must lie between the header line and the directory.
bool readEntries(DirectoryReader& in, FFileArchiveNode* folder, int32_t& remaining, int32_t depth, int64_t dataEnd)
{
    while (remaining > 0) {
        auto holder = std::make_unique<FResourceEntry>(false);
        FResourceEntry* entry = holder.get();
        if (!in.int32(entry->flags) || !in.int32(entry->offset) || !in.int32(entry->storedSize))
            return false;
        entry->uncompressedSize = entry->storedSize;
        if ((entry->flags & FResourceEntry::kCompressed) && !in.int32(entry->uncompressedSize))
            return false;
        if (!in.name(entry->name))
            return false;
        --remaining;
        if (entry->isFolder()) {
            if (entry->name.compare("..") == 0)
                return true;
            if (depth >= kMaxDepth || !readEntries(in, entry, remaining, depth + 1, dataEnd))
                return false;
        } else if (entry->offset < FResourceArchive::kHeaderSize || entry->storedSize < 0 ||
                   entry->uncompressedSize < 0 || entry->offset + static_cast<int64_t>(entry->storedSize) > dataEnd) {
            return false;
        }
        folder->addChild(entry);
        holder.release();
    }
    return true;
}

const FFileType* detectArchive(const void* bytes, int32_t count)
{
    if (count < FResourceArchive::kHeaderSize ||
        std::memcmp(bytes, FResourceArchive::kHeader, FResourceArchive::kHeaderSize) != 0)
        return nullptr;
    return &FResourceArchive::getFileType();
}

FFileSystem* openArchive(FPath* path)
{
    if (!path || !path->isKindOf<FNPath>())
        return nullptr;
    auto* archive = new FResourceArchive(static_cast<FNPath*>(path));
    if (!archive->open()) {
        archive->release();
        return nullptr;
    }
    return archive;
}

FInitializer gResourceArchiveInitializer(FResourceArchive::registerFormat, "FResourceArchive");

} // namespace

FResourceArchive::FResourceArchive(FNPath* path) : FFileArchive(path) {}

FResourceArchive::FResourceArchive(const FResourceArchive& other) : FFileArchive(other) {}

FResourceArchive::~FResourceArchive()
{
    close();
}

const FFileType& FResourceArchive::getFileType()
{
    static const FFileType type("Quillmark Resource File", "QRFF", "qrf", "qrf");
    return type;
}

bool FResourceArchive::registerFormat()
{
    static bool registered = false;
    if (registered)
        return true;
    registered = true;
    FFileType::registerType(getFileType());
    FFileType::registerDetector(detectArchive);
    FVfsHandler::registerHandler(getFileType(), openArchive);
    return true;
}

FFileArchiveNode* FResourceArchive::createNode(bool isFolder)
{
    return new FResourceEntry(isFolder);
}

bool FResourceArchive::createEngine(const FUID* id)
{
    if (engine_) {
        engine_->release();
        engine_ = nullptr;
    }
    FComponentRegistry* registry = FComponentRegistry::get();
    if (!registry)
        return false;
    CmObject* instance = id ? registry->createInstanceByID(nullptr, *id)
                            : registry->createInstanceAt(nullptr, FCompressionEngine::kCategory, 0);
    if (instance && instance->isKindOf<FCompressionEngine>())
        engine_ = static_cast<FCompressionEngine*>(instance);
    else if (instance)
        instance->release();
    return engine_ != nullptr;
}

bool FResourceArchive::open()
{
    // Nothing of an earlier opening (engine, entries) carries over.
    close();
    if (!FFileArchive::open())
        return false;
    stream_->swapBytes = 0;
    const int64_t fileSize = stream_->seek(0, FSeekMode::kEnd);
    char header[kHeaderSize];
    stream_->rewind();
    if (fileSize < kHeaderSize + 16 || !stream_->readBytes(header, kHeaderSize) ||
        std::memcmp(header, kHeader, kHeaderSize) != 0) {
        close();
        return false;
    }
    int32_t directorySize = 0;
    int32_t count = 0;
    int32_t trailerSize = 0;
    char tag[4];
    if (stream_->seek(fileSize - 16, FSeekMode::kSet) != fileSize - 16 || !stream_->readInt32(&directorySize) ||
        !stream_->readInt32(&count) || !stream_->readInt32(&trailerSize) || !stream_->readBytes(tag, 4) ||
        (std::memcmp(tag, "QRFF", 4) != 0 && std::memcmp(tag, "QRF2", 4) != 0) ||
        (trailerSize != 16 && trailerSize != 48) || fileSize < kHeaderSize + trailerSize) {
        close();
        return false;
    }
    if (trailerSize == 48) {
        char idText[33] = {};
        FUID id;
        if (stream_->seek(fileSize - 48, FSeekMode::kSet) != fileSize - 48 || !stream_->readBytes(idText, 32)) {
            close();
            return false;
        }
        id.fromString(idText); // a text that is no id leaves it empty, which no engine has
        if (!createEngine(&id)) {
            close();
            return false;
        }
    }
    const int64_t directoryStart = fileSize - trailerSize - static_cast<int64_t>(directorySize);
    if (directorySize < 0 || count < 0 || directoryStart < kHeaderSize || count > directorySize / kMinRecordSize ||
        !readDirectory(directoryStart, directorySize, count)) {
        close();
        return false;
    }
    return true;
}

bool FResourceArchive::readDirectory(int64_t start, int32_t size, int32_t count)
{
    // The size was checked against the file, so the block is no larger than what is there.
    std::vector<char> bytes(static_cast<size_t>(size));
    if (stream_->seek(start, FSeekMode::kSet) != start || (size > 0 && !stream_->readBytes(bytes.data(), size)))
        return false;
    setRoot(createNode(true));
    DirectoryReader reader(bytes);
    int32_t remaining = count;
    if (!readEntries(reader, root_, remaining, 0, start)) {
        setRoot(nullptr);
        return false;
    }
    return true;
}

bool FResourceArchive::close()
{
    if (engine_) {
        engine_->release();
        engine_ = nullptr;
    }
    return FFileArchive::close();
}

FStream* FResourceArchive::openStream(FPath* path, int32_t access, int32_t* error, CmObject* errorObject)
{
    FFileArchiveNode* node = (access & kWrite) || !stream_ ? nullptr : findNode(path);
    // A rewritten or deleted entry is the base's: the cache copy, or nothing.
    if (!node || node->isFolder() || node->isDeleted() || node->isCached() ||
        !static_cast<FResourceEntry*>(node)->isCompressed())
        return FFileArchive::openStream(path, access, error, errorObject);
    auto* entry = static_cast<FResourceEntry*>(node);
    if (!engine_ || entry->offset < 0 || entry->storedSize <= 0)
        return nullptr;
    auto* window = new FStreamProxy(stream_, entry->offset, entry->storedSize);
    auto* stream = new FCompressionStream(window, engine_);
    if (!stream->beginDecompression(entry->uncompressedSize)) {
        stream->release();
        window->release();
        return nullptr;
    }
    return stream;
}

bool FResourceArchive::closeStream(FStream* stream, int32_t* error, CmObject* errorObject)
{
    if (stream && stream->isKindOf<FCompressionStream>()) {
        FStream* window = static_cast<FCompressionStream*>(stream)->getInnerStream();
        if (window && window->isKindOf<FStreamProxy>() && static_cast<FStreamProxy*>(window)->getSource() == stream_) {
            stream->release();
            return FFileArchive::closeStream(window, error, errorObject);
        }
    }
    return FFileArchive::closeStream(stream, error, errorObject);
}

int64_t FResourceArchive::getStreamSize(FStream* stream)
{
    if (stream && stream->isKindOf<FCompressionStream>()) {
        auto* compression = static_cast<FCompressionStream*>(stream);
        FStream* window = compression->getInnerStream();
        if (window && window->isKindOf<FStreamProxy>() && static_cast<FStreamProxy*>(window)->getSource() == stream_)
            return compression->getUncompressedSize();
    }
    return FFileArchive::getStreamSize(stream);
}
