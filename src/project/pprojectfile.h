// Project files: writing a project document as the chunk file of its roots, reading it back with
// the format check, and the names and rotation of backups beside it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/mevent.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "project/parrange.h"

namespace projectfile {

constexpr const char* kProjectExtension = "opr";
constexpr const char* kBackupExtension = "bak";
constexpr const char* kCacheExtension = "csh";
// The root attribute that carries a project's window layouts between the file and its windows.
constexpr uint32_t kLayoutsId = mFourCC("WLay");
// Files above this size open with a progress display.
constexpr int64_t kProgressThreshold = 409600;

// The file's bytes: the roots "Arrangement1", "Devices" (when there is a device list),
// "WindowLayouts" (when the root carries layouts) and "Version".
[[nodiscard]] bool encode(PArrangement& document, std::vector<char>& bytes);

enum class SaveResult {
    kSaved,
    kFailed,          // the previous file, if any, is unchanged
    kStoredAsNewFile, // complete, but kept beside the old file under newFile
};
// Writes the project so that a crash leaves the old or the new file whole. error gets the reason
// of a failure.
SaveResult save(PArrangement& document, const char* path, std::string* newFile, std::string* error);

struct ReadResult {
    enum Status {
        kOpened,
        kCannotOpen, // the file cannot be read at all
        kInvalid,    // no project of this program
        kTooNew,     // written in a newer format; versionText says by which program version
    };
    Status status = kInvalid;
    FRef<PArrangement> document;
    CmCString versionText;
};
// Reads in blocks of 64 KB; progress hears the bytes read so far after each.
ReadResult read(const char* path, const std::function<void(int64_t done)>& progress = {});
// The size of a file in bytes; -1 when it cannot be asked.
int64_t fileSize(const char* path);
// "<folder>/<name>.csh" for "<folder>/<name>.<ext>": the pool's cache file of the project.
std::string cachePathOf(const std::string& projectPath);
// The same from the file's bytes.
ReadResult decode(const char* bytes, int64_t size);

// "<folder>/<name>.bak" for "<folder>/<name>.<ext>".
std::string backupPathOf(const std::string& projectPath);
// Moves an existing backup to "#<name>" (dropping the one there) before a new backup is written;
// false when it cannot, which the backup pass takes as a reason to skip this project quietly.
bool rotateBackup(const std::string& backupPath);
// Writes the backup of a project without touching its path or modified state.
bool writeBackup(PArrangement& document, const std::string& backupPath);
// True when the backup beside the project was written in a later second than the project.
bool hasNewerBackup(const std::string& projectPath);
// Gives the newer backup a free project name beside the project ("<name>-01.opr", ...); the project
// file itself stays. False when no name is free or the move fails.
bool renameBackupAsProject(const std::string& projectPath, std::string& newPath);
// Writes the project as the template "<folder>/<name>.opr" (the folder made when missing) without
// marking the project saved: 1 when written, -1 for a refused name, an unusable folder or a failed
// write.
int32_t saveTemplate(PArrangement& document, const std::string& folder, const std::string& name);
// A template name is one plain file name: not empty, no "/" or NUL, not "." or "..".
bool isValidTemplateName(const char* name, size_t length);

} // namespace projectfile
