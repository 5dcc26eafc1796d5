// Stream and path wrappers for plug-ins, and file-type records.
#include "frame/storage/fhostfiles.h"

#include <cstring>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/ffilesystem.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fstream.h"

OX_UNREGISTERED_CLASS(FHostStream)
OX_UNREGISTERED_CLASS(FHostPath)

namespace {

void copyBounded(char* target, size_t size, const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    const size_t kept = length < size ? length : size - 1;
    if (kept)
        std::memcpy(target, text, kept);
    target[kept] = 0;
}

} // namespace

void copyToCallerBuffer(const char* text, char* buffer)
{
    if (!buffer)
        return;
    const size_t length = text ? std::strlen(text) : 0;
    if (length < static_cast<size_t>(kCmTextBufferSize))
        std::memcpy(buffer, text ? text : "", length + 1);
    else
        buffer[0] = 0;
}

void readFileTypeRecord(const CmPlugFileType& record, FFileType& type)
{
    type = FFileType(record.type);
    // A record from a plug-in need not be terminated: read no further than each field.
    type.setExtension(std::string(record.extension, strnlen(record.extension, sizeof record.extension)).c_str());
    type.setMimeTypes(std::string(record.mimeType, strnlen(record.mimeType, sizeof record.mimeType)).c_str(), nullptr);
}

void writeFileTypeRecord(const FFileType& type, CmPlugFileType& record)
{
    record.type = type.getTypeCode();
    copyBounded(record.extension, sizeof record.extension, type.getExtension().getText());
    copyBounded(record.mimeType, sizeof record.mimeType, type.getMimeType().getText());
}

// ---- FHostStream

FHostStream::FHostStream(FStream* stream, FFileSystem* owner)
    : stream_(stream), owner_(FRef<FFileSystem>::retain(owner))
{
}

FHostStream::~FHostStream()
{
    // A plug-in that lets go of an open file without closing it must not lose what it wrote.
    closeStream();
}

bool FHostStream::closeStream()
{
    if (!owner_ || !stream_)
        return false;
    FStream* stream = stream_;
    const FRef<FFileSystem> owner = std::move(owner_);
    stream_ = nullptr;
    return owner->closeStream(stream);
}

int32_t FHostStream::read(void* buffer, int32_t count, int32_t* countRead)
{
    if (!stream_)
        return cmresult::kFalse;
    if (count < 0 || (!buffer && count > 0))
        return cmresult::kInvalidArgument;
    const int32_t done = count > 0 ? stream_->read(buffer, count) : 0;
    if (countRead)
        *countRead = done > 0 ? done : 0;
    return cmresult::kOk;
}

int32_t FHostStream::write(const void* buffer, int32_t count, int32_t* countWritten)
{
    if (!stream_)
        return cmresult::kFalse;
    if (count < 0 || (!buffer && count > 0))
        return cmresult::kInvalidArgument;
    int32_t done = count > 0 ? stream_->write(buffer, count) : 0;
    if (done < 0)
        done = 0;
    if (countWritten)
        *countWritten = done;
    return done == count ? cmresult::kOk : cmresult::kFalse;
}

int32_t FHostStream::seek(int64_t position, int32_t mode, int64_t* newPosition)
{
    if (!stream_)
        return cmresult::kFalse;
    // The interface passes the mode as a number; anything unknown counts from the start.
    const FSeekMode streamMode = mode == 1 || mode == 2 ? static_cast<FSeekMode>(mode) : FSeekMode::kSet;
    const int64_t reached = stream_->seek(position, streamMode);
    if (newPosition)
        *newPosition = reached;
    // The answer is the interface's own: a position at the start counts as not moved.
    return reached > 0 ? cmresult::kOk : cmresult::kFalse;
}

int32_t FHostStream::tell(int64_t* position)
{
    if (!stream_ || !position)
        return cmresult::kFalse;
    *position = stream_->getPosition();
    return cmresult::kOk;
}

// ---- FHostPath

FHostPath::FHostPath(FNPath* path)
    : path_(path ? FRef<FNPath>::retain(path) : FRef<FNPath>::adopt(new FNPath(FPath::kFile)))
{
}

FHostPath::~FHostPath() = default;

int16_t FHostPath::kindFromInterface(int32_t kind)
{
    switch (kind) {
    case 1:
        return FPath::kFolder;
    case 2:
        return FPath::kShortcut;
    default:
        return FPath::kFile;
    }
}

int32_t FHostPath::getFullPath(char* buffer)
{
    copyToCallerBuffer(path_->nativePath().getText(), buffer);
    return cmresult::kOk;
}

int32_t FHostPath::setPath(const char* fullPath, int32_t kind)
{
    if (!fullPath)
        return cmresult::kInvalidArgument;
    FRef<FNPath> made = FRef<FNPath>::adopt(new FNPath(fullPath, kindFromInterface(kind)));
    path_->assign(*made);
    return cmresult::kOk;
}

int32_t FHostPath::setName(const char* name)
{
    if (!name)
        return cmresult::kInvalidArgument;
    path_->setName(name);
    return cmresult::kOk;
}

int32_t FHostPath::getName(char* buffer)
{
    copyToCallerBuffer(path_->getName().getText(), buffer);
    return cmresult::kOk;
}

int32_t FHostPath::getFolder(char* buffer)
{
    CmCString folder;
    path_->getFolder(folder);
    copyToCallerBuffer(folder.getText(), buffer);
    return cmresult::kOk;
}

int32_t FHostPath::getKind(int32_t* kind)
{
    if (!kind)
        return cmresult::kOk;
    if (path_->isFile())
        *kind = 0;
    else if (path_->isFolder())
        *kind = 1;
    else if (path_->isKind2())
        *kind = 2;
    return cmresult::kOk;
}

int32_t FHostPath::descend(const char* name, int32_t kind)
{
    if (!name)
        return cmresult::kInvalidArgument;
    path_->descend(name, kindFromInterface(kind));
    return cmresult::kOk;
}

int32_t FHostPath::ascend()
{
    path_->ascend();
    return cmresult::kOk;
}

int32_t FHostPath::getFileType(CmPlugFileType* type)
{
    if (!type)
        return cmresult::kInvalidArgument;
    writeFileTypeRecord(path_->getFileType(), *type);
    return cmresult::kOk;
}

int32_t FHostPath::setFileType(const CmPlugFileType* type)
{
    if (!type)
        return cmresult::kInvalidArgument;
    FFileType fileType;
    readFileTypeRecord(*type, fileType);
    path_->setFileType(fileType);
    return cmresult::kOk;
}
