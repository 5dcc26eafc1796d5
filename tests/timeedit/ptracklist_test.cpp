// The track list: row heights and their limits, rows that follow folders and automation, the row
// height value, selection notices, track zoom and the legacy record of older projects.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/values/uvalue.h"
#include "timeedit/tracklistfixture.h"

namespace {

class TrackListTest : public ::testing::Test, public TrackListProject {
protected:
    PTrackListEntry& entry(int32_t index) { return *list().entryAt(index); }
};

TEST_F(TrackListTest, HeightsSnapToRowsWithinEachTracksLimits)
{
    MTrackEvent* fixed = addTrack("Fixed");
    fixed->getAttributes().setInt64(PTrackListEntry::kMinRowsId, 2);
    fixed->getAttributes().setInt64(PTrackListEntry::kMaxRowsId, 2);
    addTrack("Free");
    list().rebuild();
    ASSERT_EQ(list().count(), 2);

    struct Case {
        bool snapped;
        int32_t asked;
        int32_t height;
        int32_t rows;
    };
    const Case cases[] = {
        {true, 45, 53, 3}, {true, 40, 36, 2}, {true, 13, 13, 0}, {true, 19, 19, 1}, {true, 5, 13, 0},
        {false, 40, 40, 2}, {false, 500, 376, 22},
    };
    for (const Case& c : cases) {
        list().setSnapped(c.snapped);
        entry(1).setHeight(c.asked);
        EXPECT_EQ(entry(1).getHeight(), c.height) << c.asked << (c.snapped ? " snapped" : " free");
        EXPECT_EQ(entry(1).getRows(), c.rows) << c.asked;
        EXPECT_EQ(entry(1).getTrack()->getHeight(), c.height) << "the track keeps its height";
        entry(0).setHeight(c.asked);
        EXPECT_EQ(entry(0).getHeight(), 36) << "2 rows at least and at most";
    }
    // The row scale places the rows one below the other.
    int32_t bottom = 0;
    list().getScale()->getItemPosition(2, bottom);
    EXPECT_EQ(bottom, 36 + 376);
    EXPECT_EQ(list().getEntryTop(1), 36);
}

TEST_F(TrackListTest, RowsFollowOpenFoldersAndShownAutomation)
{
    addTrack("A");
    MFolderTrack* folder = addFolder("F");
    addTrack("x", folder->getNode());
    addTrack("y", folder->getNode());
    MTrackEvent* b = addTrack("B");
    addAutomation(b, "Volume", true);
    addAutomation(b, "Pan", false);
    list().rebuild();
    EXPECT_EQ(rows(), "A F x y B");

    b->getAutomationNode()->setExpanded(true);
    list().rebuild();
    EXPECT_EQ(rows(), "A F x y B Volume") << "only the shown automation track";

    // Closing the folder drops its rows and announces a selection change; reopening makes fresh rows
    // with the tracks' stored heights.
    list().entryAt(2)->setHeight(53);
    FMessenger::dispatchMessages();
    folder->setExpanded(false);
    list().rebuild();
    EXPECT_EQ(rows(), "A F B Volume");
    EXPECT_TRUE(FMessenger::hasPending(&list()));
    folder->setExpanded(true);
    list().rebuild();
    EXPECT_EQ(rows(), "A F x y B Volume");
    EXPECT_EQ(list().entryAt(2)->getHeight(), 53);
}

TEST_F(TrackListTest, TracksAddedToTheRootGetRowsWhenTheRootAnnouncesThem)
{
    addTrack("A");
    FDependencies::flushDeferred();
    EXPECT_EQ(rows(), "A");
    addTrack("B");
    FDependencies::flushDeferred();
    EXPECT_EQ(rows(), "A B");
}

TEST_F(TrackListTest, RaisingTheRowHeightValueAddsARowToEveryTrackThatAllowsIt)
{
    list().setSnapped(true);
    MTrackEvent* capped = addTrack("Capped");
    capped->getAttributes().setInt64(PTrackListEntry::kMaxRowsId, 2);
    addTrack("B");
    addTrack("C");
    list().rebuild();
    entry(1).setRows(1);
    entry(2).setRows(3);
    ASSERT_EQ(list().getRowHeightValue()->getValue(), 2); // (2 + 1 + 3) / 3

    list().getRowHeightValue()->setUserValue(3);
    EXPECT_EQ(entry(0).getRows(), 2) << "held by its maximum";
    EXPECT_EQ(entry(1).getRows(), 2);
    EXPECT_EQ(entry(2).getRows(), 4);
    EXPECT_EQ(list().getRowHeightValue()->getValue(), 2) << "the average row count";
}

TEST_F(TrackListTest, SelectingSeveralTracksInOnePassPostsOneNotice)
{
    for (const char* name : {"1", "2", "3", "4", "5"})
        addTrack(name);
    list().rebuild();
    FMessenger::dispatchMessages();
    ASSERT_FALSE(FMessenger::hasPending(&list()));
    for (int32_t i = 0; i < 5; ++i)
        entry(i).setSelected(true);
    EXPECT_TRUE(FMessenger::hasPending(&list()));
    EXPECT_TRUE(list().getFlags() & PTrackList::kSelectionPending);
    FMessenger::cancelMessages(&list()); // exactly one: after taking one, none is left
    EXPECT_FALSE(FMessenger::hasPending(&list()));
    FMessage pending(PTrackList::kPendingMessage);
    EXPECT_EQ(list().handleMessage(pending), 1);
    EXPECT_FALSE(list().getFlags() & PTrackList::kSelectionPending);
    EXPECT_EQ(list().firstSelected(), list().entryAt(0));
    list().deselectAll();
    EXPECT_EQ(list().firstSelected(), nullptr);
}

// A command of the track list as the window hands it on: message 2000 (or 2001 asking) with the
// action, and the view it was given in.
int32_t sendZoom(PTrackList& list, const char* name, UView* view, bool query = false)
{
    auto* action = new GAction("Zoom", name);
    if (view)
        action->setObject("View", view, false);
    FMessage message(query ? FMessageId::kActionQueryState : FMessageId::kActionExecute);
    message.setObject("Action", action, true); // the message takes the reference
    return list.handleMessage(message);
}

class TrackZoomTest : public TrackListTest {
protected:
    TrackZoomTest()
    {
        client = new UView(URect(200, 1000), nullptr);
        scroller = fAdopt(new UScrollView(URect(200, 300), 0, client, 0)); // takes the client's reference
    }
    void setFill(int32_t height) { scroller->setSize(URect(200, height), false); }
    std::vector<int32_t> heights()
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < list().count(); ++i)
            out.push_back(entry(i).getHeight());
        return out;
    }

    UView* client; // the scroll view's
    FRef<UScrollView> scroller;
};

TEST_F(TrackZoomTest, TracksZoomFillsTheVisibleHeightCarryingTheRemainder)
{
    addTrack("A");
    addTrack("B");
    list().rebuild();
    setFill(101);
    EXPECT_EQ(sendZoom(list(), "Zoom Tracks Full", client), 1);
    EXPECT_EQ(heights(), (std::vector<int32_t>{50, 51}));

    MTrackEvent* fixed = addTrack("Fixed");
    fixed->getAttributes().setInt64(PTrackListEntry::kMinRowsId, 1);
    fixed->getAttributes().setInt64(PTrackListEntry::kMaxRowsId, 1);
    list().rebuild();
    setFill(300);
    scroller->setVerticalPosition(0);
    EXPECT_EQ(sendZoom(list(), "Zoom Tracks Full", client), 1);
    EXPECT_EQ(heights(), (std::vector<int32_t>{100, 100, 19})) << "the fixed row keeps its height";
    EXPECT_EQ(scroller->getVerticalPosition(), 0);
}

TEST_F(TrackZoomTest, SelectedTracksZoomByRows)
{
    addTrack("A");
    addTrack("B");
    addTrack("C");
    list().rebuild();
    list().setSnapped(true);
    entry(0).setRows(12);
    entry(0).setSelected(true);
    entry(2).setRows(0);
    EXPECT_EQ(sendZoom(list(), "Zoom Tracks Exclusive", nullptr), 1);
    EXPECT_EQ(heights(), (std::vector<int32_t>{PTrackList::heightOfRows(18), 19, 19}));

    entry(0).setSelected(false);
    entry(2).setSelected(true);
    entry(2).setRows(0);
    EXPECT_EQ(sendZoom(list(), "Zoom Out Tracks", nullptr), 1);
    EXPECT_EQ(entry(2).getHeight(), 13) << "one row less than none still asks for the minimum";
    EXPECT_EQ(sendZoom(list(), "Zoom In Tracks", nullptr), 1);
    EXPECT_EQ(entry(2).getHeight(), 19);

    EXPECT_EQ(sendZoom(list(), "Zoom Tracks 3 Rows", client), 1);
    EXPECT_EQ(heights(), (std::vector<int32_t>(3, 53)));
}

TEST_F(TrackZoomTest, CommandsThatNeedAViewAreRefusedWithoutOne)
{
    addTrack("A");
    list().rebuild();
    const int32_t before = entry(0).getHeight();
    struct Case {
        const char* name;
        bool withView;
        int32_t answer;
    };
    const Case cases[] = {
        {"Zoom 4 Tracks", false, -1}, {"Zoom Tracks Full", false, -1}, {"Zoom Tracks 1 Row", false, -1},
        {"Zoom 4 Tracks", true, 1},   {"Zoom In Tracks", false, 1},    {"Zoom Sideways", true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sendZoom(list(), c.name, c.withView ? client : nullptr, true), c.answer) << c.name;
    EXPECT_EQ(entry(0).getHeight(), before) << "queries change nothing";
}

TEST_F(TrackZoomTest, ZoomVerticalFillsTheViewWithTheRangeAndUndoesFromItsRecord)
{
    for (const char* name : {"A", "B", "C"})
        addTrack(name);
    list().rebuild();
    for (int32_t i = 0; i < 3; ++i)
        entry(i).setHeight(100);
    FMessage zoom("Zoom Vertical");
    zoom.setObject("View", client, false);
    zoom.setInt("Top", 100);
    zoom.setInt("Bottom", 250);
    EXPECT_EQ(list().handleMessage(zoom), 1);
    EXPECT_EQ(heights(), (std::vector<int32_t>(3, 200)));

    FMessage undo("Zoom Vertical");
    undo.setObject("View", client, false);
    undo.setObject("UndoObject", zoom.getObject("UndoObject"), false);
    EXPECT_EQ(list().handleMessage(undo), 1);
    EXPECT_EQ(heights(), (std::vector<int32_t>(3, 100)));

    FMessage empty("Zoom Vertical");
    empty.setObject("View", client, false);
    empty.setInt("Top", 50);
    empty.setInt("Bottom", 50);
    EXPECT_EQ(list().handleMessage(empty), -1);
}

// The legacy record: a count, then per row a track and five numbers.
void writeLegacyRecord(FMemoryStream& stream, int32_t count, int32_t rowsWritten, bool cutShort)
{
    FObjectArchive writer(&stream, true);
    (void)stream.writeInt32(count);
    for (int32_t i = 0; i < rowsWritten; ++i) {
        FRef<MTrackEvent> track = fAdopt(new MTrackEvent);
        (void)writer.writeObject(track.get(), true);
        for (int32_t v = 0; v < (cutShort && i == rowsWritten - 1 ? 2 : 5); ++v)
            (void)stream.writeInt32(v);
    }
}

TEST_F(TrackListTest, TheLegacyRecordIsReadUpToTheEndOfItsData)
{
    struct Case {
        int32_t count;
        int32_t written;
        bool cutShort;
        bool read;
    };
    const Case cases[] = {
        {2, 2, false, true},          {0, 0, false, true},
        {0x7fffffff, 1, false, false}, // a count the data cannot hold is not looped over
        {-5, 0, false, false},         {2, 2, true, false},
    };
    for (const Case& c : cases) {
        FMemoryStream stream;
        writeLegacyRecord(stream, c.count, c.written, c.cutShort);
        stream.seek(0, FSeekMode::kSet);
        FObjectArchive reader(&stream, false);
        PTrackList model;
        EXPECT_EQ(model.readFrom(reader), c.read) << c.count << " " << c.written;
    }
}

} // namespace
