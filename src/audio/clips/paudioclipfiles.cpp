// Audio clips: the waveform image and where its peak file lives, and the file operations that carry
// the image along (new file, rename, delete, new pool, recording, origin time, the pool cache).
#include "audio/clips/paimage.h"
#include "audio/clips/paudioclip.h"
#include "audiofile/audiofile.h"
#include "audiofile/cluster/audiocluster.h"
#include "audiofile/peaks/audioimage.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/storage/fnfilesystem.h"
#include "media/ppool.h"

// ---- The image ----

void PAudioClip::setImage(PAudioImage* image)
{
    if (image == image_.get())
        return;
    dropImage();
    image_ = FRef<PAudioImage>::retain(image);
    if (image_)
        image_->addDependent(this);
}

void PAudioClip::dropImage()
{
    if (!image_)
        return;
    image_->abandon();
    image_->removeDependent(this);
    image_ = nullptr;
}

FNPath* PAudioClip::getImagesFolder(FNPath* parent)
{
    FNPath* base = parent;
    if (!base && getPool())
        base = getPool()->getWorkingDirectory();
    if (!base && getRoot())
        base = getRoot()->getProjectFolder();
    return base ? PPool::makeFolderIn(*base, "Images") : nullptr;
}

FNPath* PAudioClip::getPeakFilePath()
{
    auto folder = FRef<FNPath>::adopt(getImagesFolder(nullptr));
    return folder && cluster_ ? AudioImage::makePeakPath(cluster_.get(), folder.get(), nullptr) : nullptr;
}

void PAudioClip::createImage(FNPath* previousPath)
{
    if (!cluster_ || !getFile(0) || !isUnedited())
        return;
    for (int32_t i = 0; i < getFileCount(); ++i)
        if (!isFileAvailable(i))
            return;
    auto folder = FRef<FNPath>::adopt(getImagesFolder(nullptr));
    if (!folder)
        return;
    FRef<PAudioImage> image;
    if (!isRecording() && !(getDescriptorFlags() & kCreatedFile))
        image = FRef<PAudioImage>::adopt(PAudioImage::openExisting(cluster_.get(), folder.get(), previousPath));
    if (!image) {
        auto peakPath = FRef<FNPath>::adopt(AudioImage::makePeakPath(cluster_.get(), folder.get(), nullptr));
        image = FRef<PAudioImage>::adopt(new PAudioImage(cluster_.get(), peakPath.get(), false));
    }
    setImage(image.get());
}

PAudioImage* PAudioClip::getAudioImage(bool create)
{
    if (!image_ && cluster_ && (create || (!isUnedited() && isFileAvailable(-1))))
        setImage(FRef<PAudioImage>::adopt(new PAudioImage(cluster_.get(), nullptr, false)).get());
    return image_.get();
}

void PAudioClip::update(CmObject* sender, int32_t code)
{
    if (!sender || sender != image_.get()) {
        PMediaDescriptor::update(sender, code);
        return;
    }
    extendRange(0.0, double(getFrameCount()), false);
    setFlags(kWholeChanged);
    changed(1);
    // The pool's cache file keeps the values of an edited clip's image.
    if (getPool() && !isUnedited())
        getPool()->setModified();
}

bool PAudioClip::updateImageRange(int64_t start, int64_t count)
{
    if (count == 0)
        return false;
    setFlags(kAudioChanged);
    return !image_ || image_->rebuildRange(start, count);
}

bool PAudioClip::shiftImage(int64_t position, int64_t delta)
{
    if (delta == 0)
        return false;
    setFlags(kFramesShifted | kAudioChanged);
    return !image_ || image_->shift(position, delta);
}

// ---- Files ----

bool PAudioClip::setFile(FNPath* path, int32_t index)
{
    if (index >= 1) {
        if (cluster_ && index < int32_t(cluster_->getSubstreams().size()))
            (void)cluster_->getSubstreams()[size_t(index)]->setPath(path);
        return true;
    }
    FNPath* old = getFile(0);
    if (path == old) {
        (void)PMediaDescriptor::setFile(path, 0);
        return true;
    }
    auto previous = FRef<FNPath>::retain(old);
    if (cluster_ && path && (!cluster_->getPath() || !cluster_->getPath()->equalsPath(*path))) {
        (void)cluster_->setPath(path);
        if (AudioStream* main = cluster_->getMainStream())
            (void)main->setPath(path);
    }
    (void)PMediaDescriptor::setFile(path, 0);
    if (path) {
        const bool nameChanged = !previous || previous->getName().compare(path->getName().getText()) != 0;
        if (image_ && nameChanged) {
            if (image_->isFromCache()) {
                image_->resetValues();
            } else {
                dropImage();
                if (getPool() || (getRoot() && previous))
                    createImage(previous.get());
            }
        } else if (image_) {
            if (isUnedited() && image_->isComplete() && image_->hasPeakFile())
                image_->followFile();
        } else if (getPool() || (getRoot() && previous)) {
            createImage(previous.get());
        }
    }
    setFlags(kWholeChanged);
    changed(1);
    return true;
}

bool PAudioClip::renameFile(const char* name)
{
    if (!PMediaDescriptor::renameFile(name))
        return false;
    // The path object is shared with the cluster and its file, which follow at once.
    if (image_)
        image_->followFile();
    return true;
}

bool PAudioClip::deleteMediaFiles()
{
    if (image_ && image_->hasPeakFile())
        (void)gNativeFileSystem->deleteFile(image_->getPeakImage()->getPeakPath());
    if (!cluster_)
        return true;
    bool all = true;
    for (int32_t i = 0; i < cluster_->countFiles(); ++i) {
        AudioFile* file = cluster_->fileAt(i);
        FNPath* path = file ? file->getPath() : nullptr;
        if (path && gNativeFileSystem->exists(path))
            all = gNativeFileSystem->deleteFile(path) && all;
    }
    if (all)
        (void)PMediaDescriptor::setFile(nullptr, 0);
    return all;
}

void PAudioClip::setPool(PPool* pool)
{
    if (pool == getPool())
        return;
    PMediaDescriptor::setPool(pool);
    if (!image_ && getFile(0) && pool)
        createImage(nullptr);
}

void PAudioClip::setOriginTime(double seconds)
{
    AudioFile* file = getFirstFile();
    double stored = 0.0;
    if (file && file->getFloatAttribute("Origin Time Attribute", stored) && stored != seconds) {
        (void)file->setFloatAttribute("Origin Time Attribute", seconds);
        if (file->updateHeader(false) && image_ && image_->hasPeakFile())
            (void)image_->refreshHeader();
    }
    PMediaDescriptor::setOriginTime(seconds);
}

// ---- The pool cache ----

bool PAudioClip::writeImageData(FArchive& archive)
{
    // An unedited clip's image comes back from its peak file; only an edited one's is kept here.
    if (!image_ || image_->isAbandoned() || !image_->isComplete() || isUnedited())
        return false;
    return image_->writeValues(archive);
}

bool PAudioClip::readImageData(FArchive& archive)
{
    dropImage();
    if (!cluster_)
        return false;
    auto image = FRef<PAudioImage>::adopt(new PAudioImage(cluster_.get(), nullptr, false));
    // The values must cover the clip's length exactly; others are not taken.
    if (!image->readValues(archive))
        return false;
    setImage(image.get());
    return true;
}

// ---- Recording ----

void PAudioClip::finishRecording()
{
    resetStatus();
    AudioFile* file = getFirstFile();
    if (file) {
        file->setRecording(false);
        if (getRoot() && double(getRoot()->getSampleRate()) != double(file->getSampleRate())) {
            file->setSampleRate(getRoot()->getSampleRate());
            (void)file->updateHeader(true);
        }
    }
    if (!image_)
        return;
    if (image_->hasRecordingImage() && image_->endRecording()) {
        extendRange(0.0, double(getFrameCount()), false);
        setFlags(kWholeChanged);
        changed(1);
    } else {
        (void)image_->requestWork(PAudioImage::kBuildAndWrite);
    }
}

void PAudioClip::setRecordLength(int64_t frames)
{
    if (!cluster_ || cluster_->getSegments().empty())
        return;
    AudioStream* stream = cluster_->getSegments().front().stream;
    if (stream && stream->getLength() < frames)
        (void)stream->setLength(frames);
    cluster_->syncFirstSegmentLength();
    if (getPool())
        getPool()->update(this, 1);
}
