// The native file system's operations on single files and folders: existence, creation, deletion,
// renaming and moving without replacing, copying, times, sizes, names, write protection and links.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#include "frame/base/cmtime.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fnativefiles.h"
#include "frame/storage/fnfileiterator.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnfilesystemsupport.h"
#include "frame/storage/ftrash.h"

namespace {

UTranslatableString gSizeUnits[] = {
    UTranslatableString("Bytes"),
    UTranslatableString("KB"),
    UTranslatableString("MB"),
    UTranslatableString("GB"),
};

// Characters that names may not hold here or on the systems files are copied to.
constexpr char kInvalidNameCharacters[] = "*?/:<>\"\\|";

// A time in seconds since 1970 as a CmTime built from the local date and time of day; false when it
// lies outside what a CmTime holds.
bool toCmTime(int64_t seconds, CmTime& out)
{
    const time_t value = static_cast<time_t>(seconds);
    std::tm local{};
    if (!::localtime_r(&value, &local) || local.tm_year + 1900 < 1901 || local.tm_year + 1900 > 2036)
        return false;
    out = CmTime(CmDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900), local.tm_hour, local.tm_min,
                 local.tm_sec);
    return true;
}

} // namespace

bool FNFileSystem::exists(FPath* path)
{
    FNPath* p = fnfs::native(path);
    struct stat info;
    return p && fnfs::linkInfo(p, info);
}

bool FNFileSystem::folderExists(FPath* path)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return false;
    if (!fnativefiles::folderExists(fnfs::text(p).c_str()))
        return false;
    p->setKind(FPath::kFolder);
    return true;
}

bool FNFileSystem::deleteFile(FPath* path)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return false;
    const std::string full = fnfs::text(p);
    if (full.empty())
        return false;
    if (::unlink(full.c_str()) == 0)
        return true;
    if (!exists(p) || !setWritable(p, true))
        return false;
    return ::unlink(full.c_str()) == 0;
}

bool FNFileSystem::moveToRecycleBin(FPath* path)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return false;
    const std::string full = fnfs::text(p);
    return !full.empty() && fMoveToTrash(full.c_str());
}

bool FNFileSystem::rename(FPath* path, const char* newName)
{
    FNPath* p = fnfs::native(path);
    if (!p || !newName || !*newName || p->getName().isEmpty())
        return false;
    const std::string from = fnfs::text(p);
    if (from.empty())
        return false;
    const bool fullPath = std::strchr(newName, FPath::kSeparator) != nullptr;
    std::string to;
    if (fullPath) {
        to = newName;
    } else {
        if (std::strcmp(newName, ".") == 0 || std::strcmp(newName, "..") == 0)
            return false;
        to = std::string(p->folder().getText()) + newName;
    }
    if (to.size() > static_cast<size_t>(FNPath::kMaxPathLength) || !fnativefiles::renameNoReplace(from.c_str(), to.c_str()))
        return false;
    // The path names the file where it is now (also when it went to another folder).
    if (fullPath)
        p->setFullPath(to.c_str());
    else
        p->setName(newName);
    return true;
}

bool FNFileSystem::move(FPath* source, FPath* target, int32_t updateSource)
{
    FNPath* from = fnfs::native(source);
    FNPath* to = fnfs::native(target);
    if (!from || !to || !exists(from) || exists(to))
        return false;
    const std::string fromText = fnfs::text(from);
    const std::string toText = fnfs::text(to);
    if (fromText.empty() || toText.empty())
        return false;
    bool moved = fnativefiles::renameNoReplace(fromText.c_str(), toText.c_str());
    struct stat info;
    if (!moved && errno == EXDEV && ::lstat(fromText.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        // Another volume: a file is copied and the original deleted; a copy that cannot be
        // completed by deleting the original is taken back.
        if (FPath* copy = copyInto(from, to, CopyProgress())) {
            copy->release();
            moved = deleteFile(from);
            if (!moved)
                deleteFile(to);
        }
    }
    if (moved && updateSource)
        from->setFullPath(toText.c_str());
    return moved;
}

FPath* FNFileSystem::copyFile(FPath* source, FPath* target, UProgressReporter*)
{
    return copyFile(source, target, CopyProgress());
}

FPath* FNFileSystem::copyFile(FPath* source, FPath* target, const CopyProgress& progress)
{
    FNPath* from = fnfs::native(source);
    FNPath* to = fnfs::native(target);
    if (!from || !to || from->isFolder())
        return nullptr;
    const std::string fromText = fnfs::text(from);
    struct stat info;
    if (fromText.empty() || (::stat(fromText.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
        return nullptr;
    const std::string toText = fnfs::text(to);
    if (!toText.empty() && ::stat(toText.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        FRef<FNPath> inside = FRef<FNPath>::adopt(fnfs::childOf(*to, from->getName().getText(), FPath::kFile));
        return copyInto(from, inside.get(), progress);
    }
    if (to->isFolder())
        return nullptr;
    return copyInto(from, to, progress);
}

FPath* FNFileSystem::copyInto(FNPath* source, FNPath* target, const CopyProgress& progress)
{
    if (!exists(source) || exists(target))
        return nullptr;
    FStream* in = openStream(source, kRead | kShareRead);
    if (!in)
        return nullptr;
    FStream* out = createStream(target, kWrite);
    if (!out) {
        closeStream(in);
        return nullptr;
    }
    const int64_t total = getStreamSize(in);
    std::vector<char> block(kCopyBlockSize);
    int64_t copied = 0;
    bool complete = true;
    for (;;) {
        const int32_t got = in->read(block.data(), kCopyBlockSize);
        if (got <= 0)
            break;
        if (out->write(block.data(), got) != got) {
            complete = false;
            break;
        }
        copied += got;
        if (progress && !progress(copied, total)) {
            complete = false;
            break;
        }
    }
    // A read error looks like the end of the data.
    complete = complete && !static_cast<FFileStream*>(in)->hasError();
    closeStream(in);
    if (!closeStream(out) || !complete) {
        deleteFile(target);
        return nullptr;
    }
    target->retain();
    return target;
}

bool FNFileSystem::changeFileType(FPath* path, const FFileType& type)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return false;
    FNPath renamed(*p);
    renamed.setFileType(type);
    renamed.addExtension(true);
    if (renamed.getName().compare(p->getName()) != 0 && !rename(p, renamed.getName().getText()))
        return false;
    p->setFileType(type);
    return true;
}

bool FNFileSystem::createFolder(FPath* path)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return false;
    if (p->isFile()) {
        // A file path: its folder. A relative name lies in the working folder, which exists.
        if (p->folder().isEmpty())
            return true;
        FNPath parent(*p);
        parent.ascend();
        return createFolder(&parent);
    }
    if (folderExists(p))
        return true;
    if (p->isRoot())
        return false;
    if (!fnativefiles::createFolders(fnfs::text(p).c_str()))
        return false;
    p->setKind(FPath::kFolder);
    return true;
}

bool FNFileSystem::removeFolder(FPath* path, bool recursive)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return false;
    const std::string full = fnfs::text(p);
    struct stat info;
    // A link to a folder is not the folder: neither it nor what it points to is removed here.
    if (full.empty() || ::lstat(full.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (recursive)
        removeFolderTree(p);
    return ::rmdir(full.c_str()) == 0;
}

bool FNFileSystem::removeFolderTree(FNPath* folder)
{
    // The entries are taken first, so that removing them does not disturb the walk.
    std::vector<fnfs::PathRef> entries;
    FRef<FFileIterator> iterator = FRef<FFileIterator>::adopt(createIterator(folder));
    while (FPath* entry = iterator->next())
        entries.emplace_back(new FNPath(*static_cast<FNPath*>(entry)));
    bool all = true;
    for (const auto& entry : entries) {
        if (entry->isFolder())
            all = removeFolder(entry.get(), true) && all;
        else
            all = deleteFile(entry.get()) && all;
    }
    return all;
}

bool FNFileSystem::setCurrentFolder(FPath* path)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return false;
    const std::string full = fnfs::text(p);
    return !full.empty() && ::chdir(full.c_str()) == 0;
}

bool FNFileSystem::getFileTimes(FPath* path, int64_t* created, int64_t* modified)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return false;
    const std::string full = fnfs::text(p);
    struct statx info;
    if (full.empty() || ::statx(AT_FDCWD, full.c_str(), 0, STATX_MTIME | STATX_BTIME, &info) != 0)
        return false;
    if (modified)
        *modified = info.stx_mtime.tv_sec;
    if (created)
        *created = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    return true;
}

bool FNFileSystem::getFileTimes(FPath* path, CmTime* modified, CmTime* created)
{
    int64_t createdSeconds = 0;
    int64_t modifiedSeconds = 0;
    if (!getFileTimes(path, &createdSeconds, &modifiedSeconds))
        return false;
    CmTime value;
    if (modified && toCmTime(modifiedSeconds, value))
        *modified = value;
    if (created && toCmTime(createdSeconds, value))
        *created = value;
    return true;
}

int64_t FNFileSystem::getFileSize(FPath* path)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return 0;
    const std::string full = fnfs::text(p);
    struct stat info;
    if (full.empty() || ::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return info.st_size;
}

bool FNFileSystem::makeValidName(CmCString& name)
{
    bool changed = false;
    if (name.getLength() > FNPath::kMaxNameLength) {
        // Cut where no UTF-8 sequence is split.
        int32_t cut = FNPath::kMaxNameLength;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name.getText());
        while (cut > 0 && (bytes[cut] & 0xC0) == 0x80)
            --cut;
        name.remove(cut);
        changed = true;
    }
    for (char* c = name.getBuffer(); c && *c; ++c) {
        if (std::strchr(kInvalidNameCharacters, *c)) {
            *c = '_';
            changed = true;
        }
    }
    return changed;
}

bool FNFileSystem::formatSize(FPath* path, CmCString& text, int32_t largestUnit)
{
    const int64_t size = getFileSize(path);
    if (size <= 0)
        return false;
    double value = static_cast<double>(size);
    int32_t unit = kUnitBytes;
    if (largestUnit != kUnitBytes) {
        while (value > 1024 && unit != largestUnit && unit < kUnitGB) {
            value /= 1024;
            ++unit;
        }
    }
    // Bytes are whole; larger units show three decimals.
    if (unit == kUnitBytes)
        text.format("%.0f %s", value, gSizeUnits[0].getText());
    else
        text.format("%.3f %s", value, gSizeUnits[unit - 1].getText());
    return true;
}

bool FNFileSystem::resolveShortcut(const char* path, CmCString& target)
{
    struct stat info;
    if (!path || !*path || ::lstat(path, &info) != 0 || !S_ISLNK(info.st_mode))
        return false;
    char resolved[PATH_MAX];
    if (!::realpath(path, resolved))
        return false;
    target.assign(resolved);
    return true;
}

bool FNFileSystem::resolveShortcutPath(FPath* path)
{
    FNPath* p = fnfs::native(path);
    CmCString target;
    if (!p || !resolveShortcut(fnfs::text(p).c_str(), target))
        return false;
    struct stat info;
    const bool folder = ::stat(target.getText(), &info) == 0 && S_ISDIR(info.st_mode);
    p->setFullPath(target.getText());
    p->setKind(folder ? FPath::kFolder : FPath::kFile);
    return true;
}

bool FNFileSystem::isWritable(FPath* path)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return false;
    const std::string full = fnfs::text(p);
    struct stat info;
    struct statvfs volume;
    if (full.empty() || ::stat(full.c_str(), &info) != 0 || !(info.st_mode & S_IWUSR))
        return false;
    if (::statvfs(full.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY))
        return false;
    const int32_t kind = getVolumeType(p);
    return kind != kVolumeUnknown && kind != kVolumeCD;
}

bool FNFileSystem::setWritable(FPath* path, bool writable)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return false;
    const std::string full = fnfs::text(p);
    struct stat info;
    if (full.empty() || ::stat(full.c_str(), &info) != 0)
        return false;
    if (((info.st_mode & S_IWUSR) != 0) == writable)
        return false;
    const mode_t mode = writable ? (info.st_mode | S_IWUSR) : (info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    return ::chmod(full.c_str(), mode & 07777) == 0;
}
