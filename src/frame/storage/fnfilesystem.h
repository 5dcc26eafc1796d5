// FNFileSystem: the file system of this machine and the one global instance, gNativeFileSystem,
// through which the program opens, creates, copies, moves, deletes and lists files and folders.
#pragma once

#include <cstdint>
#include <functional>

#include "frame/base/cmcstring.h"
#include "frame/storage/ffilesystem.h"

class CmContainer;
class CmLinkedList;
class CmTime;
class FFileType;
class FNPath;

// Every operation takes FNPath objects: a null path or a path of another kind fails (false, 0 or
// null). Links stand for shortcuts; recursive operations never follow links to folders; sizes are
// 64-bit. Errors are errno values mapped to the framework's codes (mapError).
//
// Reference-counted. The global instance is made at static initialisation and destroyed at exit;
// other instances (clones, tests) are owned by whoever made them. Used on the main thread; the
// streams it hands out belong to the thread that uses them.
class FNFileSystem : public FFileSystem {
    OX_CLASS(FNFileSystem, FFileSystem)
public:
    // Error codes.
    static constexpr int32_t kNoError = 0;
    static constexpr int32_t kErrorOther = -2000;
    static constexpr int32_t kErrorIO = -2001;
    static constexpr int32_t kErrorNotFound = -2002;
    static constexpr int32_t kErrorBadName = -2003;
    static constexpr int32_t kErrorDiskFull = -2004;
    static constexpr int32_t kErrorReadOnly = -2005;
    static constexpr int32_t kErrorAccess = -2006;

    // Volume kinds (bit values); kAllVolumes is every kind.
    static constexpr int32_t kVolumeUnknown = 0;
    static constexpr int32_t kVolumeFixed = 2;
    static constexpr int32_t kVolumeRemovable = 4;
    static constexpr int32_t kVolumeCD = 8;
    static constexpr int32_t kVolumeRam = 16;
    static constexpr int32_t kVolumeNetwork = 32;
    static constexpr int32_t kAllVolumes = 62;

    // Largest units of formatSize.
    static constexpr int32_t kUnitBytes = 1;
    static constexpr int32_t kUnitKB = 2;
    static constexpr int32_t kUnitMB = 3;
    static constexpr int32_t kUnitGB = 4;

    // Told the bytes copied so far and the file's size; answers false to cancel the copy. This is
    // where a progress display is attached (none exists yet); an empty function reports nothing.
    using CopyProgress = std::function<bool(int64_t copied, int64_t total)>;

    FNFileSystem();
    // A new file system with the same default folder.
    FNFileSystem(const FNFileSystem& other);
    FNFileSystem& operator=(const FNFileSystem&) = delete;
    ~FNFileSystem() override;

    // Streams: an FFileStream that the caller ends with closeStream. The error code goes to `error`
    // and its text into `errorText` when that is a CmString.
    // Creates the file's missing folders, then the file. An existing file is replaced only when the
    // stream is closed without error (until then the data go to a temporary file beside it); with
    // kCreateFolders and write access, a write-protected file is made writable first, else refused.
    FStream* createStream(FPath* path, int32_t access, int32_t* error = nullptr,
                          CmObject* errorText = nullptr) override;
    // Opens an existing regular file (folders, pipes and devices are refused).
    FStream* openStream(FPath* path, int32_t access, int32_t* error = nullptr,
                        CmObject* errorText = nullptr) override;
    // Closes (and for a replacing write, puts in place) and releases one of our streams; false when
    // it met an error, which is reported. Other streams are left alone (false).
    bool closeStream(FStream* stream, int32_t* error = nullptr, CmObject* errorText = nullptr) override;
    // The file's size; 0 for other streams.
    int64_t getStreamSize(FStream* stream) override;

    // Files and folders.
    bool deleteFile(FPath* path) override;
    // Moves the file or folder to the user's trash.
    virtual bool moveToRecycleBin(FPath* path);
    // Anything at the path, a link too (even one whose target is missing).
    bool exists(FPath* path) override;
    // True for a folder (or a link to one); then the path's kind becomes folder.
    virtual bool folderExists(FPath* path);
    // A name without '/' replaces the last component; a name with '/' is the complete new path.
    // Never replaces an existing file. On success the path names the renamed file.
    bool rename(FPath* path, const char* newName) override;
    // False when the target exists or the source does not. Files move across volumes by copying;
    // folders only within one. With `updateSource`, the source path takes the target's path.
    bool move(FPath* source, FPath* target, int32_t updateSource) override;
    // Into an existing target folder under the source's name; never over an existing file. The
    // copy for the caller (retained), or null.
    FPath* copyFile(FPath* source, FPath* target, UProgressReporter* progress) override;
    // The same with a cancel and progress hook (may be empty); a cancelled copy leaves nothing.
    FPath* copyFile(FPath* source, FPath* target, const CopyProgress& progress);
    // Gives the file the type's extension (replacing its own) by renaming it; on failure the path
    // stays as it was.
    virtual bool changeFileType(FPath* path, const FFileType& type);
    // Creates the folder (for a file path, its folder) and missing parents.
    bool createFolder(FPath* path) override;
    // With `recursive`, first its contents (links are deleted, never followed).
    bool removeFolder(FPath* path, bool recursive) override;
    bool setCurrentFolder(FPath* path) override;
    // Seconds since 1970; the creation time is the modification time where the disk keeps none.
    bool getFileTimes(FPath* path, int64_t* created, int64_t* modified) override;
    // The same as CmTime values; an out value may be null.
    bool getFileTimes(FPath* path, CmTime* modified, CmTime* created);
    // A regular file's size, 0 when it cannot be read.
    int64_t getFileSize(FPath* path) override;
    // Cuts a name to the longest name the system takes and replaces the characters that names may
    // not hold anywhere the file could be copied to. True if it changed.
    bool makeValidName(CmCString& name) override;
    FFileIterator* createIterator(FPath* folder) override;
    using FFileSystem::formatSize;
    // "2.861 MB": the file's size in the largest unit up to `largestUnit` (0 = any); false for an
    // empty or missing file.
    virtual bool formatSize(FPath* path, CmCString& text, int32_t largestUnit);
    // The target of a link (its full path) into `target`; false when the text names no link whose
    // target can be found.
    static bool resolveShortcut(const char* path, CmCString& target);
    // The same on a path, which then names the target.
    bool resolveShortcutPath(FPath* path);
    // Nothing to refresh here: true.
    virtual bool refresh();

    // Write protection (the owner's write permission).
    virtual bool isWritable(FPath* path);
    // False when the file cannot be read or already is in the asked state.
    virtual bool setWritable(FPath* path, bool writable);

    // Volumes (mount points).
    virtual int32_t getVolumeType(FPath* path);
    // Translated kind name, or null for unknown and RAM volumes.
    static const char* getVolumeTypeName(int32_t kind);
    bool getVolumeName(FPath* path, CmCString& name) override;
    uint32_t getVolumeSerialNumber(FPath* path);
    // Adds a new folder path (owned by the container) for each volume of a kind in the mask.
    virtual bool getVolumes(CmContainer* container, int32_t kindMask);
    // A new path (the caller releases it) naming the mount point that holds the path.
    virtual FNPath* getRootPath(FPath* path);
    virtual bool getFreeSpace(FPath* path, int64_t* freeBytes, int64_t* totalBytes);

    // Folder trees.
    // Copies the files of `source` into `target`, and its folders to `depth` levels (-1 all).
    virtual void copyFolder(FPath* source, FPath* target, int32_t depth);
    // Recreates the folders below `source` below `target` (no files).
    virtual bool copyFolderStructure(FPath* source, FPath* target);
    // Removes every folder below that holds no file anywhere below it; true when none held one.
    virtual bool removeEmptyFolders(FPath* folder);
    virtual bool isFolderEmpty(FPath* folder);
    // Adds a copy of every entry below `folder` named `name` to the container; false always.
    virtual bool findFiles(const char* name, FPath* folder, CmContainer* found);

    // Errors: the code of an errno value, and the text of the error for the user.
    static int32_t mapError(int error);
    static int32_t translateError(int error) { return mapError(error); }
    // Nothing for a null text; "No error occurred." for 0; otherwise the unexpected-error text
    // followed by the system's description.
    static void formatError(int error, CmCString* text);
    // The text of a code (the system's description is added for unexpected errors).
    static void getErrorText(int32_t code, int error, CmCString& text);

    FNPath* getDefaultFolder() const { return defaultFolder_; }

    // Choosing files and folders through the file selector of the user interface. `types` holds
    // FFileType entries offered as filters (null: none), `typeIndex` the one preselected; without a
    // start folder the type's remembered folder is used and, after a choice, updated; a start folder
    // the caller gives is moved to the chosen file's folder instead. The accessory (a view) and its
    // value and the owner window are handed to the selector. Paths are new references for the caller.
    virtual FNPath* selectFileToOpen(const char* title, CmLinkedList* types, int16_t typeIndex, FNPath* start,
                                     CmObject* accessory = nullptr, CmObject* accessoryValue = nullptr,
                                     CmObject* owner = nullptr);
    virtual FNPath* selectFileOfTypeToOpen(const char* title, const FFileType& type, FNPath* start,
                                           CmObject* accessory = nullptr, CmObject* accessoryValue = nullptr);
    // Adds every chosen path (a reference each) to `result`; the number chosen.
    virtual int32_t selectFilesToOpen(const char* title, CmContainer* result, CmLinkedList* types, int16_t typeIndex,
                                      FNPath* start, CmObject* accessory = nullptr,
                                      CmObject* accessoryValue = nullptr, CmObject* owner = nullptr);
    // The selector asks before an existing file is replaced.
    virtual FNPath* selectFileToSave(const char* title, CmLinkedList* types, int16_t typeIndex, FNPath* start,
                                     CmObject* accessory = nullptr, CmObject* accessoryValue = nullptr,
                                     CmObject* owner = nullptr);
    virtual FNPath* selectFileOfTypeToSave(const char* title, const FFileType& type, FNPath* start,
                                           CmObject* accessory = nullptr, CmObject* accessoryValue = nullptr,
                                           CmObject* owner = nullptr);
    // A folder, created with its missing parents when it does not exist yet. Without a start folder
    // the default folder is used; the start folder takes the chosen path.
    FPath* selectFolder(const char* title, FPath* start) override;
    // The same, but a folder that does not exist gives null.
    virtual FPath* selectExistingFolder(const char* title, FPath* start);
    // The shared last folder loaded with the type's remembered folder and the type's key ("Default
    // Path for ".wav" Files"); false when there is no type at the index or nothing is stored (the key
    // is set whenever there is a type).
    static bool findTypeDefaultFolder(FNPath*& lastFolder, CmCString& key, CmLinkedList* types, int16_t typeIndex);
    // The settings key of a type's remembered folder.
    static CmCString typeFolderKey(const FFileType& type);

private:
    int32_t runFileDialog(int32_t mode, const char* title, CmLinkedList* types, int16_t typeIndex, FNPath* start,
                          CmObject* accessory, CmObject* accessoryValue, CmObject* owner, CmContainer* result,
                          FNPath** first);
    FPath* runFolderDialog(int32_t mode, const char* title, FPath* start);
    FPath* copyInto(FNPath* source, FNPath* target, const CopyProgress& progress);
    bool removeFolderTree(FNPath* folder);

    FNPath* defaultFolder_;
};

// The file system of this machine (see FNFileSystem); exists from static initialisation to exit.
extern FNFileSystem* gNativeFileSystem;
