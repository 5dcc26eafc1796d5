// The event area's transfer matrices: selections and ranges copied with their rows, and matrices
// inserted at a time and row as one undo step, making tracks where rows are missing, with copies
// of grouped events regrouped by the edit itself.
#include <gtest/gtest.h>

#include <string>

#include "engine/commands/mmacrocommand.h"
#include "engine/meditcontext.h"
#include "engine/mtransfermatrix.h"
#include "engine/mtransfertrack.h"
#include "engine/mvirtualgroup.h"
#include "engine/mvirtualgroupevent.h"
#include "eventviewfixture.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

namespace {

// Makes a plain track for any event, as the program's track classes do for their material.
class PlainTracks : public MTrackCreator {
public:
    MTrackEvent* createTrack(CmObject* object, int32_t argument) override
    {
        if (!accepts(object, argument))
            return nullptr;
        auto* content = new MListNode("made");
        auto* event = new MTrackEvent(content, new MTrack);
        content->release();
        event->getTrack()->release();
        event->setName("made");
        return event;
    }
    bool accepts(CmObject* object, int32_t) override { return object && object->isKindOf<MEvent>(); }
};

class EventAreaTransferTest : public ::testing::Test, public TrackListProject {
protected:
    EventAreaTransferTest()
        : context(fAdopt<MContext>(new MEditContext(root.get()))),
          scale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0)))
    {
        MTrackEvent::registerTrackCreator(&creator);
        a = addTrack("A");
        b = addTrack("B");
        // Longer than any edit here reaches: a project only ever grows to its content.
        root->setLength(100.0);
    }
    ~EventAreaTransferTest() override
    {
        if (area)
            area->release();
        MTrackEvent::unregisterTrackCreator(&creator);
    }
    NoteEvent* addNote(MTrackEvent* track, double start, double length)
    {
        auto* note = new NoteEvent(start, length, 60);
        append(track->getNode(), note);
        return note;
    }
    PTrackViewList& make()
    {
        list().rebuild();
        area = new PTrackViewList(&list(), context.get());
        area->setTimeScale(scale.get());
        return *area;
    }
    // The project as its file holds it.
    std::string savedForm()
    {
        FMemoryStream stream;
        {
            FObjectArchive writer(&stream, true);
            if (!writer.writeObject(root->getNode(), true))
                return "write failed";
        }
        return std::string(stream.getBuffer(), size_t(stream.getSize()));
    }
    int32_t undoSteps() { return root->getActionProcessor()->getUndoStack().getCount(); }
    // Inserts and performs the matrix as one step; the result of the insertion.
    bool insert(MTransferMatrix& matrix, double time, int32_t row, uint32_t flags = 0)
    {
        FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
        const bool done = area->insertTransferMatrix(matrix, time, macro.get(), row, flags, nullptr);
        FRef<GAction> action = fAdopt(new GAction("Edit", "Paste"));
        macro->executeWithActionIfNotEmpty(action.get(), "Paste", root.get());
        return done;
    }
    int32_t trackCount() const
    {
        FDependencies::flushDeferred();
        return list().count();
    }

    PlainTracks creator;
    FRef<MContext> context;
    FRef<PTimeScale> scale;
    MTrackEvent* a = nullptr;
    MTrackEvent* b = nullptr;
    PTrackViewList* area = nullptr;
};

TEST_F(EventAreaTransferTest, SelectedEventsInsertedBelowTheLastRowMakeTracksInOneUndoStep)
{
    NoteEvent* first = addNote(a, 2.0, 1.0);
    NoteEvent* second = addNote(b, 3.0, 2.0);
    addNote(b, 8.0, 1.0); // not selected
    make();
    GSelection* selection = area->createSelection();
    area->setSelection(selection);
    selection->add(first);
    selection->add(second);

    FRef<MTransferMatrix> matrix = fAdopt(area->createObjectTransfer(selection, false));
    ASSERT_TRUE(matrix);
    EXPECT_DOUBLE_EQ(matrix->getOrigin(), 2.0);
    EXPECT_DOUBLE_EQ(matrix->getLength(), 3.0);
    ASSERT_EQ(matrix->countTracks(), 2);
    EXPECT_DOUBLE_EQ(matrix->getFirstTrack()->getFirstEvent()->getStart(), 0.0);

    // The second matrix row lands one past the last row: a new track.
    const std::string before = savedForm();
    const int32_t steps = undoSteps();
    {
        FRef<MMacroCommand> gathered = fAdopt(new MMacroCommand);
        ASSERT_TRUE(area->insertTransferMatrix(*matrix, 20.0, gathered.get(), 1, 0, nullptr));
        EXPECT_EQ(trackCount(), 2) << "a track made while gathering is not left in the project";
        EXPECT_EQ(savedForm(), before) << "an abandoned insertion leaves the project as it was";
    }
    ASSERT_TRUE(insert(*matrix, 20.0, 1));
    EXPECT_EQ(undoSteps(), steps + 1);
    FDependencies::flushDeferred();
    ASSERT_EQ(trackCount(), 3);
    EXPECT_EQ(b->getNode()->countEvents(), 3) << "the first copied row goes onto B";
    MTrackEvent* made = list().getTrackAt(2);
    ASSERT_EQ(made->getNode()->countEvents(), 1);
    const std::string after = savedForm();

    // A second insertion makes copies of its own.
    ASSERT_TRUE(insert(*matrix, 40.0, 0));
    EXPECT_EQ(a->getNode()->countEvents(), 2);

    root->getActionProcessor()->undo();
    EXPECT_EQ(savedForm(), after);
    root->getActionProcessor()->undo();
    EXPECT_EQ(savedForm(), before);
    EXPECT_EQ(trackCount(), 2);
    root->getActionProcessor()->redo();
    EXPECT_EQ(savedForm(), after);
}

TEST_F(EventAreaTransferTest, RangesCopyEveryRowInThemAndCutRowsToTheSpan)
{
    addNote(a, 1.0, 4.0);
    make();
    PRangeSelection range(area, list().getScale());
    range.setRange(TTime(TTimeDomain::seconds(), 2.0), TTime(TTimeDomain::seconds(), 2.0), 0, 1);
    EXPECT_EQ(area->createRangeTransfer(&range, false), nullptr) << "an empty range copies nothing";
    range.setRange(TTime(TTimeDomain::seconds(), 0.0), TTime(TTimeDomain::seconds(), 3.0), 0, 1);
    FRef<MTransferMatrix> matrix = fAdopt(area->createRangeTransfer(&range, false));
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->countTracks(), 2) << "a row without content keeps its place";

    // Inserted at 10 s the part, which ran past the span, ends with it.
    ASSERT_TRUE(insert(*matrix, 10.0, 0));
    FDependencies::flushDeferred();
    MEvent* copy = nullptr;
    {
        FRef<MAccessor> accessor = fAdopt(a->getNode()->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor->getNext())
            copy = event;
    }
    ASSERT_TRUE(copy);
    EXPECT_LE(copy->getStart() + copy->getLength(), 13.0 + 1e-9);
}

TEST_F(EventAreaTransferTest, CopiesOfGroupedEventsFormANewGroupOnlyWhenTheEditIsPerformed)
{
    NoteEvent* grouped = addNote(a, 1.0, 1.0);
    auto group = fAdopt(new MVirtualGroupEvent("G"));
    ASSERT_TRUE(fCast<MVirtualGroup>(group->getNode())->insertEvent(grouped));
    ASSERT_TRUE(root->addVirtualGroup(group.get()));
    make();
    GSelection* selection = area->createSelection();
    area->setSelection(selection);
    selection->add(grouped);
    FRef<MTransferMatrix> matrix = fAdopt(area->createObjectTransfer(selection, false));
    ASSERT_TRUE(matrix);
    ASSERT_EQ(matrix->countGroups(), 1);

    {
        FRef<MMacroCommand> abandoned = fAdopt(new MMacroCommand);
        ASSERT_TRUE(area->insertTransferMatrix(*matrix, 5.0, abandoned.get(), 0, 0, nullptr));
    }
    EXPECT_EQ(root->countVirtualGroups(), 1) << "gathering alone makes no group";

    ASSERT_TRUE(insert(*matrix, 5.0, 0));
    ASSERT_EQ(root->countVirtualGroups(), 2);
    root->getActionProcessor()->undo();
    EXPECT_EQ(root->countVirtualGroups(), 1) << "undo leaves no empty group behind";
    root->getActionProcessor()->redo();
    EXPECT_EQ(root->countVirtualGroups(), 2);
    root->removeVirtualGroup(group.get());
}

} // namespace
