// Module libraries through dlopen/dlsym/dlclose, with the ownership and permission check that keeps
// code others could have written from being loaded.
#include "platform/modules/module.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/modules/pluginguard.h"

namespace platform {

namespace {

bool checkOne(const std::string& path, bool folder, std::string* reason)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (reason)
            *reason = "cannot be read: " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    const uid_t user = ::geteuid();
    if (info.st_uid != user && info.st_uid != 0) {
        if (reason)
            *reason = "owned by another user: " + path;
        return false;
    }
    if (info.st_mode & (S_IWGRP | S_IWOTH)) {
        const bool stickyRootFolder = folder && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) && info.st_uid == 0;
        if (!stickyRootFolder) {
            if (reason)
                *reason = "writable by others: " + path;
            return false;
        }
    }
    return true;
}

void walk(const std::string& folder, const std::string& suffix, std::vector<std::string>& files, int depth)
{
    if (depth > 64) // deeper trees are not module folders; this also ends any loop
        return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        struct stat info {};
        if (::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const std::string full = folder + "/" + name;
        if (S_ISDIR(info.st_mode))
            walk(full, suffix, files, depth + 1);
        else if ((S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) && name.size() > suffix.size() &&
                 name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(full);
    }
    ::closedir(dir);
}

} // namespace

bool isTrustedModulePath(const char* path, std::string* reason)
{
    if (!path || !*path) {
        if (reason)
            *reason = "no module path";
        return false;
    }
    char resolved[PATH_MAX];
    if (!::realpath(path, resolved)) {
        if (reason)
            *reason = std::string("cannot be found: ") + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    std::string real(resolved);
    struct stat info {};
    if (::stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        if (reason)
            *reason = "not a regular file: " + real;
        return false;
    }
    if (!checkOne(real, false, reason))
        return false;
    // Every folder from the file's own up to the root.
    std::string folder = real;
    while (true) {
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos)
            break;
        folder.resize(slash == 0 ? 1 : slash);
        if (!checkOne(folder, true, reason))
            return false;
        if (folder == "/")
            break;
    }
    return true;
}

void* openModule(const char* path, std::string* error)
{
    std::string reason;
    if (!isTrustedModulePath(path, &reason)) {
        if (error)
            *error = "Module refused, " + reason;
        return nullptr;
    }
    char resolved[PATH_MAX];
    if (!::realpath(path, resolved)) {
        if (error)
            *error = std::string("Module not found: ") + path;
        return nullptr;
    }
    // Static constructors of the module run inside dlopen: they are plug-in code too.
    void* handle = callPlugin<void*>(nullptr, [&] { return ::dlopen(resolved, RTLD_NOW | RTLD_LOCAL); });
    if (!handle && error) {
        const char* message = ::dlerror();
        *error = std::string("Module cannot be loaded: ") + (message ? message : path);
    }
    return handle;
}

void* findModuleSymbol(void* handle, const char* name)
{
    if (!handle || !name)
        return nullptr;
    return ::dlsym(handle, name);
}

void closeModule(void* handle)
{
    if (handle)
        callPluginVoid([&] { ::dlclose(handle); });
}

bool listModuleFiles(const char* folder, const char* extension, std::vector<std::string>& files)
{
    if (!folder || !*folder)
        return false;
    struct stat info {};
    if (::stat(folder, &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    std::string base(folder);
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    walk(base, std::string(".") + (extension ? extension : ""), files, 0);
    return true;
}

bool getModificationTime(const char* path, int64_t* seconds)
{
    struct stat info {};
    if (!path || ::stat(path, &info) != 0)
        return false;
    if (seconds)
        *seconds = static_cast<int64_t>(info.st_mtime);
    return true;
}

bool createModuleFolder(const char* path)
{
    if (!path || !*path)
        return false;
    std::string text(path);
    for (size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/') {
            const std::string part = text.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace platform
