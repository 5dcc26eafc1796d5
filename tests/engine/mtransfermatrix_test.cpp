// Transfer matrices: the package and its rows and groups, copies of whole matrices, copying chosen
// events with regrouping, and copying a time range of a block of rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklist.h"
#include "engine/mtransferfoldersource.h"
#include "engine/mtransfermatrix.h"
#include "engine/mtransfertrack.h"
#include "engine/mvirtualgroup.h"
#include "engine/mvirtualgroupevent.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "testevents.h"
#include "testtracks_events.h"

namespace {

bool grouped(const MEvent* event) { return event->getFlags() & MEvent::kVirtualGroupMember; }

// A folder track: its node is a track list of the tracks inside it.
class TestFolderTrack : public MTrackEvent {
    OX_CLASS(TestFolderTrack, MTrackEvent)
public:
    TestFolderTrack() = default;
    TestFolderTrack(MDataNode* node, MTrack* track) : MTrackEvent(node, track) {}
    bool isFolderTrack() const override { return true; }
};

// The summary row of a folder: copies whatever it is asked to as one folder row with one child
// per call, and remembers what it was handed.
class TestFolderData : public MTrackEvent, public MTransferFolderSource {
    OX_CLASS(TestFolderData, MTrackEvent)
public:
    TestFolderData() = default;
    TestFolderData(MDataNode* node, MTrack* track, MTrackEvent* folder) : MTrackEvent(node, track), folder_(folder) {}
    bool isFolderTrack() const override { return true; }
    MTransferFolder* copyRange(MContext* context, const std::vector<MEvent*>& selection, double from,
                               double to) override
    {
        handed = selection.size();
        range = {from, to};
        auto* folder = new MTransferFolder(context, 0);
        folder->addChild(new MTransferTrack(context, 0));
        return folder;
    }
    MTrackEvent* getFolderTrack() const override { return folder_; }

    size_t handed = 0;
    std::pair<double, double> range;

private:
    MTrackEvent* folder_ = nullptr;
};

// Accepts selected events.
class Selected : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override { return static_cast<MEvent*>(object)->isSelected(); }
};

// A project in seconds: rows 0 "Keys" and 1 "Bass" as plain tracks, with notes of the given
// (start, length) pairs; contexts for every row.
struct Project {
    Project()
    {
        root = new MRoot;
        root->setLength(100.0);
        auto* list = new MTrackList("Tracks");
        root->setNode(list);
        list->release();
        rootContext = new MContext(root);
    }
    ~Project()
    {
        for (MContext* row : rows)
            row->release();
        rootContext->release();
        root->release();
    }
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // A plain track at the end of the list (or inside the folder), as a new row.
    MTrackEvent* addTrack(const char* name, std::vector<std::pair<double, double>> notes, MTrackEvent* folder = nullptr,
                          MContext* folderContext = nullptr)
    {
        MTrackEvent* track = newTrackEvent(name);
        (folder ? folder->getNode() : root->getNode())->insertEvent(track);
        for (const auto& [start, length] : notes)
            track->getNode()->insertEvent(new TestEvent(start, length));
        rows.push_back(new MContext(folderContext ? folderContext : rootContext, track));
        return track;
    }
    MEvent* note(size_t row, int32_t index) const { return rows[row]->getNode()->getEventAt(index); }

    MRoot* root;
    MContext* rootContext;
    std::vector<MContext*> rows; // one reference each
};

// "start+length" of every event of a row.
std::string times(const MTransferTrack* track)
{
    std::string text;
    for (MEvent* event = track->getFirstEvent(); event; event = static_cast<MEvent*>(event->getNext()))
        text += (text.empty() ? "" : " ") + std::to_string(int(event->getStart() * 10)) + "+" +
                std::to_string(int(event->getLength() * 10));
    return text;
}

std::vector<int32_t> rowIndexes(const MTransferMatrix& matrix)
{
    std::vector<int32_t> indexes;
    for (MTransferTrack* track = matrix.getFirstTrack(); track; track = static_cast<MTransferTrack*>(track->getNext()))
        indexes.push_back(track->getRowIndex());
    return indexes;
}

} // namespace

OX_UNREGISTERED_CLASS(TestFolderTrack)
OX_UNREGISTERED_CLASS(TestFolderData)

TEST(MTransferMatrix, RowsAreFoundByClassAndIndex)
{
    Project p;
    p.addTrack("Keys", {});
    FRef<MTransferMatrix> matrix = FRef<MTransferMatrix>::adopt(new MTransferMatrix);
    EXPECT_EQ(matrix->getFirstTrackIndex(), -1);
    EXPECT_EQ(matrix->findTrack(nullptr), nullptr);
    EXPECT_EQ(matrix->findTrack("MTrackEvent"), nullptr);

    auto* folder = new MTransferFolder(p.rows[0], 3);
    auto* keys = new MTransferTrack(p.rows[0], 4);
    matrix->addTrack(folder);
    matrix->addTrack(keys);
    EXPECT_EQ(matrix->getFirstTrackIndex(), 3);
    EXPECT_EQ(matrix->findTrack(nullptr), folder);
    EXPECT_EQ(matrix->findTrack("MTrackEvent"), folder);
    EXPECT_EQ(matrix->findTrack("MAudioTrackEvent"), nullptr);
    EXPECT_TRUE(folder->isFolder());
    EXPECT_FALSE(keys->isFolder());
    EXPECT_STREQ(keys->getSourceClass().getText(), "MTrackEvent");
    EXPECT_EQ(keys->getSourceEvent(), p.rows[0]->getEvent());
    EXPECT_TRUE(keys->getDomain() == p.rows[0]->getDomain());
}

TEST(MTransferMatrix, GroupsBelongToTheirMatrix)
{
    FRef<MTransferMatrix> matrix = FRef<MTransferMatrix>::adopt(new MTransferMatrix);
    FRef<MTransferMatrix> other = FRef<MTransferMatrix>::adopt(new MTransferMatrix);
    auto* row = new MTransferTrack(nullptr, 0);
    matrix->addTrack(row);
    auto* a = new TestEvent(0.0);
    auto* b = new TestEvent(1.0);
    row->addEvent(a);
    row->addEvent(b);

    MVirtualGroupEvent* group = matrix->addGroup("Riff");
    EXPECT_STREQ(group->getName(), "Riff");
    group->getNode()->insertEvent(a);
    MVirtualGroupEvent* foreign = other->addGroup("Other");
    foreign->getNode()->insertEvent(b);
    EXPECT_EQ(matrix->findGroupOf(a), group);
    EXPECT_EQ(matrix->findGroupOf(b), nullptr);
    EXPECT_EQ(matrix->findGroupOf(nullptr), nullptr);

    EXPECT_FALSE(matrix->removeGroup(foreign));
    EXPECT_FALSE(matrix->removeGroup(nullptr));
    EXPECT_TRUE(grouped(b));
    EXPECT_EQ(other->countGroups(), 1);

    EXPECT_TRUE(matrix->removeGroup(group));
    EXPECT_FALSE(grouped(a));
    EXPECT_EQ(matrix->countGroups(), 0);
    EXPECT_EQ(a->getRetainCount(), 1); // only the row holds it now
}

// A clone shares the loose objects, owns copies of the rows, and its groups hold its own copies:
// either matrix may go first.
TEST(MTransferMatrix, ACloneStandsOnItsOwn)
{
    FRef<TestEvent> clip = FRef<TestEvent>::adopt(new TestEvent(7.0));
    for (bool cloneFirst : {true, false}) {
        auto* matrix = new MTransferMatrix;
        matrix->setOrigin(2.0);
        matrix->setLength(3.0);
        matrix->addEntry(std::make_unique<MTransferEntry>(clip.get()));
        matrix->addEntry(std::make_unique<MTransferEntry>(clip.get(), 0.5));
        auto* folder = new MTransferFolder(nullptr, 0);
        auto* inner = new MTransferTrack(nullptr, 1);
        folder->addChild(inner);
        matrix->addTrack(folder);
        auto* a = new TestEvent(0.0);
        auto* b = new TestEvent(1.0);
        inner->addEvent(a);
        inner->addEvent(b);
        matrix->addGroup("Riff")->getNode()->insertEvent(b);
        EXPECT_EQ(clip->getRetainCount(), 3);

        auto* clone = static_cast<MTransferMatrix*>(matrix->clone());
        EXPECT_EQ(clone->getOrigin(), 2.0);
        EXPECT_EQ(clone->getLength(), 3.0);
        ASSERT_EQ(clone->countEntries(), 2);
        EXPECT_EQ(clone->getEntry(1)->getObject(), clip.get());
        EXPECT_EQ(clone->getEntry(1)->getOffset(), 0.5);
        EXPECT_EQ(clip->getRetainCount(), 5);
        auto* clonedFolder = static_cast<MTransferFolder*>(clone->getFirstTrack());
        ASSERT_TRUE(clonedFolder && clonedFolder->isFolder());
        MTransferTrack* clonedInner = clonedFolder->getFirstChild();
        ASSERT_TRUE(clonedInner);
        EXPECT_EQ(clonedInner->getRowIndex(), 1);
        EXPECT_EQ(times(clonedInner), "0+10 10+10");
        auto* clonedB = static_cast<MEvent*>(clonedInner->getFirstEvent()->getNext());
        EXPECT_NE(clonedB, b);
        ASSERT_EQ(clone->countGroups(), 1);
        EXPECT_STREQ(clone->getFirstGroup()->getName(), "Riff");
        EXPECT_EQ(clone->findGroupOf(clonedB), clone->getFirstGroup());
        EXPECT_EQ(clone->findGroupOf(b), nullptr);

        (cloneFirst ? clone : matrix)->release();
        EXPECT_EQ(clip->getRetainCount(), 3);
        MTransferMatrix* left = cloneFirst ? matrix : clone;
        EXPECT_EQ(left->getEntry(0)->getObject(), clip.get());
        EXPECT_TRUE(grouped(static_cast<MEvent*>(
            static_cast<MTransferFolder*>(left->getFirstTrack())->getFirstChild()->getFirstEvent()->getNext())));
        left->release();
        EXPECT_EQ(clip->getRetainCount(), 1);
    }
}

// Chosen events of two rows travel with their range, relative starts and the project's grouping.
TEST(MTransferMatrix, CopiesOfChosenEventsAreRegrouped)
{
    Project p;
    p.addTrack("Keys", {{2.0, 1.0}, {4.0, 2.0}, {9.0, 1.0}});
    p.addTrack("Bass", {{3.0, 4.0}});
    p.addTrack("Empty", {});
    auto* riff = new MVirtualGroupEvent("Riff");
    riff->getNode()->insertEvent(p.note(0, 1));
    riff->getNode()->insertEvent(p.note(1, 0));
    ASSERT_TRUE(p.root->addVirtualGroup(riff)); // the root's list holds it
    auto* other = new MVirtualGroupEvent("Other");
    other->getNode()->insertEvent(p.note(0, 0));
    ASSERT_TRUE(p.root->addVirtualGroup(other));
    for (MEvent* note : {p.note(0, 0), p.note(0, 1), p.note(1, 0)})
        note->setSelected(true);
    p.note(0, 2)->setSelected(true);
    p.note(0, 2)->setDuplicable(false); // chosen, counts for the range, but is not copied

    Selected selected;
    FRef<MTransferMatrix> matrix = FRef<MTransferMatrix>::adopt(MTransferMatrix::copyEvents(p.rows, selected, false));
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->getOrigin(), 2.0);
    EXPECT_EQ(matrix->getLength(), 8.0);
    EXPECT_EQ(rowIndexes(*matrix), (std::vector<int32_t>{0, 1}));
    MTransferTrack* keys = matrix->getFirstTrack();
    auto* bass = static_cast<MTransferTrack*>(keys->getNext());
    EXPECT_EQ(times(keys), "0+10 20+20");
    EXPECT_EQ(times(bass), "10+40");
    EXPECT_EQ(keys->getSourceEvent(), p.rows[0]->getEvent());

    // One matrix group per project group, named after it, holding the copies.
    ASSERT_EQ(matrix->countGroups(), 2);
    auto* keysRiff = static_cast<MEvent*>(keys->getFirstEvent()->getNext());
    MVirtualGroupEvent* copiedRiff = matrix->findGroupOf(keysRiff);
    ASSERT_TRUE(copiedRiff);
    EXPECT_STREQ(copiedRiff->getName(), "Riff");
    EXPECT_EQ(matrix->findGroupOf(bass->getFirstEvent()), copiedRiff);
    EXPECT_STREQ(matrix->findGroupOf(keys->getFirstEvent())->getName(), "Other");
    EXPECT_EQ(copiedRiff->getNode()->countEvents(), 2);

    // The originals stay where and as they were.
    EXPECT_EQ(p.note(0, 1)->getStart(), 4.0);
    EXPECT_EQ(p.root->findChildHolding(p.note(1, 0)), riff);

    // Nothing chosen: a matrix without rows.
    for (MContext* row : p.rows) {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(row->getNode()->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor->getNext())
            event->setSelected(false);
    }
    FRef<MTransferMatrix> none = FRef<MTransferMatrix>::adopt(MTransferMatrix::copyEvents(p.rows, selected, true));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->countTracks(), 0);
    EXPECT_EQ(none->countGroups(), 0);
}

// Row 0 sums up a folder that holds the track of row 1: the folder is copied through its summary
// and row 1 is passed over; row 2 is copied as it is.
TEST(MTransferMatrix, AFolderCopiedWholePassesOverItsTracks)
{
    Project p;
    auto* folderNode = new MTrackList("Folder");
    auto* folderTrack = new MTrack;
    auto* folder = new TestFolderTrack(folderNode, folderTrack);
    folderNode->release();
    folderTrack->release();
    p.root->getNode()->insertEvent(folder);
    FRef<MContext> folderContext = FRef<MContext>::adopt(new MContext(p.rootContext, folder));

    auto* summaryNode = new MTrackList("Summary");
    auto* summaryTrack = new MTrack;
    FRef<TestFolderData> summary = FRef<TestFolderData>::adopt(new TestFolderData(summaryNode, summaryTrack, folder));
    summaryNode->release();
    summaryTrack->release();
    summary->getNode()->insertEvent(new TestEvent(1.0, 5.0));
    p.rows.push_back(new MContext(p.rootContext, summary.get()));
    p.addTrack("Inner", {{1.0, 2.0}}, folder, folderContext.get());
    p.addTrack("Plain", {{4.0, 4.0}});

    class Everything : public CmObjectPredicate {
    public:
        bool accept(CmObject*) override { return true; }
    } everything;
    FRef<MTransferMatrix> matrix = FRef<MTransferMatrix>::adopt(MTransferMatrix::copyEvents(p.rows, everything, false));
    EXPECT_EQ(rowIndexes(*matrix), (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(matrix->getFirstTrack()->isFolder());
    EXPECT_EQ(summary->handed, 1u);
    EXPECT_EQ(summary->range, std::make_pair(1.0, 8.0));

    // A range copy of the block passes over the folder's track the same way.
    MTransferRange range;
    range.start = 0.0;
    range.end = 10.0;
    range.lastRow = 2;
    FRef<MTransferMatrix> block = FRef<MTransferMatrix>::adopt(MTransferMatrix::copyRange(p.rows, range, 0));
    ASSERT_TRUE(block);
    EXPECT_EQ(rowIndexes(*block), (std::vector<int32_t>{0, 2}));
}

TEST(MTransferMatrix, RangeCopiesOfABlockOfRows)
{
    Project p;
    p.addTrack("Keys", {{1.0, 2.0}, {3.0, 2.0}, {7.0, 1.0}});
    p.addTrack("Bass", {{8.0, 1.0}});
    p.addTrack("Drums", {{4.0, 1.0}});
    p.addTrack("Strings", {{4.0, 1.0}});

    struct Case {
        const char* name;
        double start, end;
        int32_t first, last;
        std::vector<bool> selected;
        std::vector<int32_t> rows; // empty: no matrix
        std::string keys;          // the events of the first row
    };
    const Case cases[] = {
        {"empty range", 2.0, 2.0, 0, 3, {}, {}, ""},
        {"reversed range", 5.0, 2.0, 0, 3, {}, {}, ""},
        {"whole block", 2.0, 6.0, 0, 3, {}, {0, 1, 2, 3}, "0+10 10+20"},
        {"rows without events give empty rows", 2.0, 6.0, 1, 1, {}, {1}, ""},
        {"selection and last row", 2.0, 6.0, 0, 2, {true, false, true, true}, {0, 2}, "0+10 10+20"},
        {"before the first row", 2.0, 6.0, 2, 9, {}, {2, 3}, "20+10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MTransferRange range;
        range.start = c.start;
        range.end = c.end;
        range.firstRow = c.first;
        range.lastRow = c.last;
        range.selected = c.selected;
        FRef<MTransferMatrix> matrix = FRef<MTransferMatrix>::adopt(MTransferMatrix::copyRange(p.rows, range, 0));
        if (c.rows.empty()) {
            EXPECT_FALSE(matrix);
            continue;
        }
        ASSERT_TRUE(matrix);
        EXPECT_EQ(matrix->getOrigin(), c.start);
        EXPECT_EQ(matrix->getLength(), c.end - c.start);
        EXPECT_EQ(rowIndexes(*matrix), c.rows);
        EXPECT_EQ(times(matrix->getFirstTrack()), c.keys);
    }
}

// The default edit methods copy what lies in the range, cut to it, relative to its start.
TEST(MEventEditMethods, CopyRangeCutsTheCopiesToTheRange)
{
    Project p;
    p.addTrack("Keys", {{0.0, 1.0}, {1.0, 2.0}, {2.5, 1.0}, {3.0, 2.0}, {5.0, 1.0}});
    MContext* row = p.rows[0];
    MEvent* crossingStart = p.note(0, 1);
    MEvent* inside = p.note(0, 2);
    MEvent* crossingEnd = p.note(0, 3);
    inside->setFlag(MEvent::kPositionLocked, true);
    crossingEnd->setDuplicable(false);
    MEventEditMethods& methods = MEventEditMethods::getDefault();

    struct Case {
        int32_t mode;
        std::string copies;
    };
    // Mode 0 takes duplicable events and unlocks the copies; other modes skip locked events.
    for (const Case& c : {Case{0, "0+10 5+10"}, Case{1, "0+10 10+10"}}) {
        SCOPED_TRACE(c.mode);
        MTransferTrack* track = methods.copyRange(row, 2.0, 2.0, 5, c.mode);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->getRowIndex(), 5);
        EXPECT_EQ(times(track), c.copies);
        for (MEvent* copy = track->getFirstEvent(); copy; copy = static_cast<MEvent*>(copy->getNext()))
            EXPECT_FALSE(copy->getFlags() & MEvent::kPositionLocked);
        delete track;
    }
    // The cropped copy keeps its content in place: its offset grew by what was cut.
    MTransferTrack* track = methods.copyRange(row, 2.0, 2.0, 0, 0);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->getFirstEvent()->getOffset(), 1.0);
    delete track;
    EXPECT_EQ(crossingStart->getStart(), 1.0); // the originals are untouched
    EXPECT_EQ(crossingStart->getLength(), 2.0);

    EXPECT_EQ(methods.copyRange(row, 6.5, 2.0, 0, 0), nullptr); // nothing in the range
    EXPECT_EQ(methods.copyRange(nullptr, 0.0, 2.0, 0, 0), nullptr);
}
