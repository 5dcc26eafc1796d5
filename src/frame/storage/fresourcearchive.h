// FResourceArchive: the resource archive file ("qrf"): a header line, the data of each file (stored or
// compressed), a directory of entry records and a trailer that names the compression engine.
#pragma once

#include <cstdint>

#include "frame/storage/ffilearchive.h"

class FCompressionEngine;
class FFileArchiveNode;
class FFileType;
class FResourceEntry;
class FUID;

// Reference-counted; made by its user or by the virtual file system's handler and released by it. One
// thread (see FFileArchive). The engine is held with one reference while the archive is open.
class FResourceArchive : public FFileArchive {
    OX_CLASS(FResourceArchive, FFileArchive)
public:
    static constexpr const char* kHeader = "Quillmark Resource File\r\n";
    static constexpr int32_t kHeaderSize = 25;
    // Flags of create, createFromFolder and compact.
    static constexpr int32_t kRecursive = 1;
    static constexpr int32_t kCompress = 2;
    // The longest name that a directory record can hold.
    static constexpr int32_t kMaxNameLength = 255;

    explicit FResourceArchive(FNPath* path = nullptr);
    FResourceArchive(const FResourceArchive& other);
    FResourceArchive& operator=(const FResourceArchive&) = delete;
    ~FResourceArchive() override;

    FStream* openStream(FPath* path, int32_t access, int32_t* error = nullptr, CmObject* errorObject = nullptr) override;
    bool closeStream(FStream* stream, int32_t* error = nullptr, CmObject* errorObject = nullptr) override;
    int64_t getStreamSize(FStream* stream) override;

    bool createFromFolder(FNPath* folder, int32_t flags, UProgressReporter* progress) override;
    bool open() override;
    // Writes the entries that are not deleted into a new archive, which replaces this archive's file
    // (or goes to the target) only once it is complete.
    bool compact(int32_t flags, FNPath* target, UProgressReporter* progress) override;
    bool close() override;
    FFileArchiveNode* createNode(bool isFolder) override;
    // A new, empty archive file; kCompress asks for the default engine.
    virtual bool create(int32_t flags);

    FCompressionEngine* getEngine() const { return engine_; }

    // "Quillmark Resource File", "QRFF", extension "qrf".
    static const FFileType& getFileType();
    // Registers the file type, its content detector and the virtual file system handler; once.
    static bool registerFormat();

private:
    bool createEngine(const FUID* id);
    bool readDirectory(int64_t start, int32_t size, int32_t count);
    bool writeDirectory();
    bool writeEntryData(FStream* input, FResourceEntry* entry);
    bool addFolder(FFileArchiveNode* entry, FNPath* folder, bool recursive);
    bool copyEntries(FResourceArchive* target, FFileArchiveNode* folder);
    // Opens the file again after compaction; answers `result` when that worked.
    bool reopen(bool result);

    FCompressionEngine* engine_ = nullptr;
};
