// FVFileSystem: a file system that reads a set of files the same way whether they lie in a native
// folder or inside an archive file, by mapping its own paths onto an inner file system.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/storage/ffilesystem.h"

class FNPath;

// Virtual paths start at "/" (the mounted folder or the archive's root). A virtual path with a "." or
// ".." piece is refused, so no path reaches outside what is mounted. Read-only mounts (the default,
// and what skins are loaded through) refuse every operation that would change a file, opening for
// writing and copying into them included. In a writable folder mount, an operation that changes or
// copies files is refused when a link on its path (or one that leads nowhere) leads out of the mount.
//
// Reference-counted; made and released by its user (the skin loader); main thread. Holds one reference
// to the inner file system and owns its root folder path.
class FVFileSystem : public FFileSystem {
    OX_CLASS(FVFileSystem, FFileSystem)
public:
    static constexpr uint8_t kReadOnly = 1;
    static constexpr uint8_t kWritable = 3;

    FVFileSystem();
    // Mounts a native folder, or a file through the handler registered for its type.
    explicit FVFileSystem(FPath* nativePath, bool readOnly = true);
    // Takes over the caller's reference to the file system.
    explicit FVFileSystem(FFileSystem* fileSystem, bool readOnly = true);
    FVFileSystem(const FVFileSystem& other);
    FVFileSystem& operator=(const FVFileSystem&) = delete;
    ~FVFileSystem() override;

    // True when something is mounted.
    bool isValid() const override { return static_cast<bool>(inner_); }

    FStream* createStream(FPath* path, int32_t access, int32_t* error = nullptr, CmObject* errorObject = nullptr) override;
    FStream* openStream(FPath* path, int32_t access, int32_t* error = nullptr, CmObject* errorObject = nullptr) override;
    bool closeStream(FStream* stream, int32_t* error = nullptr, CmObject* errorObject = nullptr) override;
    bool deleteFile(FPath* path) override;
    bool exists(FPath* path) override;
    bool rename(FPath* path, const char* newName) override;
    bool move(FPath* path, FPath* destination, int32_t flags) override;
    FPath* copyFile(FPath* source, FPath* destination, UProgressReporter* progress) override;
    bool createFolder(FPath* path) override;
    FPath* selectFolder(const char* title, FPath* start) override;
    bool setCurrentFolder(FPath* path) override;
    bool getVolumeName(FPath* path, CmCString& name) override;
    bool removeFolder(FPath* path, bool recursive) override;
    bool getFileTimes(FPath* path, int64_t* created, int64_t* modified) override;
    int64_t getStreamSize(FStream* stream) override;
    int64_t getFileSize(FPath* path) override;
    bool makeValidName(CmCString& name) override;
    FFileIterator* createIterator(FPath* folder) override;

    // A new reference to the inner file system's path for a virtual path; null when it is refused.
    virtual FPath* mapPath(FPath* virtualPath);
    // A new reference to the virtual path of an inner path.
    virtual FPath* unmapPath(FPath* innerPath);

    FFileSystem* getInner() const { return inner_.get(); }
    FNPath* getRoot() const { return root_.get(); }
    bool isReadOnly() const { return (mode_ & 2) == 0; }

private:
    bool canChange() const { return inner_ && (mode_ & 2) != 0; }
    // The mapped path, its links followed, stays inside the mounted folder.
    bool staysInside(FPath* mapped) const;
    // The virtual path names the mounted folder itself (the virtual root); `mapped` is its mapping.
    bool isMountFolder(FPath* path, FPath* mapped) const;

    FRef<FFileSystem> inner_;
    FRef<FNPath> root_;
    uint8_t mode_ = kReadOnly;
};
