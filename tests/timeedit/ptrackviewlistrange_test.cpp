// The event area's range, time, split and glue commands run through its message handler on a small
// project: each gives its result as one undo step whose undo and redo restore the saved bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "collect/cmarray.h"
#include "engine/meditcontext.h"
#include "engine/mtransfermatrix.h"
#include "engine/mvirtualgroup.h"
#include "engine/mvirtualgroupevent.h"
#include "eventviewfixture.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/core/upoint.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"
#include "transport/tgtransport.h"
#include "transport/ttimeobject.h"

// A note that joins with another into one reaching to the other's end.
class JoiningNote : public NoteEvent {
    OX_CLASS(JoiningNote, NoteEvent)
public:
    using NoteEvent::NoteEvent;
    JoiningNote(const JoiningNote& other) = default;
    MEvent* glue(MContext*, MEvent* other) override
    {
        const double end = std::max(getStart() + getLength(), other->getStart() + other->getLength());
        return new JoiningNote(getStart(), end - getStart(), getVerticalValue());
    }
};

OX_REGISTER_CLASS(JoiningNote, 0)

namespace {

class TrackViewListRangeRangeTool : public GTool {
public:
    uint32_t getSelectionMask() const override { return GSelection::kRangeKind; }
};

TTime trackViewListRangeAt(double seconds) { return TTime(TTimeDomain::seconds(), seconds); }

class AreaRangeTest : public ::testing::Test, public TrackListProject {
protected:
    AreaRangeTest()
        : context(fAdopt<MContext>(new MEditContext(root.get()))),
          scale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 0.1)))
    {
        a = addTrack("A");
        b = addTrack("B");
        c = addTrack("C");
        root->setLength(100.0);
        TGTransport::set(&transport);
    }
    ~AreaRangeTest() override
    {
        if (area)
            area->release();
        UClipboard::instance().removeAll();
        TGTransport::set(previousTransport);
    }
    NoteEvent* note(MTrackEvent* track, double start, double length)
    {
        auto* event = new NoteEvent(start, length, 60);
        append(track->getNode(), event);
        return event;
    }
    PTrackViewList& make(bool rangeTool)
    {
        list().rebuild();
        area = new PTrackViewList(&list(), context.get());
        area->setTimeScale(scale.get());
        if (rangeTool) {
            auto tool = fAdopt(new TrackViewListRangeRangeTool);
            area->setTool(tool.get());
        }
        return *area;
    }
    PRangeSelection& range() { return *fCast<PRangeSelection>(area->getSelection()); }
    void setRange(double start, double end, int32_t first, int32_t last)
    {
        ASSERT_TRUE(range().setRange(trackViewListRangeAt(start), trackViewListRangeAt(end), first, last));
    }
    int32_t x(double seconds) const { return int32_t(std::lround(scale->timeToX(trackViewListRangeAt(seconds)))); }
    // The answer to the command, run (2000) or asked (2001).
    int32_t send(GAction& action, bool query = false)
    {
        FMessage message(query ? kActionQueryState : kActionExecute);
        (void)message.setObject("Action", &action, false);
        return area->handleMessage(message);
    }
    int32_t run(const char* command, bool query = false)
    {
        FRef<GAction> action = fAdopt(new GAction("Edit", command));
        return send(*action, query);
    }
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
    // Each track's events as start-end, the tracks split by " | ".
    std::string layout()
    {
        std::ostringstream out;
        for (int32_t i = 0; i < list().count(); ++i) {
            MTrackEvent* track = list().getTrackAt(i);
            out << (i ? " | " : "") << track->getName() << ":";
            FRef<MAccessor> accessor = fAdopt(track->getNode()->createAccessor(MAccessor::kRead));
            while (MEvent* event = accessor->getNext())
                out << " " << event->getStart() << "-" << event->getStart() + event->getLength();
        }
        return out.str();
    }
    // The track's first event; the reading accessor is gone before the edit takes its write lock.
    static MEvent* firstOf(MTrackEvent* track)
    {
        FRef<MAccessor> accessor = fAdopt(track->getNode()->createAccessor(MAccessor::kRead));
        return accessor->getNext();
    }
    int32_t undoSteps() { return root->getActionProcessor()->getUndoStack().getCount(); }
    // Runs the command expecting one undo step with the layout; undo and redo restore the bytes.
    void expectOneStep(const char* command, const std::string& expected)
    {
        SCOPED_TRACE(command);
        const std::string before = savedForm();
        const int32_t steps = undoSteps();
        EXPECT_EQ(run(command, true), 1) << "enabled";
        EXPECT_EQ(savedForm(), before) << "the query changes nothing";
        ASSERT_EQ(run(command), 1);
        FDependencies::flushDeferred();
        EXPECT_EQ(layout(), expected);
        EXPECT_EQ(undoSteps(), steps + 1);
        const std::string after = savedForm();
        root->getActionProcessor()->undo();
        EXPECT_EQ(savedForm(), before);
        root->getActionProcessor()->redo();
        EXPECT_EQ(savedForm(), after);
        root->getActionProcessor()->undo();
    }

    TGTransport* previousTransport = TGTransport::get();
    TGTransport transport;
    FRef<MContext> context;
    FRef<PTimeScale> scale;
    MTrackEvent* a = nullptr;
    MTrackEvent* b = nullptr;
    MTrackEvent* c = nullptr;
    PTrackViewList* area = nullptr;
};

TEST_F(AreaRangeTest, RangeCommandsGiveTheirResultAsOneUndoStep)
{
    // A crosses the range's start, B lies inside it, C (not in the range) crosses it.
    note(a, 1.0, 3.0);
    note(b, 2.5, 1.0);
    note(c, 1.0, 4.0);
    make(true);
    struct Case {
        const char* command;
        std::string expected;
    };
    const Case cases[] = {
        {"Delete", "A: 1-2 | B: | C: 1-5"},
        {"Cut", "A: 1-2 | B: | C: 1-5"},
        {"Crop Range", "A: 2-4 | B: 2.5-3.5 | C: 1-5"},
        {"Split Range", "A: 1-2 2-4 | B: 2.5-3.5 | C: 1-5"},
        {"Duplicate", "A: 1-4 4-6 | B: 2.5-3.5 4.5-5.5 | C: 1-5"},
        {"Delete Time", "A: 1-2 | B: | C: 1-5"},
        {"Cut Time", "A: 1-2 | B: | C: 1-5"},
        {"Insert Silence", "A: 1-2 4-6 | B: 4.5-5.5 | C: 1-5"},
    };
    for (const Case& entry : cases) {
        setRange(2.0, 4.0, 0, 1);
        expectOneStep(entry.command, entry.expected);
    }
}

TEST_F(AreaRangeTest, DeleteAndCutLeaveTheRangeAsAPointAndCutFillsTheSharedClipboard)
{
    note(a, 1.0, 3.0);
    make(true);
    setRange(2.0, 4.0, 0, 0);
    ASSERT_EQ(run("Cut"), 1);
    EXPECT_EQ(range().getState(), PRangeSelection::kPoint);
    EXPECT_DOUBLE_EQ(range().getStart().getSeconds(), 2.0);
    ASSERT_EQ(UClipboard::instance().countObjects(), 1);
    auto* copied = fCast<MTransferMatrix>(UClipboard::instance().getObjectAs(0, "MTransferMatrix"));
    ASSERT_TRUE(copied);
    EXPECT_DOUBLE_EQ(copied->getLength(), 2.0);
    EXPECT_EQ(run("Delete", true), -1) << "a point has nothing to delete";
    EXPECT_EQ(run("Crop Range", true), -1);
}

TEST_F(AreaRangeTest, TimeEditsOverAllRowsReachEveryTrackAndThoseOfSomeRowsSpareLockedTracks)
{
    note(a, 5.0, 1.0);
    note(b, 5.0, 1.0);
    note(c, 5.0, 1.0);
    make(true);
    setRange(2.0, 4.0, 0, 2);
    expectOneStep("Delete Time", "A: 3-4 | B: 3-4 | C: 3-4");
    // Rows 0 and 1, B locked: only A moves.
    b->setFlag(MEvent::kPositionLocked, true);
    setRange(2.0, 4.0, 0, 1);
    expectOneStep("Insert Silence", "A: 7-8 | B: 5-6 | C: 5-6");
    b->setFlag(MEvent::kPositionLocked, false);

    // With an event selection the locators give the span; reversed locators refuse.
    area->release();
    make(false);
    transport.setLocators(trackViewListRangeAt(1.0), trackViewListRangeAt(3.0));
    expectOneStep("Delete Time", "A: 3-4 | B: 3-4 | C: 3-4");
    transport.setLocators(trackViewListRangeAt(3.0), trackViewListRangeAt(1.0));
    EXPECT_EQ(run("Insert Silence", true), -1);
}

TEST_F(AreaRangeTest, DraggingARangeMovesItsContentAndTheRangeByTheDragsTimeAndRows)
{
    note(a, 2.0, 1.0);
    make(true);
    setRange(2.0, 3.0, 0, 0);
    int32_t top = 0;
    int32_t bottom = 0;
    ASSERT_TRUE(area->getRowSpan(1, top, bottom));
    const std::string before = savedForm();
    FRef<GAction> move = fAdopt(new GAction("Edit", "Move"));
    UPoint origin(x(2.0), 1);
    UPoint destination(x(10.0), top + 1);
    (void)move->setObject("Origin", &origin, false);
    (void)move->setObject("Destination", &destination, false);
    ASSERT_EQ(send(*move), 1);
    FDependencies::flushDeferred();
    EXPECT_EQ(layout(), "A: | B: 10-11 | C:");
    EXPECT_DOUBLE_EQ(range().getStart().getSeconds(), 10.0);
    EXPECT_EQ(range().firstRow(), 1);
    const std::string after = savedForm();
    // The rows' tracks are selected with the range, which a window puts back on undo and redo
    // through the step's range move; here nothing shows the range, so the test moves it.
    root->getActionProcessor()->undo();
    setRange(2.0, 3.0, 0, 0);
    EXPECT_EQ(savedForm(), before);
    root->getActionProcessor()->redo();
    setRange(10.0, 11.0, 1, 1);
    EXPECT_EQ(savedForm(), after);
}

TEST_F(AreaRangeTest, FillLoopPlacesCopiesEndToEndAndCutsTheLastAtTheRightLocator)
{
    note(a, 0.0, 1.5);
    note(b, 2.0, 1.0); // cleared only where material lands: B receives none
    make(true);
    setRange(0.0, 1.5, 0, 0);
    transport.setLocators(trackViewListRangeAt(10.0), trackViewListRangeAt(14.0));
    expectOneStep("Fill Loop", "A: 0-1.5 10-11.5 11.5-13 13-14 | B: 2-3 | C:");

    // A point event selected gives a matrix without length: refused rather than placed for ever.
    area->release();
    make(false);
    auto* marker = new NoteEvent(20.0, 0.0, 60, true);
    append(c->getNode(), marker);
    area->getSelection()->add(marker);
    const std::string before = savedForm();
    EXPECT_EQ(run("Fill Loop"), -1);
    EXPECT_EQ(savedForm(), before);
}

TEST_F(AreaRangeTest, SplitInEqualPartsNeedsAPartLengthAndAPointInsideTheEvent)
{
    struct Case {
        double clicked;
        int32_t equalParts;
        std::string expected;
    };
    const Case cases[] = {
        {12.0, 0, "A: 10-12 12-20"},
        {12.5, 1, "A: 10-12.5 12.5-15 15-17.5 17.5-20"},
        {14.0, 1, "A: 10-14 14-18 18-20"},
        {10.0, 1, "A: 10-20"},  // at the start: no part length
        {25.0, 1, "A: 10-20"},  // outside: nothing to split
        {5.0, 1, "A: 10-20"},   // before: a negative part
    };
    note(a, 10.0, 10.0);
    make(false);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.clicked);
        CmArray objects;
        objects.add(firstOf(a));
        FRef<GAction> split = fAdopt(new GAction("Edit", "Split"));
        UPoint point(x(entry.clicked), 1);
        (void)split->setObject("Objects", &objects, false);
        (void)split->setObject("Point", &point, false);
        (void)split->setInt("Equal Parts", entry.equalParts);
        const std::string before = savedForm();
        ASSERT_EQ(send(*split), 1);
        FDependencies::flushDeferred();
        EXPECT_EQ(layout(), entry.expected + " | B: | C:");
        root->getActionProcessor()->undo();
        EXPECT_EQ(savedForm(), before);
    }
}

TEST_F(AreaRangeTest, InsertPlacesTheCarriedMatrixAtItsTimeAndRowAsOneStep)
{
    note(a, 1.0, 2.0);
    make(true);
    setRange(1.0, 3.0, 0, 0);
    FRef<MTransferMatrix> matrix = fAdopt(area->createRangeTransfer(&range(), false));
    ASSERT_TRUE(matrix);
    FRef<GAction> insert = fAdopt(new GAction("Edit", "Insert"));
    EXPECT_EQ(send(*insert), 0) << "nothing to insert";
    TTimeObject time(trackViewListRangeAt(10.0));
    (void)insert->setObject("Transfer", matrix.get(), false);
    (void)insert->setObject("Time", &time, false);
    (void)insert->setInt("DestTrack", 2);
    const std::string before = savedForm();
    ASSERT_EQ(send(*insert), 1);
    FDependencies::flushDeferred();
    EXPECT_EQ(layout(), "A: 1-3 | B: | C: 10-12");
    root->getActionProcessor()->undo();
    EXPECT_EQ(savedForm(), before);
}

TEST_F(AreaRangeTest, SplittingAGroupedEventRegroupsWhatLiesBeforeAndAfterTheTime)
{
    NoteEvent* before = note(a, 1.0, 1.0);
    NoteEvent* crossed = note(a, 3.0, 3.0);
    NoteEvent* after = note(b, 7.0, 1.0);
    auto* group = new MVirtualGroupEvent("G"); // the root's list takes it over
    for (NoteEvent* member : {before, crossed, after})
        ASSERT_TRUE(fCast<MVirtualGroup>(group->getNode())->insertEvent(member));
    ASSERT_TRUE(root->addVirtualGroup(group));
    make(false);

    CmArray objects;
    objects.add(crossed);
    FRef<GAction> split = fAdopt(new GAction("Edit", "Split"));
    UPoint point(x(4.0), 1);
    (void)split->setObject("Objects", &objects, false);
    (void)split->setObject("Point", &point, false);
    const std::string saved = savedForm();
    ASSERT_EQ(send(*split), 1);
    FDependencies::flushDeferred();
    EXPECT_EQ(layout(), "A: 1-2 3-4 4-6 | B: 7-8 | C:");
    ASSERT_EQ(root->countVirtualGroups(), 2);
    // The left piece joins the member before the time, the right piece the one after it.
    MEvent* left = root->findChildHolding(before);
    MEvent* right = root->findChildHolding(after);
    ASSERT_TRUE(left && right);
    EXPECT_NE(left, right);
    EXPECT_EQ(left->getNode()->countEvents(), 2);
    EXPECT_EQ(right->getNode()->countEvents(), 2);
    root->getActionProcessor()->undo();
    EXPECT_EQ(savedForm(), saved);
    EXPECT_EQ(root->countVirtualGroups(), 1);
}

TEST_F(AreaRangeTest, SplitLoopPrefersSelectedEventsAndRefusesReversedLocators)
{
    NoteEvent* selected = note(a, 1.0, 4.0);
    note(b, 1.0, 4.0);
    make(false);
    area->getSelection()->add(selected);
    selected->setFlag(MEvent::kSelected, true);
    transport.setLocators(trackViewListRangeAt(2.0), trackViewListRangeAt(3.0));
    expectOneStep("Split Loop", "A: 1-2 2-3 3-5 | B: 1-5 | C:");
    transport.setLocators(trackViewListRangeAt(3.0), trackViewListRangeAt(2.0));
    EXPECT_EQ(run("Split Loop", true), -1);
    EXPECT_EQ(run("Split Loop"), -1);
    // Equal locators split once; with no selected event crossing, every event is split.
    selected->setFlag(MEvent::kSelected, false);
    transport.setLocators(trackViewListRangeAt(2.0), trackViewListRangeAt(2.0));
    expectOneStep("Split Loop", "A: 1-2 2-5 | B: 1-2 2-5 | C:");
}

TEST_F(AreaRangeTest, GlueJoinsTheNextNeighbourAndDissolvesAGroupLeftWithOneMember)
{
    auto* first = new JoiningNote(1.0, 1.0, 60);
    auto* second = new JoiningNote(2.0, 3.0, 60);
    append(a->getNode(), first);
    append(a->getNode(), second);
    auto* group = new MVirtualGroupEvent("G"); // the root's list takes it over
    ASSERT_TRUE(fCast<MVirtualGroup>(group->getNode())->insertEvent(first));
    ASSERT_TRUE(fCast<MVirtualGroup>(group->getNode())->insertEvent(second));
    ASSERT_TRUE(root->addVirtualGroup(group));
    make(false);

    FRef<GAction> glue = fAdopt(new GAction("Edit", "Glue"));
    UPoint point(x(1.5), 1);
    (void)glue->setObject("Object", first, false);
    (void)glue->setObject("Point", &point, false);
    const std::string before = savedForm();
    ASSERT_EQ(send(*glue), 1);
    FDependencies::flushDeferred();
    EXPECT_EQ(layout(), "A: 1-5 | B: | C:");
    EXPECT_EQ(root->countVirtualGroups(), 0);
    const std::string after = savedForm();
    root->getActionProcessor()->undo();
    EXPECT_EQ(savedForm(), before);
    EXPECT_EQ(root->countVirtualGroups(), 1);
    root->getActionProcessor()->redo();
    EXPECT_EQ(savedForm(), after);

    // An "others"-locked event is not glued.
    root->getActionProcessor()->undo();
    first->setFlag(MEvent::kOthersLocked, true);
    const std::string locked = savedForm();
    EXPECT_EQ(send(*glue), -1);
    EXPECT_EQ(savedForm(), locked);
}

} // namespace
