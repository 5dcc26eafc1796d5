// FNPath: the native path that names files and folders on this machine: special folders, valid and
// unique names, typing by extension or content, and the stored forms in archives.
#pragma once

#include <climits>
#include <cstdint>

#include "frame/storage/fpath.h"

// A POSIX path held as text (see FPath); nothing is tested against the disk when it is made. A stored
// Windows path ("C:\Audio\x.wav", "\\server\share\") is turned into the POSIX form once, when it
// is read back (see toPosixText), and is then resolved like any other missing file.
//
// Reference-counted like every path; no lock. The relative base is module state changed on the main
// thread only.
class FNPath : public FPath {
    OX_CLASS(FNPath, FPath)
public:
    // The longest full path, in bytes (without the terminator), and the longest name.
    static constexpr int32_t kMaxPathLength = PATH_MAX - 1;
    static constexpr int32_t kMaxNameLength = NAME_MAX;

    // Numbers of the special folders (see fspecialfolders.h).
    static constexpr int32_t kWorkFolder = 1;
    static constexpr int32_t kTempFolder = 2;
    static constexpr int32_t kProgramFolder = 3;
    static constexpr int32_t kSystemFolder = 4;
    static constexpr int32_t kUserFolder = 6;

    explicit FNPath(int16_t kind = kFile);
    FNPath(const char* fullPath, int16_t kind);
    // A name inside a special folder, optionally in a sub-folder of it, created when asked; whether
    // that worked is not reported (call setSpecialFolder to know).
    FNPath(const char* name, int32_t specialFolder, int16_t kind, const char* subFolder, bool create);
    FNPath(const char* name, const FPath& parent, int16_t kind);
    FNPath(const FNPath& other);
    FNPath& operator=(const FNPath&) = delete;

    // Names and folders compared byte for byte.
    bool operator==(const FNPath& other) const;
    bool operator!=(const FNPath& other) const { return !(*this == other); }

    // Sets the folder to a special folder (and a sub-folder of it); false when this system has no
    // such folder or it is missing and could not (or was not asked to) be created.
    bool setSpecialFolder(int32_t number, const char* subFolder, bool create);

    // The full path as a C text (empty when longer than kMaxPathLength).
    CmCString nativePath() const;

    // Legacy fields, carried along and copied.
    int16_t getVolRef() const { return volRef_; }
    // Bit 0 set: the folder scanner does not descend into this folder.
    uint16_t getFlags() const { return flags_; }
    void setFlags(uint16_t flags) { flags_ = flags; }
    // The size the folder iterator found; 0 while unknown.
    int64_t getCachedSize() const { return cachedSize_ < 0 ? 0 : cachedSize_; }
    void setCachedSize(int64_t size) { cachedSize_ = size; }

    // The folder that stored paths are made relative to while a track archive is written; null
    // otherwise. Not owned: the writer sets it around the write and clears it afterwards.
    static FNPath* relativeBase;

    // A stored path text in the POSIX form: drive paths become "/C:/...", server paths "/server/...",
    // backslashes become '/'. Texts already in the POSIX form are returned unchanged.
    static CmCString toPosixText(const char* text);

    bool isEqual(const CmObject* other) const override;
    int32_t compare(const CmObject* other) const override;
    void dump(std::ostream& out) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // "Name", "FileType", "PathType", "Type", "Path", and "UnixPath" (a relative path) while
    // relativeBase is set; restore lets a matching path filter place the file first.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    bool makeUnique() override;
    const FFileType& getFileType() override;
    void addExtension(bool replace) override;
    bool isAbsolute() const override;
    bool isCaseSensitive() const override;
    bool isRootString(const char* text) const override;

    virtual bool isKind3() const;
    // Replaces the characters that are not allowed in names; always true.
    virtual bool makeValidName(char replacement);
    virtual bool isVolRefClear() const;
    virtual int32_t getParentID() const;
    // Folder and name into the buffer; the empty text (and false) when they do not fit in
    // kMaxPathLength or in the buffer.
    virtual bool getNativePath(char* buffer, int32_t size) const;
    // Splits a full path into folder and name.
    virtual void setFullPath(const char* text);
    // The folder relative to relativeBase: "~/Audio/" inside it, "../Other/" beside it.
    virtual bool getRelativeFolder(CmCString& out) const;

    // Paths remembered under a key in the settings section "Default Paths". loadDefault takes the
    // stored full path (keeping its kind, with an empty file type); false, path unchanged, when the
    // key is missing. storeDefault does nothing for an empty key.
    static constexpr const char* kDefaultPathsSection = "Default Paths";
    bool loadDefault(const char* key);
    void storeDefault(const char* key) const;

private:
    int16_t volRef_ = 0;
    int32_t parentID_ = -1;
    uint16_t flags_ = 0;
    int64_t cachedSize_ = -1;
};
