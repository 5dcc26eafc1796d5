// AudioStream: path, flags, persistence and the default answers of every stream.
#include "audiofile/audiostream.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/ffilestream.h"

OX_REGISTER_CLASS(AudioStream, 0)

int32_t AudioStream::openFlagsOf(int32_t mode)
{
    switch (mode) {
    case kOpenRead:
        return FFileStream::kRead | FFileStream::kShareRead;
    case kOpenReadExclusive:
        return FFileStream::kRead;
    case kOpenReadShared:
        return FFileStream::kRead | FFileStream::kShareRead | FFileStream::kShareWrite;
    case kOpenWrite:
        return FFileStream::kRead | FFileStream::kWrite | FFileStream::kShareRead | FFileStream::kShareWrite;
    default:
        return 0;
    }
}

AudioStream::AudioStream() = default;

AudioStream::AudioStream(FNPath* path) : path_(FRef<FNPath>::retain(path)) {}

AudioStream::AudioStream(const AudioStream& other) : FShared(other), streamFlags_(other.streamFlags_)
{
    if (other.path_)
        path_ = FRef<FNPath>::adopt(static_cast<FNPath*>(other.path_->clone()));
}

AudioStream& AudioStream::operator=(const AudioStream& other)
{
    if (this == &other)
        return *this;
    path_.reset();
    if (other.path_)
        path_ = FRef<FNPath>::adopt(static_cast<FNPath*>(other.path_->clone()));
    streamFlags_ = other.streamFlags_;
    return *this;
}

AudioStream::~AudioStream() = default;

bool AudioStream::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf<AudioStream>())
        return false;
    const auto* stream = static_cast<const AudioStream*>(other);
    return path_ && stream->path_ && path_->isEqual(stream->path_.get());
}

bool AudioStream::writeTo(FArchive& archive)
{
    streamFlags_ &= ~kUnarchived;
    const bool written = archive.writeObject(path_.get(), false);
    return written && archive.error == 0;
}

bool AudioStream::readFrom(FArchive& archive)
{
    streamFlags_ &= ~kUnarchived;
    CmObject* object = archive.readObject("FPath", false);
    if (object && !object->isKindOf<FNPath>()) {
        // A plain path object has no place in a file's stream: damaged data.
        object->release();
        return false;
    }
    path_ = FRef<FNPath>::adopt(static_cast<FNPath*>(object));
    return archive.error == 0;
}

bool AudioStream::store(FAttributes& attributes)
{
    if (path_)
        attributes.setObject("FPath", path_.get());
    return true;
}

bool AudioStream::restore(FAttributes& attributes)
{
    FRef<FNPath> older = FRef<FNPath>::adopt(new FNPath());
    if (attributes.getObjectState("Path", *older)) {
        path_ = older;
        return true;
    }
    if (CmObject* object = attributes.getObject("FPath", "FNPath"))
        path_ = FRef<FNPath>::adopt(static_cast<FNPath*>(object->clone())); // the set's object is borrowed
    return true;
}

const FFileType* AudioStream::getFileType() const
{
    return path_ ? &path_->getFileType() : nullptr;
}

bool AudioStream::setPath(FNPath* path)
{
    if (path != path_.get())
        path_ = FRef<FNPath>::retain(path);
    return true;
}

void AudioStream::setRecording(bool on)
{
    if (on)
        streamFlags_ |= kRecording;
    else
        streamFlags_ &= ~kRecording;
}

int32_t AudioStream::getBitsPerSample()
{
    const int32_t channels = getChannels();
    return channels > 0 ? getFrameSize() / channels * 8 : 0;
}

void AudioStream::setReadOnly(bool on)
{
    if (on)
        streamFlags_ |= kReadOnly;
    else
        streamFlags_ &= ~kReadOnly;
}
