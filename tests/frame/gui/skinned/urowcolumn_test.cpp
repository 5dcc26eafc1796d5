// Row-column layout (rows, columns, wrapping, clipping), racks of expandable sections opened singly,
// all at once and from stored bits, slot racks, and expandable sections growing with their content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/cmbitset.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/skinned/uexpandableview.h"
#include "frame/gui/skinned/urowcolumn.h"
#include "skinnedtestsupport.h"

namespace {

class RowColumns : public SkinnedTest {
protected:
    static UView* box(int32_t w, int32_t h) { return new UView(URect(0, 0, w, h), "box"); }
    // A closed section 20 pixels high with a switch and a kept content of the given height.
    UExpandableView* section(int32_t contentHeight)
    {
        auto* s = new UExpandableView(URect(0, 0, 200, 20), 0, nullptr, switchBitmap.get(), switchIcon.get(), UPoint(-1, -1));
        s->setContent(box(50, contentHeight));
        return s;
    }
    void click(UExpandableView* s, int32_t modifiers)
    {
        keys.modifiers = modifiers;
        UValue* v = s->getSwitch()->getValueObject();
        v->setUserValue(v->getValue() ? 0 : 1);
        keys.modifiers = 0;
    }
    FRef<UBitmap> switchBitmap = FRef<UBitmap>::adopt(solidBitmap(16, 16, 0x404040));
    FRef<UBitmap> switchIcon = FRef<UBitmap>::adopt(solidBitmap(8, 8, 0xFFFFFF));
};

struct Slots : USlotProvider {
    std::vector<bool> used;
    int32_t countSlots(void*) override { return static_cast<int32_t>(used.size()); }
    bool isSlotEmpty(int32_t index, void*) override { return !used[static_cast<size_t>(index)]; }
    UView* createSlotView(int32_t index, void*) override { return new UView(URect(0, 0, 100, 10 + index), "slot"); }
};

} // namespace

TEST_F(RowColumns, RowsAndColumnsSizeThemselves)
{
    auto* row = new URowColumn(URect(10, 10, 20, 20), URowColumn::kHorizontal);
    window->addView(row);
    row->setSpacing(4, 2, 3, 0);
    UView* a = box(10, 8);
    UView* b = box(20, 6);
    row->addView(a);
    row->addView(b);
    EXPECT_TRUE(a->getSize().isEqual(URect(4, 2, 14, 10)));
    EXPECT_TRUE(b->getSize().isEqual(URect(17, 2, 37, 8)));
    EXPECT_EQ(row->getSize().getWidth(), 41);
    EXPECT_EQ(row->getSize().getHeight(), 12);

    auto* column = new URowColumn(URect(100, 0, 130, 30), URowColumn::kVertical);
    window->addView(column);
    column->addView(box(10, 5));
    column->addView(box(12, 7));
    EXPECT_EQ(column->getSize().getHeight(), 12);
    EXPECT_EQ(column->getSize().getWidth(), 12);
    // A child placed before another, and one inserted at the front.
    UView* first = box(3, 3);
    column->insertViewAt(first, 0);
    EXPECT_EQ(column->getFirstView(), first);
    EXPECT_EQ(first->getSize().top, 0);
}

TEST_F(RowColumns, WrappingRowsAndClippedColumns)
{
    auto* flow = new URowColumn(URect(0, 0, 100, 100), URowColumn::kWordWrap);
    window->addView(flow);
    flow->setSpacing(5, 0, 10, 2);
    std::vector<UView*> boxes;
    for (int i = 0; i < 3; ++i) {
        boxes.push_back(box(30, 10));
        flow->addView(boxes.back());
    }
    EXPECT_EQ(boxes[0]->getSize().left, 5);
    EXPECT_EQ(boxes[1]->getSize().left, 45);
    EXPECT_EQ(boxes[2]->getSize().left, 5); // 85 + 30 > 90: a new row
    EXPECT_EQ(boxes[2]->getSize().top, 12);
    EXPECT_EQ(flow->getSize().getWidth(), 100); // wrapping keeps its own size

    auto* columns = new URowColumn(URect(200, 0, 240, 50), URowColumn::kWordWrap | URowColumn::kHorizontal | URowColumn::kClip);
    window->addView(columns);
    UView* c1 = box(30, 40);
    UView* c2 = box(30, 40);
    columns->addView(c1);
    columns->addView(c2);
    EXPECT_TRUE(c1->isVisible());
    EXPECT_FALSE(c2->isVisible()); // its column lies beyond the width
    columns->setSize(URect(200, 0, 280, 50), true);
    EXPECT_TRUE(c2->isVisible());
}

TEST_F(RowColumns, RackOpensSectionsExclusively)
{
    auto* rack = new URackView(URect(0, 0, 200, 10));
    window->addView(rack);
    UExpandableView* s[3];
    for (auto& one : s) {
        one = section(100);
        rack->addView(one);
    }
    rack->addView(box(10, 10));
    EXPECT_EQ(rack->countSections(), 3);
    EXPECT_EQ(s[0]->getSwitch()->getSize().left, 176);

    click(s[1], 0);
    EXPECT_EQ((std::vector<bool>{s[0]->isExpanded(), s[1]->isExpanded(), s[2]->isExpanded()}), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(s[1]->getSize().getHeight(), 120);
    EXPECT_EQ(s[1]->getContent()->getSize().top, 20);
    EXPECT_EQ(s[1]->getContent()->getSize().getWidth(), 200);
    EXPECT_EQ(s[2]->getSize().top, s[1]->getSize().bottom); // the rack laid out again
    click(s[0], 2); // Alt: all open
    EXPECT_TRUE(s[0]->isExpanded() && s[1]->isExpanded() && s[2]->isExpanded());
    click(s[1], 4); // Ctrl: only this one closes
    EXPECT_TRUE(s[0]->isExpanded() && !s[1]->isExpanded() && s[2]->isExpanded());

    CmBitSet bits;
    rack->saveExpansion(bits);
    rack->setAllExpanded(false);
    rack->restoreExpansion(bits);
    EXPECT_TRUE(s[0]->isExpanded() && !s[1]->isExpanded() && s[2]->isExpanded());
    EXPECT_EQ(s[0]->getSwitch()->getValue(), 1);

    // A content that grows while open grows the section and the rack.
    const int32_t rackHeight = rack->getSize().getHeight();
    UView* content = s[0]->getContent();
    URect bigger = content->getSize();
    bigger.bottom += 30;
    s[0]->setChildSize(content, bigger, true);
    EXPECT_EQ(s[0]->getSize().getHeight(), 150);
    EXPECT_EQ(rack->getSize().getHeight(), rackHeight + 30);
}

TEST_F(RowColumns, TemplatesBuildAndReleaseTheirContent)
{
    struct Delegate : USkinDelegate {
        int32_t resets = 0;
        UValue* getValue(const char*) override { return nullptr; }
        int32_t handleMessage(FMessage& m) override { return m.isName("Reset State") ? ++resets : 0; }
    } delegate;
    UExpandableView::setTemplateBuilder([](const char* name, USkinDelegate*) -> UView* {
        return std::string(name) == "Content" ? new UView(URect(0, 0, 80, 100), "built") : nullptr;
    });
    auto* s = new UExpandableView(URect(0, 0, 200, 20), UExpandableView::kOpenAtOnce, nullptr, nullptr, nullptr, UPoint(-1, -1));
    window->addView(s);
    EXPECT_EQ(s->getSwitch(), nullptr); // no switch pictures, no switch
    s->setTemplate("Content", &delegate);
    EXPECT_TRUE(s->isExpanded()); // opened at once
    EXPECT_EQ(s->getSize().getHeight(), 120);
    EXPECT_TRUE(s->setExpanded(false));
    EXPECT_EQ(delegate.resets, 1);
    EXPECT_EQ(s->getContent(), nullptr);
    EXPECT_EQ(s->getSize().getHeight(), 20);
    auto* missing = new UExpandableView(URect(0, 0, 200, 20), 0, nullptr, nullptr, nullptr, UPoint(-1, -1));
    window->addView(missing);
    missing->setTemplate("Missing", &delegate);
    EXPECT_FALSE(missing->setExpanded(true));
    EXPECT_EQ(missing->getSize().getHeight(), 20);
    window->removeView(s);
    s->release();
    window->removeView(missing);
    missing->release();
    UExpandableView::setTemplateBuilder(nullptr);
}

TEST_F(RowColumns, SlotRackShowsUsedSlotsAndOneEmpty)
{
    Slots slots;
    slots.used = {true, true, false, false, false};
    auto* rack = new USlotRack(URect(0, 0, 100, 10), nullptr, &slots);
    window->addView(rack);
    EXPECT_EQ(rack->getViewCount(), 3);
    slots.used[2] = true;
    FMessage update("Update Slot");
    update.setInt("Index", 2);
    EXPECT_EQ(rack->handleMessage(update), 1);
    EXPECT_EQ(rack->getViewCount(), 4);
    EXPECT_EQ(rack->getLastView()->getSize().getHeight(), 13); // the view of slot 3
    slots.used[2] = false;
    rack->updateSlot(2);
    EXPECT_EQ(rack->getViewCount(), 3);
    EXPECT_FALSE(rack->updateSlot(5));

    Slots none;
    none.used = {false, false, false};
    auto* empty = new USlotRack(URect(0, 0, 100, 10), nullptr, &none);
    window->addView(empty);
    EXPECT_EQ(empty->getViewCount(), 1);
}
