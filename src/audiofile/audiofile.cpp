// AudioFile: construction, the handler's part of open, create and close, the lazy header, the
// format fields and the file's lock.
#include "audiofile/audiofile.h"

#include "audiofile/audioattribute.h"
#include "audiofile/audiofilehandler.h"
#include "audiofile/audioformat.h"
#include "frame/base/fclass.h"
#include "frame/base/flock.h"
#include "frame/storage/fnfilesystem.h"

OX_REGISTER_CLASS(AudioFile, 0)

AudioFile::AudioFile() = default;

AudioFile::AudioFile(FNPath* path) : AudioStream(path) { chooseHandler(); }

AudioFile::AudioFile(const AudioFile& other)
    : AudioStream(other), fileFlags_(other.fileFlags_), length_(other.length_), dataOffset_(other.dataOffset_),
      byteOrder_(other.byteOrder_), maxLoops_(other.maxLoops_), loops_(other.loops_),
      sampleRate_(other.sampleRate_), bitsPerSample_(other.bitsPerSample_), frameSize_(other.frameSize_),
      sampleFormat_(other.sampleFormat_), channelLayout_(other.channelLayout_), channels_(other.channels_)
{
    for (AudioAttribute* attribute : other.attributes_)
        attributes_.push_back(new AudioAttribute(*attribute));
    // The copy starts closed, with a handler of its own whose view of the header is the copied one.
    const uint16_t flags = fileFlags_;
    chooseHandler();
    fileFlags_ = flags;
}

AudioFile::~AudioFile()
{
    if (openCount_ > 0) {
        openCount_ = 1;
        close();
    }
    dropHandler();
    for (AudioAttribute* attribute : attributes_)
        attribute->release();
    if ((fileFlags_ & kDeleteOnDestroy) && !(fileFlags_ & kOpenFailed) && path_ && gNativeFileSystem)
        gNativeFileSystem->deleteFile(path_.get());
}

void AudioFile::beginAccess() { lock_.get().lock(); }

void AudioFile::endAccess() { lock_.get().unlock(); }

void AudioFile::setFileFlag(uint16_t flag, bool on)
{
    if (on)
        fileFlags_ |= flag;
    else
        fileFlags_ &= static_cast<uint16_t>(~flag);
}

void AudioFile::markDirty()
{
    if (!(fileFlags_ & kFixed))
        fileFlags_ |= kHeaderDirty;
}

void AudioFile::recomputeFrameSize() { frameSize_ = (bitsPerSample_ + 7) / 8 * channels_; }

void AudioFile::dropHandler()
{
    if (handler_)
        handler_->release();
    handler_ = nullptr;
}

bool AudioFile::setPath(FNPath* path)
{
    AudioStream::setPath(path);
    chooseHandler();
    fileFlags_ &= static_cast<uint16_t>(~kHeaderKnown);
    return true;
}

bool AudioFile::create()
{
    if (!handler_)
        return false;
    if (openCount_ > 0)
        return true;
    fileFlags_ |= kHeaderKnown;
    recomputeFrameSize();
    if (!handler_->create())
        return false;
    openCount_ = 1;
    return true;
}

bool AudioFile::open(int32_t mode)
{
    if (!handler_ || (mode == kOpenWrite && isReadOnly()))
        return false;
    AudioStreamAccess access(*this);
    fileFlags_ &= static_cast<uint16_t>(~kOpenFailed);
    if (++openCount_ > 1)
        return true;
    if (!handler_->open(openFlagsOf(mode))) {
        fileFlags_ |= kOpenFailed;
        openCount_--;
        if (handler_->refusedHeader())
            dropHandler();
        return false;
    }
    fileFlags_ |= kHeaderKnown;
    fileFlags_ &= static_cast<uint16_t>(~kHeaderDirty);
    recomputeFrameSize();
    return true;
}

bool AudioFile::close()
{
    if (!handler_)
        return false;
    AudioStreamAccess access(*this);
    if (openCount_ != 0 || handler_->getByteStream()) {
        updateHeader(false);
        if (--openCount_ < 1) {
            handler_->close();
            openCount_ = 0;
        }
    }
    return true;
}

bool AudioFile::remove()
{
    if (openCount_ > 0) {
        openCount_ = 1;
        close();
    }
    if (!path_ || !gNativeFileSystem)
        return false;
    return gNativeFileSystem->deleteFile(path_.get()) || !gNativeFileSystem->exists(path_.get());
}

int64_t AudioFile::read(int64_t frames, void* buffer)
{
    if (!handler_ || openCount_ <= 0)
        return -1;
    return handler_->readFrames(frames, buffer);
}

int64_t AudioFile::write(int64_t frames, const void* buffer)
{
    if (!handler_ || openCount_ <= 0 || isReadOnly())
        return -1;
    fileFlags_ |= kHeaderDirty;
    return handler_->writeFrames(frames, buffer);
}

int64_t AudioFile::seek(int64_t frame) { return handler_ ? handler_->seek(frame) : -1; }

int64_t AudioFile::getPosition() { return handler_ ? handler_->getPosition() : -1; }

bool AudioFile::ensureHeader()
{
    if (!handler_ || (fileFlags_ & kOpenFailed))
        return false;
    if (fileFlags_ & (kFixed | kHeaderKnown))
        return true;
    if (!open(kOpenRead))
        return false;
    close();
    recomputeFrameSize();
    return true;
}

bool AudioFile::isValid() const
{
    // Validity chooses a handler and reads the header: the object changes, its meaning does not.
    auto* self = const_cast<AudioFile*>(this);
    if (path_ && !path_->isAbsolute())
        return false;
    if ((fileFlags_ & kOpenFailed) && !(path_ && gNativeFileSystem && gNativeFileSystem->exists(path_.get())))
        return false;
    self->fileFlags_ &= static_cast<uint16_t>(~kOpenFailed);
    if (!handler_)
        self->chooseHandler();
    return handler_ && self->ensureHeader() && frameSize_ > 0 && bitsPerSample_ >= 8;
}

int32_t AudioFile::getFrameSize() { return ensureHeader() ? frameSize_ : 2; }

int32_t AudioFile::getByteOrder() { return ensureHeader() ? byteOrder_ : 0; }

int32_t AudioFile::getChannels() { return ensureHeader() ? channels_ : 1; }

float AudioFile::getSampleRate() { return ensureHeader() ? sampleRate_ : 44100.0f; }

int64_t AudioFile::getLength() { return ensureHeader() ? length_ : 0; }

int32_t AudioFile::getSampleFormat() { return ensureHeader() ? sampleFormat_ : kSigned; }

int32_t AudioFile::getBitsPerSample()
{
    ensureHeader();
    return bitsPerSample_;
}

bool AudioFile::setLength(int64_t frames)
{
    if (frames != length_)
        markDirty();
    length_ = frames;
    return true;
}

void AudioFile::setSampleRate(float rate)
{
    if (rate != sampleRate_)
        markDirty();
    sampleRate_ = rate;
}

void AudioFile::setBitsPerSample(int32_t bits)
{
    if (bits != bitsPerSample_)
        markDirty();
    bitsPerSample_ = bits;
    recomputeFrameSize();
}

void AudioFile::setChannels(int32_t channels)
{
    if (channels != channels_)
        markDirty();
    channels_ = channels;
    recomputeFrameSize();
}

void AudioFile::setFormat(const AudioFormat& format)
{
    if (format.sampleRate != 0)
        sampleRate_ = format.sampleRate;
    if (format.bitsPerSample != 0) {
        bitsPerSample_ = format.bitsPerSample;
        sampleFormat_ = format.getSampleFormat();
    }
    if (format.channels != 0)
        channels_ = format.channels;
    recomputeFrameSize();
}

void AudioFile::setHeaderFields(float rate, int32_t bits, int32_t channels, int32_t sampleFormat)
{
    sampleRate_ = rate;
    bitsPerSample_ = bits;
    channels_ = channels;
    sampleFormat_ = sampleFormat;
    recomputeFrameSize();
}

void AudioFile::copyFormat(AudioStream& other)
{
    sampleRate_ = other.getSampleRate();
    bitsPerSample_ = other.getBitsPerSample();
    frameSize_ = other.getFrameSize();
    sampleFormat_ = other.getSampleFormat();
    channelLayout_ = other.getChannelLayout();
    channels_ = other.getChannels();
    AudioFile* source = other.getAudioFile();
    if (!source || source == this)
        return;
    if (!handler_)
        chooseHandler();
    if (source->getLoopCount() > 0) {
        maxLoops_ = source->maxLoops_;
        loops_ = source->loops_;
    }
    clearAttributes();
    if (!source->attributes_.empty() && handler_)
        handler_->takeAttributes(source->attributes_);
}

int64_t AudioFile::getDataOffset() { return ensureHeader() ? dataOffset_ : 0; }

int64_t AudioFile::updateLength()
{
    if (!handler_)
        return 0;
    handler_->updateLength();
    return length_;
}

bool AudioFile::updateHeader(bool force)
{
    if (!handler_ || (isRecording() && !force))
        return false;
    if (!(fileFlags_ & kHeaderDirty) && !force)
        return false;
    AudioStreamAccess access(*this);
    // The handler's update asks for loops and attributes: the header must be known before it starts.
    if (!ensureHeader())
        return false;
    const bool written = handler_->updateHeader();
    fileFlags_ &= static_cast<uint16_t>(~kHeaderDirty);
    return written;
}

bool AudioFile::hasPlainData()
{
    return handler_ && ensureHeader() && !(fileFlags_ & kDecodedData);
}

bool AudioFile::getChannelName(int32_t index, CmCString& text)
{
    return handler_ && ensureHeader() && handler_->getChannelName(index, text);
}

double AudioFile::getBitRate() { return ensureHeader() ? handler_->getBitRate() : 0.0; }

bool AudioFile::isVariableBitRate() { return ensureHeader() && handler_->isVariableBitRate(); }

FStream* AudioFile::getHandlerStream() const { return handler_ ? handler_->getByteStream() : nullptr; }
