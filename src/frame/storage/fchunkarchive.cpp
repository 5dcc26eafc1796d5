// Writing and reading chunk archives: the root table, each root's own object archive, and the checks
// that keep a damaged file from being read past its chunks.
#include "frame/storage/fchunkarchive.h"

#include <cstring>

#include "frame/base/cmobject.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"
#include "frame/storage/fstreamerror.h"

namespace {

// Passes everything on to the file's stream and remembers any write or seek that came up short,
// including those inside objects' own writeTo, whose answers the object archive does not consult.
class CheckedStream : public FStream {
public:
    explicit CheckedStream(FStream& inner) : inner_(inner) { swapBytes = inner.swapBytes; }

    int32_t read(void* buffer, int32_t count) override { return inner_.read(buffer, count); }
    int32_t write(const void* buffer, int32_t count) override
    {
        const int32_t written = inner_.write(buffer, count);
        if (written != count)
            failed = true;
        return written;
    }
    int64_t seek(int64_t position, FSeekMode mode) override
    {
        const int64_t result = inner_.seek(position, mode);
        if (result < 0)
            failed = true;
        return result;
    }
    int64_t getPosition() override { return inner_.getPosition(); }
    void rewind() override { inner_.rewind(); }
    void flush() override { inner_.flush(); }

    bool failed = false;

private:
    FStream& inner_;
};

} // namespace

FChunkArchive::FChunkArchive(FStream* stream) : stream_(stream) {}

FChunkArchive::~FChunkArchive() = default;

bool FChunkArchive::addRoot(const char* name, CmObject* object)
{
    if (!name || !object)
        return false;
    FChunkRootEntry entry;
    entry.name = name;
    entry.className = object->getClassName();
    entry.object = object;
    roots_.push_back(std::move(entry));
    return true;
}

bool FChunkArchive::writeRootHeader(FStream& stream, const FChunkRootEntry& entry)
{
    const auto nameLength = static_cast<int32_t>(entry.name.size());
    const auto classLength = static_cast<int32_t>(entry.className.size());
    return stream.writeLong(nameLength) && (nameLength == 0 || stream.writeBytes(entry.name.data(), nameLength)) &&
           stream.writeLong(classLength) && (classLength == 0 || stream.writeBytes(entry.className.data(), classLength));
}

bool FChunkArchive::write(uint32_t formType)
{
    if (roots_.empty() || !stream_)
        return false;
    CheckedStream stream(*stream_);
    chunks_ = std::make_unique<FChunkStream>(&stream);
    bool ok = chunks_->beginForm(formType, 0);
    for (const FChunkRootEntry& entry : roots_) {
        if (!ok)
            break;
        ok = chunks_->beginChunk(kRootId, 0) && writeRootHeader(stream, entry) && chunks_->endChunk() &&
             chunks_->beginChunk(kArchiveId, 0);
        if (!ok)
            break;
        {
            // Each root has its own tables and offsets, so its chunk can be read alone.
            FObjectArchive archive(&stream, true);
            ok = archive.writeObject(entry.object, true) && archive.error == 0;
        }
        ok = ok && chunks_->endChunk();
    }
    const int64_t end = stream.getPosition();
    ok = ok && chunks_->endForm() && stream.seek(end, FSeekMode::kSet) == end;
    // Buffered bytes are passed on here; a failure there shows only in the streams' error state.
    stream.flush();
    chunks_.reset();
    return ok && !stream.failed && !fStreamHasError(stream_);
}

bool FChunkArchive::readText(FStream& stream, int32_t& remaining, std::string& text)
{
    int32_t length = 0;
    if (remaining < 4 || !stream.readLong(&length))
        return false;
    remaining -= 4;
    // The length comes from the file: it must fit in what is left of the chunk.
    if (length < 0 || length > remaining)
        return false;
    text.assign(static_cast<size_t>(length), '\0');
    if (length > 0 && !stream.readBytes(text.data(), length))
        return false;
    remaining -= length;
    return true;
}

bool FChunkArchive::readRootHeader(int32_t chunkSize, FChunkRootEntry& entry)
{
    int32_t remaining = chunkSize;
    return readText(*stream_, remaining, entry.name) && readText(*stream_, remaining, entry.className);
}

bool FChunkArchive::open(uint32_t formType)
{
    roots_.clear();
    chunks_ = std::make_unique<FChunkStream>(stream_);
    uint32_t storedType = 0;
    int32_t formSize = 0;
    if (!stream_ || !chunks_->readFormHeader(&storedType, &formSize) || storedType != formType || formSize < 0) {
        chunks_.reset();
        return false;
    }
    // The form may not claim more bytes than the stream holds.
    const int64_t end = stream_->seek(0, FSeekMode::kEnd);
    if (end >= 0 && formSize > end - 12) {
        chunks_.reset();
        return false;
    }
    formEnd_ = 12 + static_cast<int64_t>(formSize);
    bool ok = stream_->seek(12, FSeekMode::kSet) == 12;
    int64_t position = 12;
    while (ok && position < formEnd_) {
        uint32_t id = 0;
        int32_t size = 0;
        // Every chunk lies wholly inside the form; a negative or overlong size ends the reading.
        ok = formEnd_ - position >= 8 && chunks_->readChunkHeader(&id, &size) && size >= 0 &&
             size <= formEnd_ - position - 8;
        if (!ok)
            break;
        const int64_t chunkEnd = position + 8 + size;
        if (id == kRootId) {
            FChunkRootEntry entry;
            ok = readRootHeader(size, entry);
            entry.dataPosition = chunkEnd;
            if (ok)
                roots_.push_back(std::move(entry));
        }
        ok = ok && stream_->seek(chunkEnd, FSeekMode::kSet) == chunkEnd;
        position = chunkEnd;
    }
    if (!ok) {
        roots_.clear();
        chunks_.reset();
    }
    return ok;
}

CmObject* FChunkArchive::readRoot(const char* name)
{
    if (!chunks_)
        return nullptr;
    const int32_t index = findRoot(name);
    if (index < 0)
        return nullptr;
    FChunkRootEntry& entry = roots_[static_cast<size_t>(index)];
    uint32_t id = 0;
    int32_t size = 0;
    if (entry.dataPosition + 8 > formEnd_ || stream_->seek(entry.dataPosition, FSeekMode::kSet) != entry.dataPosition ||
        !chunks_->readChunkHeader(&id, &size) || size < 0 || size > formEnd_ - entry.dataPosition - 8) {
        chunks_.reset();
        return nullptr;
    }
    FObjectArchive archive(stream_, false);
    entry.object = archive.readObject(entry.className.c_str(), true);
    return entry.object;
}

const char* FChunkArchive::getRootName(int32_t index) const
{
    return index >= 0 && index < countRoots() ? roots_[static_cast<size_t>(index)].name.c_str() : nullptr;
}

const char* FChunkArchive::getRootClassName(int32_t index) const
{
    return index >= 0 && index < countRoots() ? roots_[static_cast<size_t>(index)].className.c_str() : nullptr;
}

int32_t FChunkArchive::findRoot(const char* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

FChunkRootEntry* FChunkArchive::getRootEntry(int32_t index)
{
    return index >= 0 && index < countRoots() ? &roots_[static_cast<size_t>(index)] : nullptr;
}
