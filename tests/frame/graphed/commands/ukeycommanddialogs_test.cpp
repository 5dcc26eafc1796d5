// The key command list and search dialogs: one row per binding, prefix search ignoring case with
// the first key, typed keys selecting rows, and the column layout kept for both.
#include <gtest/gtest.h>

#include "keyeditortesting.h"

#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/graphed/commands/gcommandeditor.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/values/ustringvalue.h"

using Texts = std::vector<std::string>;

namespace {
class KeyCommandDialogs : public KeyEditorTest {
protected:
    static Texts describe(const GKeyCommandRows& rows)
    {
        Texts texts;
        for (const auto& row : rows)
            texts.push_back(row->getKey().toText() + "|" + row->getCategory().getText() + "|" +
                            row->getName().getText());
        return texts;
    }
};
} // namespace

TEST_F(KeyCommandDialogs, SearchFindsTitlesThatBeginWithTheTextInAnyCase)
{
    manager.newCommand("Edit", "Strip", "Strip Transients");
    auto* search = new UCommandSearchDialog(&manager);
    ASSERT_NE(search->getResultView(), nullptr);
    search->getSearchText()->setTarget(nullptr, 0);
    search->getSearchText()->setString("TR");
    search->search();
    // "Strip Transients" only contains it; "Transpose" has no key, "Trim" neither.
    EXPECT_EQ(describe(search->getResults()), (Texts{"|Edit|Transpose", "|Edit|Trim"}));
    search->getSearchText()->setString("re");
    search->search();
    EXPECT_EQ(describe(search->getResults()), (Texts{"Ctrl+Y|Edit|Redo"})); // the first of two keys

    CmCString category, title;
    EXPECT_FALSE(search->getSelection(category, title));
    search->getResultView()->selectRow(0);
    ASSERT_TRUE(search->getSelection(category, title));
    EXPECT_EQ(category.compare("Edit"), 0);
    EXPECT_EQ(title.compare("Redo"), 0);

    search->getSearchText()->setString("");
    search->search();
    EXPECT_TRUE(search->getResults().empty());
    EXPECT_EQ(search->getResultView()->countRows(), 0);
    search->release();
}

TEST_F(KeyCommandDialogs, TheListHasARowPerBindingAndTypedKeysSelectThem)
{
    GKeyCommandRows rows;
    for (GKeyCommand* binding : manager.getKeyCommands())
        rows.push_back(FRef<GKeyCommand>::retain(binding));
    auto* dialog = new UListKeyDialog(URect(0, 0, 390, 330), 1, "List", &rows);
    UMatrixKeyView* view = dialog->getMatrixView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->countRows(), 5); // Redo is there twice, the commands without keys not at all
    EXPECT_TRUE(view->onKeyDown(UKeyCode{'Z', 0, UKeyCode::kCtrl | UKeyCode::kShift}));
    EXPECT_EQ(view->getFirstSelectedRow(), 4);
    EXPECT_EQ(view->countSelected(), 1);

    // A wider column is kept for next time, and the search shows it too.
    UColumnList* columns = view->getColumnList();
    columns->setWidth(columns->getColumnAt(0)->number, 170);
    dialog->release();
    auto* search = new UCommandSearchDialog(&manager);
    EXPECT_EQ(search->getResultView()->getColumnList()->getColumnAt(0)->width, 170);
    search->release();
    // The start-up default does not overwrite a kept layout.
    initListKeyDialogColumns();
    auto* again = new UListKeyDialog(URect(0, 0, 390, 330), 1, "List", &rows);
    EXPECT_EQ(again->getMatrixView()->getColumnList()->getColumnAt(0)->width, 170);
    again->release();
}

TEST_F(KeyCommandDialogs, WithoutAStoredLayoutTheListStaysEmpty)
{
    FDefaultPool::get()->getSection(kListKeyDialogSection, 0, true)->setObject(kListKeyDialogColumns, nullptr);
    GKeyCommandRows rows;
    auto* dialog = new UListKeyDialog(URect(0, 0, 390, 330), 1, "List", &rows);
    EXPECT_EQ(dialog->getMatrixView(), nullptr);
    dialog->release();
}
