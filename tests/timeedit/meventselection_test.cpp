// The event selection: the selected flag lives in the events; the count is kept exact where it can
// be and recounted from the viewer's events when stale; the cache is rebuilt only when its size
// is off.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/commands/maccessor.h"
#include "eventviewfixture.h"
#include "frame/base/cmobjectpredicate.h"
#include "timeedit/editors/meventselection.h"

namespace {

// Shows only events below value 50, as a viewer's accessor filter would.
class LowValues : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override { return static_cast<MEvent*>(object)->getVerticalValue() < 50; }
};

class FilteringViewer : public GridViewer {
public:
    using GridViewer::GridViewer;
    void prepareAccessor(MAccessor* accessor, MContext*) override { accessor->setFilter(&filter); }
    LowValues filter;
};

std::vector<CmObject*> listed(const MEventSelection& selection)
{
    std::vector<CmObject*> out;
    std::unique_ptr<CmIterator> iterator(selection.createIterator());
    while (!iterator->isDone())
        out.push_back(iterator->next());
    return out;
}

struct SelectionFixture : EventViewFixture {
    SelectionFixture() : events(fillNode(*node, {new NoteEvent(0), new NoteEvent(1), new NoteEvent(2)})) {}
    std::vector<NoteEvent*> events;
};

} // namespace

TEST(MEventSelection, CountsStayRightThroughRepeatedAndUnknownChanges)
{
    SelectionFixture f;
    MEventSelection selection(f.viewer, f.viewer);
    EXPECT_EQ(selection.getCount(), 0);
    selection.add(f.events[0]);
    selection.add(f.events[0]); // twice: marks the count stale, recounted as 1
    EXPECT_TRUE(f.events[0]->isSelected());
    EXPECT_EQ(selection.countSelected(), 1);
    EXPECT_FALSE(selection.remove(f.events[1])); // never selected
    EXPECT_EQ(selection.countSelected(), 1);
    selection.add(f.events[2]);
    EXPECT_EQ(selection.countSelected(), 2);
    EXPECT_TRUE(selection.contains(f.events[2]));
    EXPECT_FALSE(selection.contains(f.events[1]));

    // A flag set behind the selection's back counts only after the viewer's change notice.
    f.events[1]->setSelected(true);
    EXPECT_EQ(selection.countSelected(), 2);
    selection.update(f.viewer, 1);
    EXPECT_EQ(selection.countSelected(), 3);
    EXPECT_EQ(listed(selection), (std::vector<CmObject*>{f.events[0], f.events[1], f.events[2]}));

    selection.removeAll();
    EXPECT_TRUE(selection.isEmpty());
    for (NoteEvent* event : f.events)
        EXPECT_FALSE(event->isSelected());
}

TEST(MEventSelection, TwoContextsOnOneNodeCountEachEventOnce)
{
    SelectionFixture f;
    FRef<MContext> second = FRef<MContext>::adopt(new MContext(nullptr, f.node.get()));
    f.viewer->addContext(second.get());
    MEventSelection selection(f.viewer, f.viewer);
    f.events[0]->setSelected(true);
    f.events[2]->setSelected(true);
    EXPECT_EQ(selection.countSelected(), 2);
    EXPECT_EQ(listed(selection).size(), 2u);
}

TEST(MEventSelection, EventsHiddenByTheViewersFilterAreNeitherCountedNorDeselected)
{
    EventViewFixture f;
    FRef<FilteringViewer> viewer = FRef<FilteringViewer>::adopt(new FilteringViewer(URect(0, 0, 100, 100), f.context.get()));
    const auto events = fillNode(*f.node, {new NoteEvent(0, 1, 10), new NoteEvent(1, 1, 90)});
    events[0]->setSelected(true);
    events[1]->setSelected(true);
    MEventSelection selection(viewer.get(), viewer.get());
    EXPECT_EQ(selection.countSelected(), 1);
    selection.removeAll();
    EXPECT_FALSE(events[0]->isSelected());
    EXPECT_TRUE(events[1]->isSelected());
}

TEST(MEventSelection, TheCacheIsRebuiltOnlyWhenEmptiedOrItsSizeIsOff)
{
    SelectionFixture f;
    MEventSelection selection(f.viewer, f.viewer);
    selection.add(f.events[0]);
    EXPECT_EQ(listed(selection), (std::vector<CmObject*>{f.events[0]}));
    // Another event selected instead behind its back: same count, so the cache still lists the old one.
    f.events[0]->setSelected(false);
    f.events[1]->setSelected(true);
    EXPECT_EQ(listed(selection), (std::vector<CmObject*>{f.events[0]}));
    selection.update(f.viewer, 1);
    EXPECT_EQ(listed(selection), (std::vector<CmObject*>{f.events[1]}));
}
