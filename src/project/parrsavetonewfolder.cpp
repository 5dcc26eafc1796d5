// Saving a project into a new folder: plan, copy with progress and cancel, roll-back, and the switch
// of the project to its copies behind a safe save.
#include "project/parrsavetonewfolder.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "audiofile/audiofile.h"
#include "engine/mroot.h"
#include "frame/base/flog.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/skinned/uprogressdialog.h"
#include "frame/gui/skins/udialogcontroller.h"
#include "frame/storage/fnfilesystem.h"
#include "media/pmediadescriptor.h"
#include "media/ppool.h"
#include "project/parrange.h"
#include "project/parrsafepaths.h"
#include "project/parrtargetfolder.h"
#include "project/pprojectfile.h"
#include "project/psavetofolderoptions.h"

namespace fs = std::filesystem;

namespace {

UTranslatableString gCopyFiles("Copy Files");
UTranslatableString gSaveTitle("Save Project to New Folder");
UTranslatableString gNoSpace("There is not enough space on the selected drive!");
UTranslatableString gCopyFailed("The media files could not be copied. Nothing was changed.");
UTranslatableString gSaveFailed("The project could not be saved in the new folder. Nothing was changed.");

std::string textOf(const FNPath& path) { return path.nativePath().getText(); }

// Audio files go to the new folder's "Audio" folder: those of a format the handler registry serves.
bool isAudioFile(const std::string& file)
{
    FNPath path(file.c_str(), FPath::kFile);
    return AudioFile::isAudioFile(&path);
}

bool systemFreeSpace(const char* folder, int64_t* freeBytes)
{
    FNPath path(folder, FPath::kFolder);
    int64_t total = 0;
    return gNativeFileSystem->getFreeSpace(&path, freeBytes, &total);
}

} // namespace

PSaveToNewFolder::PSaveToNewFolder(PArrangement& document, PSaveToFolderChoice choice)
    : document_(document), choice_(std::move(choice)), freeSpace_(systemFreeSpace)
{
}

std::string PSaveToNewFolder::destinationOf(const std::string& file, const std::string& oldFolder,
                                            const std::string& newFolder)
{
    const fs::path source = fs::path(file).lexically_normal();
    if (!oldFolder.empty() && safepaths::isInsideFolder(source.string(), oldFolder)) {
        const fs::path relative = source.lexically_relative(fs::path(oldFolder).lexically_normal());
        if (!relative.empty() && *relative.begin() != "..")
            return (fs::path(newFolder) / relative).string();
    }
    const fs::path name = source.filename();
    return ((isAudioFile(file) ? fs::path(newFolder) / "Audio" : fs::path(newFolder)) / name).string();
}

void PSaveToNewFolder::makePlan()
{
    files_.clear();
    spaceNeeded_ = 0;
    MRoot* root = document_.getRoot();
    PPool* pool = PPool::of(root);
    std::set<FNPath*> taken;
    for (int32_t i = 0; pool && i < pool->countMedia(); ++i) {
        PMediaDescriptor* medium = pool->getMediaAt(i);
        if (choice_.removeUnused && medium->getUseCount() <= 0)
            continue;
        medium->updateStatus();
        if (medium->getStatus() != PMediaDescriptor::kAvailable)
            continue; // a missing file stays where the pool thinks it is
        // No clip here carries offline processing or knows which portions its events play, so a
        // frozen or minimized copy would be the file itself: every medium is copied unchanged.
        for (int32_t f = 0; f < medium->getFileCount(); ++f) {
            FNPath* file = medium->getFile(f);
            if (!file || !taken.insert(file).second || !gNativeFileSystem->exists(file))
                continue;
            files_.push_back(FRef<FNPath>::retain(file));
            spaceNeeded_ += gNativeFileSystem->getFileSize(file);
        }
    }
    spaceNeeded_ += kSpaceMargin;
}

PSaveToNewFolder::Result PSaveToNewFolder::run(const char* destinationFolder, UMultiStepProgressDialog* dialog,
                                               bool* cancel)
{
    copied_.clear();
    MRoot* root = document_.getRoot();
    if (!root || !root->getPool())
        return Result::kNoPool;
    CmCString name(choice_.name.c_str());
    gNativeFileSystem->makeValidName(name);
    const std::string stem = fs::path(name.getText()).stem().string();
    if (stem.empty() || stem == "." || stem == "..")
        return Result::kNoName;
    if (!destinationFolder || !*destinationFolder)
        return Result::kFolderNotEmpty;
    const std::string destination = safepaths::normalFolder(destinationFolder);
    FNPath folder(destination.c_str(), FPath::kFolder);
    if (!gNativeFileSystem->folderExists(&folder) || !gNativeFileSystem->isFolderEmpty(&folder))
        return Result::kFolderNotEmpty;
    projectPath_ = (fs::path(destination) / (stem + "." + projectfile::kProjectExtension)).string();

    makePlan();
    int64_t freeBytes = 0;
    if (freeSpace_ && freeSpace_(destination.c_str(), &freeBytes) && freeBytes < spaceNeeded_)
        return Result::kNoSpace;

    oldFolder_.clear();
    if (FNPath* old = root->getProjectFolder()) {
        oldFolder_ = safepaths::normalFolder(textOf(*old));
        if (gNativeFileSystem->folderExists(old))
            (void)gNativeFileSystem->copyFolderStructure(old, &folder);
    }
    const bool copied = copyAll(destination, dialog, cancel);
    if (!copied || (cancel && *cancel)) {
        rollBack(destination);
        return copied ? Result::kCancelled : Result::kCopyFailed;
    }
    if (!switchAndSave(destination)) {
        rollBack(destination);
        return Result::kSaveFailed;
    }
    (void)gNativeFileSystem->removeEmptyFolders(&folder);
    return Result::kSaved;
}

bool PSaveToNewFolder::copyAll(const std::string& destination, UMultiStepProgressDialog* dialog, bool* cancel)
{
    std::unique_ptr<UDialogProgressReporter> reporter;
    if (dialog) {
        reporter = std::make_unique<UDialogProgressReporter>(dialog);
        reporter->setValueObject(dialog->getStepBar()->getValueObject());
        reporter->setAbortFlag(cancel);
        dialog->setText(gCopyFiles.getText());
        dialog->setMax(int32_t(files_.size()));
        dialog->setProgress(0);
    }
    int32_t step = 0;
    for (const FRef<FNPath>& file : files_) {
        if (cancel && *cancel)
            return true;
        const std::string source = textOf(*file);
        FRef<FNPath> target = FRef<FNPath>::adopt(new FNPath(destinationOf(source, oldFolder_, destination).c_str(), FPath::kFile));
        target->setFileType(file->getFileType());
        // Two sources whose names meet (or that makeValidName merged) never overwrite each other.
        if (!safepaths::isInsideFolder(textOf(*target), destination) || !gNativeFileSystem->createFolder(target.get()) ||
            !target->makeUnique()) {
            fLog(FLog::kGeneral, "save to new folder: no place for \"%s\"", source.c_str());
            return false;
        }
        if (reporter) {
            dialog->setStepText(file->getName().getText());
            reporter->setMax(1000);
            reporter->setProgress(0);
        }
        auto progress = [&reporter, cancel](int64_t done, int64_t total) {
            if (reporter)
                reporter->setProgress(total > 0 ? int32_t(done * 1000 / total) : 1000);
            return !(cancel && *cancel);
        };
        FPath* written = gNativeFileSystem->copyFile(file.get(), target.get(), progress);
        if (!written) {
            if (cancel && *cancel)
                return true;
            fLog(FLog::kGeneral, "save to new folder: copying \"%s\" failed", source.c_str());
            return false;
        }
        written->release();
        copied_.push_back(textOf(*target));
        if (dialog)
            dialog->setProgress(++step);
    }
    return true;
}

void PSaveToNewFolder::rollBack(const std::string& destination)
{
    for (const std::string& file : copied_) {
        FNPath path(file.c_str(), FPath::kFile);
        if (!gNativeFileSystem->deleteFile(&path))
            fLog(FLog::kGeneral, "save to new folder: could not remove the copy \"%s\"", file.c_str());
    }
    copied_.clear();
    FNPath folder(destination.c_str(), FPath::kFolder);
    (void)gNativeFileSystem->removeEmptyFolders(&folder);
}

bool PSaveToNewFolder::switchAndSave(const std::string& destination)
{
    MRoot* root = document_.getRoot();
    PPool* pool = PPool::of(root);
    // What the switch changes, kept so that a failed save puts the project back as it was.
    FRef<FNPath> oldFolder = FRef<FNPath>::retain(root->getProjectFolder());
    FRef<FNPath> oldPath = FRef<FNPath>::retain(document_.getPath());
    oldValues_.clear();
    for (size_t i = 0; i < files_.size(); ++i) {
        oldValues_.push_back(FRef<FNPath>::adopt(new FNPath(*files_[i])));
        FNPath copy(copied_[i].c_str(), FPath::kFile);
        files_[i]->assign(copy);
    }
    auto newFolder = FRef<FNPath>::adopt(new FNPath(destination.c_str(), FPath::kFolder));
    root->setProjectFolder(newFolder.get());
    std::vector<FRef<PMediaDescriptor>> unused;
    for (int32_t i = 0; i < pool->countMedia(); ++i) {
        PMediaDescriptor* medium = pool->getMediaAt(i);
        if (choice_.removeUnused && medium->getUseCount() <= 0)
            unused.push_back(FRef<PMediaDescriptor>::retain(medium));
        else
            medium->updateStatus();
    }
    for (const auto& medium : unused)
        (void)pool->removeMediaDescriptor(medium.get());
    auto newPath = FRef<FNPath>::adopt(new FNPath(projectPath_.c_str(), FPath::kFile));
    document_.setPath(newPath.get());

    std::string error;
    if (projectfile::save(document_, projectPath_.c_str(), nullptr, &error) == projectfile::SaveResult::kSaved) {
        pool->emptyTrash();
        document_.clearModified();
        pool->changed(1);
        return true;
    }
    fLog(FLog::kGeneral, "save to new folder: \"%s\": %s", projectPath_.c_str(), error.c_str());
    // Back to the old files, folder, media and path; the copies go in the roll-back.
    for (size_t i = 0; i < files_.size(); ++i)
        files_[i]->assign(*oldValues_[i]);
    root->setProjectFolder(oldFolder.get());
    for (const auto& medium : unused)
        pool->addMediaDescriptor(medium.get());
    for (int32_t i = 0; i < pool->countMedia(); ++i)
        pool->getMediaAt(i)->updateStatus();
    document_.setPath(oldPath.get());
    return false;
}

bool saveProjectToNewFolder(PArrangement& document)
{
    MRoot* root = document.getRoot();
    if (!root || !root->getPool())
        return false;
    FRef<FPath> chosen = chooseTargetFolder(document, false);
    if (!chosen)
        return false;
    FRef<PSaveToFolderOptions> options = askSaveToFolderOptions(document);
    if (!options || !*options->getName())
        return false;
    PSaveToFolderChoice choice{options->isMinimize(), options->isFreeze(), options->isRemoveUnused(), options->getName()};

    bool cancel = false;
    auto* dialog = new UMultiStepProgressDialog(gSaveTitle.getText(), &cancel, UProgressDialog::kShowRemainingTime);
    (void)dialog->show();
    PSaveToNewFolder run(document, choice);
    const PSaveToNewFolder::Result result = run.run(chosen->fullPath().getText(), dialog, &cancel);
    dialog->close();
    switch (result) {
    case PSaveToNewFolder::Result::kSaved:
        return true;
    case PSaveToNewFolder::Result::kNoSpace:
        (void)UAlert::show(gNoSpace.getText());
        return false;
    case PSaveToNewFolder::Result::kCopyFailed:
        (void)UAlert::show(gCopyFailed.getText());
        return false;
    case PSaveToNewFolder::Result::kSaveFailed:
        (void)UAlert::show(gSaveFailed.getText());
        return false;
    default:
        return false;
    }
}
