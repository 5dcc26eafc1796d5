// String lists (selection value, removal order, column rule, whole rows, 10,000 sorted rows edited
// in place and scrolled, rows with keys) and list boxes over a value's range.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/umatrixclient.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/ulistbox.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/values/uscrollvalue.h"
#include "frame/values/ustringvalue.h"
#include "skinnedtestsupport.h"

namespace {

class StringLists : public SkinnedTest {
protected:
    UStringList* make(int32_t style = 0, const char* title = nullptr, int32_t height = 96)
    {
        auto* list = new UStringList(URect(0, 0, 200, height), style, title);
        window->addView(list);
        list->setTarget(&target, 7);
        return list;
    }
    RecordingTarget target;
};

} // namespace

TEST_F(StringLists, SelectionRangeAndTarget)
{
    UStringList* list = make();
    EXPECT_EQ(list->getSelection(), -1);
    EXPECT_EQ(list->getSelectionValue()->getMin(), -1);
    EXPECT_EQ(list->getSelectionValue()->getMax(), -1);
    for (const char* s : {"a", "b", "c"})
        list->addString(s);
    EXPECT_EQ(list->getSelectionValue()->getMax(), 2);
    EXPECT_EQ(list->getSelection(), -1);
    list->selectRow(1);
    list->selectRow(1);
    EXPECT_EQ(target.told, (std::vector<std::pair<int32_t, int32_t>>{{7, 1}, {7, 1}}));
    EXPECT_STREQ(list->getString(9), "");
}

TEST_F(StringLists, RemovingLowersTheMaximumFirst)
{
    struct Case {
        std::vector<const char*> rows;
        int32_t selected, removed, selectionAfter;
        const char* selectedTextAfter;
        bool told;
    };
    const Case cases[] = {
        {{"a", "b", "c", "d"}, 2, 0, 2, "d", false},
        {{"a", "b", "c"}, 1, 1, -1, "", true},
        {{"a", "b", "c"}, 2, 2, 1, "b", false}, // lowered by the new maximum, quietly
    };
    for (const Case& c : cases) {
        UStringList* list = make();
        for (const char* s : c.rows)
            list->addString(s);
        list->selectRow(c.selected);
        target.told.clear();
        EXPECT_TRUE(list->removeString(c.removed));
        EXPECT_EQ(list->getSelection(), c.selectionAfter);
        EXPECT_STREQ(list->getString(list->getSelection()), c.selectedTextAfter);
        EXPECT_EQ(!target.told.empty(), c.told);
        window->removeView(list);
        list->release();
    }
}

TEST_F(StringLists, WholeRowsAndColumnRule)
{
    const int32_t rowHeight = window->getScheme()->getMetric(7);
    auto* plain = new UStringList(URect(0, 0, 200, rowHeight * 6 + 4), 0, nullptr);
    window->addView(plain);
    EXPECT_EQ(plain->getHeight() % rowHeight, 0);
    const std::string longText(200, 'W');
    const int32_t before = plain->getColumnList()->getTotalWidth();
    plain->addString(longText.c_str());
    EXPECT_EQ(plain->getColumnList()->getTotalWidth(), before); // no horizontal bar: no widening

    UStringList* wide = make(UScrollView::kHorizontalBar, "Name");
    wide->addString(longText.c_str());
    const int32_t widened = wide->getColumnList()->getTotalWidth();
    EXPECT_GT(widened, 200);
    wide->addString("x");
    EXPECT_EQ(wide->getColumnList()->getTotalWidth(), widened); // never shrinks
}

TEST_F(StringLists, TenThousandSortedRowsInsertSelectEditAndScroll)
{
    UStringList* list = make(UStringList::kEditOnDoubleClick | UScrollView::kVerticalBar, nullptr, 160);
    const auto start = std::chrono::steady_clock::now();
    // Keys in a scrambled order: 7919 is prime to 10,000, so i * 7919 mod 10,000 visits every number.
    for (int32_t i = 0; i < 10000; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "row %05d", (i * 7919) % 10000);
        list->addStringSorted(text);
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(elapsed.count(), 5000) << "sorted insertion walks the list";
    ASSERT_EQ(list->countStrings(), 10000);
    for (int32_t i : {0, 1, 4999, 9999}) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "row %05d", i);
        EXPECT_STREQ(list->getString(i), expected);
    }
    list->selectRow(9000);
    EXPECT_EQ(list->getSelection(), 9000);
    list->makeCellVisible(0, 9000);
    settle();
    EXPECT_GT(list->getVerticalScrollValue()->getValue(), 8000);

    // An explicit request opens the editor over the row; its user edit lands in the selected row.
    URect cell;
    ASSERT_TRUE(list->getCellRect(0, 9000, cell));
    ASSERT_TRUE(list->getMatrixDef()->editCell(cell, 0, 9000, true));
    auto* editor = fCast<UTextEdit>(list->getCellEditor());
    ASSERT_NE(editor, nullptr);
    target.told.clear();
    static_cast<UStringValue*>(editor->getValueObject())->changeString("edited");
    EXPECT_STREQ(list->getString(9000), "edited");
    EXPECT_EQ(target.told, (std::vector<std::pair<int32_t, int32_t>>{{7, 9000}}));
    // Without the request, or without a double click, a list that edits on double clicks does not.
    list->setCellEditor(nullptr);
    EXPECT_FALSE(list->getMatrixDef()->editCell(cell, 0, 9000, false));
}

TEST_F(StringLists, RowsKeepTheirOwnKeys)
{
    auto* list = new UStringListWithTranslation(URect(0, 0, 200, 96), 0, nullptr);
    window->addView(list);
    list->addEntry("B", false, "k1");
    list->addEntry("A", false, "k2");
    EXPECT_STREQ(list->getEntry(0, true), "A");
    EXPECT_STREQ(list->getEntry(0, false), "k2");
    EXPECT_STREQ(list->getEntry(1, false), "k1");
    EXPECT_EQ(list->getEntry(2, true), nullptr);
    list->removeAll();
    EXPECT_EQ(list->countStrings(), 0);
}

TEST_F(StringLists, ListBoxFollowsItsValue)
{
    auto* value = new UIntValue(0, 4);
    value->setValue(2);
    auto* box = new UListBox(URect(10, 10, 150, 110), 0, "Numbers", value);
    window->addView(box);
    UStringList* list = box->getList();
    ASSERT_EQ(list->countStrings(), 5);
    EXPECT_STREQ(list->getString(3), "3");
    EXPECT_EQ(list->getFirstSelectedRow(), 2);
    EXPECT_NE(list->getHeaderView(), nullptr); // a named box shows its name in a header
    settle();

    // The user picks row 3: the value follows, and its echo does not refill the list.
    CmString* row1 = list->getStringObject(1);
    list->selectRow(3);
    settle();
    EXPECT_EQ(value->getValue(), 3);
    EXPECT_EQ(list->getStringObject(1), row1);
    // Picking the row that already is the value must not swallow the next outside change.
    list->selectRow(3);
    settle();
    value->setValue(1);
    settle();
    EXPECT_EQ(list->getFirstSelectedRow(), 1);

    row1 = list->getStringObject(1); // an outside change of the value refilled the list
    value->setMax(7);                // grows: old rows kept, three appended
    settle();
    EXPECT_EQ(list->countStrings(), 8);
    EXPECT_EQ(list->getStringObject(1), row1);
    value->setMax(2); // shrinks: refilled
    settle();
    EXPECT_EQ(list->countStrings(), 3);
    value->release();
}

TEST_F(StringLists, AClickEditsTheRowAndReturnCommitsIt)
{
    UStringList* list = make(UStringList::kEditOnClick | UMatrixView::kRowSelection);
    for (const char* s : {"alpha", "beta", "gamma"})
        list->addString(s);
    settle();
    const int32_t h = list->getRowHeight();
    controller.setMouseState(UPoint(), 0);
    list->getMatrixClient()->onMouseDown(UPoint(20, h + h / 2));
    EXPECT_EQ(list->getSelection(), 1);
    auto* editor = fCast<UTextEdit>(list->getCellEditor());
    ASSERT_NE(editor, nullptr);
    editor->onFocusGained();
    for (char c : std::string("delta")) {
        UKeyCode key;
        key.character = static_cast<uint8_t>(c);
        editor->onKeyDown(key);
    }
    target.told.clear();
    UKeyCode enter;
    enter.code = 4;
    editor->onKeyDown(enter);
    settle();
    FMessenger::dispatchMessages();
    EXPECT_NE(std::string(list->getString(1)).find("delta"), std::string::npos) << list->getString(1);
    EXPECT_FALSE(target.told.empty());
    EXPECT_EQ(list->getCellEditor(), nullptr); // taken down after its own notification
}
