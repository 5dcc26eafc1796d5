// The native file system object and its global instance, its streams, and its error codes and texts.
#include "frame/storage/fnfilesystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fnfileiterator.h"
#include "frame/storage/fnfilesystemsupport.h"

OX_REGISTER_CLASS(FNFileSystem, 0)

FNFileSystem* gNativeFileSystem = nullptr;

namespace {

// The texts of the error codes, in the order of kErrorCodes.
UTranslatableString gErrorTexts[] = {
    UTranslatableString("No error occurred."),
    UTranslatableString("A reading/writing error occurred. This disk is not working normaly."),
    UTranslatableString("The file/folder could not be found at this location."),
    UTranslatableString("This name is too long."),
    UTranslatableString("This disk is full."),
    UTranslatableString("This disk is read only."),
    UTranslatableString("This operation is not allowed."),
    UTranslatableString("An unexpected error occurred. The system's description is: "),
};
constexpr int32_t kErrorCodes[] = {0, -2001, -2002, -2003, -2004, -2005, -2006, -2000};

// Made at static initialisation (the first file system made becomes the global one) and released
// at exit.
struct GlobalFileSystem {
    GlobalFileSystem() : fileSystem(new FNFileSystem) {}
    ~GlobalFileSystem()
    {
        if (gNativeFileSystem == fileSystem)
            gNativeFileSystem = nullptr;
        fileSystem->release();
    }
    FNFileSystem* fileSystem;
} gGlobalFileSystem;

// Hands the code (and, for an error, its text) to the caller's outputs.
void report(int systemError, int32_t* error, CmObject* errorText)
{
    const int32_t code = FNFileSystem::mapError(systemError);
    if (error)
        *error = code;
    if (code != 0 && errorText && errorText->isKindOf<CmString>())
        FNFileSystem::getErrorText(code, systemError, static_cast<CmString*>(errorText)->getString());
}

} // namespace

FNFileSystem::FNFileSystem() : defaultFolder_(new FNPath(FPath::kFile))
{
    // Only the first one takes the global place: a later one (a clone, a test's own) would leave
    // the global pointer dangling when it is released.
    if (!gNativeFileSystem)
        gNativeFileSystem = this;
}

FNFileSystem::FNFileSystem(const FNFileSystem& other)
    : FFileSystem(other), defaultFolder_(new FNPath(*other.defaultFolder_))
{
}

FNFileSystem::~FNFileSystem()
{
    if (gNativeFileSystem == this)
        gNativeFileSystem = nullptr;
    defaultFolder_->release();
}

FStream* FNFileSystem::createStream(FPath* path, int32_t access, int32_t* error, CmObject* errorText)
{
    FNPath* target = fnfs::native(path);
    if (!target) {
        report(ENOENT, error, errorText);
        return nullptr;
    }
    const std::string full = fnfs::text(target);
    if (full.empty()) {
        report(target->getName().isEmpty() ? ENOENT : ENAMETOOLONG, error, errorText);
        return nullptr;
    }
    FNPath file(*target);
    file.setKind(FPath::kFile);
    errno = 0;
    if (!createFolder(&file)) {
        report(errno ? errno : ENOENT, error, errorText);
        return nullptr;
    }

    // An existing file is replaced only when the new one is complete; its permissions stay.
    struct stat info;
    const bool replacing = ::lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (replacing && !(info.st_mode & S_IWUSR)) {
        if (!(access & kCreateFolders) || !(access & kWrite) || !setWritable(target, true)) {
            report(EACCES, error, errorText);
            return nullptr;
        }
        info.st_mode |= S_IWUSR;
    }
    FRef<FFileStream> stream = FRef<FFileStream>::adopt(new FFileStream(access));
    if (!(replacing ? stream->createReplacing(target) : stream->create(target))) {
        report(stream->getSystemError(), error, errorText);
        return nullptr;
    }
    if (replacing)
        ::fchmod(stream->getHandle(), info.st_mode & 07777);
    stream->setFileType(target->getFileType());
    report(0, error, errorText);
    return stream.release();
}

FStream* FNFileSystem::openStream(FPath* path, int32_t access, int32_t* error, CmObject* errorText)
{
    FNPath* source = fnfs::native(path);
    if (!source) {
        report(ENOENT, error, errorText);
        return nullptr;
    }
    const std::string full = fnfs::text(source);
    struct stat info;
    if (full.empty() || ::stat(full.c_str(), &info) != 0) {
        report(full.empty() ? ENAMETOOLONG : errno, error, errorText);
        return nullptr;
    }
    // A folder cannot be read as a stream, and a pipe or a device could block the caller for good.
    if (!S_ISREG(info.st_mode)) {
        report(S_ISDIR(info.st_mode) ? EISDIR : EPERM, error, errorText);
        return nullptr;
    }
    FRef<FFileStream> stream = FRef<FFileStream>::adopt(new FFileStream(access));
    if (!stream->open(source)) {
        report(stream->getSystemError(), error, errorText);
        return nullptr;
    }
    if (!(access & kWrite))
        ::posix_fadvise(stream->getHandle(), 0, 0, POSIX_FADV_SEQUENTIAL);
    report(0, error, errorText);
    return stream.release();
}

bool FNFileSystem::closeStream(FStream* stream, int32_t* error, CmObject* errorText)
{
    if (!stream || !stream->isKindOf<FFileStream>())
        return false;
    auto* file = static_cast<FFileStream*>(stream);
    // commit answers false without doing anything for a stream that replaces nothing.
    if (!file->commit())
        file->close();
    const int systemError = file->getSystemError();
    report(systemError, error, errorText);
    stream->release();
    return systemError == 0;
}

int64_t FNFileSystem::getStreamSize(FStream* stream)
{
    if (!stream || !stream->isKindOf<FFileStream>())
        return 0;
    return static_cast<FFileStream*>(stream)->getFileSize();
}

FFileIterator* FNFileSystem::createIterator(FPath* folder)
{
    FNPath* path = fnfs::native(folder);
    return path ? new FNFileIterator(path) : nullptr;
}

int32_t FNFileSystem::mapError(int error) { return FFileStream::translateError(error); }

void FNFileSystem::formatError(int error, CmCString* text)
{
    if (!text)
        return;
    if (error == 0) {
        text->assign(gErrorTexts[0].getText());
        return;
    }
    char buffer[256];
    // The GNU form returns the text, which may or may not be in the buffer.
    const char* description = ::strerror_r(error, buffer, sizeof buffer);
    text->assign(gErrorTexts[7].getText()).append(description);
}

void FNFileSystem::getErrorText(int32_t code, int error, CmCString& text)
{
    if (code == kErrorOther) {
        formatError(error ? error : EINVAL, &text);
        return;
    }
    for (size_t i = 0; i < sizeof kErrorCodes / sizeof kErrorCodes[0]; ++i) {
        if (kErrorCodes[i] == code) {
            text.assign(gErrorTexts[i].getText());
            return;
        }
    }
    formatError(error ? error : EINVAL, &text);
}

bool FNFileSystem::refresh() { return true; }
