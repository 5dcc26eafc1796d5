// FChunkArchive: the container of project and pool files, a chunk form of named root objects, each a
// "ROOT" chunk (name and class name) followed by an "ARCH" chunk holding its binary object archive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/storage/fchunkstream.h"

class CmObject;
class FStream;

// One root of the table. The object is not owned: when saving it is the caller's, when loading it is
// handed to the caller of readRoot.
struct FChunkRootEntry {
    std::string name;
    std::string className;
    CmObject* object = nullptr;
    int64_t dataPosition = -1; // where the chunk after the root's "ROOT" chunk begins (read only)
};

// Owned by the code that saves or loads one file, on that thread; it does not own the stream (whose
// byte-swap flag the caller sets: chunk files are big-endian).
class FChunkArchive {
public:
    static constexpr uint32_t kRootId = fChunkId("ROOT");
    static constexpr uint32_t kArchiveId = fChunkId("ARCH");
    static constexpr uint32_t kProjectForm = fChunkId("PLRA");

    explicit FChunkArchive(FStream* stream);
    ~FChunkArchive();
    FChunkArchive(const FChunkArchive&) = delete;
    FChunkArchive& operator=(const FChunkArchive&) = delete;

    // Adds a root to be written under the name; false for a null name or object.
    bool addRoot(const char* name, CmObject* object);
    // Writes the form with every root; false when any write, patch or object fails.
    bool write(uint32_t formType);
    // Reads the form header and the table of roots; false for another form or damaged structure.
    bool open(uint32_t formType);
    // The named root's object, one reference for the caller; null when absent or unreadable.
    CmObject* readRoot(const char* name);

    int32_t countRoots() const { return static_cast<int32_t>(roots_.size()); }
    const char* getRootName(int32_t index) const;
    const char* getRootClassName(int32_t index) const;
    int32_t findRoot(const char* name) const;
    FChunkRootEntry* getRootEntry(int32_t index);
    void clearRoots() { roots_.clear(); }

private:
    static bool writeRootHeader(FStream& stream, const FChunkRootEntry& entry);
    bool readRootHeader(int32_t chunkSize, FChunkRootEntry& entry);
    static bool readText(FStream& stream, int32_t& remaining, std::string& text);

    FStream* stream_;
    std::unique_ptr<FChunkStream> chunks_; // made for each write or open
    std::vector<FChunkRootEntry> roots_;
    int64_t formEnd_ = 0;                  // after open: the end of the form's data
};
