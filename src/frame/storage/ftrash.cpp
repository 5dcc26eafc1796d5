// The trash: choosing the trash folder of a volume, reserving a free name with its info file, and
// moving the item in.
#include "frame/storage/ftrash.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/storage/fmounttable.h"
#include "frame/storage/fnativefiles.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/storage/fnpath.h"

namespace {

// Percent-encoding of a path for the info file: everything but unreserved characters and '/'.
std::string encodePath(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A trash folder with its files/ and info/ folders, private to the user; false when it cannot be
// made or is not a real folder of ours.
bool prepare(const std::string& trash)
{
    for (const std::string& folder : {trash, trash + "files", trash + "info"}) {
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        struct stat info;
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            return false;
    }
    return true;
}

bool sameDevice(const std::string& a, const std::string& b)
{
    struct stat first, second;
    return ::lstat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev;
}

// The trash on the item's own volume (top folder `top`): $top/.Trash/$uid when the shared folder is
// set up safely (a real folder with the sticky bit), else $top/.Trash-$uid.
std::string volumeTrash(const std::string& top)
{
    const std::string base = top == "/" ? std::string() : top;
    const std::string uid = std::to_string(::getuid());
    struct stat info;
    const std::string shared = base + "/.Trash";
    if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)) {
        const std::string own = shared + "/" + uid + "/";
        if (prepare(own))
            return own;
    }
    const std::string own = base + "/.Trash-" + uid + "/";
    return prepare(own) ? own : std::string();
}

std::string deletionDate()
{
    const time_t now = ::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

} // namespace

std::string fTrashFolder()
{
    const char* redirected = std::getenv("OXBEAM_HOME");
    if (redirected && *redirected) {
        const CmCString data = getSpecialFolder(FNPath::kUserFolder);
        return data.isEmpty() ? std::string() : std::string(data.getText()) + "Trash/";
    }
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/Trash/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/Trash/";
    return std::string();
}

bool fMoveToTrash(const char* path)
{
    if (!path || path[0] != '/')
        return false;
    std::string item = path;
    while (item.size() > 1 && item.back() == '/')
        item.pop_back();
    struct stat info;
    if (item == "/" || ::lstat(item.c_str(), &info) != 0)
        return false;

    std::string trash = fTrashFolder();
    if (!trash.empty()) {
        fnativefiles::createFolders(trash.c_str());
        if (!prepare(trash))
            trash.clear();
    }
    if (trash.empty() || !sameDevice(item, trash)) {
        FMount mount;
        const size_t slash = item.rfind('/');
        const std::string parent = slash == 0 ? "/" : item.substr(0, slash);
        if (!fmounttable::find(fmounttable::read(), parent.c_str(), mount))
            return false;
        trash = volumeTrash(mount.mountPoint);
        if (trash.empty() || !sameDevice(item, trash))
            return false;
    }

    // The info file is made first, exclusively: it reserves the name in files/.
    const std::string name = item.substr(item.rfind('/') + 1);
    const std::string record =
        "[Trash Info]\nPath=" + encodePath(item) + "\nDeletionDate=" + deletionDate() + "\n";
    for (int number = 1; number < 10000; ++number) {
        const std::string candidate = number == 1 ? name : name + "." + std::to_string(number);
        const std::string infoPath = trash + "info/" + candidate + ".trashinfo";
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
        const bool closed = ::close(fd) == 0;
        const std::string target = trash + "files/" + candidate;
        if (written && closed && fnativefiles::renameNoReplace(item.c_str(), target.c_str()))
            return true;
        const int error = errno;
        ::unlink(infoPath.c_str());
        if (written && closed && error == EEXIST)
            continue; // a stray file without an info file holds the name
        return false;
    }
    return false;
}
