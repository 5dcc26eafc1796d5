// FNPathMapper: finds files that moved, by a prefix mapping learnt from one file found again and by
// looking for the file's name in search folders.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/storage/fnfilesystemsupport.h"

// A plain object owned by whoever resolves missing files (the media pool); main thread. Owns copies of
// its search folders. Texts are compared without regard to ASCII case, as users rename folders.
class FNPathMapper : public CmObject {
    OX_CLASS(FNPathMapper, CmObject)
public:
    FNPathMapper() = default;
    // The folder of the new path becomes the first search folder; the differing beginnings of the two
    // paths become the mapping.
    FNPathMapper(FNPath* oldPath, FNPath* newPath);
    // The folder (a file's folder) becomes the first search folder and the new prefix.
    explicit FNPathMapper(FNPath* folder);
    FNPathMapper(const FNPathMapper& other);
    FNPathMapper& operator=(const FNPathMapper&) = delete;

    // Adds the folder and the folders below it down to four levels; without a folder, scans below the
    // first search folder. False when the folder does not exist.
    bool addSearchFolders(FNPath* folder);
    // New paths for the caller (release), or null.
    FNPath* mapPath(FNPath* path) const;
    FNPath* getCandidate(FNPath* path, int32_t index, bool anyFolderName) const;
    // The first of the mapped path and the candidates that exists.
    FNPath* findFile(FNPath* path, bool anyFolderName) const;

    bool hasMapping() const { return mapping_; }
    const CmCString& getOldPrefix() const { return oldPrefix_; }
    const CmCString& getNewPrefix() const { return newPrefix_; }
    int32_t countSearchFolders() const { return static_cast<int32_t>(folders_.size()); }
    FNPath* getSearchFolder(int32_t index) const;

private:
    // False when the texts agree to the end of one of them or already their last characters differ.
    bool deriveMapping(const CmCString& oldText, const CmCString& newText);
    // Adds every folder below the start, down to four levels.
    void scan(const FNPath& start);
    // Adds a copy unless an equal folder is there; true when added.
    bool addFolder(const FNPath& folder);

    bool mapping_ = false;
    CmCString oldPrefix_;
    CmCString newPrefix_;
    std::vector<fnfs::PathRef> folders_;
};
