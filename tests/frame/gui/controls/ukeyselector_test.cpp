// Type-ahead: the prefix typed within a second selects the next matching item, wrapping past the
// end; modifiers and named keys end the prefix; a matrix view made with type-ahead selects its rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fmessage.h"
#include "frame/gui/controls/ukeyselector.h"
#include "frame/gui/controls/umatrixclient.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/windowtestsupport.h"

namespace {

int32_t gNow = 0;
int32_t manualClock() { return gNow; }

struct Items : UKeySelectorTarget {
    std::vector<std::string> texts{"apple", "banana", "Blue", "cherry"};
    int32_t selected = -1;
    int32_t getCurrentIndex() override { return selected; }
    void selectIndex(int32_t index) override { selected = index; }
    const char* getItemText(int32_t index) override
    {
        return index >= 0 && index < int32_t(texts.size()) ? texts[size_t(index)].c_str() : nullptr;
    }
};

UKeyCode letter(char c, uint8_t modifiers = 0) { return UKeyCode{uint8_t(c), 0, modifiers}; }

class KeySelector : public ::testing::Test {
protected:
    void SetUp() override
    {
        gNow = 5000;
        UKeySelector::setClock(&manualClock);
    }
    void TearDown() override { UKeySelector::setClock(nullptr); }
    // The idle tick after `ms` more milliseconds.
    void wait(int32_t ms)
    {
        gNow += ms;
        FMessage idle(UController::kIdleMessage);
        selector.handleMessage(idle);
    }
    UController controller;
    Items items;
    UKeySelector selector{&items};
};

} // namespace

TEST_F(KeySelector, ThePrefixGrowsWithinASecondAndANewOneLooksPastTheSelection)
{
    items.selected = 0;
    EXPECT_TRUE(selector.handleKey(letter('b')));
    EXPECT_EQ(items.selected, 1);
    wait(900);
    EXPECT_TRUE(selector.handleKey(letter('L'))); // case does not matter
    EXPECT_EQ(items.selected, 2);
    EXPECT_EQ(selector.getPrefix().compare("bl"), 0);
    wait(1001);
    EXPECT_FALSE(selector.isActive());
    EXPECT_TRUE(selector.handleKey(letter('b'))); // past "Blue", over the end, back to "banana"
    EXPECT_EQ(items.selected, 1);
}

TEST_F(KeySelector, KeysThatDoNotMatchKeepTheSelection)
{
    struct Case {
        UKeyCode key;
        bool endsPrefix;
    };
    const Case cases[] = {
        {letter('z'), false},                  // no item: prefix and selection stay
        {letter('b', UKeyCode::kCtrl), true},  // a modifier
        {UKeyCode{0, 14, 0}, true},            // a named key (Down Arrow)
    };
    for (const Case& c : cases) {
        items.selected = 0;
        ASSERT_TRUE(selector.handleKey(letter('c')));
        ASSERT_EQ(items.selected, 3);
        EXPECT_FALSE(selector.handleKey(c.key));
        EXPECT_EQ(items.selected, 3);
        EXPECT_EQ(selector.isActive(), !c.endsPrefix);
        EXPECT_EQ(selector.getPrefix().compare(c.endsPrefix ? "" : "c"), 0);
        wait(2000);
    }
}

TEST_F(KeySelector, WithNothingSelectedTheSearchStartsAtTheTopWithoutWrapping)
{
    EXPECT_TRUE(selector.handleKey(letter('c')));
    EXPECT_EQ(items.selected, 3);
    wait(2000);
    items.selected = -1;
    items.texts = {"cherry", "apple"};
    EXPECT_TRUE(selector.handleKey(letter('a')));
    EXPECT_EQ(items.selected, 1);
    UKeySelector none(nullptr);
    EXPECT_FALSE(none.handleKey(letter('a')));
}

namespace {
struct NamedRows : UMatrixDef {
    std::vector<std::string> names{"Drums", "Bass", "Brass", "Strings"};
    const char* getRowText(int32_t row) override
    {
        return row >= 0 && row < int32_t(names.size()) ? names[size_t(row)].c_str() : nullptr;
    }
};

class TypeAheadList : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(UOffscreen::createSharedBuffer(400, 300));
        window = open(URect(0, 0, 300, 200), "doc");
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        UOffscreen::deleteSharedBuffer();
    }
    UMatrixView* make(int32_t flags)
    {
        auto* view = new UMatrixView(URect(0, 0, 200, 100), flags | UMatrixView::kRowSelection, new NamedRows,
                                     nullptr, 0);
        window->addView(view);
        view->setRowCount(4);
        return view;
    }
    UController controller;
    UDocWindow* window = nullptr;
};
} // namespace

TEST_F(TypeAheadList, TypedLettersSelectRowsOnlyWhereAsked)
{
    UMatrixView* list = make(UMatrixView::kTypeAhead | UMatrixView::kSingleSelection);
    EXPECT_TRUE(list->getMatrixClient()->onKeyDown(letter('b')));
    EXPECT_EQ(list->getFirstSelectedRow(), 1);
    EXPECT_TRUE(list->getMatrixClient()->onKeyDown(letter('r')));
    EXPECT_EQ(list->getFirstSelectedRow(), 2);
    EXPECT_EQ(list->countSelected(), 1);

    UMatrixView* plain = make(UMatrixView::kSingleSelection);
    plain->getMatrixClient()->onKeyDown(letter('b'));
    EXPECT_LT(plain->getFirstSelectedRow(), 0);
}
