// The event viewer over the time view: the event under the mouse in the plain, value-ordered and
// until-next modes, accessors limited to an opened part, the search by start, and its commands.
#include <gtest/gtest.h>

#include "engine/commands/maccessor.h"
#include "engine/meditcandidatelist.h"
#include "engine/meditcontext.h"
#include "eventviewfixture.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "timeedit/editors/meventselection.h"

namespace {

MEvent* eventAt(MTimeView& view, int32_t x, int32_t y)
{
    MEvent* event = nullptr;
    MContext* context = nullptr;
    return view.findEventAt(UPoint(x, y), event, context) ? event : nullptr;
}

int32_t eventViewerSend(MEventViewer& viewer, int32_t id, const char* category, const char* name)
{
    FRef<GAction> action = FRef<GAction>::adopt(new GAction(category, name));
    FMessage message(id);
    message.setObject("Action", action.get(), false);
    return viewer.handleMessage(message);
}

} // namespace

TEST(MEventViewer, FindsTheEventOnTopInEachMode)
{
    EventViewFixture f;
    // Two notes of one row overlapping at 2 s: a long early one of high priority and a later one.
    auto* early = new NoteEvent(1.0, 2.0, 0);
    auto* late = new NoteEvent(1.5, 1.0, 0);
    early->setPriority(5);
    auto* record = new NoteEvent(1.8, 1.0, 0);
    record->setRecordFlag(true); // not editable: never hit
    fillNode(*f.node, {early, late, record});

    EXPECT_EQ(eventAt(*f.viewer, 200, 5), late) << "plain: the latest start under the mouse";
    EXPECT_EQ(eventAt(*f.viewer, 120, 5), early);
    EXPECT_EQ(eventAt(*f.viewer, 200, 25), nullptr) << "another row";
    EXPECT_EQ(eventAt(*f.viewer, 310, 5), nullptr) << "past every end";
    f.viewer->setViewerFlag(MTimeView::kValueOrdered, true);
    EXPECT_EQ(eventAt(*f.viewer, 200, 5), early) << "value-ordered: the highest priority is drawn last";
    f.viewer->setViewerFlag(MTimeView::kValueOrdered, false);

    EventViewFixture markers;
    auto* first = new NoteEvent(1.0, 0.0, 0, true);
    auto* second = new NoteEvent(3.0, 0.0, 0, true);
    fillNode(*markers.node, {first, second});
    markers.viewer->setViewerFlag(MTimeView::kUntilNext, true);
    EXPECT_EQ(eventAt(*markers.viewer, 120, 5), first);
    EXPECT_EQ(eventAt(*markers.viewer, 320, 5), second);
    EXPECT_EQ(eventAt(*markers.viewer, 50, 5), nullptr);
}

TEST(MEventViewer, AnOpenedPartShowsOnlyTheEventsOverlappingIt)
{
    EventViewFixture f;
    // A part from 2 s to 6 s whose own node holds notes in the part's local time.
    FRef<MListNode> partNode = FRef<MListNode>::adopt(new MListNode);
    auto* part = new NoteEvent(2.0, 4.0, 0);
    part->setNode(partNode.get());
    fillNode(*f.node, {part});
    auto* before = new NoteEvent(-1.5, 1.0, 0);  // ends before the part's start
    auto* reaching = new NoteEvent(-0.5, 1.0, 0); // starts before and ends inside
    auto* inside = new NoteEvent(1.0, 1.0, 0);
    auto* after = new NoteEvent(4.0, 1.0, 0); // starts at the part's end
    fillNode(*partNode, {before, reaching, inside, after});
    FRef<MEditContext> partContext = FRef<MEditContext>::adopt(new MEditContext(f.context.get(), part));
    FRef<GridViewer> viewer = FRef<GridViewer>::adopt(new GridViewer(URect(0, 0, 800, 400), partContext.get()));
    viewer->setTimeScale(f.scale.get());

    std::vector<MEvent*> shown;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(viewer->createAccessor(0, nullptr));
    while (MEvent* event = accessor->getNext())
        shown.push_back(event);
    accessor = FRef<MAccessor>();
    EXPECT_EQ(shown, (std::vector<MEvent*>{reaching, inside}));

    for (MEvent* event : {before, reaching, inside, after})
        event->setSelected(true);
    MEventSelection* selection = fCast<MEventSelection>(viewer->getSelection());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->countSelected(), 2);
    EXPECT_EQ(eventAt(*viewer, 350, 5), inside);
}

TEST(MEventViewer, FindsAnEventByItsStartUntilTheFirstLaterOne)
{
    EventViewFixture f;
    auto* a = new NoteEvent(1.0);
    auto* b = new NoteEvent(2.0);
    fillNode(*f.node, {a, b});
    MEvent* found = nullptr;
    EXPECT_TRUE(f.viewer->findEventStartingAt(2.000001, found));
    EXPECT_EQ(found, b);
    EXPECT_FALSE(f.viewer->findEventStartingAt(1.5, found));
    EXPECT_EQ(found, nullptr);

    // A first context with an event after the time ends the search before the second context.
    FRef<MListNode> other = FRef<MListNode>::adopt(new MListNode);
    fillNode(*other, {new NoteEvent(0.5)});
    FRef<MContext> otherContext = FRef<MContext>::adopt(new MContext(nullptr, other.get()));
    f.viewer->addContext(otherContext.get());
    EXPECT_FALSE(f.viewer->findEventStartingAt(0.5, found));
}

TEST(MEventViewer, SelectsAllAndNoneThroughItsCommands)
{
    EventViewFixture f;
    const auto events = fillNode(*f.node, {new NoteEvent(0.0), new NoteEvent(1.0)});
    EXPECT_EQ(eventViewerSend(*f.viewer, kActionQueryState, "Edit", "Select None"), 0) << "nothing selected";
    EXPECT_EQ(eventViewerSend(*f.viewer, kActionExecute, "Edit", "Select All"), 1);
    EXPECT_TRUE(events[0]->isSelected() && events[1]->isSelected());
    EXPECT_EQ(eventViewerSend(*f.viewer, kActionQueryState, "Edit", "Select None"), 1);
    EXPECT_EQ(eventViewerSend(*f.viewer, kActionExecute, "Edit", "Select None"), 2);
    EXPECT_FALSE(events[0]->isSelected() || events[1]->isSelected());
    EXPECT_EQ(eventViewerSend(*f.viewer, kActionExecute, "Color", "Anything"), 1);
    FMessage empty(kActionExecute);
    EXPECT_EQ(f.viewer->handleMessage(empty), -1);
    FMessage prepare("Move Events Prepare");
    EXPECT_EQ(f.viewer->handleMessage(prepare), -1);

    MEditCandidateList candidates;
    f.viewer->selectEvent(events[1], true);
    EXPECT_TRUE(f.viewer->collectSelection(candidates));
    ASSERT_EQ(candidates.getCount(), 1);
    EXPECT_EQ(candidates.getEvent(0), events[1]);
    EXPECT_EQ(candidates.getContext(0), f.context.get());
}

TEST(MEventViewer, SnapsYToTheTopOfItsValueRow)
{
    EventViewFixture f;
    int32_t y = 37;
    EXPECT_TRUE(f.viewer->snapToScale(y, 0));
    EXPECT_EQ(y, 30);
    MEventViewer plain(URect(0, 0, 100, 100), f.context.get(), nullptr);
    y = 37;
    EXPECT_TRUE(plain.snapToScale(y, 0));
    EXPECT_EQ(y, 0) << "without a value axis every y snaps to 0";
}
