// The inspector panel headless: the view registered for the inspected object's class, an empty
// panel for a class without one, and the rack rows kept open per class in the state store.
#include <gtest/gtest.h>

#include "collect/cmbitset.h"
#include "frame/storage/fattributes.h"
#include "infolinefixture.h"
#include "timeedit/editors/pinspectorinfoview.h"

namespace {

std::vector<bool> openRows(PInspectorInfoView& panel)
{
    std::vector<bool> open;
    UView* view = panel.getInspectorView();
    auto* rack = view ? fCast<URackView>(view->getFirstView()) : nullptr;
    for (UView* row = rack ? rack->getFirstView() : nullptr; row; row = rack->getNextView(row))
        if (auto* section = fCast<UExpandableView>(row))
            open.push_back(section->isExpanded());
    return open;
}

void openRow(PInspectorInfoView& panel, int32_t index, bool open)
{
    auto* rack = fCast<URackView>(panel.getInspectorView()->getFirstView());
    UView* row = rack->getFirstView();
    for (int32_t i = 0; i < index; ++i)
        row = rack->getNextView(row);
    fCast<UExpandableView>(row)->setExpanded(open);
}

TEST(PInspectorInfoView, ShowsTheRegisteredInspectorAndKeepsItsRowsPerClass)
{
    registerInfoNoteComponents();
    auto store = fAdopt(new FAttributes);
    auto panel = fAdopt(new PInspectorInfoView(URect(0, 0, 220, 400), store.get()));
    auto first = fAdopt(new InfoNote(0.0, 1.0, 60));
    auto second = fAdopt(new InfoNote(1.0, 1.0, 62));
    auto plain = fAdopt(new TestNote(0.0, 1.0, 60));

    ASSERT_TRUE(panel->setObject(first.get()));
    ASSERT_NE(panel->getInspectorView(), nullptr);
    EXPECT_STREQ(panel->getInspectorView()->getName(), "Note Inspector");
    EXPECT_EQ(panel->getInspectorView()->getSize().getWidth(), panel->getWidth());
    EXPECT_EQ(openRows(*panel), (std::vector<bool>{true, false, false})); // a class never seen
    openRow(*panel, 2, true);
    openRow(*panel, 0, false);

    panel->setObject(plain.get()); // no inspector for its class: an empty panel
    EXPECT_EQ(panel->getInspectorView(), nullptr);
    EXPECT_EQ(panel->getObject(), plain.get());

    panel->setObject(second.get()); // the same class: the rows the user opened
    EXPECT_EQ(openRows(*panel), (std::vector<bool>{false, false, true}));

    CmBitSet kept(32);
    ASSERT_TRUE(store->getObjectState("InfoNote", kept));
    EXPECT_TRUE(kept.test(2));
    EXPECT_FALSE(kept.test(0));

    // A new store without an entry for the class: the first row only.
    auto fresh = fAdopt(new FAttributes);
    panel->setStateStore(fresh.get());
    EXPECT_EQ(openRows(*panel), (std::vector<bool>{true, false, false}));
    panel->setObject(nullptr);
    EXPECT_EQ(panel->getInspectorView(), nullptr);
}

} // namespace
