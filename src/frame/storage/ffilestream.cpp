// File streams over POSIX descriptors: reading, writing and seeking with recorded errors, and the
// replacing write that leaves the old file in place until the new one is complete.
#include "frame/storage/ffilestream.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/base/fclass.h"
#include "frame/storage/fnpath.h"

OX_REGISTER_CLASS(FFileStream, 0)

namespace {

// Creates the folders that lead to the file; true when the last one exists afterwards.
bool makeParentFolders(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    const std::string folder = path.substr(0, slash);
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '/') {
            const std::string partial = folder.substr(0, i);
            if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

// The process's file creation mask, read without changing it (umask would, for every thread).
mode_t currentUmask()
{
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 022;
    char text[4096];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 022;
    text[n] = 0;
    const char* line = std::strstr(text, "Umask:");
    return line ? static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) : 022;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

FFileStream::FFileStream(int32_t accessFlags) : accessFlags_(accessFlags) {}

FFileStream::FFileStream(const FFileStream& other)
    : FStream(other), path_(other.path_), nativePath_(other.nativePath_), accessFlags_(other.accessFlags_)
{
}

FFileStream::~FFileStream()
{
    if (fd_ >= 0)
        ::close(fd_);
    discardTemporary();
}

void FFileStream::setPath(FNPath* path)
{
    path_ = FRef<FNPath>::adopt(path);
}

bool FFileStream::takePath(FNPath* path, CmCString& text)
{
    if (!path) {
        setError(ENOENT);
        return false;
    }
    text = path->nativePath();
    if (text.isEmpty()) {
        setError(ENAMETOOLONG); // the path does not fit the system's limit
        return false;
    }
    path->retain();
    setPath(path);
    return true;
}

bool FFileStream::open(FNPath* path)
{
    CmCString text;
    return takePath(path, text) && open(text.getText());
}

bool FFileStream::create(FNPath* path)
{
    CmCString text;
    return takePath(path, text) && create(text.getText());
}

bool FFileStream::createReplacing(FNPath* path)
{
    CmCString text;
    return takePath(path, text) && createReplacing(text.getText());
}

int32_t FFileStream::translateError(int error)
{
    switch (error) {
    case 0:
        return 0;
    case ENOENT:
    case ENOTDIR:
        return kErrorNotFound;
    case ENAMETOOLONG:
        return kErrorBadName;
    case ENOSPC:
    case EDQUOT:
        return kErrorDiskFull;
    case EROFS:
        return kErrorReadOnly;
    case EACCES:
    case EPERM:
        return kErrorAccess;
    case EIO:
        return kErrorIO;
    default:
        return kErrorOther;
    }
}

void FFileStream::setError(int error)
{
    if (error_ == 0)
        error_ = error;
}

void FFileStream::getErrorText(CmCString& text) const
{
    if (error_ == 0) {
        text.assign("No error");
        return;
    }
    char buffer[256];
    // The GNU form returns the text, which may or may not be in the buffer.
    text.assign(::strerror_r(error_, buffer, sizeof buffer));
}

bool FFileStream::openWith(const char* path, int openFlags)
{
    if (!path || !*path) {
        setError(ENOENT);
        return false;
    }
    if (fd_ >= 0)
        close();
    nativePath_.assign(path);
    const mode_t createMode = (accessFlags_ & kPrivate) ? 0600 : 0666;
    int fd = ::open(path, openFlags | O_CLOEXEC, createMode);
    if (fd < 0 && errno == ENOENT && (accessFlags_ & kCreateFolders) && (openFlags & O_CREAT)) {
        if (makeParentFolders(path))
            fd = ::open(path, openFlags | O_CLOEXEC, createMode);
    }
    if (fd < 0) {
        setError(errno);
        return false;
    }
    fd_ = fd;
    return true;
}

bool FFileStream::open(const char* path)
{
    const int mode = (accessFlags_ & kWrite) ? ((accessFlags_ & kRead) ? O_RDWR : O_WRONLY) : O_RDONLY;
    return openWith(path, mode);
}

bool FFileStream::create(const char* path)
{
    const int mode = (accessFlags_ & kRead) ? O_RDWR : O_WRONLY;
    return openWith(path, mode | O_CREAT | O_TRUNC);
}

bool FFileStream::createReplacing(const char* path)
{
    if (!path || !*path) {
        setError(ENOENT);
        return false;
    }
    if (fd_ >= 0)
        close();
    discardTemporary();
    nativePath_.assign(path);
    std::string target = path;
    if ((accessFlags_ & kCreateFolders) && !makeParentFolders(target)) {
        setError(errno);
        return false;
    }
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(errno);
        return false;
    }
    // mkostemp makes the file private; a saved file gets the usual permissions unless it is to stay
    // the user's alone.
    if (!(accessFlags_ & kPrivate))
        ::fchmod(fd, 0666 & ~currentUmask());
    fd_ = fd;
    temporaryPath_.assign(temporary.c_str());
    return true;
}

bool FFileStream::commit()
{
    if (temporaryPath_.isEmpty() || fd_ < 0)
        return false;
    if (!hasError() && ::fsync(fd_) != 0)
        setError(errno);
    const bool closed = close();
    if (!closed || hasError()) {
        discardTemporary();
        return false;
    }
    if (::rename(temporaryPath_.getText(), nativePath_.getText()) != 0) {
        setError(errno);
        discardTemporary();
        return false;
    }
    temporaryPath_.assign("");
    // The rename itself becomes durable through the folder.
    const int folder = ::open(folderOf(nativePath_.getText()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void FFileStream::discardTemporary()
{
    if (temporaryPath_.isEmpty())
        return;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    ::unlink(temporaryPath_.getText());
    temporaryPath_.assign("");
}

bool FFileStream::close()
{
    if (fd_ < 0)
        return !hasError();
    if (::close(fd_) != 0)
        setError(errno);
    fd_ = -1;
    return !hasError();
}

int32_t FFileStream::read(void* buffer, int32_t count)
{
    if (fd_ < 0 || count <= 0 || !buffer)
        return 0;
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setError(errno);
            break;
        }
        if (n == 0)
            break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t FFileStream::write(const void* buffer, int32_t count)
{
    if (fd_ < 0 || count <= 0 || !buffer)
        return 0;
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setError(n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<int32_t>(n);
    }
    return done;
}

int64_t FFileStream::seek(int64_t position, FSeekMode mode)
{
    if (fd_ < 0)
        return -1;
    const int whence = mode == FSeekMode::kSet ? SEEK_SET : mode == FSeekMode::kCurrent ? SEEK_CUR : mode == FSeekMode::kEnd ? SEEK_END : -1;
    if (whence < 0) {
        setError(EINVAL);
        return -1;
    }
    const off_t result = ::lseek(fd_, static_cast<off_t>(position), whence);
    if (result < 0) {
        setError(errno);
        return -1;
    }
    return result;
}

int64_t FFileStream::getPosition()
{
    if (fd_ < 0)
        return -1;
    const off_t result = ::lseek(fd_, 0, SEEK_CUR);
    return result < 0 ? -1 : result;
}

void FFileStream::rewind() { seek(0, FSeekMode::kSet); }

int32_t FFileStream::readLine(char* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return 0;
    int32_t stored = 0;
    char c = 0;
    while (stored < size - 1 && read(&c, 1) == 1) {
        if (c == '\n' || c == '\r' || c == 0) {
            if (stored == 0)
                continue; // blank lines and the second byte of a pair are passed over
            break;
        }
        buffer[stored++] = c;
    }
    buffer[stored] = 0;
    return stored;
}

int64_t FFileStream::getFileSize()
{
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0)
        return 0;
    return info.st_size;
}

bool FFileStream::isAtEnd() { return getPosition() >= getFileSize(); }

bool FFileStream::setLength(int64_t length)
{
    if (fd_ < 0 || length < 0)
        return false;
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
        setError(errno);
        return false;
    }
    return true;
}
