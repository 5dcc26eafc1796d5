// The track column's drags, scripted: the bottom edge of an area resizes the selected tracks (or all
// with Ctrl), and dragging a row moves the selected tracks as one undo step, refusing the moves the
// track kinds forbid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/skinned/scriptedloop.h"
#include "project/parrange.h"
#include "project/ptrackcontrollist.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/tracklistfixture.h"

namespace {

constexpr int32_t kCtrl = 4;

// Rows of 36 pixels: A, folder F with x and its folder G with z, B, C (tops 0, 36, ..., 216).
class TrackDragTest : public ::testing::Test, public TrackListProject {
protected:
    TrackDragTest()
    {
        a = addTrack("A");
        folder = addFolder("F");
        addTrack("x", folder->getNode());
        inner = new MFolderTrack(root.get(), "G");
        append(folder->getNode(), inner);
        addTrack("z", inner->getNode());
        b = addTrack("B");
        c = addTrack("C");
        list().rebuild();
        column = fAdopt(new PTrackControlList(URect(160, 400), &list()));
        column->setScale(list().getScale());
        FDependencies::flushDeferred();
    }
    ~TrackDragTest() override { column = nullptr; }

    PTrackControls* area(int32_t row) { return column->findControls(list().entryAt(row)); }
    UPoint onScreen(int32_t x, int32_t y)
    {
        UPoint p(x, y);
        return column->localToScreen(p);
    }
    void select(const std::vector<MTrackEvent*>& tracks)
    {
        list().deselectAll();
        for (MTrackEvent* track : tracks)
            list().findEntry(track)->setSelected(true);
    }
    // Presses at y on the row, drags through the ys and releases at the last one.
    void dragRow(int32_t row, int32_t pressY, const std::vector<int32_t>& ys)
    {
        ScriptedLoop loop;
        for (int32_t y : ys) {
            const UPoint p = onScreen(50, y);
            loop.hold(p.x, p.y);
        }
        const UPoint end = onScreen(50, ys.back());
        loop.release(end.x, end.y);
        column->dragTracks(UPoint(50, pressY), area(row));
        FDependencies::flushDeferred();
    }
    int32_t undoCount() const { return root->getActionProcessor()->getUndoStack().getCount(); }

    MTrackEvent* a = nullptr;
    MTrackEvent* b = nullptr;
    MTrackEvent* c = nullptr;
    MFolderTrack* folder = nullptr;
    MFolderTrack* inner = nullptr;
    FRef<PTrackControlList> column;
};

TEST_F(TrackDragTest, MovingRowsChangesTheTrackOrderAsOneUndoStep)
{
    ASSERT_EQ(rows(), "A F x G z B C");
    struct Case {
        const char* what;
        std::vector<const char*> selected;
        int32_t row, pressY;
        std::vector<int32_t> ys;
        const char* after;
    };
    const Case cases[] = {
        {"up above the first row", {"B"}, 5, 190, {150, 10}, "B A F x G z C"},
        {"two down keep their order below the target", {"A", "B"}, 0, 10, {100, 230}, "F x G z C A B"},
        {"into a folder from below its middle", {"B"}, 5, 190, {65}, "A F B x G z C"},
        {"below the last row to the end", {"A"}, 0, 10, {300}, "F x G z B C A"},
        {"out of a folder", {"x"}, 2, 80, {200}, "A F G z B x C"},
        // Refused: nothing moves and nothing is recorded.
        {"a folder into its own sub-folder", {"F"}, 1, 40, {120}, nullptr},
        {"released over its own row", {"B"}, 5, 190, {10, 195}, nullptr},
    };
    const std::string before = rows();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<MTrackEvent*> tracks;
        for (const char* name : k.selected)
            for (int32_t i = 0; i < list().count(); ++i)
                if (std::string(list().getTrackAt(i)->getName()) == name)
                    tracks.push_back(list().getTrackAt(i));
        select(tracks);
        const int32_t undos = undoCount();
        dragRow(k.row, k.pressY, k.ys);
        EXPECT_EQ(rows(), k.after ? k.after : before);
        EXPECT_EQ(undoCount(), undos + (k.after ? 1 : 0));
        if (k.after) {
            root->getActionProcessor()->undo();
            FDependencies::flushDeferred();
            EXPECT_EQ(rows(), before) << "one undo puts every track back";
        }
        EXPECT_EQ(column->getViewCount(), list().count());
    }
}

TEST_F(TrackDragTest, DeviceFoldersAndAutomationKeepTheirTracks)
{
    MFolderTrack* devices = addFolder("Devices");
    (void)devices->getAttributes().setInt64(PArrangement::kAutomationFolderId, 2);
    MTrackEvent* d = addTrack("d", devices->getNode());
    MAutomationTrackEvent* volume = addAutomation(b, "Volume", true);
    list().rebuild();
    FDependencies::flushDeferred();
    MDataNode* rootList = root->getNode();
    struct Case {
        const char* what;
        MDataNode* destination;
        MTrackEvent* track;
        bool allowed;
    };
    const Case cases[] = {
        {"a plain track into a folder", folder->getNode(), a, true},
        {"a folder into another folder", folder->getNode(), inner, true},
        {"into a device folder", devices->getNode(), a, false},
        {"out of a device folder", rootList, d, false},
        {"within a device folder", devices->getNode(), d, true},
        {"a device folder into a folder", folder->getNode(), devices, false},
        {"a device folder on the root list", rootList, devices, true},
        {"automation out of its list", rootList, volume, false},
        {"automation within its list", b->getAutomationNode(), volume, true},
        {"a track into an automation list", b->getAutomationNode(), a, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(column->canMoveInto(k.destination, k.track), k.allowed) << k.what;

    // The drag itself refuses: d dropped on the root list stays in its folder.
    const std::string before = rows();
    const int32_t row = list().indexOfTrack(d);
    select({d});
    const int32_t dTop = area(row)->getSize().top;
    dragRow(row, dTop + 5, {10});
    EXPECT_EQ(rows(), before);
}

// A loop that notes the column's height on every pass.
struct HeightWatch : ScriptedLoop {
    PTrackControlList* column = nullptr;
    int32_t tallest = 0;
    bool flushPaintAndTimers() override
    {
        tallest = std::max(tallest, column->getHeight());
        return ScriptedLoop::flushPaintAndTimers();
    }
};

TEST_F(TrackDragTest, EdgeDragResizesTheSelectedOrWithCtrlEveryTrack)
{
    UController controller;
    controller.setDragDelay(0);
    struct Case {
        const char* what;
        bool snapped;
        int32_t modifiers;
        int32_t wantA, wantB, wantC;
    };
    const Case cases[] = {
        {"selected rows only", false, 0, 60, 60, 36},
        {"Ctrl alone: every row", false, kCtrl, 60, 60, 60},
        {"snapped: whole rows", true, 0, 70, 70, 36}, // 60 pixels snap to four rows
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (int32_t i = 0; i < list().count(); ++i)
            list().entryAt(i)->setHeight(36);
        FDependencies::flushDeferred();
        list().setSnapped(k.snapped);
        select({a, b});
        const int32_t content = column->getHeight();
        controller.setLastClickPosition(onScreen(50, 33));
        controller.setMouseState(onScreen(50, 45), 1); // already left the click's square
        HeightWatch loop;
        loop.column = column.get();
        const UPoint mid = onScreen(50, 50);
        const UPoint end = onScreen(50, 60);
        loop.hold(mid.x, mid.y, k.modifiers).hold(end.x, end.y, k.modifiers).release(end.x, end.y);
        column->dragHeights(UPoint(50, 33), area(0));
        controller.setMouseState(onScreen(50, 60), 0);
        FDependencies::flushDeferred();
        EXPECT_EQ(list().findEntry(a)->getHeight(), k.wantA);
        EXPECT_EQ(list().findEntry(b)->getHeight(), k.wantB);
        EXPECT_EQ(list().findEntry(c)->getHeight(), k.wantC);
        EXPECT_EQ(area(0)->getSize().getHeight(), k.wantA) << "the areas follow";
        // While dragging there is room of 20 rows below the last one for the edge to go.
        EXPECT_GE(loop.tallest, content + 20 * list().getScale()->getDefaultSize());
        EXPECT_EQ(list().getFlags() & PTrackList::kHeightDrag, 0);
        EXPECT_EQ(column->getHeight(), area(list().count() - 1)->getSize().bottom);
    }
    list().setSnapped(false);
}

} // namespace
