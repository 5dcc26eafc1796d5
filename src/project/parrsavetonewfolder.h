// Saving a project with its media into a new empty folder: the plan of what to copy, the copy with
// progress and cancel, and the switch of the project to the copies once everything is on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

class PArrangement;
class PMediaDescriptor;
class UMultiStepProgressDialog;

// The choices of the options dialog.
struct PSaveToFolderChoice {
    bool minimize = false;
    bool freeze = false;
    bool removeUnused = false;
    std::string name; // the new project's name; made a valid file name
};

// One run for one document, made on the stack by the command; main thread. Nothing of the project
// changes until every file has been copied; then the project switches to the copies and is saved
// in the new folder, and a failed save switches it back.
class PSaveToNewFolder {
public:
    enum class Result {
        kSaved,
        kNoPool,
        kNoName,
        kFolderNotEmpty,
        kNoSpace,
        kCancelled,
        kCopyFailed,
        kSaveFailed,
    };
    // Free bytes on the volume of a folder; false when they cannot be read (the test is skipped).
    using FreeSpace = std::function<bool(const char* folder, int64_t* freeBytes)>;
    static constexpr int64_t kSpaceMargin = 0x80000;

    PSaveToNewFolder(PArrangement& document, PSaveToFolderChoice choice);

    // Copies into the folder (which must exist and be empty) and switches the project over. The
    // dialog (may be null) shows the progress and its Abort sets `cancel` (may be null).
    [[nodiscard]] Result run(const char* destinationFolder, UMultiStepProgressDialog* dialog, bool* cancel);

    // After the plan was made by run: the bytes the copy needs (with the margin).
    [[nodiscard]] int64_t getSpaceNeeded() const { return spaceNeeded_; }
    // The destinations written by the last run, in order (empty again after a roll-back).
    [[nodiscard]] const std::vector<std::string>& getCopied() const { return copied_; }
    [[nodiscard]] const std::string& getProjectPath() const { return projectPath_; }
    void setFreeSpace(FreeSpace freeSpace) { freeSpace_ = std::move(freeSpace); }

    // Where a file goes: below the new folder at its place below the old folder; an audio file from
    // elsewhere into "Audio"; any other file into the new folder itself. Not yet made unique.
    static std::string destinationOf(const std::string& file, const std::string& oldFolder,
                                     const std::string& newFolder);

private:
    struct Planned;
    void makePlan();
    bool copyAll(const std::string& destination, UMultiStepProgressDialog* dialog, bool* cancel);
    void rollBack(const std::string& destination);
    bool switchAndSave(const std::string& destination);

    PArrangement& document_;
    PSaveToFolderChoice choice_;
    std::vector<FRef<FNPath>> files_; // the shared path objects to copy, each once
    std::vector<FRef<FNPath>> oldValues_;
    std::vector<std::string> copied_;
    std::string oldFolder_;
    std::string projectPath_;
    int64_t spaceNeeded_ = 0;
    FreeSpace freeSpace_;
};

// "Save Project to New Folder": asks for the folder and the options, shows the progress and
// reports failures; true when the project now lives in the new folder.
bool saveProjectToNewFolder(PArrangement& document);
