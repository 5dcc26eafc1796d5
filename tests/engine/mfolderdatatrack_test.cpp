// Folder lanes: the merging of the folder's events into blocks, their mute votes and names, the
// refresh after a mute from the lane, rebuilding on changes of the folder and of the tempo, and
// the wait for punch-out while a part inside records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/meditcandidatelist.h"
#include "engine/meditcontext.h"
#include "engine/meventeditmethods.h"
#include "engine/mfolderdataevent.h"
#include "engine/mfolderdatatrack.h"
#include "engine/mtempotrackevent.h"
#include "foldertestmodel.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "testevents.h"
#include "testroot.h"

namespace {

// An event with a position only.
class PointTestEvent : public TestEvent {
    OX_CLASS(PointTestEvent, TestEvent)
public:
    explicit PointTestEvent(double start = 0.0) : TestEvent(start, 0.0) {}
    bool isPointEvent() const override { return true; }
};

// "start-end/candidates" of every block, "m" after a muted one.
std::string blocks(MFolderDataTrack& lane)
{
    std::string out;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(lane.getNode()->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext()) {
        auto* block = static_cast<MFolderDataEvent*>(event);
        char text[64];
        MEditCandidateList* list = block->getCandidateList();
        std::snprintf(text, sizeof text, "%g-%g/%d%s ", block->getStart(), block->getStart() + block->getLength(),
                      list ? list->getCount() : -1, block->isMuted() ? "m" : "");
        out += text;
    }
    return out;
}

// A transport that keeps its record listeners.
class PunchTransport : public TestTransport {
public:
    void addRecordListener(TransportRecordListener* listener) override { listeners.push_back(listener); }
    void removeRecordListener(TransportRecordListener* listener) override { std::erase(listeners, listener); }
    std::vector<TransportRecordListener*> listeners;
};

// A folder project made the active one once built, so that changes travel through the root's
// updater.
struct ActiveFolders {
    void activate()
    {
        list.project->addRoot(model.root);
        list.project->setActiveRoot(model.root);
        FDependencies::flushDeferred();
    }
    ~ActiveFolders() { list.project->removeRoot(model.root); }

    PunchTransport transport;
    ProjectList list;
    FolderModel model;
};

} // namespace

OX_UNREGISTERED_CLASS(PointTestEvent)

TEST(MFolderDataTrack, MergesOverlappingEventsIntoBlocks)
{
    struct Part {
        int track; // index into the folder's tracks; 3 is a track of a folder inside
        double start;
        double end;
    };
    struct Case {
        const char* name;
        std::vector<Part> parts;
        std::string blocks;
    };
    const Case cases[] = {
        // Overlap 1 s is not more than either distance (3 s and 4 s): two blocks.
        {"small overlap", {{0, 0, 4}, {1, 3, 8}}, "0-4/1 3-8/1 "},
        // Overlap 3 s is more than the distances of 1 s: one block.
        {"large overlap", {{0, 0, 4}, {1, 1, 5}}, "0-5/2 "},
        {"large overlap on one track", {{0, 0, 4}, {0, 1, 5}}, "0-5/2 "},
        {"touching", {{0, 0, 4}, {1, 4, 6}}, "0-4/1 4-6/1 "},
        {"inside", {{0, 0, 10}, {1, 2, 3}}, "0-10/2 "},
        {"around", {{0, 2, 3}, {1, 0, 10}}, "0-10/2 "},
        // The third part joins the first block and pulls the second one in.
        {"bridge", {{0, 0, 4}, {1, 6, 10}, {2, 1, 9}}, "0-10/3 "},
        {"nested folder", {{0, 0, 4}, {3, 1, 5}, {3, 20, 22}}, "0-5/2 20-22/1 "},
        {"apart", {{2, 5, 6}, {0, 0, 1}}, "0-1/1 5-6/1 "},
        {"empty", {}, ""},
    };
    for (const Case& c : cases) {
        FolderModel model;
        MFolderTrack* folder = model.addFolder("Band");
        std::vector<MTrackEvent*> tracks = {model.addTrack("Bass", folder), model.addTrack("Keys", folder),
                                            model.addTrack("Voice", folder)};
        MFolderTrack* inner = model.addFolder("Drums", folder);
        tracks.push_back(model.addTrack("Kick", inner));
        for (const Part& part : c.parts)
            model.addPart(tracks[size_t(part.track)], part.start, part.end);
        FRef<MEditContext> context = FRef<MEditContext>::adopt(model.folderContext(folder));
        FRef<MFolderDataTrack> lane = FRef<MFolderDataTrack>::adopt(new MFolderDataTrack(context.get()));
        EXPECT_EQ(blocks(*lane), c.blocks) << c.name;
    }
}

TEST(MFolderDataTrack, BlocksLinkToTheirLaneAndShowTheFoldersName)
{
    FolderModel model;
    MFolderTrack* folder = model.addFolder("Band");
    MTrackEvent* track = model.addTrack("Bass", folder);
    model.addPart(track, 1, 3);
    track->getNode()->insertEvent(new PointTestEvent(7.0));
    FRef<MEditContext> context = FRef<MEditContext>::adopt(model.folderContext(folder));
    {
        FRef<MFolderDataTrack> lane = FRef<MFolderDataTrack>::adopt(new MFolderDataTrack(context.get()));
        EXPECT_EQ(folder->getDataObject(), lane.get());
        EXPECT_EQ(lane->getFolderTrack(), folder);
        // Events with a position only make no block.
        ASSERT_EQ(blocks(*lane), "1-3/1 ");
        MEvent* block = lane->getNode()->getEventAt(0);
        EXPECT_STREQ(block->getName(), "Band");
        EXPECT_TRUE(block->isEditable());
        // Copies carry neither the lane nor the candidates.
        FRef<MFolderDataEvent> copy = FRef<MFolderDataEvent>::adopt(static_cast<MFolderDataEvent*>(block->clone()));
        EXPECT_STREQ(copy->getName(), "Folder");
        EXPECT_EQ(copy->getCandidateList(), nullptr);
        EXPECT_EQ(copy->getLength(), 2.0);
        EXPECT_EQ(lane->copyEvent(0), nullptr);
    }
    EXPECT_EQ(folder->getDataObject(), nullptr);
}

TEST(MFolderDataTrack, BlocksAreMutedWhenMostOfTheirEventsAre)
{
    struct Case {
        std::vector<bool> muted;
        bool blockMuted;
    };
    const Case cases[] = {{{true, true, false}, true}, {{true, false}, false}, {{false}, false}, {{true}, true}};
    for (const Case& c : cases) {
        FolderModel model;
        MFolderTrack* folder = model.addFolder("Band");
        MTrackEvent* track = model.addTrack("Bass", folder);
        for (bool muted : c.muted)
            model.addPart(track, 0, 4)->setMuted(muted);
        FRef<MEditContext> context = FRef<MEditContext>::adopt(model.folderContext(folder));
        FRef<MFolderDataTrack> lane = FRef<MFolderDataTrack>::adopt(new MFolderDataTrack(context.get()));
        ASSERT_EQ(lane->getNode()->countEvents(), 1);
        EXPECT_EQ(lane->getNode()->getEventAt(0)->isMuted(), c.blockMuted) << c.muted.size();
    }
}

TEST(MFolderDataTrack, ContentChangesRebuildAndALaneMuteOnlyRefreshes)
{
    ActiveFolders active;
    FolderModel& model = active.model;
    MFolderTrack* folder = model.addFolder("Band");
    MTrackEvent* bass = model.addTrack("Bass", folder);
    MPartEvent* part = model.addPart(bass, 0, 4);
    active.activate();
    FRef<MEditContext> context = FRef<MEditContext>::adopt(model.folderContext(folder));
    FRef<MFolderDataTrack> lane = FRef<MFolderDataTrack>::adopt(new MFolderDataTrack(context.get()));
    ASSERT_EQ(blocks(*lane), "0-4/1 ");

    // A new part on a track of the folder reaches the lane through the root's updater.
    model.addPart(bass, 1, 5);
    FDependencies::flushDeferred();
    EXPECT_EQ(blocks(*lane), "0-5/2 ");

    // A mute from the lane keeps the block object and its selection; only the vote is taken again.
    MEvent* block = lane->getNode()->getEventAt(0);
    MEventEditMethods* methods = lane->getEditMethods();
    FRef<MEditContext> rootContext = FRef<MEditContext>::adopt(new MEditContext(model.root));
    FRef<MEditContext> laneContext = FRef<MEditContext>::adopt(new MEditContext(rootContext.get(), lane.get()));
    EXPECT_TRUE(methods->setMuted(laneContext.get(), block, true));
    EXPECT_TRUE(part->isMuted());
    EXPECT_FALSE(part->isSelected());
    FDependencies::flushDeferred();
    ASSERT_EQ(lane->getNode()->getEventAt(0), block);
    EXPECT_TRUE(block->isSelected());
    EXPECT_EQ(blocks(*lane), "0-5/2m ");

    // Renaming the folder leaves the blocks, which show the new name.
    folder->setName("Group");
    FDependencies::flushDeferred();
    EXPECT_EQ(lane->getNode()->getEventAt(0), block);
    EXPECT_STREQ(block->getName(), "Group");
}

TEST(MFolderDataTrack, TempoChangesRebuildOnlyLanesOfMusicalTracks)
{
    for (bool musical : {false, true}) {
        FolderModel model;
        MFolderTrack* folder = model.addFolder("Band");
        MTrackEvent* track = model.addTrack("Bass", folder);
        model.addPart(track, 0, 4);
        if (musical)
            track->setDomain(TTimeDomain(model.root->getTempoInterface(), model.root->getSignatureInterface()));
        FRef<MEditContext> context = FRef<MEditContext>::adopt(model.folderContext(folder));
        FRef<MFolderDataTrack> lane = FRef<MFolderDataTrack>::adopt(new MFolderDataTrack(context.get()));
        EXPECT_EQ(lane->isTempoDependent(), musical);
        // Held, so a rebuilt block can never reuse the old block's address.
        MEvent* before = lane->getNode()->getEventAt(0);
        ASSERT_NE(before, nullptr);
        before->retain();
        folder->update(model.root->getTempoTrack(), 1);
        EXPECT_EQ(lane->getNode()->getEventAt(0) != before, musical);
        before->release();
    }
}

TEST(MFolderDataTrack, ARecordingFreezesTheLaneUntilPunchOut)
{
    PunchTransport transport;
    FolderModel model;
    MFolderTrack* folder = model.addFolder("Band");
    MTrackEvent* track = model.addTrack("Bass", folder);
    model.addPart(track, 0, 4);
    FRef<MEditContext> context = FRef<MEditContext>::adopt(model.folderContext(folder));
    FRef<MFolderDataTrack> lane = FRef<MFolderDataTrack>::adopt(new MFolderDataTrack(context.get()));
    ASSERT_EQ(blocks(*lane), "0-4/1 ");

    MPartEvent* take = model.addPart(track, 10, 12);
    take->setRecordFlag(true);
    lane->rebuild(true);
    EXPECT_TRUE(lane->isFrozen());
    EXPECT_EQ(blocks(*lane), "0-4/1 ");
    EXPECT_FALSE(lane->getNode()->getEventAt(0)->isEditable());
    ASSERT_EQ(transport.listeners.size(), 1u);
    lane->rebuild(true);
    EXPECT_EQ(transport.listeners.size(), 1u);

    take->setRecordFlag(false);
    transport.listeners[0]->punchOut(12.0);
    EXPECT_TRUE(transport.listeners.empty());
    EXPECT_FALSE(lane->isFrozen());
    // The blocks follow once the message loop runs.
    EXPECT_EQ(blocks(*lane), "0-4/1 ");
    FMessenger::dispatchMessages();
    EXPECT_EQ(blocks(*lane), "0-4/1 10-12/1 ");
}
