// FFileSystem: the interface through which files and folders are created, opened, copied, deleted and
// listed, whatever holds them (native folders, archives, plug-in file systems); the base answers every
// operation neutrally and copies and counts on top of the others.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class FFileIterator;
class FPath;
class FStream;
class UProgressReporter;

// Reference-counted; a concrete file system is made once by its owner (the native one at start-up)
// and used on the main thread (streams it opens belong to whichever thread uses them). It cannot be
// made by name.
class FFileSystem : public FShared {
    OX_ABSTRACT_CLASS(FFileSystem, FShared)
public:
    // Access flags of createStream and openStream.
    static constexpr int32_t kRead = 1;
    static constexpr int32_t kWrite = 2;
    static constexpr int32_t kShareRead = 4;
    static constexpr int32_t kShareWrite = 8;
    static constexpr int32_t kCreateFolders = 16;
    static constexpr int32_t kCopyBlockSize = 65536;

    ~FFileSystem() override;

    virtual FStream* createStream(FPath* path, int32_t access, int32_t* error = nullptr, CmObject* errorObject = nullptr);
    virtual FStream* openStream(FPath* path, int32_t access, int32_t* error = nullptr, CmObject* errorObject = nullptr);
    // Closes and releases a stream that this file system made; the error out-value tells whether
    // the data reached the file.
    virtual bool closeStream(FStream* stream, int32_t* error = nullptr, CmObject* errorObject = nullptr);
    virtual bool deleteFile(FPath* path);
    virtual bool exists(FPath* path);
    virtual bool rename(FPath* path, const char* newName);
    virtual bool move(FPath* path, FPath* destination, int32_t flags);
    // copyStream within this file system, never over an existing file.
    virtual FPath* copyFile(FPath* source, FPath* destination, UProgressReporter* progress);
    virtual bool createFolder(FPath* path);
    virtual FPath* selectOrCreateFolder(const char* title, FPath* start);
    virtual FPath* selectFolder(const char* title, FPath* start);
    virtual bool setCurrentFolder(FPath* path);
    virtual bool getVolumeName(FPath* path, CmCString& name);
    virtual bool removeFolder(FPath* path, bool recursive);
    // Creation and modification times in seconds since 1970; the base answers true.
    virtual bool getFileTimes(FPath* path, int64_t* created, int64_t* modified);
    virtual int64_t getStreamSize(FStream* stream);
    virtual int64_t getFileSize(FPath* path);
    // The base answers true and leaves the name.
    virtual bool makeValidName(CmCString& name);
    // A new iterator over the folder (the caller releases it), or null.
    virtual FFileIterator* createIterator(FPath* folder);
    virtual int32_t countEntries(FPath* folder, bool includeFolders, bool recursive);

    // Copies a file from one file system to another in blocks; the destination path on success,
    // null when the source is missing, the destination exists (unless overwrite) or anything failed.
    // A failed copy leaves no destination file behind.
    static FPath* copyStream(FFileSystem* sourceSystem, FPath* source, FFileSystem* destinationSystem,
                             FPath* destination, UProgressReporter* progress, bool overwrite);
    // "512 Bytes", "1.50 KB": divided by 1024 at most three times.
    static CmCString& formatSize(double size, CmCString& text);

protected:
    FFileSystem() = default;
    FFileSystem(const FFileSystem& other) : FShared(other) {}
};
