// The program application's projects: the project file type, opening project files (the format
// check, a newer backup, files that cannot be read) and saving them (read-only files, failures, a
// new file kept when the old cannot be replaced), and templates.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/core/uwindow.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/skinned/uprogressdialog.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"
#include "media/ppool.h"
#include "program/papp.h"
#include "program/papptexts.h"
#include "program/pfiletypes.h"
#include "project/pappversion.h"
#include "project/parrange.h"
#include "project/parrwindow.h"
#include "project/pprojectfile.h"
#include "project/pstdstring.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

UTranslatableString noText("No");
UTranslatableString deleteText("Delete");
UTranslatableString cancelText("Cancel");
UTranslatableString templateNameRefused("A template name cannot contain \"/\" and cannot be \".\" or \"..\".");

std::string format(const char* pattern, const std::string& a, const std::string& b = {},
                   const std::string& c = {}, const std::string& d = {})
{
    std::vector<char> text(std::string(pattern).size() + a.size() + b.size() + c.size() + d.size() + 1);
    std::snprintf(text.data(), text.size(), pattern, a.c_str(), b.c_str(), c.c_str(), d.c_str());
    return text.data();
}

std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool hasExtension(const std::string& path, const char* extension)
{
    const std::string ending = std::string(".") + extension;
    return path.size() > ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
}

bool isBackupPath(const std::string& path) { return hasExtension(path, projectfile::kBackupExtension); }

// Large projects read under a progress dialog, small ones under the wait cursor.
projectfile::ReadResult readWithProgress(const std::string& file)
{
    const int64_t size = projectfile::fileSize(file.c_str());
    UController* controller = UController::get();
    if (size <= projectfile::kProgressThreshold || !controller) {
        if (controller)
            controller->setWaitCursor(true);
        projectfile::ReadResult read = projectfile::read(file.c_str());
        if (controller)
            controller->setWaitCursor(false);
        return read;
    }
    auto* dialog = new UProgressDialog(nullptr, nullptr, 0);
    dialog->setText(apptext::readingProject.getText());
    dialog->setMin(0);
    dialog->setMax(int32_t(std::min<int64_t>(size - 50, INT32_MAX)));
    (void)dialog->show();
    projectfile::ReadResult read = projectfile::read(file.c_str(), [dialog](int64_t done) {
        dialog->setProgress(int32_t(std::min<int64_t>(done, INT32_MAX)));
    });
    (void)dialog->close();
    return read;
}

// What the mixer could not restore of the project, in one alert.
void showLoadWarnings()
{
    ZRTMixerDevice* mixer = ZRTMixerDevice::getInstance();
    if (!mixer)
        return;
    std::string text;
    for (const std::string& line : mixer->takeLoadWarnings())
        text += (text.empty() ? "" : "\n") + line;
    if (!text.empty())
        UAlert::show(text.c_str());
}

} // namespace

const FFileType& PApplication::getDocumentFileType() { return pfiletypes::project(); }

bool PApplication::getDocumentFileTypes(bool forOpening, std::vector<const FFileType*>& types)
{
    types.push_back(&pfiletypes::project());
    // Projects of the sibling program open as ours; both share the type code.
    if (forOpening)
        types.push_back(&pfiletypes::siblingProject());
    return true;
}

GDocument* PApplication::openDocument(const FNPath* path, bool reopen)
{
    FRef<FNPath> chosen;
    if (path) {
        chosen = FRef<FNPath>::adopt(new FNPath(*path));
    } else {
        chosen = FRef<FNPath>::adopt(
            UPathChooser::chooseFile(false, apptext::openProject.getText(), &getDocumentFileType(), nullptr));
        if (!chosen)
            return nullptr;
    }
    if (!reopen)
        for (GDocument* open : getDocuments())
            if (open->getPath() && *open->getPath() == *chosen)
                return open;
    std::string file = chosen->nativePath().getText();
    if (hasExtension(file, PPool::getFileType().getExtension().getText()))
        return nullptr; // the pool's own files are opened by the pool

    if (projectfile::hasNewerBackup(file)) {
        if (UAlert::show(apptext::newerBackupExists.getText(), apptext::open.getText(), noText.getText()) == 1) {
            // The cache describes the project file, not the backup that replaces it.
            (void)::unlink(projectfile::cachePathOf(file).c_str());
            std::string renamed;
            const std::string backup = projectfile::backupPathOf(file);
            if (!projectfile::renameBackupAsProject(file, renamed)) {
                UAlert::show(apptext::backupNotRenamed.getText());
                return nullptr;
            }
            UAlert::show(format(apptext::backupWillBeRenamed.getText(), fileNameOf(backup), fileNameOf(renamed)).c_str());
            file = renamed;
            chosen = FRef<FNPath>::adopt(new FNPath(file.c_str(), FPath::kFile));
        } else if (UAlert::show(apptext::deleteBackup.getText(), deleteText.getText(), stdtext::keep.getText()) == 1) {
            (void)::unlink(projectfile::backupPathOf(file).c_str());
        }
    }

    projectfile::ReadResult read = readWithProgress(file);
    switch (read.status) {
    case projectfile::ReadResult::kOpened:
        break;
    case projectfile::ReadResult::kCannotOpen:
        UAlert::show(format(apptext::cannotOpenProject.getText(), fileNameOf(file)).c_str());
        return nullptr;
    case projectfile::ReadResult::kTooNew:
        UAlert::show(format(apptext::projectTooNew.getText(), fileNameOf(file), read.versionText.getText(),
                            PAppVersion::kVersionText, PAppVersion::kProductName)
                         .c_str());
        return nullptr;
    case projectfile::ReadResult::kInvalid:
        UAlert::show(format(apptext::invalidProject.getText(), fileNameOf(file)).c_str());
        return nullptr;
    }
    PArrangement* document = read.document.get();
    document->setPath(chosen.get());
    addRecentDocument(document->getPath());
    if (MProject* projects = MProject::getInstance())
        projects->setActiveRoot(document->getRoot());
    // Opened from a menu, the window comes to the front once the menu has closed: the menu going
    // would otherwise hand the activation back to the window that had it before.
    if (auto* window = fCast<UWindow>(document->createEditor(0)))
        FMessenger::postMessage(window, new FMessage("Activate"));
    (void)applyProjectLayoutToWindow(*document);
    showLoadWarnings();
    document->clearModified();
    // The caller gets it unowned, like a project found open.
    keepOpenProject(*document);
    return document;
}

bool PApplication::saveDocument(GDocument* document, const FNPath* path)
{
    PArrangement* project = fCast<PArrangement>(document);
    if (!project)
        return GApplication::saveDocument(document, path);
    const FNPath* target = path ? path : document->getPath();
    if (!target)
        return false;
    std::string file = target->nativePath().getText();
    // A backup changes nothing of the project and asks nothing.
    if (path && isBackupPath(file))
        return projectfile::writeBackup(*project, file);

    struct stat info {};
    const bool existed = ::stat(file.c_str(), &info) == 0;
    bool switchToNewFile = false;
    if (existed && ::access(file.c_str(), W_OK) != 0) {
        switch (UAlert::show(apptext::readOnlyProject.getText(), apptext::overwrite.getText(),
                             apptext::newFile.getText(), cancelText.getText())) {
        case 1:
            (void)::chmod(file.c_str(), (info.st_mode | S_IWUSR) & 07777);
            break;
        case 2:
            file = FSafeSave::freePathBeside(file);
            switchToNewFile = !file.empty();
            if (!switchToNewFile)
                return false;
            break;
        default:
            return false;
        }
    }
    std::string newFile, error;
    switch (projectfile::save(*project, file.c_str(), &newFile, &error)) {
    case projectfile::SaveResult::kSaved:
        break;
    case projectfile::SaveResult::kStoredAsNewFile:
        UAlert::show(format(apptext::couldNotReplace.getText(), fileNameOf(newFile)).c_str());
        file = newFile;
        switchToNewFile = true;
        break;
    case projectfile::SaveResult::kFailed: {
        const std::string message = std::string(apptext::couldNotSave.getText()) + error +
                                    (existed ? apptext::previousKept.getText() : apptext::noNewProject.getText());
        UAlert::show(message.c_str());
        return false;
    }
    }
    if (switchToNewFile) {
        FRef<FNPath> moved = FRef<FNPath>::adopt(new FNPath(file.c_str(), FPath::kFile));
        document->setPath(moved.get());
    }
    if (!path && document->getPath())
        addRecentDocument(document->getPath());
    return true;
}

int32_t PApplication::saveAsTemplate(PArrangement& document, const char* name, size_t length)
{
    if (!name || length == 0)
        return -1;
    if (!projectfile::isValidTemplateName(name, length)) {
        UAlert::show(templateNameRefused.getText());
        return -1;
    }
    FRef<FNPath> folder = FRef<FNPath>::adopt(new FNPath("templates", FNPath::kWorkFolder, FPath::kFolder, nullptr, true));
    const std::string folderText = folder->nativePath().getText();
    const std::string target = folderText + "/" + std::string(name, length) + "." + projectfile::kProjectExtension;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        const std::string question = std::string(apptext::replaceQuestion.getText()) + fileNameOf(target) + "?";
        if (UAlert::show(question.c_str(), apptext::replace.getText(), cancelText.getText()) != 1)
            return -1;
    }
    return projectfile::saveTemplate(document, folderText, std::string(name, length));
}
