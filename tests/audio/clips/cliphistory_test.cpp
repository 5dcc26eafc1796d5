// A clip's edit history: positions that follow newer edits, which records may be removed or
// modified, clearing the history with the undo steps that only edited this clip, and rebuilding a
// clip whose edit files are gone by performing its edits again.
#include <filesystem>

#include "cliptestsupport.h"

#include "audio/clips/paudiocommand.h"
#include "audio/clips/paudioeditdata.h"
#include "audiofile/audiofile.h"
#include "audiofile/cluster/audiocluster.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mmacrocommand.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "marker/mmarkerevent.h"

using namespace audiotest;

namespace {

// A replace command whose fields the tables set directly: the history reads only them.
class Recorded : public PAudioReplaceCommand {
public:
    Recorded(PAudioClip* clip, int32_t start, int32_t frames, int32_t inserted, bool inPlace)
    {
        clip_ = clip;
        startFrame_ = start;
        frames_ = frames;
        insertedFrames_ = inserted;
        inPlace_ = inPlace;
    }
};

// Moves an event of a node to another start; it touches that event.
class MoveEvent : public MCommand {
public:
    MoveEvent(MDataNode* node, MEvent* event) : node_(node), event_(event) {}
    void collectObjects(CmContainer*, CmContainer* events) override { collectOne(nullptr, events, node_, event_); }
    void doIt() override {}
    void undo() override {}

private:
    MDataNode* node_;
    MEvent* event_;
};

class ClipHistory : public cliptest::ClipFolder {
protected:
    void SetUp() override
    {
        ClipFolder::SetUp();
        if (!haveTools())
            GTEST_SKIP() << "sox, sndfile-programs, python3-numpy and python3-soundfile are needed";
        soxWave("edited.wav", 8000, 2.0); // 16000 frames
        clip_ = clipOf("edited.wav");
        pool()->addMediaDescriptor(clip_.get());
    }
    PAudioCommand* record(int32_t start, int32_t frames, int32_t inserted, bool inPlace = false)
    {
        auto command = FRef<Recorded>::adopt(new Recorded(clip_.get(), start, frames, inserted, inPlace));
        clip_->appendEdit(command.get());
        clip_->updateEditPositions();
        return command.get();
    }
    FRef<PAudioClip> clip_;
};

TEST_F(ClipHistory, OlderEditsFollowWhatNewerOnesInsertedInFrontOfThem)
{
    struct Case {
        const char* what;
        bool inPlace;
        int64_t position;
    };
    for (const Case& c : {Case{"two inserts of 1000 in front", false, 7000}, Case{"the same edits in place", true, 5000}}) {
        SCOPED_TRACE(c.what);
        clip_->clearEditHistory();
        record(5000, 500, 0);
        record(1000, 0, 1000, c.inPlace);
        record(2000, 0, 1000, c.inPlace);
        EXPECT_EQ(clip_->getEditAt(0)->getPosition(), c.position);
        EXPECT_EQ(clip_->getEditAt(1)->getPosition(), 1000);
    }
    // An edit behind the older one moves nothing.
    clip_->clearEditHistory();
    record(5000, 500, 0);
    record(9000, 0, 1000);
    EXPECT_EQ(clip_->getEditAt(0)->getPosition(), 5000);
}

TEST_F(ClipHistory, OnlyTheNewestEditThatChangedTheLengthMayBeRemoved)
{
    record(100, 50, -20);  // shortened the clip
    record(400, 30, 0);    // kept its length
    record(700, 0, 300);   // lengthened it, newest
    EXPECT_FALSE(clip_->canRemoveEdit(clip_->getEditAt(0)));
    EXPECT_TRUE(clip_->canRemoveEdit(clip_->getEditAt(1)));
    EXPECT_TRUE(clip_->canRemoveEdit(clip_->getEditAt(2)));
    EXPECT_FALSE(clip_->canRemoveEdit(nullptr));
    PAudioEditData empty;
    EXPECT_FALSE(clip_->canRemoveEdit(&empty));
    // Only recorded processes could be modified; none of these is one, and none is run again.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(clip_->canModifyEdit(clip_->getEditAt(i)));
        EXPECT_FALSE(clip_->modifyEdit(clip_->getEditAt(i), nullptr));
    }
    // Lengths: a replace covers what it inserted, or what it removed.
    EXPECT_EQ(clip_->getEditAt(0)->getLength(false), -20);
    EXPECT_EQ(clip_->getEditAt(0)->getLength(true), 0);
    EXPECT_EQ(clip_->getEditAt(2)->getLength(false), 0);
    EXPECT_EQ(clip_->getLastEditLengthChange(), 300);
}

TEST_F(ClipHistory, ClearingDropsTheUndoStepsOfThisClipAloneAndKeepsTheOthers)
{
    FRef<PAudioClip> other = clipOf("edited.wav");
    other->setMarkerPosition(PAudioClip::kSyncPoint, 10);
    MEvent* otherMarker = nullptr;
    {
        auto reader = FRef<MAccessor>::adopt(other->createAccessor(MAccessor::kRead));
        reader->toFirst();
        otherMarker = reader->getCurrent();
    }
    ASSERT_NE(otherMarker, nullptr);

    GActionProcessorBase* processor = root_->getActionProcessor();
    ASSERT_NE(processor, nullptr);
    processor->clear();
    // One step that cut this clip alone, one that also moved the other clip's marker.
    auto alone = FRef<PAudioReplaceCommand>::adopt(new PAudioReplaceCommand(clip_.get(), 100, 50, 0, nullptr));
    alone->execute("Cut", root_.get());
    auto* both = new MMacroCommand;
    both->addCommand(new PAudioReplaceCommand(clip_.get(), 1000, 50, 0, nullptr));
    both->addCommand(new MoveEvent(other.get(), otherMarker));
    both->execute("Cut and move", root_.get());
    both->release();
    ASSERT_EQ(clip_->countEdits(), 2);
    ASSERT_NE(processor->getUndoAction(), nullptr);

    clip_->clearEditHistory();
    EXPECT_EQ(clip_->countEdits(), 0);
    EXPECT_TRUE(clip_->getFlags() & PAudioClip::kHistoryChanged);
    EXPECT_TRUE(processor->isEnabled());
    // The step that also moved the other clip's marker survives; the other is gone.
    GAction* left = processor->getUndoAction();
    ASSERT_NE(left, nullptr);
    EXPECT_NE(fCast<MMacroCommand>(left->getObject("Command")), nullptr);
    processor->undo();
    EXPECT_EQ(processor->getUndoAction(), nullptr);
    processor->clear();
}

TEST_F(ClipHistory, AClipWhoseEditFilesAreGoneIsRebuiltFromItsSourceFile)
{
    auto paste = FRef<PAudioReplaceCommand>::adopt(new PAudioReplaceCommand(clip_.get(), 4000, 1000, 0, nullptr));
    paste->performDirect();
    EXPECT_EQ(clip_->getFrameCount(), 15000);
    // Available: nothing to rebuild, however full the history.
    EXPECT_EQ(clip_->getStatus(), PMediaDescriptor::kAvailable);
    EXPECT_FALSE(clip_->canReconstruct());
    EXPECT_FALSE(clip_->reconstruct());

    // Missing (as when an edit file is gone) while the source file is there.
    clip_->setAvailabilityOverride(1);
    (void)clip_->updateStatus();
    ASSERT_EQ(clip_->getStatus(), PMediaDescriptor::kMissing);
    clip_->setAvailabilityOverride(0);
    ASSERT_TRUE(clip_->canReconstruct());
    pool()->clearModified();
    ASSERT_TRUE(clip_->reconstruct());
    EXPECT_EQ(clip_->getFrameCount(), 15000);
    EXPECT_EQ(clip_->countEdits(), 1);
    EXPECT_EQ(clip_->getEditAt(0)->getCommand(), paste.get());
    EXPECT_EQ(clip_->getStatus(), PMediaDescriptor::kAvailable);
    ASSERT_NE(clip_->getAudioImage(false), nullptr);
    EXPECT_TRUE(clip_->getAudioImage(false)->isComplete());
    EXPECT_TRUE(pool()->isModified());
}

} // namespace
