// FBlockArchive: reads the older block archive format of song files from earlier program versions
// (self-describing blocks with class tables, objects addressed by 16-bit codes), with FClassEntry
// for its class records and FReadStream, the bounded reader each object body is read through.
#pragma once

#include <cstdint>
#include <vector>

#include "collect/cmarray.h"
#include "frame/base/cmcstring.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

// One class record of a block. Owned by the class table of the archive that read it.
class FClassEntry : public CmObject {
    OX_CLASS(FClassEntry, CmObject)
public:
    FClassEntry() = default;

    CmCString name;
    int32_t fixedSize = -1; // -1: objects of the class vary in size
    int16_t version = 0;
    int16_t classIndex = -1; // -1 for records read from a file
};

// Delivers at most `limit` bytes of another stream: reads past the limit give zeros, and at its end
// the reader skips whatever of its bytes nobody read, so the stream stands after the body. Made on
// the stack by FBlockArchive for one object body; the underlying stream is not owned.
class FReadStream : public FStream {
    OX_CLASS(FReadStream, FStream)
public:
    FReadStream() = default;
    FReadStream(FStream* underlying, int32_t limit);
    // A copy is unbound: two readers skipping the same body would each consume its rest.
    FReadStream(const FReadStream& other) : FStream(other) {}
    ~FReadStream() override;

    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    int64_t seek(int64_t position, FSeekMode mode) override;
    int64_t getPosition() override;
    void rewind() override;

    // Bytes of this reader's range consumed by others (nested bodies read straight from the
    // underlying stream).
    void addCount(int64_t count);
    int32_t getLimit() const { return limit_; }
    int32_t getCount() const { return count_; }

private:
    FStream* underlying_ = nullptr;
    int32_t limit_ = 0;
    int32_t count_ = 0;
};

// The reading half of the block format (nothing in the program writes it; every write answers false).
// Owned by the importer of older song files for one pass over its stream, on that thread. The archive
// holds one reference to every reference-counted object it read until it ends, so back references stay
// valid even when a reader released its own; callers get their own reference from readObject. A plain
// object has one owner, its reader, so back references to it read as null.
class FBlockArchive : public FArchive {
public:
    static constexpr uint32_t kBlockMagic = 0x61526348;    // "aRcH": class records kept
    static constexpr uint32_t kOldBlockMagic = 0x41726368; // "Arch": class records dropped
    static constexpr uint16_t kNullCode = 0xFFFE;
    static constexpr uint16_t kReferenceCode = 0xFFFF;
    static constexpr uint16_t kFixedSizeBit = 0x8000;
    static constexpr int32_t kUnresolved = 1; // the one error code of this format

    FBlockArchive(FStream* stream, bool writing);
    ~FBlockArchive() override;

    CmObject* readSharedObject(const char* className) override;
    bool readString(CmCString& string) override;
    bool readEmbedded(CmObject& object) override;
    // Ignores the shared flag: every new object is listed. With a class name, only classes of that
    // kind are made or handed back.
    CmObject* readObject(const char* expectedClassName, bool shared) override;

    bool writeObject(CmObject* object, bool shared) override;
    bool writeString(const CmCString& string) override;
    bool writeEmbedded(CmObject& object) override;

    int32_t getClassCount() const { return classes_.getCount(); }
    int32_t getObjectCount() const { return static_cast<int32_t>(objects_.size()); }

private:
    // Reads a block's magic and header; false for an unknown magic or a damaged header.
    bool beginBlock(int64_t* blockEnd);
    bool readClassRecords(int32_t count);
    bool skipOldClassRecords(int32_t count, int64_t* headerSize);
    // Moves the underlying stream forward to the end of the block (never back).
    void endBlock(int64_t blockEnd);
    FClassEntry* classAt(int32_t index) const;
    CmObject* fail();

    FStream* underlying_;
    CmArray classes_;               // owns its FClassEntry records, in the order of all blocks read
    std::vector<CmObject*> objects_; // one reference each; null where an object could not be read
    FReadStream* reader_ = nullptr;  // the body being read, if any
    int32_t depth_ = 0;
};
