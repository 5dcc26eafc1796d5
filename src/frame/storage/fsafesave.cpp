// FSafeSave: whole-file writes through a temporary file beside the target and a rename.
#include "frame/storage/fsafesave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

} // namespace

bool FSafeSave::write(const char* target, const void* data, int64_t size, const StreamMaker& maker)
{
    if (!target || !*target || size < 0 || (size > 0 && !data))
        return false;
    std::string temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) {
        fLog(FLog::kStorage, "cannot create a temporary file beside %s", target);
        return false;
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
    if (ok && ::rename(temporary.c_str(), target) != 0)
        ok = false;
    if (!ok) {
        fLog(FLog::kStorage, "saving %s failed; the previous file is kept", target);
        ::unlink(temporary.c_str());
    }
    return ok;
}
