// Track rows and control areas bound to their track-list entries: references, event rectangles and
// indentation.
#include <gtest/gtest.h>

#include "frame/gui/core/uview.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/tracklistfixture.h"

namespace {

class TrackRowTest : public ::testing::Test, public TrackListProject {};

TEST_F(TrackRowTest, RowsAndAreasHoldTheirEntryOnceAndLeaveItsViewsWhenTheyGo)
{
    addTrack("A");
    addTrack("B");
    list().rebuild();
    PTrackListEntry* first = list().entryAt(0);
    PTrackListEntry* second = list().entryAt(1);
    const int32_t firstCount = first->getRetainCount();
    const int32_t secondCount = second->getRetainCount();
    {
        auto row = fAdopt(new PTrackView(first->getTrack(), nullptr));
        auto area = fAdopt(new PTrackControls(URect(160, 36)));
        row->setTrackEntry(first);
        first->addView(row.get());
        area->setTrackEntry(first);
        first->addView(area.get());
        EXPECT_EQ(first->countViews(), 2);
        EXPECT_EQ(first->getRetainCount(), firstCount + 2);
        row->setTrackEntry(second);
        EXPECT_EQ(first->getRetainCount(), firstCount + 1) << "the old entry released once";
        EXPECT_EQ(second->getRetainCount(), secondCount + 1);
        first->removeView(row.get());
        second->addView(row.get());
    }
    EXPECT_EQ(first->countViews(), 0);
    EXPECT_EQ(second->countViews(), 0);
    EXPECT_EQ(first->getRetainCount(), firstCount);
    EXPECT_EQ(second->getRetainCount(), secondCount);
    fAdopt(new PTrackView(nullptr, nullptr)); // without an entry it goes quietly
}

TEST_F(TrackRowTest, AreasIndentOneStepPerFolderAndForAutomation)
{
    MFolderTrack* folder = addFolder("F");
    auto* inner = new MFolderTrack(root.get(), "G");
    append(folder->getNode(), inner);
    MTrackEvent* deep = addTrack("deep", inner->getNode());
    addAutomation(deep, "Volume", true);
    deep->getAutomationNode()->setExpanded(true);
    list().rebuild();
    ASSERT_EQ(rows(), "F G deep Volume");
    const int32_t levels[] = {0, 1, 2, 3};
    for (int32_t i = 0; i < list().count(); ++i) {
        auto area = fAdopt(new PTrackControls(URect(160, 36)));
        area->setTrackEntry(list().entryAt(i));
        area->updateSize();
        EXPECT_EQ(area->getIndentLevel(), levels[i]) << rows();
        EXPECT_EQ(area->getClientRect().left, 1 + PTrackControls::kIndentStep * levels[i]);
        EXPECT_EQ(area->getClientRect().right, 159);
    }
}

} // namespace
