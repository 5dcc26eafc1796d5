// The file system over a plug-in's resources.
#include "frame/storage/uplugfilesys.h"

#include <new>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fpath.h"
#include "platform/modules/pluginguard.h"

OX_REGISTER_CLASS(UPlugFileSys, 1)

UPlugFileSys::UPlugFileSys(CmResourceInterface* resources) : resources_(resources)
{
    if (resources_)
        platform::callPlugin(0u, [&] { return resources_->addRef(); });
}

UPlugFileSys::UPlugFileSys(const UPlugFileSys& other) : FFileSystem(other), resources_(other.resources_)
{
    if (resources_)
        platform::callPlugin(0u, [&] { return resources_->addRef(); });
}

UPlugFileSys::~UPlugFileSys()
{
    for (FStream* stream : openStreams_)
        stream->release();
    if (resources_)
        platform::callPlugin(0u, [&] { return resources_->release(); });
}

int32_t UPlugFileSys::resourceSize(const char* name) const
{
    int32_t size = 0;
    const int32_t result = platform::callPlugin(cmresult::kFail, [&] { return resources_->getResource(name, nullptr, &size); });
    return result == cmresult::kOk && size > 0 ? size : 0;
}

FStream* UPlugFileSys::openStream(FPath* path, int32_t access, int32_t* error, CmObject*)
{
    if (error)
        *error = 0;
    if (!resources_ || !path || (access & ~(kRead | kShareRead)) != 0)
        return nullptr;
    const CmCString name = path->fullPath();
    int32_t size = resourceSize(name.getText());
    if (size <= 0)
        return nullptr;
    // The stream owns a copy, so it never points into memory that someone else frees.
    std::vector<char> block;
    try {
        block.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    int32_t filled = size;
    const int32_t result =
        platform::callPlugin(cmresult::kFail, [&] { return resources_->getResource(name.getText(), block.data(), &filled); });
    if (result != cmresult::kOk)
        return nullptr;
    // A plug-in that reports more than the block it was given gets no say beyond the block.
    if (filled < 0 || filled > size)
        filled = size;
    auto* stream = new FMemoryStream;
    if (stream->write(block.data(), filled) != filled) {
        stream->release();
        return nullptr;
    }
    stream->rewind();
    openStreams_.insert(stream);
    return stream;
}

bool UPlugFileSys::closeStream(FStream* stream, int32_t* error, CmObject*)
{
    if (error)
        *error = 0;
    if (!stream || openStreams_.erase(stream) == 0)
        return false;
    stream->release();
    return true;
}

bool UPlugFileSys::exists(FPath*)
{
    return true;
}

int64_t UPlugFileSys::getFileSize(FPath* path)
{
    if (!resources_ || !path)
        return 0;
    return resourceSize(path->fullPath().getText());
}

int64_t UPlugFileSys::getStreamSize(FStream* stream)
{
    return stream && stream->isKindOf<FMemoryStream>() ? static_cast<FMemoryStream*>(stream)->getSize() : 0;
}
