// Radio buttons in groups (ranges, exclusive selection, bound and unbound, enabling), radio group
// controls laid out over their items (and over none), and radio value groups.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/skinned/uradiogroup.h"
#include "frame/values/ustringvalue.h"
#include "skinnedtestsupport.h"

namespace {

// Three named items, 0..2.
struct Items : UIntValue {
    Items() : UIntValue(0, 2) {}
    void getText(CmCString& out) const override
    {
        static const char* const names[] = {"One", "Two", "Three"};
        out.assign(getValue() >= 0 && getValue() <= 2 ? names[getValue()] : "");
    }
};

class Radios : public SkinnedTest {
protected:
    URadioGroup* group(int32_t buttons)
    {
        auto* g = new URadioGroup(URect(0, 0, 200, 100));
        for (int32_t i = 0; i < buttons; ++i)
            g->addView(new URadioButton(URect(0, i * 20, 100, i * 20 + 20), nullptr, "Choice"));
        window->addView(g);
        return g;
    }
    bool on(URadioGroup* g, int32_t i) { return g->getButton(i)->getValue() != 0; }
};

} // namespace

TEST_F(Radios, GroupLinksItsButtons)
{
    URadioGroup* g = group(3);
    EXPECT_EQ(g->getOwnValue()->getMax(), 3);
    RecordingTarget target;
    g->setTarget(&target, 5);
    g->setSelected(1);
    settle();
    EXPECT_TRUE(on(g, 1));
    EXPECT_FALSE(on(g, 0));
    // A click on another button switches the first off and tells the target.
    g->getButton(2)->onMouseDown(UPoint(2, 2));
    settle();
    EXPECT_TRUE(on(g, 2));
    EXPECT_FALSE(on(g, 1));
    EXPECT_EQ(g->getSelected(), 2);
    EXPECT_FALSE(target.told.empty());
    EXPECT_EQ(target.told.back(), std::make_pair(5, 2));
    // Clicking a button that is on changes nothing.
    target.told.clear();
    g->getButton(2)->onMouseDown(UPoint(2, 2));
    settle();
    EXPECT_TRUE(target.told.empty());

    g->setEnabled(false);
    EXPECT_FALSE(on(g, 0) || on(g, 1) || on(g, 2));
    g->setEnabled(true);
    EXPECT_TRUE(on(g, 2));
}

TEST_F(Radios, UnboundGroupAndKeys)
{
    URadioGroup* g = group(2);
    EXPECT_EQ(g->getSelected(), 0); // none on
    g->setSelected(5);              // no such button
    settle();
    EXPECT_EQ(g->getSelected(), 0);
    UKeyCode space;
    space.code = 7;
    EXPECT_TRUE(g->getButton(1)->onKeyDown(space));
    settle();
    EXPECT_EQ(g->getSelected(), 1);
    g->getButton(1)->getValueObject()->setEnabled(false);
    EXPECT_FALSE(g->getButton(1)->onMouseDown(UPoint(1, 1)));
}

TEST_F(Radios, ControlLaysOutOneButtonPerItem)
{
    struct Case {
        int16_t flags;
        URect rect;
        URect third;
    };
    const Case cases[] = {
        {0, URect(0, 0, 120, 90), URect(0, 60, 120, 90)},
        {URadioGroupControl::kSideBySide, URect(0, 0, 90, 40), URect(60, 0, 90, 40)},
    };
    for (const Case& c : cases) {
        FRef<Items> items = FRef<Items>::adopt(new Items);
        items->setValue(1);
        auto* control = new URadioGroupControl(c.rect, c.flags, items.get(), nullptr);
        window->addView(control);
        ASSERT_EQ(control->countItems(), 3);
        EXPECT_TRUE(control->getItem(2)->getSize().isEqual(c.third));
        EXPECT_STREQ(control->getItem(0)->getName(), "One");
        EXPECT_EQ(items->getValue(), 1); // the selection is kept
        control->getItem(2)->onMouseDown(UPoint(1, 1));
        settle();
        EXPECT_EQ(items->getValue(), 2);
        EXPECT_EQ(control->getItem(1)->getValue(), 0);
        window->removeView(control);
        control->release();
    }
    // A value without items builds nothing, and divides nothing.
    FRef<UIntValue> empty = FRef<UIntValue>::adopt(new UIntValue(0, -1));
    FRef<URadioGroupControl> none = FRef<URadioGroupControl>::adopt(new URadioGroupControl(URect(0, 0, 90, 90), 0, empty.get(), nullptr));
    EXPECT_EQ(none->countItems(), 0);
}

TEST_F(Radios, ValueGroupKeepsOneOn)
{
    FRef<URadioValueGroup> group = FRef<URadioValueGroup>::adopt(new URadioValueGroup);
    FRef<UIntValue> v[3];
    for (auto& one : v) {
        one = FRef<UIntValue>::adopt(new UIntValue(0, 1));
        one->setImmediateNotify(true);
        group->addValue(one.get());
    }
    v[0]->setValue(1);
    v[2]->setValue(1);
    v[1]->setValue(1);
    EXPECT_EQ(v[0]->getValue(), 0);
    EXPECT_EQ(v[1]->getValue(), 1);
    EXPECT_EQ(v[2]->getValue(), 0);
    v[1]->setValue(0); // off changes nothing else
    EXPECT_EQ(v[0]->getValue() + v[2]->getValue(), 0);
}
