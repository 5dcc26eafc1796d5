// FFileArchive: an archive file seen as a file system: a tree of entries read by a concrete format,
// entries opened as window streams over the one archive stream, cache copies of rewritten entries,
// and extraction into native folders.
#pragma once

#include <cstdint>

#include "frame/storage/ffilesystem.h"

class FFileArchiveNode;
class FNPath;
class GTree;

// The archive file is never rewritten in place: an entry that is written gets a cache copy (a native
// file in a private cache folder of this archive object) and is read from there afterwards; deleting
// only marks an entry. Paths inside the archive are POSIX paths from "/" (the root folder).
//
// Reference-counted; made by its user (or a virtual file system handler) and released by it. One
// thread: the archive, its streams and its nodes are used on the thread that opened it.
class FFileArchive : public FFileSystem {
    OX_CLASS(FFileArchive, FFileSystem)
public:
    explicit FFileArchive(FNPath* path = nullptr);
    // Over an open stream that stays its creator's (never closed here).
    explicit FFileArchive(FStream* stream);
    // A copy names the same file and is closed.
    FFileArchive(const FFileArchive& other);
    FFileArchive& operator=(const FFileArchive&) = delete;
    ~FFileArchive() override;

    FStream* createStream(FPath* path, int32_t access, int32_t* error = nullptr, CmObject* errorObject = nullptr) override;
    FStream* openStream(FPath* path, int32_t access, int32_t* error = nullptr, CmObject* errorObject = nullptr) override;
    bool closeStream(FStream* stream, int32_t* error = nullptr, CmObject* errorObject = nullptr) override;
    bool deleteFile(FPath* path) override;
    bool exists(FPath* path) override;
    bool rename(FPath* path, const char* newName) override;
    int64_t getStreamSize(FStream* stream) override;
    int64_t getFileSize(FPath* path) override;
    FFileIterator* createIterator(FPath* folder) override;

    // The format's operations; the base makes nothing of its own.
    virtual bool createFromFolder(FNPath* folder, int32_t flags, UProgressReporter* progress);
    virtual bool open();
    virtual bool compact(int32_t flags, FNPath* target, UProgressReporter* progress);
    // False when the archive stream reported an error on closing (written data did not reach the file).
    virtual bool close();
    // Copies the entry into a new file of its name in the folder; never over an existing file.
    virtual bool extractFile(FPath* entryPath, FNPath* destinationFolder, UProgressReporter* progress);
    virtual FFileArchiveNode* createNode(bool isFolder);

    // The entry of a path (the root for "/"), or null.
    FFileArchiveNode* findNode(FPath* path) const;
    // The entry of a path, making missing folders and, for a file path, a new file entry. Null for
    // pieces that name no entry ("." and "..").
    FFileArchiveNode* makeNodePath(FPath* path);
    // A new native path (the caller releases it) for the entry's cache copy; null when the private
    // cache folder cannot be made or a name on the way cannot be cached safely.
    FNPath* getCachePath(FPath* path);
    // Every entry into the folder; false at the first that cannot be written there.
    bool extractAll(FNPath* destinationFolder, UProgressReporter* progress);
    // The tree model for tree views, made on first call; held by the archive.
    GTree* getTree();
    // The archive file's name; empty without a path.
    CmCString getName() const;

    FNPath* getPath() const { return path_; }
    FStream* getArchiveStream() const { return stream_; }
    FFileArchiveNode* getRoot() const { return root_; }

protected:
    // Replaces the root (deleting the old one).
    void setRoot(FFileArchiveNode* root);
    void setArchiveStream(FStream* stream) { stream_ = stream; }
    // Closes the archive stream through the native file system when it is ours.
    bool closeArchiveStream();
    bool extractFolder(FFileArchiveNode* folder, FNPath* destination, UProgressReporter* progress);

    FNPath* path_ = nullptr;
    FStream* stream_ = nullptr;
    bool ownsStream_ = true;
    FFileArchiveNode* root_ = nullptr;
    FShared* tree_ = nullptr; // a GTree, made by getTree (whose body lives with the trees)
    FNPath* cacheFolder_ = nullptr;
};
