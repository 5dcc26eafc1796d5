// Waveform images: the work on the peak image, done at once, and the values kept in archives.
#include "audio/clips/paimage.h"

#include "audiofile/audiostream.h"
#include "audiofile/peaks/audioimagewriter.h"
#include "frame/base/fclass.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"

OX_REGISTER_CLASS(PAudioImage, 0)

PAudioImage::PAudioImage(AudioStream* stream, FNPath* peakPath, bool readNow)
    : peaks_(FRef<AudioImage>::adopt(new AudioImage(stream, peakPath, readNow)))
{
}

PAudioImage::PAudioImage(AudioStream* stream, PAudioImage& source, int64_t firstFrame, int64_t frames)
{
    if (source.peaks_ && !source.peaks_->isIncomplete())
        peaks_ = FRef<AudioImage>::adopt(new AudioImage(stream, *source.peaks_, firstFrame, frames));
    else
        peaks_ = FRef<AudioImage>::adopt(new AudioImage(stream, nullptr, false));
}

PAudioImage::PAudioImage(const PAudioImage& other) : FShared(other), peaks_(other.peaks_), state_(other.state_.load())
{
}

PAudioImage::~PAudioImage() = default;

PAudioImage* PAudioImage::openExisting(AudioStream* stream, FNPath* folder, FNPath* otherAudioPath)
{
    auto peaks = FRef<AudioImage>::adopt(AudioImage::findImage(stream, folder, otherAudioPath));
    if (!peaks)
        return nullptr;
    auto* image = new PAudioImage;
    image->peaks_ = peaks;
    return image;
}

bool PAudioImage::isValid() const
{
    return peaks_ && !(state_.load() & kWorkPending) && !(peaks_->getFlags() & AudioImage::kComputing) &&
           !peaks_->isIncomplete();
}

bool PAudioImage::hasPeakFile() const
{
    return peaks_ && (peaks_->getFlags() & AudioImage::kHasFile) && peaks_->getPeakPath() &&
           gNativeFileSystem->exists(peaks_->getPeakPath());
}

bool PAudioImage::isFromCache() const { return peaks_ && (peaks_->getFlags() & AudioImage::kFromArchive); }

bool PAudioImage::requestWork(int32_t code)
{
    if (!peaks_ || isAbandoned())
        return false;
    state_.fetch_or(kWorkPending);
    bool done = false;
    switch (code) {
    case kReadOrBuild:
        done = peaks_->update();
        break;
    case kBuild:
        done = peaks_->compute(0, 0);
        break;
    case kBuildAndWrite:
        done = peaks_->compute(0, 0) && peaks_->save();
        break;
    case kWrite:
        done = peaks_->save();
        break;
    default:
        break;
    }
    state_.fetch_and(uint16_t(~kWorkPending));
    changed(1);
    return done;
}

bool PAudioImage::rebuildRange(int64_t firstFrame, int64_t frames)
{
    return peaks_ && peaks_->compute(firstFrame, frames);
}

bool PAudioImage::shift(int64_t position, int64_t deltaFrames)
{
    return peaks_ && peaks_->reshape(position, deltaFrames);
}

void PAudioImage::resetValues()
{
    if (peaks_) {
        peaks_->reset();
        peaks_->clearFlags(AudioImage::kFromArchive);
    }
}

void PAudioImage::followFile()
{
    if (peaks_)
        peaks_->followAudioPath();
}

bool PAudioImage::refreshHeader() { return peaks_ && peaks_->saveHeader(); }

bool PAudioImage::writeValues(FArchive& archive) { return peaks_ && peaks_->writeData(archive); }

bool PAudioImage::readValues(FArchive& archive) { return peaks_ && peaks_->readData(archive); }

AudioImageWriter* PAudioImage::getRecordingImage()
{
    if (!recorder_ && peaks_)
        recorder_.reset(peaks_->createWriter());
    return recorder_.get();
}

bool PAudioImage::endRecording()
{
    if (!recorder_)
        return false;
    const bool gathered = recorder_->finish();
    recorder_.reset();
    if (gathered)
        (void)requestWork(kWrite);
    return gathered;
}
