// The native file system's volumes: mount points, their kinds, names, free space and serial numbers.
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "collect/cmcontainer.h"
#include "frame/base/utranslator.h"
#include "frame/storage/fmounttable.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnfilesystemsupport.h"

namespace {

UTranslatableString gHarddisk("Harddisk");
UTranslatableString gFloppyDisk("Floppy Disk");
UTranslatableString gCompactDisc("Compact Disc");
UTranslatableString gNetworkDrive("Network Drive");

// The absolute text of a path (relative ones count from the working folder).
std::string absoluteText(const FNPath* path)
{
    std::string full = fnfs::text(path);
    if (!full.empty() && full[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return std::string();
        full = std::string(cwd) + "/" + full;
    }
    return full;
}

bool findMount(const FNPath* path, FMount& mount)
{
    const std::string full = absoluteText(path);
    return !full.empty() && fmounttable::find(fmounttable::read(), full.c_str(), mount);
}

// The label of a block device, from the names udev gives under /dev/disk/by-label ("\x20" for a
// space); empty when it has none.
std::string labelOf(const std::string& source)
{
    char device[PATH_MAX];
    if (source.rfind("/dev/", 0) != 0 || !::realpath(source.c_str(), device))
        return std::string();
    DIR* labels = ::opendir("/dev/disk/by-label");
    if (!labels)
        return std::string();
    std::string found;
    while (const dirent* entry = ::readdir(labels)) {
        const std::string link = std::string("/dev/disk/by-label/") + entry->d_name;
        char target[PATH_MAX];
        if (entry->d_name[0] == '.' || !::realpath(link.c_str(), target) || std::string(target) != device)
            continue;
        const std::string name = entry->d_name;
        for (size_t i = 0; i < name.size(); ++i) {
            if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size()) {
                found += static_cast<char>(std::strtol(name.substr(i + 2, 2).c_str(), nullptr, 16));
                i += 3;
            } else {
                found += name[i];
            }
        }
        break;
    }
    ::closedir(labels);
    return found;
}

} // namespace

int32_t FNFileSystem::getVolumeType(FPath* path)
{
    FNPath* p = fnfs::native(path);
    FMount mount;
    return p && findMount(p, mount) ? mount.kind : kVolumeUnknown;
}

const char* FNFileSystem::getVolumeTypeName(int32_t kind)
{
    switch (kind) {
    case kVolumeFixed:
        return gHarddisk.getText();
    case kVolumeRemovable:
        return gFloppyDisk.getText();
    case kVolumeCD:
        return gCompactDisc.getText();
    case kVolumeNetwork:
        return gNetworkDrive.getText();
    default:
        return nullptr;
    }
}

bool FNFileSystem::getVolumeName(FPath* path, CmCString& name)
{
    FNPath* p = fnfs::native(path);
    FMount mount;
    if (!p || !findMount(p, mount))
        return false;
    const std::string label = labelOf(mount.source);
    if (!label.empty()) {
        // Labels are shown as they were written.
        name.assign(label.c_str());
        return true;
    }
    const char* kindName = getVolumeTypeName(mount.kind);
    name.assign(kindName ? kindName : "");
    return kindName && *kindName;
}

uint32_t FNFileSystem::getVolumeSerialNumber(FPath* path)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return 0;
    const std::string full = fnfs::text(p);
    struct statvfs volume;
    if (full.empty() || ::statvfs(full.c_str(), &volume) != 0)
        return 0;
    return static_cast<uint32_t>(volume.f_fsid);
}

bool FNFileSystem::getVolumes(CmContainer* container, int32_t kindMask)
{
    if (!container)
        return false;
    for (const FMount& mount : fmounttable::read()) {
        struct stat info;
        // Files mounted over files (as containers do) are no volumes.
        if (!(mount.kind & kindMask) || ::stat(mount.mountPoint.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        container->add(new FNPath(mount.mountPoint.c_str(), FPath::kFolder));
    }
    return true;
}

FNPath* FNFileSystem::getRootPath(FPath* path)
{
    FNPath* p = fnfs::native(path);
    if (!p)
        return nullptr;
    FMount mount;
    if (findMount(p, mount))
        return new FNPath(mount.mountPoint.c_str(), FPath::kFolder);
    auto* root = new FNPath(*p);
    while (!root->isRoot() && !root->getName().isEmpty())
        root->ascend();
    return root;
}

bool FNFileSystem::getFreeSpace(FPath* path, int64_t* freeBytes, int64_t* totalBytes)
{
    if (totalBytes)
        *totalBytes = 0;
    FNPath* p = fnfs::native(path);
    if (!p)
        return false;
    FNPath folder(*p);
    if (!folder.isFolder())
        folder.ascend();
    const std::string full = fnfs::text(&folder);
    struct statvfs volume;
    if (full.empty() || ::statvfs(full.c_str(), &volume) != 0)
        return false;
    if (freeBytes)
        *freeBytes = static_cast<int64_t>(volume.f_bavail) * static_cast<int64_t>(volume.f_frsize);
    if (totalBytes)
        *totalBytes = static_cast<int64_t>(volume.f_blocks) * static_cast<int64_t>(volume.f_frsize);
    return true;
}
