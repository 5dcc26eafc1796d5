// The block archive reader: block headers and their class tables, object slots and bounded bodies.
#include "frame/storage/fblockarchive.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/storage/freadlimit.h"

OX_REGISTER_CLASS(FClassEntry, 0)
OX_REGISTER_CLASS(FReadStream, 0)

// ---- FReadStream ----

FReadStream::FReadStream(FStream* underlying, int32_t limit)
    : underlying_(underlying), limit_(std::max(limit, 0))
{
    if (underlying)
        swapBytes = underlying->swapBytes;
}

FReadStream::~FReadStream()
{
    char scratch[64];
    while (underlying_ && count_ < limit_) {
        const int32_t want = std::min<int32_t>(limit_ - count_, sizeof scratch);
        const int32_t got = underlying_->read(scratch, want);
        if (got <= 0)
            break; // the data end early: nothing more to skip
        count_ += got;
    }
}

int32_t FReadStream::read(void* buffer, int32_t count)
{
    if (!underlying_ || count <= 0)
        return 0;
    if (static_cast<int64_t>(count_) + count <= limit_) {
        const int32_t got = underlying_->read(buffer, count);
        if (got > 0)
            count_ += got;
        return got;
    }
    // Past the end of the body: what remains of it, then zeros, so that a newer field reads as 0.
    std::memset(buffer, 0, static_cast<size_t>(count));
    const int32_t remaining = std::max(limit_ - count_, 0);
    if (remaining > 0)
        underlying_->read(buffer, remaining);
    count_ = limit_;
    return count;
}

int32_t FReadStream::write(const void*, int32_t) { return 0; }

int64_t FReadStream::seek(int64_t position, FSeekMode mode) { return underlying_ ? underlying_->seek(position, mode) : -1; }

int64_t FReadStream::getPosition() { return underlying_ ? underlying_->getPosition() : 0; }

void FReadStream::rewind()
{
    if (underlying_)
        underlying_->rewind();
}

void FReadStream::addCount(int64_t count)
{
    count_ = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(count_) + count, 0, limit_));
}

// ---- FBlockArchive ----

namespace {

bool isCounted(const CmObject& object) { return object.isKindOf<FShared>() || object.isKindOf<FThreadShared>(); }

} // namespace

FBlockArchive::FBlockArchive(FStream* stream, bool writing)
    : FArchive(stream, writing), underlying_(stream), classes_(256, 24)
{
    classes_.ownership = CmOwnership::kOwns;
}

FBlockArchive::~FBlockArchive()
{
    for (auto object = objects_.rbegin(); object != objects_.rend(); ++object)
        if (*object)
            (*object)->release();
}

CmObject* FBlockArchive::fail()
{
    setError(kUnresolved);
    return nullptr;
}

FClassEntry* FBlockArchive::classAt(int32_t index) const
{
    return index >= 0 && index < classes_.getCount() ? static_cast<FClassEntry*>(classes_.at(index)) : nullptr;
}

bool FBlockArchive::readClassRecords(int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<char[]> name(stream->readNewString());
        int32_t fixedSize = 0;
        int16_t classVersion = 0;
        if (!name || !stream->readLong(&fixedSize) || !stream->readInt16(&classVersion))
            return false;
        auto* entry = new FClassEntry;
        entry->name = name.get();
        entry->fixedSize = fixedSize;
        entry->version = classVersion;
        classes_.add(entry); // the table owns it
    }
    return true;
}

bool FBlockArchive::skipOldClassRecords(int32_t count, int64_t* headerSize)
{
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<char[]> name(stream->readNewString());
        int16_t unused[3];
        if (!name || !stream->readInt16Array(unused, 3))
            return false;
        *headerSize += FStream::getStringSize(name.get()) + 6;
    }
    return true;
}

bool FBlockArchive::beginBlock(int64_t* blockEnd)
{
    if (error != 0)
        return false;
    const int64_t start = underlying_->getPosition();
    uint32_t magic = 0;
    if (!stream->readULong(&magic) || (magic != kBlockMagic && magic != kOldBlockMagic))
        return false;

    // A class record takes at least 10 bytes, so a count beyond what remains is damage, found
    // before anything is read for it.
    const int64_t left = fBytesLeft(*underlying_);
    int32_t size = 0;
    int32_t count = 0;
    if (magic == kBlockMagic) {
        if (!stream->readLong(&size) || !stream->readLong(&count) || size < 0 || count < 0 ||
            count > (left - 8) / 10 || !readClassRecords(count)) {
            fail();
            return false;
        }
        *blockEnd = start + size;
        return true;
    }
    int32_t unused = 0;
    int64_t headerSize = 16;
    if (!stream->readLong(&size) || !stream->readLong(&count) || !stream->readLong(&unused) || size < 0 ||
        count < 0 || count > (left - 12) / 10 || !skipOldClassRecords(count, &headerSize)) {
        fail();
        return false;
    }
    *blockEnd = start + headerSize + size;
    return true;
}

void FBlockArchive::endBlock(int64_t blockEnd)
{
    const int64_t position = underlying_->getPosition();
    if (position >= blockEnd)
        return;
    // A stored length never sends the stream past the end of its data.
    const int64_t target = position + std::min(blockEnd - position, fBytesLeft(*underlying_));
    underlying_->seek(target, FSeekMode::kSet);
    if (reader_)
        reader_->addCount(target - position); // those bytes belonged to the enclosing body
}

CmObject* FBlockArchive::readSharedObject(const char* className)
{
    int64_t blockEnd = 0;
    if (!beginBlock(&blockEnd))
        return nullptr;
    CmObject* object = readObject(className, true);
    endBlock(blockEnd);
    return object;
}

bool FBlockArchive::readString(CmCString& string)
{
    int64_t blockEnd = 0;
    if (!beginBlock(&blockEnd))
        return false;
    const bool read = string.read(*stream);
    endBlock(blockEnd);
    return read;
}

bool FBlockArchive::readEmbedded(CmObject& object)
{
    int64_t blockEnd = 0;
    if (!beginBlock(&blockEnd))
        return false;
    bool read = false;
    if (depth_ < kMaxNesting) {
        ++depth_;
        read = object.readFrom(*this);
        --depth_;
    } else {
        fail();
    }
    endBlock(blockEnd);
    return read;
}

CmObject* FBlockArchive::readObject(const char* expectedClassName, bool)
{
    if (error != 0)
        return nullptr;
    uint16_t code = 0;
    if (!stream->readUInt16(&code))
        return fail();
    if (code == kNullCode)
        return nullptr;
    if (code == kReferenceCode) {
        int32_t index = 0;
        if (!stream->readLong(&index) || index < 0 || index >= getObjectCount())
            return fail();
        CmObject* object = objects_[static_cast<size_t>(index)];
        // An object that could not be read stays null for its references too.
        if (!object || (expectedClassName && !object->isKindOf(expectedClassName)))
            return nullptr;
        object->retain();
        return object;
    }

    const FClassEntry* entry = classAt(code & 0x7FFF);
    if (!entry || entry->name.isEmpty())
        return fail();
    int32_t bodySize = entry->fixedSize;
    if (!(code & kFixedSizeBit) && !stream->readLong(&bodySize))
        return fail();
    if (bodySize < 0 || depth_ >= kMaxNesting)
        return fail();

    FReadStream body(underlying_, bodySize);
    FStream* const savedStream = stream;
    FReadStream* const savedReader = reader_;
    const int32_t savedVersion = version;

    // Every new slot takes its place in the list, readable or not, so that the indexes of later
    // back references still count the objects as they were written.
    objects_.push_back(nullptr);
    const size_t index = objects_.size() - 1;

    CmObject* object = nullptr;
    const FClassRegistry* registry = FClassRegistry::get();
    const FClass* classObject = registry ? registry->find(entry->name.getText()) : nullptr;
    if (classObject && (!expectedClassName || classObject->isKindOf(expectedClassName)))
        object = classObject->createObject();
    if (object && expectedClassName && !object->isKindOf(expectedClassName)) {
        object->release();
        object = nullptr;
    }
    if (object) {
        // The list's reference, entered before the body so that the body can refer back. A plain
        // object has a single owner, its reader, so the list cannot keep it.
        const bool counted = isCounted(*object);
        if (counted) {
            object->retain();
            objects_[index] = object;
        }
        stream = &body;
        reader_ = &body;
        version = entry->version;
        ++depth_;
        beginReading(object);
        const bool read = object->readFrom(*this);
        endReading();
        --depth_;
        stream = savedStream;
        reader_ = savedReader;
        version = savedVersion;
        if (!read) {
            if (counted) {
                objects_[index] = nullptr;
                object->release(); // the list's
            }
            object->release(); // the caller's
            object = nullptr;
        }
    }
    // That body came straight from the underlying stream, past the enclosing body's counter.
    if (savedReader)
        savedReader->addCount(bodySize);
    return object;
}

bool FBlockArchive::writeObject(CmObject*, bool) { return false; }

bool FBlockArchive::writeString(const CmCString&) { return false; }

bool FBlockArchive::writeEmbedded(CmObject&) { return false; }
