// Existence tests, folder creation, reading a file's first bytes, listing a folder and renaming without
// replacing, on POSIX.
#include "frame/storage/fnativefiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fnativefiles {

bool exists(const char* path)
{
    struct stat info;
    return path && *path && ::stat(path, &info) == 0;
}

bool folderExists(const char* path)
{
    struct stat info;
    return path && *path && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool createFolders(const char* path, unsigned mode)
{
    if (!path || !*path)
        return false;
    if (folderExists(path))
        return true;
    std::string text(path);
    // Each prefix that ends before a '/' is a parent to make first.
    for (size_t slash = text.find('/', 1); slash != std::string::npos; slash = text.find('/', slash + 1)) {
        const std::string parent = text.substr(0, slash);
        if (::mkdir(parent.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return false;
    }
    if (::mkdir(text.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
        return false;
    return folderExists(path);
}

int32_t readHead(const char* path, void* buffer, int32_t size)
{
    if (!path || !*path || !buffer || size < 0)
        return -1;
    // Non-blocking open, so that a named pipe or a device cannot stall the caller.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info;
    int32_t total = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        total = 0;
        char* out = static_cast<char*>(buffer);
        while (total < size) {
            const ssize_t n = ::read(fd, out + total, static_cast<size_t>(size - total));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            total += static_cast<int32_t>(n);
        }
    }
    ::close(fd);
    return total;
}

bool listNames(const char* folder, std::vector<std::string>& names)
{
    if (!folder || !*folder)
        return false;
    DIR* dir = ::opendir(folder);
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return true;
}

bool renameNoReplace(const char* from, const char* to)
{
    if (!from || !*from || !to || !*to) {
        errno = ENOENT;
        return false;
    }
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    struct stat info;
    if (::lstat(from, &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        if (::link(from, to) == 0) {
            ::unlink(from);
            return true;
        }
        if (errno == EEXIST)
            return false;
    }
    if (::lstat(to, &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from, to) == 0;
}

std::string canonicalPath(const char* path)
{
    if (!path || !*path)
        return std::string();
    std::string existing = path;
    std::string rest;
    char resolved[PATH_MAX];
    while (!::realpath(existing.c_str(), resolved)) {
        const size_t slash = existing.rfind('/');
        if (slash == std::string::npos || existing == "/")
            return std::string();
        rest = existing.substr(slash) + rest;
        existing = slash == 0 ? "/" : existing.substr(0, slash);
    }
    const std::string full = resolved;
    return rest.empty() ? full : (full == "/" ? std::string() : full) + rest;
}

} // namespace fnativefiles
