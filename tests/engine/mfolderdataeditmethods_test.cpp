// Editing blocks of a folder's lane: the candidates of a block, and removing, muting and range
// edits that reach the events of the folder's tracks, with undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mdatanode.h"
#include "engine/meditcandidatelist.h"
#include "engine/meditcontext.h"
#include "engine/meventeditmethods.h"
#include "engine/mfolderdataeditmethods.h"
#include "engine/mfolderdataevent.h"
#include "engine/mfolderdatatrack.h"
#include "foldertestmodel.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

// A folder "Band" with Bass (parts 0-2 and 6-8) and Keys (3-4), and inside it a folder "Drums"
// with Kick (6.5-8.5); the lane of "Band" with its context.
struct Lane {
    explicit Lane(bool expanded = false)
    {
        folder = model.addFolder("Band");
        tracks.push_back(model.addTrack("Bass", folder));
        tracks.push_back(model.addTrack("Keys", folder));
        MFolderTrack* drums = model.addFolder("Drums", folder);
        tracks.push_back(model.addTrack("Kick", drums));
        model.addPart(tracks[0], 0, 2);
        model.addPart(tracks[0], 6, 8);
        model.addPart(tracks[1], 3, 4);
        model.addPart(tracks[2], 6.5, 8.5);
        folder->setExpanded(expanded);
        folderContext = fAdopt(model.folderContext(folder));
        lane = fAdopt(new MFolderDataTrack(folderContext.get()));
        rootContext = fAdopt(new MEditContext(model.root));
        laneContext = fAdopt(new MEditContext(rootContext.get(), lane.get()));
    }

    // "name:start-end ..." of every track, "m" after a muted part, "*" after a selected one.
    std::string picture() const { return tracksPicture(tracks, true); }
    MEvent* block(int32_t index) const { return lane->getNode()->getEventAt(index); }
    MEventEditMethods& methods() const { return *lane->getEditMethods(); }
    int32_t undoCount() const { return model.root->getActionProcessor()->getUndoStack().getCount(); }
    void undo() { model.root->getActionProcessor()->undo(); }

    FolderModel model;
    MFolderTrack* folder;
    std::vector<MTrackEvent*> tracks;
    FRef<MEditContext> folderContext;
    FRef<MFolderDataTrack> lane;
    FRef<MEditContext> rootContext;
    FRef<MEditContext> laneContext;
};

const char* const kStart = "Bass:0-2 6-8 | Keys:3-4 | Kick:6.5-8.5 | ";

} // namespace

TEST(MFolderDataEditMethods, CandidatesLieWhollyInsideTheBlock)
{
    FolderModel model;
    MFolderTrack* folder = model.addFolder("Band");
    MTrackEvent* bass = model.addTrack("Bass", folder);
    MTrackEvent* keys = model.addTrack("Keys", folder);
    MPartEvent* first = model.addPart(bass, 1, 3);
    MPartEvent* second = model.addPart(keys, 2, 6);
    model.addPart(keys, 0, 3);
    FRef<MEditContext> folderContext = FRef<MEditContext>::adopt(model.folderContext(folder));
    FRef<MFolderDataTrack> lane = FRef<MFolderDataTrack>::adopt(new MFolderDataTrack(folderContext.get()));
    FRef<MEditContext> rootContext = FRef<MEditContext>::adopt(new MEditContext(model.root));
    FRef<MEditContext> laneContext = FRef<MEditContext>::adopt(new MEditContext(rootContext.get(), lane.get()));

    // A block without a list gets one from its window, and keeps it.
    FRef<MFolderDataEvent> block = FRef<MFolderDataEvent>::adopt(new MFolderDataEvent);
    block->setStart(1.0);
    block->setLength(5.0);
    MEditCandidateList* list = MFolderDataTrack::getCandidates(laneContext.get(), block.get());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->getCount(), 2);
    EXPECT_EQ(list->getEvent(0), first);
    EXPECT_EQ(list->getEvent(1), second);
    EXPECT_EQ(list->getContext(1)->getEvent(), keys);
    EXPECT_EQ(MFolderDataTrack::getCandidates(laneContext.get(), block.get()), list);
    // Only the lane's context finds candidates.
    EXPECT_EQ(MFolderDataTrack::getCandidates(folderContext.get(), block.get()), nullptr);
}

TEST(MFolderDataEditMethods, RemovingABlockRemovesWhatItCoversInOneUndoStep)
{
    Lane lane;
    ASSERT_EQ(lane.lane->getNode()->countEvents(), 3); // 0-2, 3-4, 6-8.5
    MEvent* block = lane.block(2);
    MEditCandidateList* candidates = MFolderDataTrack::getCandidates(lane.laneContext.get(), block);
    ASSERT_EQ(candidates->getCount(), 2);
    for (int32_t i = 0; i < 2; ++i)
        candidates->getEvent(i)->setSelected(true);
    {
        MCommandBuilder builder(lane.model.root, nullptr, false);
        EXPECT_TRUE(lane.methods().removeEvent(builder, lane.laneContext.get(), block));
        EXPECT_EQ(lane.picture(), "Bass:0-2 6-8 | Keys:3-4 | Kick:6.5-8.5 | ");
        EXPECT_TRUE(builder.commit("Delete"));
    }
    EXPECT_EQ(lane.picture(), "Bass:0-2 | Keys:3-4 | Kick:| ");
    lane.undo();
    EXPECT_EQ(lane.picture(), kStart);

    // Not a block: refused; a block without candidates: nothing to do.
    MCommandBuilder builder(lane.model.root, nullptr, false);
    EXPECT_FALSE(lane.methods().removeEvent(builder, lane.laneContext.get(), lane.tracks[0]));
    FRef<MFolderDataEvent> empty = FRef<MFolderDataEvent>::adopt(new MFolderDataEvent);
    empty->setStart(20.0);
    empty->setLength(1.0);
    EXPECT_TRUE(lane.methods().removeEvent(builder, lane.laneContext.get(), empty.get()));
    EXPECT_TRUE(builder.isEmpty());
}

TEST(MFolderDataEditMethods, MutingABlockMutesWhatItCoversOutsideTheHistory)
{
    Lane lane;
    MEvent* block = lane.block(2);
    MFolderDataTrack::getCandidates(lane.laneContext.get(), block)->getEvent(0)->setSelected(true);
    const int32_t steps = lane.undoCount();
    EXPECT_TRUE(lane.methods().setMuted(lane.laneContext.get(), block, true));
    EXPECT_EQ(lane.picture(), "Bass:0-2 6-8m | Keys:3-4 | Kick:6.5-8.5m | ");
    EXPECT_TRUE(block->isSelected());
    EXPECT_EQ(lane.undoCount(), steps);
    EXPECT_EQ(lane.lane->getNode()->getFlags() & MDataNode::kMuteStatesOnly, MDataNode::kMuteStatesOnly);
    // The lane's next update takes the vote again.
    lane.lane->rebuild(false);
    EXPECT_TRUE(block->isMuted());
    EXPECT_FALSE(lane.methods().setMuted(lane.laneContext.get(), lane.tracks[0], true));
}

TEST(MFolderDataEditMethods, RangeEditsReachEveryTrackOfTheFolderWithUndo)
{
    using Edit = bool (*)(MEventEditMethods&, MCommandBuilder&, MContext*, bool);
    struct Case {
        const char* name;
        Edit edit;
        std::string after;
    };
    const Case cases[] = {
        {"delete time", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.deleteTime(b, c, 2.0, 2.0, test, false, nullptr);
         }, "Bass:0-2 4-6 | Keys:| Kick:4.5-6.5 | "},
        {"insert silence", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.insertSilence(b, c, 2.5, 1.0, test, false, nullptr);
         }, "Bass:0-2 7-9 | Keys:4-5 | Kick:7.5-9.5 | "},
        {"delete range", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.deleteRange(b, c, 2.5, 2.0, test, nullptr, false);
         }, "Bass:0-2 6-8 | Keys:| Kick:6.5-8.5 | "},
        {"split", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.splitRange(b, c, 7.5, 0.0, test, false, nullptr);
         }, "Bass:0-2 6-7.5 7.5-8 | Keys:3-4 | Kick:6.5-7.5 7.5-8.5 | "},
    };
    for (const Case& c : cases) {
        Lane lane;
        {
            MCommandBuilder builder(lane.model.root, nullptr, false);
            EXPECT_TRUE(c.edit(lane.methods(), builder, lane.laneContext.get(), true)) << c.name;
            EXPECT_TRUE(builder.isEmpty()) << c.name;
        }
        {
            MCommandBuilder builder(lane.model.root, nullptr, false);
            EXPECT_TRUE(c.edit(lane.methods(), builder, lane.laneContext.get(), false)) << c.name;
            EXPECT_TRUE(builder.commit(c.name)) << c.name;
        }
        EXPECT_EQ(lane.picture(), c.after) << c.name;
        lane.undo();
        EXPECT_EQ(lane.picture(), kStart) << c.name;
    }
}

TEST(MFolderDataEditMethods, AnExpandedFolderRefusesRangeEditsFromTheLane)
{
    Lane lane(true);
    MContext* context = lane.laneContext.get();
    MCommandBuilder builder(lane.model.root, nullptr, false);
    EXPECT_FALSE(lane.methods().insertSilence(builder, context, 2.5, 1.0, true, false, nullptr));
    EXPECT_FALSE(lane.methods().insertSilence(builder, context, 2.5, 1.0, false, false, nullptr));
    // The others go on in a test, and outside one only when the edit has exactly one context.
    EXPECT_TRUE(lane.methods().deleteTime(builder, context, 2.0, 2.0, true, false, nullptr));
    EXPECT_FALSE(lane.methods().deleteTime(builder, context, 2.0, 2.0, false, false, nullptr));
    EXPECT_FALSE(lane.methods().splitRange(builder, context, 7.5, 0.0, false, false, nullptr));
    EXPECT_TRUE(builder.isEmpty());
    builder.addContext(context);
    EXPECT_TRUE(lane.methods().deleteRange(builder, context, 2.5, 2.0, false, nullptr, false));
    EXPECT_TRUE(builder.commit("Delete"));
    EXPECT_EQ(lane.picture(), "Bass:0-2 6-8 | Keys:| Kick:6.5-8.5 | ");
}

TEST(MFolderDataEditMethods, BlocksAreNeitherCopiedNorCropped)
{
    Lane lane;
    MEventEditMethods& methods = lane.methods();
    std::vector<MEvent*> output;
    EXPECT_FALSE(methods.copyEvents(lane.model.root, {lane.block(0)}, output, 0));
    EXPECT_TRUE(output.empty());
    MCommandBuilder builder(lane.model.root, nullptr, false);
    EXPECT_FALSE(methods.cropRange(builder, lane.laneContext.get(), 0.0, 5.0, false,
                                   lane.lane->getNode()->createAccessor(MAccessor::kRead)));
    EXPECT_TRUE(methods.canEnter(lane.block(0)));
    EXPECT_FALSE(methods.canEnter(lane.tracks[0]));
    EXPECT_EQ(&methods, &MFolderDataEditMethods::getInstance());
}
