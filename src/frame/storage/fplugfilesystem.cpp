// The plug-ins' file-system object and the stream, path and file-system providers.
#include "frame/storage/fplugfilesystem.h"

#include <cstring>
#include <string>

#include "frame/base/fhexdigit.h"
#include "frame/base/fhostenvironment.h"
#include "frame/storage/fhostfiles.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fstream.h"
#include "frame/base/fref.h"

namespace {

FNPath* pathOf(CmPathInterface* path)
{
    FHostPath* host = FHostPath::from(path);
    return host ? host->getPath() : nullptr;
}

int32_t handOutPath(FNPath* made, CmPathInterface** path)
{
    auto* wrapper = new FHostPath(made);
    *path = wrapper->asInterface();
    return cmresult::kOk;
}

} // namespace

FPlugFileSystem& FPlugFileSystem::get()
{
    static FPlugFileSystem fileSystem;
    return fileSystem;
}

FFileSystem* FPlugFileSystem::fileSystem()
{
    return gNativeFileSystem;
}

int32_t FPlugFileSystem::makeStream(CmPathInterface* path, int32_t mode, CmStreamInterface** stream, bool create)
{
    if (!stream)
        return cmresult::kInvalidArgument;
    *stream = nullptr;
    FNPath* target = pathOf(path);
    FFileSystem* system = fileSystem();
    if (!target || !system)
        return cmresult::kInvalidArgument;
    const int32_t access = mode & 0xF;
    FStream* opened = create ? system->createStream(target, access) : system->openStream(target, access);
    if (!opened)
        return cmresult::kFalse;
    *stream = (new FHostStream(opened, system))->asInterface();
    return cmresult::kOk;
}

int32_t FPlugFileSystem::createStream(CmPathInterface* path, int32_t mode, CmStreamInterface** stream)
{
    return makeStream(path, mode, stream, true);
}

int32_t FPlugFileSystem::openStream(CmPathInterface* path, int32_t mode, CmStreamInterface** stream)
{
    return makeStream(path, mode, stream, false);
}

int32_t FPlugFileSystem::closeStream(CmStreamInterface* stream)
{
    FHostStream* host = FHostStream::from(stream);
    // Only streams this object opened are closed; a borrowed host stream is not the plug-in's.
    if (!host || !host->getOwner())
        return cmresult::kInvalidArgument;
    host->closeStream();
    stream->release();
    return cmresult::kOk;
}

int32_t FPlugFileSystem::deleteFile(CmPathInterface* path)
{
    FNPath* target = pathOf(path);
    if (!target || !fileSystem())
        return cmresult::kInvalidArgument;
    return fileSystem()->deleteFile(target) ? cmresult::kOk : cmresult::kFalse;
}

int32_t FPlugFileSystem::exists(CmPathInterface* path, bool* result)
{
    FNPath* target = pathOf(path);
    if (!target || !result || !fileSystem())
        return cmresult::kInvalidArgument;
    *result = fileSystem()->exists(target);
    return cmresult::kOk;
}

int32_t FPlugFileSystem::rename(CmPathInterface* path, const char* newName)
{
    FNPath* target = pathOf(path);
    if (!target || !newName || !fileSystem())
        return cmresult::kInvalidArgument;
    return fileSystem()->rename(target, newName) ? cmresult::kOk : cmresult::kFalse;
}

int32_t FPlugFileSystem::move(CmPathInterface* path, CmPathInterface* destination, int32_t flags)
{
    FNPath* source = pathOf(path);
    FNPath* target = pathOf(destination);
    if (!source || !target || !fileSystem())
        return cmresult::kInvalidArgument;
    return fileSystem()->move(source, target, flags) ? cmresult::kOk : cmresult::kFalse;
}

int32_t FPlugFileSystem::makeValidName(char* name)
{
    if (!name || !fileSystem())
        return cmresult::kInvalidArgument;
    CmCString text(name);
    const int32_t length = text.getLength();
    if (!fileSystem()->makeValidName(text) || std::strcmp(text.getText(), name) == 0)
        return cmresult::kFalse;
    // A valid name is never longer than the one given, so it fits the caller's buffer.
    if (text.getLength() > length)
        return cmresult::kFalse;
    std::memcpy(name, text.getText(), static_cast<size_t>(text.getLength()) + 1);
    return cmresult::kOk;
}

bool FPlugFileSystem::filePathFromUrl(const char* url, CmCString& path)
{
    if (!url)
        return false;
    const char* text = url;
    if (const char* scheme = std::strstr(text, "://")) {
        // A host name before the path ("file://localhost/...") is not part of it.
        const char* slash = std::strchr(scheme + 3, '/');
        if (!slash)
            return false;
        text = slash;
    }
    std::string decoded;
    for (const char* c = text; *c; ++c) {
        int high = -1, low = -1;
        if (*c == '%' && (high = fHexDigitValue(c[1])) >= 0 && (low = fHexDigitValue(c[2])) >= 0) {
            const char byte = static_cast<char>(high * 16 + low);
            if (byte == 0)
                return false; // would cut the path short
            decoded.push_back(byte);
            c += 2;
        } else {
            decoded.push_back(*c);
        }
    }
    if (decoded.empty())
        return false;
    path.assign(decoded.c_str());
    return true;
}

int32_t FPlugFileSystem::createPathFromUrl(const char* url, CmPathInterface** path)
{
    if (!path)
        return cmresult::kInvalidArgument;
    *path = nullptr;
    CmCString text;
    if (!filePathFromUrl(url, text))
        return cmresult::kInvalidArgument;
    FRef<FNPath> made = FRef<FNPath>::adopt(new FNPath(text.getText(), FPath::kFile));
    return handOutPath(made.get(), path);
}

int32_t FPlugFileSystem::selectFile(bool save, const char* title, const CmPlugFileType* type, CmPathInterface** path)
{
    if (!path)
        return cmresult::kInvalidArgument;
    *path = nullptr;
    FFileType fileType;
    if (type)
        readFileTypeRecord(*type, fileType);
    FRef<FNPath> chosen = FRef<FNPath>::adopt(FHostEnvironment::get().selectFile(save, title, fileType));
    if (!chosen)
        return cmresult::kFalse;
    return handOutPath(chosen.get(), path);
}

IUnknown* FPlugFileSystem::provideStream(CmObject* object)
{
    if (!object || !object->isKindOf<FStream>())
        return nullptr;
    return (new FHostStream(static_cast<FStream*>(object), nullptr))->asInterface();
}

IUnknown* FPlugFileSystem::providePath(CmObject* object)
{
    if (!object || !object->isKindOf<FNPath>())
        return nullptr;
    return (new FHostPath(static_cast<FNPath*>(object)))->asInterface();
}

IUnknown* FPlugFileSystem::provideFileSystem(CmObject* object)
{
    return object && object == gNativeFileSystem ? &get() : nullptr;
}
