// FSafeSave: whole-file writes through a temporary file beside the target and a rename.
#include "frame/storage/fsafesave.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>

#include "frame/base/flog.h"
#include "frame/storage/fstream.h"

namespace {

// A new, empty file next to the target ("<target>.tmp-<pid>-<n>"), made exclusively so that no
// other file or link is followed; -1 on failure.
int createTemporary(const std::string& target, std::string& path)
{
    static int counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const char* data, int64_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Makes a rename in the folder durable, so that a crash right after it cannot bring the old name back.
void syncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

namespace {

// The writer's process id of "<stem>.tmp-<pid>-<n>", or 0 when the name is not of that form.
pid_t writerOf(const std::string& name, const std::string& stem)
{
    const std::string prefix = stem + ".tmp-";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const char* p = name.c_str() + prefix.size();
    long long pid = 0;
    const char* digits = p;
    while (std::isdigit((unsigned char)*p) && p - digits < 10)
        pid = pid * 10 + (*p++ - '0');
    if (p == digits || *p != '-')
        return 0;
    const char* counter = ++p;
    while (std::isdigit((unsigned char)*p))
        ++p;
    if (p == counter || *p != 0 || pid <= 0 || pid > 0x7FFFFFFF)
        return 0;
    return pid_t(pid);
}

bool isRunning(pid_t pid)
{
    // EPERM: a process of another user has the number; it counts as running.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

int32_t FSafeSave::removeStaleTemporaries(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string stem = slash == std::string::npos ? target : target.substr(slash + 1);
    if (stem.empty())
        return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int32_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t writer = writerOf(name, stem);
        if (writer == 0 || writer == ::getpid() || isRunning(writer))
            continue;
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (::unlink(path.c_str()) == 0) {
            fLog(FLog::kStorage, "removed %s, left by an interrupted save", path.c_str());
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

std::string FSafeSave::freePathBeside(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    std::string stem = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot) : std::string();
    int first = 1;
    // "Song-03" goes on with "Song-04".
    const size_t hyphen = stem.rfind('-');
    if (hyphen != std::string::npos && stem.size() - hyphen == 3 && std::isdigit((unsigned char)stem[hyphen + 1]) &&
        std::isdigit((unsigned char)stem[hyphen + 2]) && (slash == std::string::npos || hyphen > slash)) {
        first = std::atoi(stem.c_str() + hyphen + 1) + 1;
        stem.resize(hyphen);
    }
    for (int number = first; number <= 99; ++number) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%02d", number);
        const std::string candidate = stem + suffix + extension;
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) != 0 && errno == ENOENT)
            return candidate;
    }
    return {};
}

bool FSafeSave::write(const char* target, const void* data, int64_t size, const StreamMaker& maker)
{
    return replace(target, data, size, maker, nullptr) == Result::kSaved;
}

FSafeSave::Result FSafeSave::replace(const char* target, const void* data, int64_t size, const StreamMaker& maker,
                                     std::string* keptAs)
{
    if (!target || !*target || size < 0 || (size > 0 && !data))
        return Result::kFailed;
    (void)removeStaleTemporaries(target);
    std::string temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) {
        fLog(FLog::kStorage, "cannot create a temporary file beside %s", target);
        return Result::kFailed;
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (::stat(target, &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, old.st_mode & 07777);
    bool ok = true;
    if (maker) {
        ::close(fd);
        std::unique_ptr<FStream> stream(maker(temporary.c_str()));
        const char* bytes = static_cast<const char*>(data);
        int64_t left = size;
        ok = stream != nullptr;
        while (ok && left > 0) {
            const int32_t chunk = int32_t(left > (1 << 20) ? (1 << 20) : left);
            ok = stream->write(bytes, chunk) == chunk;
            bytes += chunk;
            left -= chunk;
        }
        if (ok)
            stream->flush();
        stream.reset();
        // The stream is closed; make its bytes durable before the rename.
        const int check = ok ? ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        ok = ok && check >= 0 && ::fsync(check) == 0;
        if (check >= 0)
            ::close(check);
    } else {
        ok = writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
    }
    if (ok && ::rename(temporary.c_str(), target) == 0) {
        syncFolderOf(target);
        return Result::kSaved;
    }
    if (ok && keptAs) {
        // Complete but not in place: keep it under a name the user can find.
        const std::string free = freePathBeside(target);
        if (!free.empty() && ::rename(temporary.c_str(), free.c_str()) == 0) {
            syncFolderOf(free);
            fLog(FLog::kStorage, "%s could not be replaced; the new file is %s", target, free.c_str());
            *keptAs = free;
            return Result::kKeptAsNewFile;
        }
    }
    fLog(FLog::kStorage, "saving %s failed; the previous file is kept", target);
    ::unlink(temporary.c_str());
    return Result::kFailed;
}
