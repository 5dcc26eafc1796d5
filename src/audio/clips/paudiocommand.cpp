// Destructive audio commands: undo data, the clip's history and range after each edit, the replace
// command's do and undo, and the saved forms.
#include "audio/clips/paudiocommand.h"

#include "audio/clips/paudioclip.h"
#include "audio/clips/paudioeditdata.h"
#include "audiofile/cluster/audiocluster.h"
#include "collect/cmcontainer.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "frame/storage/ftakeobject.h"

OX_REGISTER_CLASS(PAudioCommand, 0)
OX_REGISTER_CLASS(PAudioReplaceCommand, 0)

namespace {
// Undo and inserted material delete the edit files that only they still hold when they go.
FRef<AudioCluster> discarding(AudioCluster* cluster)
{
    if (cluster)
        cluster->setDiscardAll(true);
    return FRef<AudioCluster>::adopt(cluster);
}

// An object slot of class "AudioCluster" (null stays null).
FRef<AudioCluster> readCluster(FArchive& archive)
{
    CmObject* read = archive.readObject("AudioCluster", true);
    auto cluster = FRef<AudioCluster>::adopt(fCast<AudioCluster>(read));
    if (read && !cluster)
        read->release();
    return cluster;
}
} // namespace

PAudioCommand::PAudioCommand(const PAudioCommand& other)
    : MCommand(other), clip_(other.clip_), undo_(other.undo_), startFrame_(other.startFrame_), frames_(other.frames_),
      insertedFrames_(other.insertedFrames_), inPlace_(other.inPlace_)
{
}

PAudioCommand::~PAudioCommand() = default;

void PAudioCommand::collectObjects(CmContainer* nodes, CmContainer*)
{
    if (nodes && clip_)
        nodes->add(clip_);
}

void PAudioCommand::discardUndoData()
{
    setState(kNew);
    undo_ = nullptr;
}

void PAudioCommand::prepareUndo(int64_t frames)
{
    if (getState() == kNew)
        undo_ = nullptr;
    AudioCluster* cluster = clip_ ? clip_->getCluster() : nullptr;
    if (frames > 0 && !undo_ && cluster)
        undo_ = discarding(cluster->copyRange(startFrame_, frames));
}

AudioCluster* PAudioCommand::makeBaseMaterial() const
{
    AudioCluster* cluster = clip_ ? clip_->getCluster() : nullptr;
    if (!cluster || !cluster->getMainStream())
        return nullptr;
    auto* base = new AudioCluster(cluster->getMainStream());
    if (startFrame_ > 0)
        (void)base->removeRange(0, startFrame_);
    return base;
}

void PAudioCommand::notifyShifted(int64_t start, int64_t count)
{
    if (clip_)
        (void)clip_->shiftImage(start, count);
}

void PAudioCommand::finishEdit()
{
    if (!clip_)
        return;
    clip_->setDescriptorFlags(PMediaDescriptor::kAccessed, false);
    // An undo under way has set the state to done's opposite already.
    const bool undoing = getState() == kDone;
    int64_t end = int64_t(startFrame_) + frames_;
    if ((!undoing && inPlace_) || (undoing && !inPlace_))
        end += insertedFrames_;
    clip_->extendRange(startFrame_, double(end), true);
    if (undoing)
        clip_->removeEditOf(this);
    else
        clip_->appendEdit(this);
    clip_->setFlags(PAudioClip::kHistoryChanged | PAudioClip::kAudioChanged);
    clip_->updateEditPositions();
    if (AudioCluster* cluster = clip_->getCluster())
        cluster->purge();
    if (insertedFrames_ != 0)
        clip_->setFlags(PAudioClip::kFramesShifted);
    clip_->changed(1);
}

bool PAudioCommand::writeTo(FArchive& archive)
{
    // The clip's slot stays empty: a reader drops what it holds, since the clip that reads its
    // history points each command at itself, and a clip written here would carry a second copy of
    // the clip (whole, in its attribute form) inside its own history.
    if (!MCommand::writeTo(archive) || !archive.writeObject(nullptr, true) || !archive.writeObject(undo_.get(), true))
        return false;
    FStream& out = *archive.stream;
    return out.writeInt32(startFrame_) && out.writeInt32(frames_) && out.writeInt32(insertedFrames_) &&
           archive.error == 0;
}

bool PAudioCommand::readFrom(FArchive& archive)
{
    if (!MCommand::readFrom(archive))
        return false;
    // The clip is named only to be dropped: the clip that reads its history points each command at
    // itself, and a command never keeps its clip alive.
    if (CmObject* clip = archive.readObject("PAudioClip", true))
        clip->release();
    clip_ = nullptr;
    undo_ = readCluster(archive);
    inPlace_ = false;
    FStream& in = *archive.stream;
    return in.readInt32(&startFrame_) && in.readInt32(&frames_) && in.readInt32(&insertedFrames_) &&
           archive.error == 0;
}

bool PAudioCommand::store(FAttributes& attributes)
{
    if (undo_)
        attributes.setObject("Undo", undo_.get());
    attributes.setInt64("Start Frame", startFrame_);
    attributes.setInt64("Frames", frames_);
    attributes.setInt64("Inserted Frames", insertedFrames_);
    attributes.setInt64("In Place", inPlace_ ? 1 : 0);
    return true;
}

bool PAudioCommand::restore(FAttributes& attributes)
{
    clip_ = nullptr;
    undo_ = FRef<AudioCluster>::adopt(static_cast<AudioCluster*>(fTakeObject(attributes, "Undo", "AudioCluster")));
    int32_t value = 0;
    startFrame_ = attributes.getInt32("Start Frame", &value) ? value : 0;
    frames_ = attributes.getInt32("Frames", &value) ? value : 0;
    insertedFrames_ = attributes.getInt32("Inserted Frames", &value) ? value : 0;
    inPlace_ = attributes.getInt32("In Place", &value) && value != 0;
    return true;
}

// ---- Replacing a range ----

PAudioReplaceCommand::PAudioReplaceCommand(PAudioClip* clip, int32_t startFrame, int32_t framesRemoved,
                                           int32_t framesInserted, AudioCluster* inserted)
    : inserted_(discarding(inserted)), framesRemoved_(framesRemoved)
{
    clip_ = clip;
    startFrame_ = startFrame;
    frames_ = framesInserted;
}

PAudioReplaceCommand::PAudioReplaceCommand(const PAudioReplaceCommand& other)
    : PAudioCommand(other), inserted_(other.inserted_), framesRemoved_(other.framesRemoved_), name_(other.name_)
{
}

bool PAudioReplaceCommand::canReapply() { return frames_ == 0 || (inserted_ && inserted_->isValid()); }

void PAudioReplaceCommand::doIt()
{
    AudioCluster* cluster = clip_ ? clip_->getCluster() : nullptr;
    if (!cluster) {
        setFlags(kFailed, true);
        return;
    }
    clip_->setDescriptorFlags(PMediaDescriptor::kAccessed, true);
    if (framesRemoved_ > 0) {
        prepareUndo(framesRemoved_);
        if (cluster->removeRange(startFrame_, framesRemoved_))
            notifyShifted(startFrame_, -int64_t(framesRemoved_));
    }
    if (frames_ > 0 && cluster->insertRange(startFrame_, frames_, inserted_.get()))
        notifyShifted(startFrame_, frames_);
    insertedFrames_ = frames_ - framesRemoved_;
    finishEdit();
}

void PAudioReplaceCommand::undo()
{
    AudioCluster* cluster = clip_ ? clip_->getCluster() : nullptr;
    if (!cluster)
        return;
    clip_->setDescriptorFlags(PMediaDescriptor::kAccessed, true);
    if (frames_ > 0 && cluster->removeRange(startFrame_, frames_))
        notifyShifted(startFrame_, -int64_t(frames_));
    if (framesRemoved_ > 0) {
        FRef<AudioCluster> source = undo_ && undo_->isValid() ? undo_ : FRef<AudioCluster>::adopt(makeBaseMaterial());
        if (cluster->insertRange(startFrame_, framesRemoved_, source.get()))
            notifyShifted(startFrame_, framesRemoved_);
    }
    insertedFrames_ = framesRemoved_ - frames_;
    finishEdit();
}

bool PAudioReplaceCommand::writeTo(FArchive& archive)
{
    return PAudioCommand::writeTo(archive) && archive.writeObject(inserted_.get(), true) &&
           archive.stream->writeInt32(framesRemoved_) && archive.writeString(name_) && archive.error == 0;
}

bool PAudioReplaceCommand::readFrom(FArchive& archive)
{
    if (!PAudioCommand::readFrom(archive))
        return false;
    inserted_ = readCluster(archive);
    return archive.stream->readInt32(&framesRemoved_) && archive.readString(name_) && archive.error == 0;
}

bool PAudioReplaceCommand::store(FAttributes& attributes)
{
    (void)PAudioCommand::store(attributes);
    if (inserted_)
        attributes.setObject("Inserted", inserted_.get());
    attributes.setInt64("Frames removed", framesRemoved_);
    attributes.setString("Name", name_);
    return true;
}

bool PAudioReplaceCommand::restore(FAttributes& attributes)
{
    (void)PAudioCommand::restore(attributes);
    inserted_ = FRef<AudioCluster>::adopt(static_cast<AudioCluster*>(fTakeObject(attributes, "Inserted", "AudioCluster")));
    int32_t removed = 0;
    framesRemoved_ = attributes.getInt32("Frames removed", &removed) ? removed : 0;
    if (!attributes.getString("Name", name_))
        name_ = "";
    return true;
}
