// PAudioCommand: the undoable destructive edit of a clip's audio, which rearranges the segments of
// the clip's cluster and keeps what it took away; PAudioReplaceCommand removes a range and inserts
// other material (or silence) in its place.
#pragma once

#include <cstdint>

#include "engine/commands/mcommand.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"

class AudioCluster;
class PAudioClip;

// Reference-counted like every command; held by its action and by the clip's edit history. The
// clip is not retained: the clip outlives the records of its own history, and a clip that reads its
// history points each command at itself. Main thread.
class PAudioCommand : public MCommand {
    OX_ABSTRACT_CLASS(PAudioCommand, MCommand)
public:
    PAudioCommand() = default;
    PAudioCommand(const PAudioCommand& other);
    ~PAudioCommand() override;

    // The clip, so that the history text names it.
    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    virtual void setClip(PAudioClip* clip) { clip_ = clip; }
    // The text naming the edit in the clip's edit history; null when there is none.
    virtual const char* getName() const = 0;
    // Back to a new command without undo data.
    virtual void discardUndoData();
    // Whether the command holds what it needs to be performed again.
    virtual bool canReapply() { return false; }

    PAudioClip* getClip() const { return clip_; }
    int32_t getStartFrame() const { return startFrame_; }
    int32_t getFrames() const { return frames_; }
    int32_t getInsertedFrames() const { return insertedFrames_; }
    bool isInPlace() const { return inPlace_; }

protected:
    // Keeps a copy of the range (start, frames) as undo data unless it has some.
    void prepareUndo(int64_t frames);
    // The clip's first file with its first `start` frames removed: the unedited audio at `start`.
    AudioCluster* makeBaseMaterial() const;
    // The common end of every do, undo and redo: the clip's range, history and flags.
    void finishEdit();
    void notifyShifted(int64_t start, int64_t count);

    PAudioClip* clip_ = nullptr; // not retained
    FRef<AudioCluster> undo_;
    int32_t startFrame_ = 0;
    int32_t frames_ = 0;
    int32_t insertedFrames_ = 0;
    bool inPlace_ = false;
};

// Removes frames at a start frame and inserts the first frames of other material (silence without
// it) there: deleting, pasting and inserting silence.
class PAudioReplaceCommand : public PAudioCommand {
    OX_CLASS(PAudioReplaceCommand, PAudioCommand)
public:
    PAudioReplaceCommand() = default;
    // Takes over the caller's reference to the inserted material (may be null: silence).
    PAudioReplaceCommand(PAudioClip* clip, int32_t startFrame, int32_t framesRemoved, int32_t framesInserted,
                         AudioCluster* inserted);
    PAudioReplaceCommand(const PAudioReplaceCommand& other);

    void doIt() override;
    void undo() override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    const char* getName() const override { return name_.getText() ? name_.getText() : ""; }
    void setName(const char* name) { name_ = name; }
    bool canReapply() override;
    int32_t getFramesRemoved() const { return framesRemoved_; }

private:
    FRef<AudioCluster> inserted_;
    int32_t framesRemoved_ = 0;
    CmCString name_;
};
