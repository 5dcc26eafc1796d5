// Copy and paste on a folder's lane: the events under selected blocks copied relative to the range,
// one row per track in the folder's track order, and transfer folders pasted back with undo.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "engine/meventeditmethods.h"
#include "engine/mfolderdatatrack.h"
#include "engine/mlistnode.h"
#include "engine/mtrack.h"
#include "engine/mtransfertrack.h"
#include "foldertestmodel.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

// The edit methods of a track kind that takes pasted events, as the tracks of parts do.
class PastingMethods : public MEventEditMethods {
public:
    bool acceptsObject(CmObject* object) override { return object && object->isKindOf("MEvent"); }
};

// A track whose edit methods take pasted events.
class PastableTrack : public MTrackEvent {
    OX_CLASS(PastableTrack, MTrackEvent)
public:
    PastableTrack(MDataNode* node, MTrack* track) : MTrackEvent(node, track) {}
    MEventEditMethods* getEditMethods() override
    {
        static PastingMethods methods;
        return &methods;
    }
};

// A new pastable track at the end of the folder; borrowed.
MTrackEvent* addPastableTrack(const char* name, MFolderTrack* folder)
{
    FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode(name));
    FRef<MTrack> device = FRef<MTrack>::adopt(new MTrack);
    auto* track = new PastableTrack(node.get(), device.get());
    FRef<MAccessor>::adopt(folder->getNode()->createAccessor(MAccessor::kWrite))->insert(track);
    return track;
}

// A folder "Band" with Bass (part 1-4) and Keys (4-8), and inside it a folder "Drums" with Kick
// (0-2); the lane of "Band", whose blocks are 1-4, 4-8 and 0-2.
struct CopyLane {
    CopyLane()
    {
        folder = model.addFolder("Band");
        tracks.push_back(addPastableTrack("Bass", folder));
        tracks.push_back(addPastableTrack("Keys", folder));
        drums = model.addFolder("Drums", folder);
        tracks.push_back(addPastableTrack("Kick", drums));
        model.addPart(tracks[0], 1, 4);
        model.addPart(tracks[1], 4, 8);
        model.addPart(tracks[2], 0, 2);
        folderContext = fAdopt(model.folderContext(folder));
        lane = fAdopt(new MFolderDataTrack(folderContext.get()));
        rootContext = fAdopt(new MEditContext(model.root));
        laneContext = fAdopt(new MEditContext(rootContext.get(), lane.get()));
    }

    std::vector<MEvent*> allBlocks() const
    {
        std::vector<MEvent*> out;
        for (int32_t i = 0; i < lane->getNode()->countEvents(); ++i)
            out.push_back(lane->getNode()->getEventAt(i));
        return out;
    }
    // "name:start-end ..." of every track.
    std::string picture() const { return tracksPicture(tracks, false); }

    FolderModel model;
    MFolderTrack* folder;
    MFolderTrack* drums;
    std::vector<MTrackEvent*> tracks;
    FRef<MEditContext> folderContext;
    FRef<MFolderDataTrack> lane;
    FRef<MEditContext> rootContext;
    FRef<MEditContext> laneContext;
};

// "row:start+length ..." of every row of the folder.
std::string rows(const MTransferFolder& folder)
{
    std::string out;
    for (auto* row = folder.getFirstChild(); row; row = static_cast<MTransferTrack*>(row->getNext())) {
        char text[48];
        std::snprintf(text, sizeof text, "%d:", row->getRowIndex());
        out += text;
        for (auto* event = static_cast<MEvent*>(row->getFirstEvent()); event;
             event = static_cast<MEvent*>(event->getNext())) {
            std::snprintf(text, sizeof text, "%g+%g ", event->getStart(), event->getLength());
            out += text;
        }
    }
    return out;
}

} // namespace

OX_UNREGISTERED_CLASS(PastableTrack)

TEST(MFolderDataCopy, SelectedBlocksCopyTheirEventsRelativeToTheRange)
{
    CopyLane lane;
    ASSERT_EQ(lane.lane->getNode()->countEvents(), 3);
    // 1-4 keeps 2-4 at 0; 4-8 keeps 4-5 at 2; 0-2 only touches the range and is left out.
    std::unique_ptr<MTransferFolder> copy(lane.lane->copyRange(lane.laneContext.get(), lane.allBlocks(), 2.0, 5.0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(rows(*copy), "0:0+2 1:2+1 ");
    EXPECT_EQ(copy->getFirstChild()->getSourceClass().compare("PastableTrack"), 0);
    // The originals are untouched; nothing in range gives nothing.
    EXPECT_EQ(lane.picture(), "Bass:1-4 | Keys:4-8 | Kick:0-2 | ");
    EXPECT_EQ(lane.lane->copyRange(lane.laneContext.get(), lane.allBlocks(), 20.0, 30.0), nullptr);
}

TEST(MFolderDataCopy, PastingPlacesRowsOnTheirTracksCutAtTheEnd)
{
    struct Case {
        double to;
        std::string after;
    };
    // The Keys copy starts 2 s into the range: cut at 13 s, or dropped when the range ends at 12 s.
    const Case cases[] = {{13.0, "Bass:1-4 10-12 | Keys:4-8 12-13 | Kick:0-2 | "},
                          {12.0, "Bass:1-4 10-12 | Keys:4-8 | Kick:0-2 | "}};
    for (const Case& c : cases) {
        CopyLane lane;
        std::unique_ptr<MTransferFolder> copy(
            lane.lane->copyRange(lane.laneContext.get(), lane.allBlocks(), 2.0, 7.0));
        ASSERT_TRUE(copy);
        ASSERT_EQ(rows(*copy), "0:0+2 1:2+3 ");
        {
            MCommandBuilder builder(lane.model.root, nullptr, false);
            EXPECT_TRUE(lane.lane->pasteRange(builder, copy.get(), 10.0, c.to, false));
            EXPECT_TRUE(builder.commit("Paste"));
        }
        EXPECT_EQ(lane.picture(), c.after) << c.to;
        lane.model.root->getActionProcessor()->undo();
        EXPECT_EQ(lane.picture(), "Bass:1-4 | Keys:4-8 | Kick:0-2 | ") << c.to;
    }
}

TEST(MFolderDataCopy, PastingFailsForRowsWithoutATrackAndClearsAutomationFirst)
{
    CopyLane lane;
    std::unique_ptr<MTransferFolder> copy(lane.lane->copyRange(lane.laneContext.get(), lane.allBlocks(), 2.0, 7.0));
    ASSERT_TRUE(copy);
    {
        // Row 9 names no track of the folder's four.
        std::unique_ptr<MTransferFolder> wrong(new MTransferFolder(*copy));
        wrong->getFirstChild()->setRowIndex(9);
        MCommandBuilder builder(lane.model.root, nullptr, false);
        EXPECT_FALSE(lane.lane->pasteRange(builder, wrong.get(), 10.0, 13.0, false));
        // Row 2 is the folder "Drums", not a track of the row's kind.
        wrong->getFirstChild()->setRowIndex(2);
        EXPECT_FALSE(lane.lane->pasteRange(builder, wrong.get(), 10.0, 13.0, false));
    }
    // An automation track loses what lay in the range before the copy goes in.
    lane.tracks[1]->setTrackFlags(MTrackEvent::kAutomationTrack, true);
    lane.model.addPart(lane.tracks[1], 10.5, 11.5);
    {
        MCommandBuilder builder(lane.model.root, nullptr, false);
        EXPECT_TRUE(lane.lane->pasteRange(builder, copy.get(), 10.0, 13.0, false));
        EXPECT_TRUE(builder.commit("Paste"));
    }
    EXPECT_EQ(lane.picture(), "Bass:1-4 10-12 | Keys:4-8 12-13 | Kick:0-2 | ");
}

TEST(MFolderDataCopy, RangeCopyOfTheLaneTakesEveryTrackInOrder)
{
    FolderModel model;
    MFolderTrack* folder = model.addFolder("Band");
    MTrackEvent* bass = model.addTrack("Bass", folder);
    MTrackEvent* keys = model.addTrack("Keys", folder);
    model.addPart(bass, 1, 4);
    model.addPart(keys, 4, 8);
    MFolderTrack* drums = model.addFolder("Drums", folder);
    model.addPart(model.addTrack("Kick", drums), 2, 3);
    model.addTrack("Empty", folder);
    FRef<MEditContext> folderContext = FRef<MEditContext>::adopt(model.folderContext(folder));
    FRef<MFolderDataTrack> lane = FRef<MFolderDataTrack>::adopt(new MFolderDataTrack(folderContext.get()));
    FRef<MEditContext> rootContext = FRef<MEditContext>::adopt(new MEditContext(model.root));
    FRef<MEditContext> laneContext = FRef<MEditContext>::adopt(new MEditContext(rootContext.get(), lane.get()));

    std::unique_ptr<MTransferTrack> copy(lane->getEditMethods()->copyRange(laneContext.get(), 2.0, 3.0, 5, 0));
    ASSERT_TRUE(copy && copy->isFolder());
    EXPECT_EQ(copy->getRowIndex(), 5);
    // The folder "Drums" (row 2) gives no row: its track Kick (row 3) has its own.
    EXPECT_EQ(rows(static_cast<MTransferFolder&>(*copy)), "0:0+2 1:2+1 3:0+1 ");
    EXPECT_EQ(lane->getEditMethods()->copyRange(laneContext.get(), 20.0, 3.0, 0, 0), nullptr);
}
