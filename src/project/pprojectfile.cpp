// Project files: the chunk file of a project document, its reading with the format check, backups.
#include "project/pprojectfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/flog.h"
#include "frame/base/fref.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/storage/fchunkarchive.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fsafesave.h"
#include "frame/storage/fseekmode.h"
#include "project/pappversion.h"
#include "project/parrwindow.h"
#include "project/pprojectlayout.h"

namespace projectfile {

namespace {

constexpr size_t kReadBlock = 65536;

bool readWholeFile(const char* path, std::vector<char>& bytes, const std::function<void(int64_t)>& progress)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.clear();
    char block[kReadBlock];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        bytes.insert(bytes.end(), block, block + in.gcount());
        if (progress)
            progress(int64_t(bytes.size()));
    }
    return !in.bad();
}

// The window layout saved with the project: the one read with it while its window has not applied
// it yet, else the project's open windows as they are now; none when it has no window open.
FRef<CmObject> layoutsOf(PArrangement& document)
{
    MRoot* root = document.getRoot();
    FIntIDAttribute* entry = root ? root->getAttributes().find(kLayoutsId) : nullptr;
    if (entry && entry->getObject())
        return FRef<CmObject>::retain(entry->getObject());
    if (!root || !findArrangeControllerForRoot(root))
        return {};
    std::unique_ptr<UWindowLayout> layout = UWindowManager::getInstance().captureLayout(root);
    if (!layout || layout->countStates() == 0)
        return {};
    return FRef<CmObject>::adopt(new PProjectLayout(std::move(layout)));
}

bool modificationTime(const std::string& path, time_t& seconds)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    seconds = info.st_mtime;
    return true;
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string withExtension(const std::string& path, const char* extension)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? path.substr(0, dot) : path) + "." + extension;
}

} // namespace

bool encode(PArrangement& document, std::vector<char>& bytes)
{
    PAppVersion* record = PAppVersion::makeCurrent();
    FMemoryStream stream;
    stream.swapBytes = 1;
    bool ok;
    // Held until the archive has written its roots.
    const FRef<CmObject> layouts = layoutsOf(document);
    {
        FChunkArchive archive(&stream);
        ok = archive.addRoot("Arrangement1", &document);
        if (FMemoryStream* devices = document.getDevices())
            ok = ok && archive.addRoot("Devices", devices);
        if (layouts)
            ok = ok && archive.addRoot("WindowLayouts", layouts.get());
        ok = ok && archive.addRoot("Version", record) && archive.write(FChunkArchive::kProjectForm);
    }
    record->release();
    if (!ok)
        return false;
    bytes.assign(stream.getBuffer(), stream.getBuffer() + stream.getSize());
    return true;
}

SaveResult save(PArrangement& document, const char* path, std::string* newFile, std::string* error)
{
    std::vector<char> bytes;
    if (!path || !*path || !encode(document, bytes)) {
        if (error)
            *error = "the project could not be written";
        return SaveResult::kFailed;
    }
    std::string kept;
    errno = 0;
    switch (FSafeSave::replace(path, bytes.data(), int64_t(bytes.size()), {}, &kept)) {
    case FSafeSave::Result::kSaved:
        return SaveResult::kSaved;
    case FSafeSave::Result::kKeptAsNewFile:
        if (newFile)
            *newFile = kept;
        return SaveResult::kStoredAsNewFile;
    case FSafeSave::Result::kFailed:
        break;
    }
    if (error)
        *error = errno ? std::strerror(errno) : "the file could not be written";
    return SaveResult::kFailed;
}

int64_t fileSize(const char* path)
{
    struct stat info {};
    return path && ::stat(path, &info) == 0 ? int64_t(info.st_size) : -1;
}

std::string cachePathOf(const std::string& projectPath) { return withExtension(projectPath, kCacheExtension); }

ReadResult read(const char* path, const std::function<void(int64_t)>& progress)
{
    // A save of this project that died mid-write left its temporary file; it goes now.
    if (path)
        (void)FSafeSave::removeStaleTemporaries(path);
    std::vector<char> bytes;
    if (!path || !readWholeFile(path, bytes, progress)) {
        ReadResult result;
        result.status = ReadResult::kCannotOpen;
        return result;
    }
    return decode(bytes.data(), int64_t(bytes.size()));
}

ReadResult decode(const char* bytes, int64_t size)
{
    ReadResult result;
    FMemoryStream stream(reinterpret_cast<const uint8_t*>(bytes), size);
    stream.swapBytes = 1;
    FChunkArchive archive(&stream);
    if (!archive.open(FChunkArchive::kProjectForm))
        return result;
    if (CmObject* object = archive.readRoot("Version")) {
        PAppVersion* version = fCast<PAppVersion>(object);
        const bool tooNew = version && version->format > PAppVersion::kFormat;
        if (version)
            result.versionText = version->version;
        object->release();
        if (tooNew) {
            result.status = ReadResult::kTooNew;
            return result;
        }
    }
    CmObject* object = archive.readRoot("Arrangement1");
    PArrangement* document = fCast<PArrangement>(object);
    if (!document) {
        if (object)
            object->release();
        return result;
    }
    result.document = FRef<PArrangement>::adopt(document);
    if (!document->isValid() || !document->getRoot()->getPool()) {
        result.document = FRef<PArrangement>();
        return result;
    }
    if (CmObject* devices = archive.readRoot("Devices")) {
        // The root owns the stream it is handed (and deletes it); anything else is dropped.
        if (FMemoryStream* stream = fCast<FMemoryStream>(devices))
            document->setDevices(stream);
        else
            devices->release();
    }
    // Layouts travel as a transient root attribute: the "WindowLayouts" root, not the root's own
    // stored form, writes them again.
    if (CmObject* layouts = archive.readRoot("WindowLayouts")) {
        if (layouts == document || layouts == document->getRoot())
            layouts->release(); // a damaged file: the root would own itself
        else
            (void)document->getRoot()->getAttributes().setObject(kLayoutsId, layouts, FIntIDAttributeTable::kOwned,
                                                                 true);
    }
    result.status = ReadResult::kOpened;
    return result;
}

std::string backupPathOf(const std::string& projectPath) { return withExtension(projectPath, kBackupExtension); }

bool rotateBackup(const std::string& backupPath)
{
    if (!exists(backupPath))
        return true;
    const size_t slash = backupPath.rfind('/');
    const std::string previous = slash == std::string::npos
                                     ? "#" + backupPath
                                     : backupPath.substr(0, slash + 1) + "#" + backupPath.substr(slash + 1);
    if (::unlink(previous.c_str()) != 0 && errno != ENOENT)
        return false;
    return ::rename(backupPath.c_str(), previous.c_str()) == 0;
}

bool writeBackup(PArrangement& document, const std::string& backupPath)
{
    if (!rotateBackup(backupPath)) {
        fLog(FLog::kStorage, "the backup %s cannot be rotated; skipped", backupPath.c_str());
        return false;
    }
    PArrangement::setBackupInProgress(true);
    const bool documentModified = document.needsSaving();
    std::vector<char> bytes;
    bool ok = encode(document, bytes);
    PArrangement::setBackupInProgress(false);
    if (documentModified)
        document.setModified();
    return ok && FSafeSave::write(backupPath.c_str(), bytes.data(), int64_t(bytes.size()));
}

bool hasNewerBackup(const std::string& projectPath)
{
    time_t project = 0, backup = 0;
    return modificationTime(projectPath, project) && modificationTime(backupPathOf(projectPath), backup) &&
           backup > project;
}

bool renameBackupAsProject(const std::string& projectPath, std::string& newPath)
{
    newPath = FSafeSave::freePathBeside(withExtension(projectPath, kProjectExtension));
    if (newPath.empty())
        return false;
    // link + unlink never replaces a file that appeared in the meantime.
    const std::string backup = backupPathOf(projectPath);
    if (::link(backup.c_str(), newPath.c_str()) != 0)
        return false;
    (void)::unlink(backup.c_str());
    return true;
}

int32_t saveTemplate(PArrangement& document, const std::string& folder, const std::string& name)
{
    if (!isValidTemplateName(name.data(), name.size()))
        return -1;
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        return -1;
    // The template is written, not the project: its modified state stays.
    PArrangement::setBackupInProgress(true);
    const bool documentModified = document.needsSaving();
    std::vector<char> bytes;
    const bool encoded = encode(document, bytes);
    PArrangement::setBackupInProgress(false);
    if (documentModified)
        document.setModified();
    const std::string path = folder + "/" + name + "." + kProjectExtension;
    return encoded && FSafeSave::write(path.c_str(), bytes.data(), int64_t(bytes.size())) ? 1 : -1;
}

bool isValidTemplateName(const char* name, size_t length)
{
    if (!name || length == 0 || std::memchr(name, '\0', length) || std::memchr(name, '/', length))
        return false;
    const std::string text(name, length);
    return text != "." && text != "..";
}

} // namespace projectfile
