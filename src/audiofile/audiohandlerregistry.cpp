// The format handler registry and the choice of a file's handler from it.
#include "audiofile/audiohandlerregistry.h"

#include <memory>
#include <mutex>
#include <vector>

#include "audiofile/audiofilehandler.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"

OX_REGISTER_CLASS(AMetaHandler, 0)

namespace {

std::vector<std::unique_ptr<AMetaHandler>>& entries()
{
    static std::vector<std::unique_ptr<AMetaHandler>> list;
    return list;
}

// The registry is complete before anyone reads it, whichever thread asks first.
const std::vector<std::unique_ptr<AMetaHandler>>& registry()
{
    static std::once_flag built;
    std::call_once(built, audiohandlers::registerAll);
    return entries();
}

// At start-up, so that the file types and the sniffers are known before the first file is asked for.
bool buildAtStartUp()
{
    registry();
    return true;
}
const FInitializer gStartUp(&buildAtStartUp, "AudioFileHandlers");

} // namespace

bool AudioFile::registerHandler(const FFileType& type, CreateHandler create, Identify identify, int32_t flags)
{
    auto entry = std::make_unique<AMetaHandler>(type, create, identify, flags);
    auto& list = entries();
    if (flags & kAtHead)
        list.insert(list.begin(), std::move(entry));
    else
        list.push_back(std::move(entry));
    return true;
}

int32_t AudioFile::getHandlerCount() { return static_cast<int32_t>(registry().size()); }

const FFileType* AudioFile::getRegisteredFileType(int32_t index)
{
    const auto& list = registry();
    if (index < 0 || index >= static_cast<int32_t>(list.size()))
        return nullptr;
    return &list[static_cast<size_t>(index)]->fileType;
}

bool AudioFile::collectFileTypes(std::vector<FFileType>& types, int32_t include, int32_t exclude)
{
    for (const auto& entry : registry())
        if ((include == 0 || (entry->flags & include)) && (exclude == 0 || !(entry->flags & exclude)))
            types.push_back(entry->fileType);
    return !types.empty();
}

bool AudioFile::isAudioFile(FNPath* path)
{
    if (!path)
        return false;
    const auto& list = registry(); // first, so that the path's type is found among the registered ones
    const FFileType& type = path->getFileType();
    for (const auto& entry : list)
        if (entry->fileType.isEqual(type) || (entry->identify && entry->identify(path)))
            return true;
    return false;
}

void AudioFile::chooseHandler()
{
    dropHandler();
    if (!path_)
        return;
    const auto& list = registry(); // first, so that the path's type is found among the registered ones
    const FFileType& type = path_->getFileType();
    for (const auto& entry : list) {
        if (!entry->fileType.isEqual(type) && !(entry->identify && entry->identify(path_.get())))
            continue;
        AudioFileHandler* handler = entry->createHandler ? entry->createHandler(this) : nullptr;
        if (!handler)
            continue;
        handler_ = handler;
        if (type.getDescription().isEmpty())
            path_->setFileType(entry->fileType);
        setReadOnly(!(entry->flags & kWritable));
        return;
    }
}
