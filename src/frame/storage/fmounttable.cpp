// Reading /proc/self/mountinfo and sorting its file systems into the volume kinds.
#include "frame/storage/fmounttable.h"

#include "frame/storage/fnativefiles.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

constexpr int32_t kUnknown = 0;
constexpr int32_t kFixed = 2;
constexpr int32_t kRemovable = 4;
constexpr int32_t kCD = 8;
constexpr int32_t kRam = 16;
constexpr int32_t kNetwork = 32;

// Names in mountinfo escape space, tab, line feed and backslash as "\ooo".
std::string unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' &&
            text[i + 2] >= '0' && text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
            out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool oneOf(const std::string& type, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (type == name)
            return true;
    return false;
}

// Whether the block device (or the disk a partition belongs to) says it is removable.
bool isRemovableDevice(const std::string& source)
{
    if (source.rfind("/dev/", 0) != 0)
        return false;
    char resolved[PATH_MAX];
    const std::string device = ::realpath(source.c_str(), resolved) ? std::string(resolved) : source;
    const std::string name = device.substr(device.rfind('/') + 1);
    for (const char* file : {"/removable", "/../removable"}) {
        std::ifstream in("/sys/class/block/" + name + file);
        int value = 0;
        if (in >> value)
            return value == 1;
    }
    return false;
}

bool lies(const std::string& path, const std::string& mountPoint)
{
    if (mountPoint == "/")
        return !path.empty() && path[0] == '/';
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

} // namespace

namespace fmounttable {

int32_t kindOf(const std::string& type, const std::string& source)
{
    if (oneOf(type, {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "debugfs",
                     "tracefs", "pstore", "bpf", "mqueue", "hugetlbfs", "configfs", "fusectl", "binfmt_misc",
                     "autofs", "efivarfs", "rpc_pipefs", "nsfs", "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"}))
        return kUnknown;
    if (oneOf(type, {"iso9660", "udf"}))
        return kCD;
    if (oneOf(type, {"tmpfs", "ramfs"}))
        return kRam;
    if (oneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph", "glusterfs",
                     "fuse.sshfs", "sshfs", "davfs", "fuse.davfs2", "fuse.rclone"}))
        return kNetwork;
    return isRemovableDevice(source) ? kRemovable : kFixed;
}

std::vector<FMount> parse(const std::string& mountInfo)
{
    std::vector<FMount> mounts;
    std::istringstream lines(mountInfo);
    std::string line;
    while (std::getline(lines, line)) {
        // id parent major:minor root mount-point options [optional fields] - type source super-options
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint, options, field;
        if (!(fields >> id >> parent >> device >> root >> mountPoint >> options))
            continue;
        while (fields >> field && field != "-") {
        }
        FMount mount;
        if (field != "-" || !(fields >> mount.type >> mount.source))
            continue;
        mount.mountPoint = unescape(mountPoint);
        mount.source = unescape(mount.source);
        mount.kind = kindOf(mount.type, mount.source);
        // A later mount on the same point hides the earlier one.
        for (auto it = mounts.begin(); it != mounts.end(); ++it) {
            if (it->mountPoint == mount.mountPoint) {
                mounts.erase(it);
                break;
            }
        }
        mounts.push_back(mount);
    }
    return mounts;
}

std::vector<FMount> read()
{
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

bool find(const std::vector<FMount>& mounts, const char* path, FMount& found)
{
    if (!path || path[0] != '/')
        return false;
    const std::string full = fnativefiles::canonicalPath(path);
    if (full.empty())
        return false;
    const FMount* best = nullptr;
    for (const FMount& mount : mounts)
        if (lies(full, mount.mountPoint) && (!best || mount.mountPoint.size() >= best->mountPoint.size()))
            best = &mount;
    if (!best)
        return false;
    found = *best;
    return true;
}

} // namespace fmounttable
