// Range edits and drag previews of an event viewer: each range command is one undo step with its
// name whose undo and redo give back the project byte for byte, and a drag preview leaves the
// events as they were.
#include <gtest/gtest.h>

#include <tuple>

#include "editprojectfixture.h"
#include "engine/commands/maccessor.h"
#include "engine/meventeditmethods.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "engine/mtransfermatrix.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/upoint.h"
#include "timeedit/editors/meventdragfeedback.h"
#include "timeedit/editors/prangeselection.h"

namespace {

using Notes = std::vector<std::tuple<double, double, int32_t>>; // start, length, value

Notes notesOf(MListNode& node)
{
    Notes out;
    FRef<MAccessor> accessor = fAdopt(node.createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        out.emplace_back(event->getStart(), event->getLength(), event->getVerticalValue());
    return out;
}

// A range over [from, to] seconds on every row (or on the rows of the values first to last).
PRangeSelection* selectRange(MEventViewer& viewer, double from, double to, int32_t first = -1, int32_t last = -1)
{
    auto* range = new PRangeSelection(&viewer, nullptr);
    viewer.setSelection(range); // the viewer owns it
    range->setCollectObjects(true);
    if (first < 0) {
        range->setRangeFlag(PRangeSelection::kAllRows, true);
    } else {
        // Rows count from the top, where the largest value (127) is.
        range->setRows(127 - last, 127 - first);
    }
    range->setTimes(TTime(TTimeDomain::seconds(), from), TTime(TTimeDomain::seconds(), to));
    return range;
}

std::tuple<int32_t, int32_t, int32_t, int32_t> corners(const URect& r) { return {r.left, r.top, r.right, r.bottom}; }

struct RangeCase {
    const char* name;
    Notes after;
    const char* title;
    bool copies; // the clipboard holds the range's content afterwards
};

} // namespace

TEST(MEventViewerRange, EachCommandIsOneUndoStepThatUndoesAndRedoesTheSavedProjectExactly)
{
    // Notes at 1 s (1 s long), 2 s and 3.5 s (0.5 s long); the range runs from 1.5 s to 3 s.
    const RangeCase cases[] = {
        {"Delete", {{1.0, 0.5, 2}, {3.5, 0.5, 6}}, "Delete", false},
        {"Cut", {{1.0, 0.5, 2}, {3.5, 0.5, 6}}, "Cut", true},
        {"Crop Range", {{1.5, 0.5, 2}, {2.0, 0.5, 4}, {3.5, 0.5, 6}}, "Crop", false},
        {"InsertSilence", {{1.0, 0.5, 2}, {3.0, 0.5, 2}, {3.5, 0.5, 4}, {5.0, 0.5, 6}}, "Insert Silence", false},
        {"Delete Time", {{1.0, 0.5, 2}, {2.0, 0.5, 6}}, "Delete Time", false},
        {"Cut Time", {{1.0, 0.5, 2}, {2.0, 0.5, 6}}, "Cut Time", true},
        {"Split Range", {{1.0, 0.5, 2}, {1.5, 0.5, 2}, {2.0, 0.5, 4}, {3.5, 0.5, 6}}, "Split Range", false},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditProjectFixture f;
        f.fill(0, {new KeyNote(1.0, 1.0, 2), new KeyNote(2.0, 0.5, 4), new KeyNote(3.5, 0.5, 6)});
        PRangeSelection* range = selectRange(*f.viewers[0], 1.5, 3.0);
        UClipboard::instance().removeAll();
        const std::string before = f.savedForm();
        const int32_t steps = f.undoSteps();

        EXPECT_EQ(f.perform(*f.viewers[0], c.name, true), 1);
        EXPECT_EQ(f.savedForm(), before) << "a query changes nothing";
        EXPECT_EQ(f.perform(*f.viewers[0], c.name), 1);
        EXPECT_EQ(notesOf(*f.lanes[0]), c.after);
        EXPECT_EQ(f.undoSteps(), steps + 1);
        EXPECT_EQ(f.lastTitle(), c.title);
        EXPECT_EQ(UClipboard::instance().countObjects(), c.copies ? 1 : 0);
        const bool shrinks = std::string(c.name) == "Delete" || std::string(c.name) == "Cut";
        EXPECT_EQ(range->getEnd().getSeconds(), shrinks ? 1.5 : 3.0);
        const std::string after = f.savedForm();
        f.undo();
        EXPECT_EQ(f.savedForm(), before);
        f.redo();
        EXPECT_EQ(f.savedForm(), after);
    }
    UClipboard::instance().removeAll();
}

TEST(MEventViewerRange, LocksRowsAndRefusingViewersLeaveEventsAlone)
{
    EditProjectFixture f;
    auto notes = f.fill(0, {new KeyNote(2.0, 0.5, 2), new KeyNote(2.0, 0.5, 3), new KeyNote(2.5, 0.5, 9)});

    // Only the rows of values 2 to 3 are in the range: the note on value 9 stays.
    selectRange(*f.viewers[0], 1.5, 3.5, 2, 3);
    EXPECT_EQ(f.perform(*f.viewers[0], "Delete"), 1);
    EXPECT_EQ(notesOf(*f.lanes[0]), (Notes{{2.5, 0.5, 9}}));
    f.undo();

    // Locked events: nothing to delete, and the range keeps its end.
    for (NoteEvent* note : notes)
        note->setFlag(MEvent::kOthersLocked, true);
    PRangeSelection* range = selectRange(*f.viewers[0], 1.5, 3.5);
    const int32_t steps = f.undoSteps();
    EXPECT_EQ(f.perform(*f.viewers[0], "Delete"), 0);
    EXPECT_EQ(range->getEnd().getSeconds(), 3.5);
    EXPECT_EQ(f.undoSteps(), steps);

    f.viewers[0]->setEditFlag(MEventViewer::kNoRangeEditing, true);
    for (const char* name : {"Delete", "Copy", "Crop Range", "Split Range", "Cut Time"})
        EXPECT_EQ(f.perform(*f.viewers[0], name), -1) << name;
    f.viewers[0]->setEditFlag(MEventViewer::kNoRangeEditing, false);

    selectRange(*f.viewers[0], 2.0, 2.0); // empty
    EXPECT_EQ(f.perform(*f.viewers[0], "Crop Range"), 0);
    EXPECT_EQ(f.perform(*f.viewers[0], "Copy"), -1);
}

TEST(MEventViewerRange, ADraggedRangeMovesItsEventsAndItsRowsAsOneStep)
{
    EditProjectFixture f;
    f.fill(0, {new KeyNote(1.0, 0.5, 2), new KeyNote(1.5, 0.5, 3), new KeyNote(4.0, 0.5, 2)});
    selectRange(*f.viewers[0], 1.0, 2.0, 2, 3);
    const std::string before = f.savedForm();
    const int32_t steps = f.undoSteps();

    // 2 s later and 2 rows further (10 pixels a row, values growing downwards in this viewer).
    EXPECT_EQ(f.drag(*f.viewers[0], "Move", {100, 25}, {300, 45}), 1);
    EXPECT_EQ(notesOf(*f.lanes[0]), (Notes{{3.0, 0.5, 4}, {3.5, 0.5, 5}, {4.0, 0.5, 2}}));
    EXPECT_EQ(f.undoSteps(), steps + 1);
    EXPECT_EQ(f.lastTitle(), "Move Range");
    const std::string after = f.savedForm();
    f.undo();
    EXPECT_EQ(f.savedForm(), before);
    f.redo();
    EXPECT_EQ(f.savedForm(), after);
    f.undo();

    selectRange(*f.viewers[0], 1.0, 2.0);
    EXPECT_EQ(f.drag(*f.viewers[0], "Duplicate", {100, 25}, {600, 25}), 1);
    EXPECT_EQ(f.lastTitle(), "Duplicate Range");
    EXPECT_EQ(notesOf(*f.lanes[0]),
              (Notes{{1.0, 0.5, 2}, {1.5, 0.5, 3}, {4.0, 0.5, 2}, {6.0, 0.5, 2}, {6.5, 0.5, 3}}));
}

TEST(MEventDragFeedback, ThePreviewOfTwentyEventsFollowsThePointerAndLeavesTheDataAlone)
{
    EditProjectFixture f;
    MEventViewer& viewer = *f.viewers[0];
    std::vector<NoteEvent*> notes;
    for (int32_t i = 0; i < 21; ++i) {
        notes.push_back(new KeyNote(1.0 + 0.25 * i, 0.25, 10 + i % 5));
        f.fill(0, {notes.back()});
    }
    for (int32_t i = 0; i < 20; ++i)
        viewer.selectEvent(notes[size_t(i)], true);
    const std::string before = f.savedForm();
    const int32_t steps = f.undoSteps();

    UDragPack pack(nullptr, &viewer, 0);
    ASSERT_TRUE(viewer.onDragEnter(&pack, UPoint(150, 100)));
    auto* preview = dynamic_cast<MEventMoveFeedback*>(pack.getFeedback());
    ASSERT_NE(preview, nullptr) << "twenty events get the live preview";
    EXPECT_EQ(preview->getEvents().getCount(), 20);

    preview->setPointer(UPoint(150, 100));
    URect here;
    preview->computeFeedback(pack, here, false);
    preview->setPointer(UPoint(250, 120)); // 1 s later, 2 rows down
    URect there;
    preview->computeFeedback(pack, there, false);
    EXPECT_FALSE(here.isEmpty());
    URect expected = here;
    expected.offset(100, 20);
    EXPECT_EQ(corners(there), corners(expected));
    EXPECT_EQ(f.savedForm(), before) << "the preview moves nothing";
    EXPECT_EQ(f.undoSteps(), steps);
    EXPECT_FALSE(viewer.getViewerFlags() & (MTimeView::kDragPreview | MTimeView::kDragPreviewValues));

    viewer.selectEvent(notes[20], true);
    UDragPack crowded(nullptr, &viewer, 0);
    ASSERT_TRUE(viewer.onDragEnter(&crowded, UPoint(150, 100)));
    EXPECT_EQ(dynamic_cast<MEventMoveFeedback*>(crowded.getFeedback()), nullptr)
        << "twenty-one events get the framework's outline";

    // A pack from another viewer gets the drop mark, one value row high.
    UDragPack foreign(nullptr, f.viewers[1], 0);
    ASSERT_TRUE(viewer.onDragEnter(&foreign, UPoint(300, 55)));
    auto* mark = dynamic_cast<MEventDropMarker*>(foreign.getFeedback());
    ASSERT_NE(mark, nullptr);
    mark->setPointer(UPoint(300, 55));
    URect row;
    mark->computeFeedback(foreign, row, false);
    EXPECT_EQ(corners(row), corners(URect(299, 50, 301, 60)));
}

TEST(MEventViewerDrop, ATransferMatrixFromAnotherKindOfTrackIsRefused)
{
    EditProjectFixture f;
    f.fill(1, {new KeyNote(1.0, 0.5, 2)});
    selectRange(*f.viewers[1], 0.5, 2.0);
    FRef<MTransferMatrix> matrix = FRef<MTransferMatrix>::adopt(f.viewers[1]->createTransferMatrix(false));
    ASSERT_TRUE(matrix);
    // The lanes' contexts belong to no track: nothing can land in them.
    EXPECT_FALSE(f.viewers[0]->canAcceptObject(nullptr, matrix.get()));
    EXPECT_FALSE(f.viewers[0]->canAcceptObject(nullptr, nullptr));
}

namespace {

// Edit methods of a note track: every event may land in it.
class NoteTrackMethods : public MEventEditMethods {
public:
    bool acceptsObject(CmObject* object) override { return fCast<MEvent>(object) != nullptr; }
};

class NoteTrack : public MTrackEvent {
    OX_CLASS(NoteTrack, MTrackEvent)
public:
    NoteTrack() = default;
    NoteTrack(MDataNode* node, MTrack* track) : MTrackEvent(node, track) {}
    NoteTrack(const NoteTrack& other) = default;
    MEventEditMethods* getEditMethods() override
    {
        static NoteTrackMethods methods;
        return &methods;
    }
};

} // namespace

OX_REGISTER_CLASS(NoteTrack, 0)

TEST(MEventViewerDrop, EventsDroppedFromAnotherEditorArePastedThereAsOneStep)
{
    EditProjectFixture f;
    // Two note tracks in the song, each shown in an editor of its own.
    FRef<MContext> song = fAdopt(new MContext(f.root.get()));
    FRef<MTrack> trackData = fAdopt(new MTrack);
    ScriptedViewer* editors[2];
    FRef<NoteTrack> tracks[2];
    FRef<MContext> contexts[2];
    for (int32_t i = 0; i < 2; ++i) {
        tracks[i] = fAdopt(new NoteTrack(f.lanes[i].get(), trackData.get()));
        f.root->getNode()->insertEvent(tracks[i].get());
        tracks[i]->retain(); // the song's node keeps one
        contexts[i] = fAdopt(new MContext(song.get(), tracks[i].get()));
        editors[i] = new ScriptedViewer(URect(0, 0, 800, 400), contexts[i].get());
        editors[i]->setTimeScale(f.scale.get());
    }
    auto notes = f.fill(0, {new KeyNote(1.0, 0.5, 2), new KeyNote(2.0, 0.5, 4)});
    for (NoteEvent* note : notes)
        editors[0]->selectEvent(note, true);
    f.fill(1, {new KeyNote(0.5, 0.5, 7)});
    const std::string before = f.savedForm();
    const int32_t steps = f.undoSteps();

    UDragPack pack(nullptr, editors[0], 0);
    GSelection* selection = editors[0]->getSelection();
    selection->retain(); // the pack takes over a reference
    pack.addItem(selection);
    EXPECT_TRUE(editors[1]->onDrop(UPoint(400, 45), &pack));
    EXPECT_EQ(pack.getDropResult(), UDragPack::kCopied);
    // The copies start at 4 s, the highest on the row under the pointer (value 4).
    EXPECT_EQ(notesOf(*f.lanes[1]), (Notes{{0.5, 0.5, 7}, {4.0, 0.5, 2}, {5.0, 0.5, 4}}));
    EXPECT_EQ(notesOf(*f.lanes[0]), (Notes{{1.0, 0.5, 2}, {2.0, 0.5, 4}})) << "the source keeps its notes";
    EXPECT_EQ(f.undoSteps(), steps + 1);
    EXPECT_EQ(f.lastTitle(), "Paste");
    const std::string after = f.savedForm();
    f.undo();
    EXPECT_EQ(f.savedForm(), before);
    f.redo();
    EXPECT_EQ(f.savedForm(), after);

    // A track of another class takes nothing of it.
    FRef<MTransferMatrix> matrix = FRef<MTransferMatrix>::adopt(editors[0]->createTransferMatrix(false));
    ASSERT_TRUE(matrix);
    EXPECT_TRUE(editors[1]->canAcceptObject(&pack, matrix.get()));
    EXPECT_FALSE(f.viewers[1]->canAcceptObject(&pack, matrix.get())) << "a lane without a note track";
    for (ScriptedViewer* editor : editors)
        editor->release();
}
