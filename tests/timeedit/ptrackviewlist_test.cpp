// The project window's event area: rows made, ordered and placed after the track list, lookups by
// row, the event selection with its lazy count, virtual groups and once-per-pass announcement,
// auto-selection under the cursor and the selection's start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/meditcontext.h"
#include "engine/mvirtualgroup.h"
#include "engine/mvirtualgroupevent.h"
#include "eventviewfixture.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/uscale.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/rows/ptracklistselection.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"
#include "transport/tgtransport.h"

namespace {

std::string text(const URect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Counts the announcements the idle step makes.
class CountingArea : public PTrackViewList {
public:
    using PTrackViewList::PTrackViewList;
    void selectionChanged() override
    {
        ++announced;
        PTrackViewList::selectionChanged();
    }
    int announced = 0;
};

// A tool that works on time ranges.
class RangeTool : public GTool {
public:
    uint32_t getSelectionMask() const override { return GSelection::kRangeKind; }
};

// A part-like event whose snap point lies half a second in.
class SnapNote : public NoteEvent {
public:
    using NoteEvent::NoteEvent;
    double getSnapOffset() const override { return 0.5; }
};

class EventAreaTest : public ::testing::Test, public TrackListProject {
protected:
    EventAreaTest()
        : context(fAdopt<MContext>(new MEditContext(root.get()))),
          scale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0)))
    {
    }
    ~EventAreaTest() override
    {
        if (area)
            area->release();
    }
    // A part of the track, whole row high; borrowed.
    NoteEvent* addPart(MTrackEvent* track, double start, double length = 0.4)
    {
        auto* part = new NoteEvent(start, length, -1);
        append(track->getNode(), part); // the node keeps it
        return part;
    }
    CountingArea& make()
    {
        list().rebuild();
        area = new CountingArea(&list(), context.get());
        area->setTimeScale(scale.get());
        return *area;
    }
    std::vector<PTrackView*> rows() const
    {
        std::vector<PTrackView*> out;
        for (int32_t i = 0; i < area->countRows(); ++i)
            out.push_back(area->getRowAt(i));
        return out;
    }
    // "name:top-bottom" of every row.
    std::string layout() const
    {
        std::string out;
        for (PTrackView* row : rows())
            out += std::string(out.empty() ? "" : " ") + row->getTrack()->getName() + ":" +
                   std::to_string(row->getSize().top) + "-" + std::to_string(row->getSize().bottom);
        return out;
    }

    FRef<MContext> context;
    FRef<PTimeScale> scale;
    CountingArea* area = nullptr;
};

TEST_F(EventAreaTest, RowsFollowTheTrackListInItsOrderAndAtItsHeights)
{
    MTrackEvent* a = addTrack("A");
    MTrackEvent* b = addTrack("B");
    MFolderTrack* folder = addFolder("F");
    addTrack("inner", folder->getNode());
    make();
    ASSERT_EQ(layout(), "A:0-36 B:36-72 F:72-108 inner:108-144");
    for (PTrackView* row : rows())
        EXPECT_EQ(row->getTrackEntry()->countViews(), 1) << "each row is registered with its entry";
    EXPECT_EQ(area->getContentHeight(), 144 + list().getScale()->getDefaultSize()) << "one row of room below";

    // Moving a track to the end moves the same row view; the others move up.
    const std::vector<PTrackView*> before = rows();
    {
        // Removing hands the node's reference over; inserting takes it back.
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite));
        ASSERT_TRUE(accessor->remove(a));
        ASSERT_TRUE(accessor->insert(a));
    }
    FDependencies::flushDeferred();
    ASSERT_EQ(TrackListProject::rows(), "B F inner A");
    EXPECT_EQ(layout(), "B:0-36 F:36-72 inner:72-108 A:108-144");
    EXPECT_EQ(rows()[0], before[1]);
    EXPECT_EQ(rows()[3], before[0]);

    // A taller row moves the rows below it.
    list().findEntry(b)->setRows(4);
    list().layout(true);
    FDependencies::flushDeferred();
    EXPECT_EQ(layout(), "B:0-70 F:70-106 inner:106-142 A:142-178");

    // Closing the folder drops its track's row; the rows keep their places.
    folder->setExpanded(false);
    list().rebuild();
    FDependencies::flushDeferred();
    EXPECT_EQ(layout(), "B:0-70 F:70-106 A:106-142");
    EXPECT_EQ(rows()[2], before[0]);

    // While a track height is dragged the area is twenty rows taller than its content.
    const int32_t plain = area->getContentHeight();
    list().setHeightDrag(true);
    EXPECT_EQ(area->getContentHeight(), plain + 20 * list().getScale()->getDefaultSize());
    list().setHeightDrag(false);
}

TEST_F(EventAreaTest, LookupsGoToTheRowUnderThePointOrHoldingTheEvent)
{
    MTrackEvent* a = addTrack("A");
    MTrackEvent* b = addTrack("B");
    addTrack("empty");
    NoteEvent* onA = addPart(a, 0.5);
    NoteEvent* onB = addPart(b, 0.5);
    NoteEvent* laterOnB = addPart(b, 1.2);
    make();

    EXPECT_EQ(area->getTrackAt(UPoint(10, 40)), b);
    EXPECT_EQ(area->getTrackAt(UPoint(10, 500)), nullptr) << "below the last row";
    EXPECT_EQ(area->findObjectAt(UPoint(60, 10)), onA);
    EXPECT_EQ(area->findObjectAt(UPoint(60, 50)), onB);
    EXPECT_EQ(area->findObjectAt(UPoint(60, 80)), nullptr) << "a row without events";
    EXPECT_EQ(area->findObjectAt(UPoint(100, 50)), nullptr) << "between two events";

    CmLinkedList found;
    ASSERT_TRUE(area->findObjectsInRect(URect(40, 20, 150, 60), found));
    EXPECT_EQ(found.getCount(), 3);
    EXPECT_TRUE(found.contains(onA) && found.contains(onB) && found.contains(laterOnB));
    CmLinkedList none;
    EXPECT_FALSE(area->findObjectsInRect(URect(40, 75, 150, 100), none));

    URect rect;
    ASSERT_TRUE(area->getObjectRect(laterOnB, rect));
    EXPECT_EQ(text(rect), text(URect(120, 36 + 2, 160, 72 - 2))) << "the row's rectangle moved down by its top";
    EXPECT_FALSE(area->getObjectRect(a->getTrack(), rect)) << "not an event";
    ASSERT_TRUE(area->getTrackRect(b, rect));
    EXPECT_EQ(text(rect), text(URect(0, 36, area->getWidth(), 72)));

    EXPECT_EQ(area->findContextFor(onB), area->getRowAt(1)->getContext());
    EXPECT_EQ(area->findContextFor(onA), area->getRowAt(0)->getContext());
    EXPECT_EQ(area->findTrackViewForEvent(onB), area->getRowAt(1));
    int count = 0;
    area->forEachEvent([&count](MEvent*, MContext*) { return ++count > 0; });
    EXPECT_EQ(count, 3);
}

TEST_F(EventAreaTest, TheEventSelectionCountsFlagsLazilyAndSelectsVirtualGroups)
{
    MTrackEvent* a = addTrack("A");
    MTrackEvent* b = addTrack("B");
    NoteEvent* first = addPart(a, 0.2);
    NoteEvent* second = addPart(b, 0.6);
    NoteEvent* grouped = addPart(b, 1.4);
    make();
    auto* selection = fCast<PTrackListSelection>(area->getSelection());
    ASSERT_NE(selection, nullptr) << "the select tool's area holds an event selection";
    EXPECT_EQ(selection->getKind(), GSelection::kObjectKind);
    EXPECT_EQ(selection->getCount(), 0);

    selection->add(first);
    EXPECT_TRUE(first->isSelected());
    EXPECT_EQ(selection->getCount(), 1);
    selection->add(first);
    EXPECT_TRUE(selection->isStale()) << "adding a selected event makes the next count a recount";
    EXPECT_EQ(selection->getCount(), 1);

    // Iterating twice uses one cache; an add empties it.
    selection->add(second);
    delete selection->createIterator();
    EXPECT_EQ(selection->getCachedCount(), 2);
    delete selection->createIterator();
    EXPECT_EQ(selection->getCachedCount(), 2);

    // A flag changed behind the selection's back is seen after the root's change notice only.
    second->setSelected(false);
    selection->update(area, 1);
    EXPECT_EQ(selection->getCount(), 2);
    selection->update(root.get(), 2);
    EXPECT_EQ(selection->getCount(), 2);
    selection->update(root.get(), 1);
    EXPECT_EQ(selection->getCachedCount(), 0);
    EXPECT_EQ(selection->getCount(), 1);

    // One member of a virtual group selects the group's own event too, and deselects it.
    auto group = fAdopt(new MVirtualGroupEvent("G"));
    ASSERT_TRUE(fCast<MVirtualGroup>(group->getNode())->insertEvent(grouped));
    ASSERT_TRUE(root->addVirtualGroup(group.get()));
    selection->add(grouped);
    EXPECT_TRUE(group->isSelected());
    selection->remove(grouped);
    EXPECT_FALSE(group->isSelected());
    EXPECT_FALSE(grouped->isSelected());

    selection->removeAll();
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(selection->getCount(), 0);
    root->removeVirtualGroup(group.get());
}

TEST_F(EventAreaTest, SelectionChangesAreAnnouncedOncePerPass)
{
    MTrackEvent* a = addTrack("A");
    NoteEvent* first = addPart(a, 0.2);
    NoteEvent* second = addPart(a, 0.8);
    make();
    GSelection* selection = area->getSelection();
    area->onIdle();
    area->announced = 0;

    // A click, a Shift click and a Ctrl click in one pass of the loop.
    selection->add(first);
    selection->add(second);
    selection->remove(first);
    FDependencies::flushDeferred();
    area->onIdle();
    area->onIdle();
    EXPECT_EQ(area->announced, 1);

    selection->removeAll();
    FDependencies::flushDeferred();
    area->onIdle();
    EXPECT_EQ(area->announced, 2);
}

TEST_F(EventAreaTest, AutoSelectPicksTheFirstObjectOnASelectedTrackUnderTheCursor)
{
    MTrackEvent* off = addTrack("off");
    MTrackEvent* on = addTrack("on");
    MTrackEvent* also = addTrack("also");
    NoteEvent* unselectedTrackPart = addPart(off, 0.5);
    NoteEvent* picked = addPart(on, 0.5);
    NoteEvent* lower = addPart(also, 0.5);
    NoteEvent* other = addPart(on, 1.5);
    make();
    list().findEntry(on)->setSelected(true);
    list().findEntry(also)->setSelected(true);
    GSelection* selection = area->getSelection();
    const bool preference = PTimeView::isAutoSelectAtCursor();

    PTimeView::setAutoSelectAtCursor(false);
    area->selectAtPosition(60, false);
    EXPECT_EQ(selection->getCount(), 0) << "the preference is off";

    PTimeView::setAutoSelectAtCursor(true);
    selection->add(other);
    area->selectAtPosition(60, false);
    EXPECT_TRUE(picked->isSelected());
    EXPECT_FALSE(other->isSelected()) << "the selection holds only the picked object";
    EXPECT_FALSE(unselectedTrackPart->isSelected());
    EXPECT_FALSE(lower->isSelected());
    EXPECT_TRUE(selection->isActive());

    list().findEntry(on)->setSelected(false);
    list().findEntry(also)->setSelected(false);
    area->selectAtPosition(60, true);
    EXPECT_TRUE(picked->isSelected()) << "no selected track: nothing changes";
    PTimeView::setAutoSelectAtCursor(preference);
}

TEST_F(EventAreaTest, SelectionStartIsTheSnapPointOfOneEventElseTheEarliestStart)
{
    MTrackEvent* a = addTrack("A");
    MTrackEvent* b = addTrack("B");
    auto* snapped = new SnapNote(1.0, 1.0, -1);
    append(b->getNode(), snapped);
    NoteEvent* early = addPart(a, 0.25);
    make();
    GSelection* selection = area->getSelection();
    TTime start;

    selection->add(snapped);
    ASSERT_TRUE(area->getSelectionStart(nullptr, start));
    EXPECT_DOUBLE_EQ(start.getSeconds(), 1.5);
    selection->add(early);
    ASSERT_TRUE(area->getSelectionStart(nullptr, start));
    EXPECT_DOUBLE_EQ(start.getSeconds(), 0.25);

    TTime from, to;
    ASSERT_TRUE(area->getSelectionRange(nullptr, from, to));
    EXPECT_DOUBLE_EQ(from.getSeconds(), 0.25);
    EXPECT_DOUBLE_EQ(to.getSeconds(), 2.0);
    URect bounds;
    ASSERT_TRUE(area->getSelectionRect(nullptr, bounds));
    EXPECT_EQ(text(bounds), text(URect(25, 0, 200, 71))) << "both rows, to one pixel above the next row";
}

TEST_F(EventAreaTest, ARangeToolGetsARangeSelectionWhoseRowsSelectTheirTracks)
{
    for (const char* name : {"A", "B", "C", "D"})
        addTrack(name);
    make();
    auto tool = fAdopt(new RangeTool);
    area->setTool(tool.get());
    auto* range = fCast<PRangeSelection>(area->getSelection());
    ASSERT_NE(range, nullptr) << "chosen before the first selection, the range tool decides its kind";

    range->setTimes(TTime(TTimeDomain::seconds(), 0.5), TTime(TTimeDomain::seconds(), 1.5));
    range->setRows(1, 1);
    range->selectRow(3);
    range->changed(1);
    EXPECT_TRUE(area->hasViewerFlag(PTrackViewList::kRowsScattered));
    std::string selected;
    for (int32_t i = 0; i < list().count(); ++i)
        selected += list().entryAt(i)->isSelected() ? "1" : "0";
    EXPECT_EQ(selected, "0101");

    range->setRows(1, 2);
    range->changed(1);
    EXPECT_FALSE(area->hasViewerFlag(PTrackViewList::kRowsScattered));
}

TEST_F(EventAreaTest, APunchInAsksTheAreaToClearItsSelectionThroughTheMessageQueue)
{
    TGTransport transport;
    TGTransport* previous = TGTransport::get();
    TGTransport::set(&transport);
    addTrack("A");
    make();
    FMessenger::dispatchMessages();
    ASSERT_FALSE(FMessenger::hasPending(area));
    transport.punchIn(1.0);
    EXPECT_TRUE(FMessenger::hasPending(area));
    // The request reaches the area on the main thread with its action whole (Record with a
    // project open crashed here).
    FMessenger::dispatchMessages();
    EXPECT_FALSE(FMessenger::hasPending(area));
    transport.punchOut(2.0);
    area->release();
    area = nullptr;
    transport.punchIn(3.0); // the area is gone from the transport's listeners
    TGTransport::set(previous);
}

} // namespace
