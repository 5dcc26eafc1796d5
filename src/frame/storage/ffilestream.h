// FFileStream: a stream on a file descriptor, with the framework's file error codes, and the safe way
// to replace a file: write a temporary file beside it and rename it over the old one when complete.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/storage/fstream.h"

class FNPath;

// Reference-counted like every stream; made and closed by the file system that opened it, used by one
// thread at a time. Positions and sizes are 64-bit. The first error met is kept (as errno) until it is
// cleared; callers ask hasError or getErrorCode after a series of operations.
class FFileStream : public FStream {
    OX_CLASS(FFileStream, FStream)
public:
    // Access flags.
    static constexpr int32_t kRead = 1;
    static constexpr int32_t kWrite = 2;
    static constexpr int32_t kShareRead = 4;    // no meaning here: POSIX files are always shared
    static constexpr int32_t kShareWrite = 8;
    static constexpr int32_t kCreateFolders = 16; // create missing folders of the path and retry
    static constexpr int32_t kPrivate = 32;       // created files are the user's alone (0600)

    // The framework's file error numbers.
    static constexpr int32_t kErrorOther = -2000;
    static constexpr int32_t kErrorIO = -2001;
    static constexpr int32_t kErrorNotFound = -2002;
    static constexpr int32_t kErrorBadName = -2003;
    static constexpr int32_t kErrorDiskFull = -2004;
    static constexpr int32_t kErrorReadOnly = -2005;
    static constexpr int32_t kErrorAccess = -2006;

    explicit FFileStream(int32_t accessFlags = kRead);
    // A copy names the same file with the same flags but is not open.
    FFileStream(const FFileStream& other);
    FFileStream& operator=(const FFileStream&) = delete;
    ~FFileStream() override;

    // Opens an existing file with the stream's access flags.
    bool open(const char* path);
    // Creates the file (emptied when it exists).
    bool create(const char* path);
    // Writes a new file that replaces `path` only when commit succeeds: until then the data go to a
    // temporary file in the same folder, and the old file stays as it was.
    bool createReplacing(const char* path);
    // The same for a native path, which the stream retains as its path.
    bool open(FNPath* path);
    bool create(FNPath* path);
    bool createReplacing(FNPath* path);
    // Makes the temporary file durable and renames it over the target; false (and the temporary file
    // removed, the old file untouched) when any write, the sync, the close or the rename failed.
    bool commit();
    // Closes the file; false when an error was met on it (a write-back failure shows here).
    bool close();

    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    // Returns the new position, or -1 with the error recorded.
    int64_t seek(int64_t position, FSeekMode mode) override;
    int64_t getPosition() override;
    void rewind() override;
    // Line feeds, carriage returns and zero bytes before the first character are passed over, and
    // one of them ends the line; at most size − 1 characters are kept.
    int32_t readLine(char* buffer, int32_t size) override;

    int64_t getFileSize();
    bool isAtEnd();
    // Cuts or extends the file; the position stays.
    bool setLength(int64_t length);
    bool isOpen() const { return fd_ >= 0; }
    int getHandle() const { return fd_; }
    int32_t getAccessFlags() const { return accessFlags_; }
    // The file's path as the system names it.
    const char* getNativePath() const { return nativePath_.getText(); }
    // The path object of the file, if it was opened by one; retained by the stream.
    FNPath* getPath() const { return path_.get(); }
    // Takes over the caller's reference to the path (releasing the previous one).
    void setPath(FNPath* path);

    bool hasError() const { return error_ != 0; }
    void clearError() { error_ = 0; }
    // Keeps the first non-zero errno.
    void setError(int error);
    int getSystemError() const { return error_; }
    int32_t getErrorCode() const { return translateError(error_); }
    void getErrorText(CmCString& text) const;

    static int32_t translateError(int error);

private:
    bool openWith(const char* path, int openFlags);
    // Retains the path object and gives its native text; false (error recorded) when it has none.
    bool takePath(FNPath* path, CmCString& text);
    void discardTemporary();

    FRef<FNPath> path_;
    CmCString nativePath_;
    CmCString temporaryPath_; // set while a replacing write is not committed
    int32_t accessFlags_;
    int error_ = 0;
    int fd_ = -1;
};
