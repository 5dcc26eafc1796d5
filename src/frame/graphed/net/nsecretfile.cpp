// Secret files of the settings folder: mode 0600, written whole through a rename.
#include "frame/graphed/net/nsecretfile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/base/flog.h"
#include "frame/storage/fspecialfolders.h"

namespace {

constexpr size_t kMaxSecret = 4096;

std::string pathOf(const char* fileName)
{
    const CmCString folder = getSpecialFolder(1);
    return folder.isEmpty() ? std::string() : std::string(folder.getText()) + fileName;
}

} // namespace

bool readSecretFile(const char* fileName, std::string& content)
{
    const std::string path = pathOf(fileName);
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) != 0 ||
        info.st_uid != getuid() || static_cast<size_t>(info.st_size) > kMaxSecret) {
        fLog(FLog::kStorage, "%s is not kept private and is ignored", path.c_str());
        ::close(fd);
        return false;
    }
    char buffer[kMaxSecret];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (got < 0)
        return false;
    content.assign(buffer, static_cast<size_t>(got));
    return true;
}

bool writeSecretFile(const char* fileName, const std::string& content)
{
    const std::string path = pathOf(fileName);
    if (path.empty() || content.size() > kMaxSecret)
        return false;
    if (content.empty())
        return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    // The settings folder may not exist yet: make it and its parents, private to the user.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), 0700);
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool good = ::fchmod(fd, 0600) == 0 &&
                ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
                ::fsync(fd) == 0;
    good = ::close(fd) == 0 && good;
    if (good && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}
