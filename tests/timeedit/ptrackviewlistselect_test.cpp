// The event area's selection commands and arrow keys run through its message handler: select all,
// none, in the loop and on tracks, for event and range selections, objects other windows name, and
// moving or extending the selection event by event and row by row.
#include <gtest/gtest.h>

#include <string>

#include "collect/cmlinkedlist.h"
#include "engine/meditcontext.h"
#include "engine/mpartevent.h"
#include "eventviewfixture.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gtool.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"

namespace {

class TrackViewListSelectRangeTool : public GTool {
public:
    uint32_t getSelectionMask() const override { return GSelection::kRangeKind; }
};

class EventAreaSelectTest : public ::testing::Test, public TrackListProject {
protected:
    EventAreaSelectTest() : context(fAdopt<MContext>(new MEditContext(root.get())))
    {
        a = addTrack("A");
        b = addTrack("B");
        c = addTrack("C");
        root->setLength(100.0);
    }
    ~EventAreaSelectTest() override
    {
        if (area)
            area->release();
        device->release();
    }
    NoteEvent* note(MTrackEvent* track, double start, double length)
    {
        auto* event = new NoteEvent(start, length, 60);
        append(track->getNode(), event);
        return event;
    }
    PTrackViewList& make(bool range = false)
    {
        list().rebuild();
        area = new PTrackViewList(&list(), context.get());
        area->setTimeScale(scale.get());
        if (range) {
            auto tool = fAdopt(new TrackViewListSelectRangeTool);
            area->setTool(tool.get());
        }
        selection = area->getSelection();
        return *area;
    }
    int32_t send(const char* command, bool query = false, const char* category = "Edit")
    {
        FRef<GAction> action = fAdopt(new GAction(category, command));
        return send(*action, query);
    }
    int32_t send(GAction& action, bool query)
    {
        FMessage message(query ? kActionQueryState : kActionExecute);
        (void)message.setObject("Action", &action, false);
        return area->handleMessage(message);
    }
    void press(const char* key) { (void)send(key, false, "Navigate"); }
    // The selected events as the letters the test gave them, in row order.
    std::string selected(std::initializer_list<std::pair<MEvent*, char>> names)
    {
        std::string out;
        for (const auto& [event, name] : names)
            if (selection->contains(event))
                out += name;
        return out;
    }
    void setLocators(double left, double right)
    {
        fCast<TTimeValue>(device->getParameter(TTransportDevice::kCycleLeftTime))->setSeconds(left);
        fCast<TTimeValue>(device->getParameter(TTransportDevice::kCycleRightTime))->setSeconds(right);
    }
    static double seconds(const TTime& time) { return time.getSeconds(); }

    TTransportDevice* device = new TTransportDevice; // the global device while it lives
    FRef<MContext> context;
    FRef<PTimeScale> scale = fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0));
    MTrackEvent* a = nullptr;
    MTrackEvent* b = nullptr;
    MTrackEvent* c = nullptr;
    PTrackViewList* area = nullptr;
    GSelection* selection = nullptr;
};

TEST_F(EventAreaSelectTest, SelectAllAndNoneTakeEveryEditableEventAndAreDisabledWhenThereIsNothing)
{
    make();
    EXPECT_EQ(send("Select All", true), -1) << "an empty project";
    EXPECT_EQ(send("Select None", true), -1);
    NoteEvent* x = note(a, 1.0, 1.0);
    NoteEvent* y = note(c, 2.0, 1.0);
    EXPECT_EQ(send("Select All", true), 1);
    ASSERT_EQ(send("Select All"), 1);
    EXPECT_EQ(selected({{x, 'x'}, {y, 'y'}}), "xy");
    EXPECT_EQ(send("Select None", true), 1);
    ASSERT_EQ(send("Select None"), 1);
    EXPECT_TRUE(selection->isEmpty());
}

TEST_F(EventAreaSelectTest, SelectAllOfARangeSpansTheRowsWithEventsAndLeavesOutTheEmptyOnes)
{
    make(true);
    auto* range = fCast<PRangeSelection>(selection);
    ASSERT_TRUE(range);
    range->setTimes(TTime(TTimeDomain::seconds(), 7.0), TTime(TTimeDomain::seconds(), 8.0));
    ASSERT_EQ(send("Select All"), 1);
    EXPECT_DOUBLE_EQ(seconds(range->getStart()), 7.0) << "nothing to span: the times stay";
    EXPECT_DOUBLE_EQ(seconds(range->getEnd()), 8.0);

    note(a, 2.0, 3.0);
    note(c, 1.0, 2.0);
    ASSERT_EQ(send("Select All"), 1);
    EXPECT_DOUBLE_EQ(seconds(range->getStart()), 1.0);
    EXPECT_DOUBLE_EQ(seconds(range->getEnd()), 5.0);
    EXPECT_TRUE(range->isRowSelected(0));
    EXPECT_FALSE(range->isRowSelected(1)) << "B has no events";
    EXPECT_TRUE(range->isRowSelected(2));
}

TEST_F(EventAreaSelectTest, SelectInLoopTakesWhatOverlapsTheLocatorsAndNeedsALoop)
{
    NoteEvent* before = note(a, 0.0, 2.0); // ends at the left locator
    NoteEvent* across = note(a, 1.5, 1.0);
    NoteEvent* inside = note(b, 3.0, 0.5);
    NoteEvent* after = note(c, 6.0, 1.0);
    make();
    setLocators(2.0, 2.0);
    EXPECT_EQ(send("Select in Loop", true), -1);
    setLocators(2.0, 5.0);
    selection->add(after);
    EXPECT_EQ(send("Select in Loop", true), 1);
    ASSERT_EQ(send("Select in Loop"), 1);
    EXPECT_EQ(selected({{before, 'b'}, {across, 'x'}, {inside, 'i'}, {after, 'a'}}), "xi");
}

TEST_F(EventAreaSelectTest, SelectAllOnTracksTakesTheSelectedTracksOrTheNamedRow)
{
    NoteEvent* x = note(a, 1.0, 1.0);
    NoteEvent* y = note(b, 2.0, 1.0);
    NoteEvent* z = note(b, 4.0, 1.0);
    make();
    list().deselectAll();
    EXPECT_EQ(send("Select All on Tracks", true), -1) << "no track selected";
    list().setTrackSelected(b, true);
    selection->add(x);
    ASSERT_EQ(send("Select All on Tracks"), 1);
    EXPECT_EQ(selected({{x, 'x'}, {y, 'y'}, {z, 'z'}}), "yz");

    FRef<GAction> named = fAdopt(new GAction("Edit", "Select All on Tracks"));
    named->setObject("TrackView", area->getRowAt(0), false);
    ASSERT_EQ(send(*named, false), 1);
    EXPECT_EQ(selected({{x, 'x'}, {y, 'y'}, {z, 'z'}}), "x");
}

TEST_F(EventAreaSelectTest, AnEmptyRowNamedForARangeGivesAnEmptyRangeOnThatRowAlone)
{
    note(a, 1.0, 1.0);
    make(true);
    auto* range = fCast<PRangeSelection>(selection);
    FRef<GAction> named = fAdopt(new GAction("Edit", "Select All on Tracks"));
    named->setObject("TrackView", area->getRowAt(1), false);
    ASSERT_EQ(send(*named, false), 1);
    EXPECT_EQ(range->firstRow(), 1);
    EXPECT_EQ(range->lastRow(), 1);
    EXPECT_EQ(range->getStart().getSeconds(), range->getEnd().getSeconds());
    EXPECT_EQ(send("Select All on Tracks", true), -1) << "a range needs a named row";
}

TEST_F(EventAreaSelectTest, SelectObjectsShowsThePartHoldingAnEventOrTheRowOfATrack)
{
    auto* part = new MPartEvent;
    auto* content = new MListNode("inside");
    part->setNode(content);
    content->release();
    part->setStart(1.0);
    part->setLength(4.0);
    append(a->getNode(), part);
    auto* inner = new NoteEvent(0.5, 1.0, 60);
    append(content, inner);
    NoteEvent* other = note(b, 2.0, 1.0);
    make();
    selection->add(other);

    auto send = [&](CmObject* object) {
        FRef<CmLinkedList> names = fAdopt(new CmLinkedList);
        names->append(object);
        FMessage message("Select Objects");
        (void)message.setObject("List", names.get(), false);
        return area->handleMessage(message);
    };
    ASSERT_EQ(send(inner), 1);
    EXPECT_TRUE(selection->contains(part));
    EXPECT_FALSE(selection->contains(other));

    ASSERT_EQ(send(c), 1);
    EXPECT_TRUE(selection->isEmpty());
    EXPECT_TRUE(list().findEntry(c)->isSelected());
    EXPECT_FALSE(list().findEntry(a)->isSelected());
}

TEST_F(EventAreaSelectTest, ArrowKeysMoveTheSelectionAndAddKeysGrowAndShrinkIt)
{
    NoteEvent* x = note(a, 1.0, 1.0);
    NoteEvent* y = note(a, 3.0, 1.0);
    NoteEvent* z = note(a, 5.0, 1.0);
    NoteEvent* below = note(b, 2.8, 1.0);
    NoteEvent* far = note(b, 9.0, 1.0);
    auto names = [&] { return selected({{x, 'x'}, {y, 'y'}, {z, 'z'}, {below, 'b'}, {far, 'f'}}); };
    make();
    selection->add(y);
    press("Right");
    EXPECT_EQ(names(), "z");
    press("Left");
    EXPECT_EQ(names(), "y");
    press("Add Right");
    EXPECT_EQ(names(), "yz");
    press("Add Left");
    EXPECT_EQ(names(), "y") << "the extension grew rightwards, so Add Left takes it back";
    press("Down");
    EXPECT_EQ(names(), "b") << "the nearest start on the row below";
    EXPECT_TRUE(list().findEntry(b)->isSelected());
    press("Left");
    EXPECT_EQ(names(), "") << "nothing left of it: the selection empties";
}

TEST_F(EventAreaSelectTest, DownWithNothingBelowMovesTheTrackSelectionUntilTheLastRow)
{
    NoteEvent* x = note(a, 1.0, 1.0);
    make();
    list().deselectAll();
    selection->add(x);
    press("Down");
    EXPECT_TRUE(list().findEntry(b)->isSelected());
    EXPECT_FALSE(list().findEntry(a)->isSelected());
    press("Down");
    press("Down");
    EXPECT_TRUE(list().findEntry(c)->isSelected()) << "the last row stays selected";
    EXPECT_FALSE(list().findEntry(b)->isSelected());
}

} // namespace
