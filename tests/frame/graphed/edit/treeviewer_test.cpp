// An explorer over a small model, driven headless: expanding and collapsing by mouse and keys,
// type-ahead, renaming in place, "New Folder" with undo, moving entries by drag and taking a
// foreign drop (each one undo step), deleting, and the folder columns sorted and edited with Tab.
#include <gtest/gtest.h>

#include "../../gui/core/windowtestsupport.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/gtreecommand.h"
#include "frame/graphed/edit/gtreeselection.h"
#include "frame/graphed/edit/gtreeview.h"
#include "frame/gui/controls/udragpack.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/uoffscreen.h"
#include "treeexplorer.h"

using namespace treeexplorer;

namespace {

class ExplorerTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(UOffscreen::createSharedBuffer(600, 500));
        GTreeCommand::setCurrentProcessor(&processor);
        window = open(URect(0, 0, 560, 320), "Explorer");
        explorer = new GExplorerView(URect(0, 0, 560, 320), model.informer, nullptr, true, 220, 0);
        window->addView(explorer); // the window takes the reference
        tree = explorer->getTreeView()->getTreeViewer();
        folder = explorer->getFolderView()->getFolderViewer();
    }
    void TearDown() override
    {
        window->close();
        GTreeCommand::setCurrentProcessor(nullptr);
        WindowTest::TearDown();
        UOffscreen::deleteSharedBuffer();
    }
    static bool key(GTreeViewerBase* viewer, uint8_t code, char character = 0, uint8_t modifiers = 0)
    {
        UKeyCode k;
        k.set(static_cast<uint8_t>(character), code, modifiers);
        const bool used = viewer->onKeyDown(k);
        FDependencies::flushDeferred();
        return used;
    }
    // The entry's row as a point the mouse can press: on its text.
    UPoint on(GTreeViewerBase* viewer, GTreeEntry* entry)
    {
        GTreeRowInfo info;
        info.entry = entry;
        URect r;
        EXPECT_TRUE(viewer->getRowRectOf(info, r));
        return UPoint(r.right - 4, r.top + 8);
    }
    GTreeEntry* current(GTreeViewerBase* viewer) { return viewer->getCurrentEntry(); }
    std::string text(GTreeEntry* e) { return e ? model.tree->getEntryText(e) : "-"; }
    std::string rows(GTreeViewerBase* viewer)
    {
        std::string out;
        std::unique_ptr<GTreeIterator> it(viewer->newRowIterator());
        while (it && !it->isDone())
            out += (out.empty() ? "" : ",") + text(it->next());
        return out;
    }
    int32_t steps() { return processor.getUndoStack().getCount(); }
    void typeInEditor(GTreeViewerBase* viewer, const char* typed)
    {
        auto* edit = fCast<UTextEdit>(viewer->getEditControl());
        ASSERT_TRUE(edit);
        edit->getValueObject()->setText(typed);
        FDependencies::flushDeferred();
        FMessenger::dispatchMessages();
    }

    Model model;
    GActionProcessor processor;
    UDocWindow* window = nullptr;
    GExplorerView* explorer = nullptr;
    GTreeViewer* tree = nullptr;
    GFolderViewer* folder = nullptr;
};

} // namespace

TEST_F(ExplorerTest, ExpandsAndCollapsesByMouseAndKeysAndFindsByTypeAhead)
{
    EXPECT_EQ(rows(tree), "Project,Audio,Midi"); // folders only, root expanded
    GTreeEntry* audio = model.find("Audio");
    // The expand box lies 19 pixels left of the entry's indentation.
    const UPoint box(GTreeViewer::depthToX(1) - 19 + 4, tree->rowToY(1) + 3 + 4);
    EXPECT_TRUE(tree->onMouseDown(box));
    EXPECT_EQ(rows(tree), "Project,Audio,Loops,Midi");
    EXPECT_TRUE(tree->onMouseDown(box));
    EXPECT_EQ(rows(tree), "Project,Audio,Midi");

    tree->selectEntry(audio, false, false);
    EXPECT_TRUE(key(tree, UKeys::kRight)); // collapsed with sub-entries: expands
    EXPECT_TRUE(audio->hasFlag(GTreeEntry::kExpanded));
    EXPECT_TRUE(key(tree, UKeys::kRight)); // expanded: steps down
    EXPECT_EQ(text(current(tree)), "Loops");
    EXPECT_TRUE(key(tree, UKeys::kLeft)); // collapsed: to the parent
    EXPECT_EQ(text(current(tree)), "Audio");
    EXPECT_TRUE(key(tree, UKeys::kLeft)); // expanded: collapses
    EXPECT_FALSE(audio->hasFlag(GTreeEntry::kExpanded));
    EXPECT_TRUE(key(tree, UKeys::kUp));
    EXPECT_TRUE(key(tree, UKeys::kUp)); // first row: stays
    EXPECT_EQ(text(current(tree)), "Project");
    EXPECT_TRUE(key(tree, UKeys::kEnd));
    EXPECT_EQ(text(current(tree)), "Midi");

    // The folder viewer lists the current folder.
    EXPECT_EQ(tree->getCurrentFolder(), model.find("Midi"));
    EXPECT_EQ(rows(folder), "Bass");
    EXPECT_STREQ(explorer->getTitleView()->getName(), "Project\\Midi");

    tree->setKeySelection(true);
    EXPECT_TRUE(key(tree, 0, 'a'));
    EXPECT_EQ(text(current(tree)), "Audio");
    EXPECT_EQ(rows(folder), "Kick,Snare,Loops");
}

TEST_F(ExplorerTest, RenamesInPlaceAndCreatesANewFolderAsOneUndoStep)
{
    GTreeEntry* midi = model.find("Midi");
    tree->selectEntry(midi, false, false);
    EXPECT_TRUE(tree->onMouseDown(on(tree, midi))); // a second click on the selected text
    ASSERT_TRUE(tree->getEditControl());
    EXPECT_EQ(tree->getEditState(), GTreeViewerBase::kRenameState);
    EXPECT_GE(tree->getEditControl()->getSize().getWidth(), 60);
    typeInEditor(tree, "Sequences");
    EXPECT_EQ(text(midi), "Sequences");
    EXPECT_EQ(tree->getEditControl(), nullptr);
    EXPECT_EQ(steps(), 0); // a rename changes the model directly

    tree->newFolder(model.find("Audio"));
    EXPECT_EQ(steps(), 1);
    GTreeEntry* created = model.find("New Folder");
    ASSERT_TRUE(created);
    EXPECT_EQ(current(tree), created);
    ASSERT_TRUE(tree->getEditControl()); // the name is open for editing
    typeInEditor(tree, "Vocals");
    EXPECT_STREQ(created->getName(), "Vocals");
    processor.undo();
    EXPECT_EQ(model.find("Vocals"), nullptr);
    processor.redo();
    EXPECT_EQ(model.find("Vocals"), created);
}

TEST_F(ExplorerTest, DragMovesAndForeignDropsInsertEachAsOneUndoStep)
{
    GTreeEntry* audio = model.find("Audio");
    GTreeEntry* midi = model.find("Midi");
    tree->selectEntry(audio, false, false);
    // Kick and Snare picked in the folder viewer, dropped on Midi in the tree viewer.
    folder->selectAll(true);
    GTreeSelection* picked = folder->getTreeSelection();
    picked->remove(model.find("Loops"));
    ASSERT_EQ(picked->countEntries(), 2);
    picked->retain(); // the package takes a reference over
    auto* pack = new UDragPack(picked, folder, 0);
    const UPoint target = on(tree, midi);
    EXPECT_TRUE(tree->canAcceptDrop(target, pack));
    EXPECT_EQ(model.informer->getHighlightEntry(), midi);
    EXPECT_TRUE(tree->onDrop(target, pack)); // from another viewer: inserted as objects
    pack->release();
    EXPECT_EQ(tree->dropResult(), 2);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(model.informer->getHighlightEntry(), nullptr);
    EXPECT_EQ(midi->countSubEntries(false), 3);
    processor.undo();
    EXPECT_EQ(midi->countSubEntries(false), 1);

    // Inside one viewer the selection moves, and a drop below the last row targets the root.
    folder->selectAll(true);
    folder->getTreeSelection()->remove(model.find("Loops"));
    folder->getTreeSelection()->retain();
    auto* own = new UDragPack(folder->getTreeSelection(), folder, 0);
    GTreeRowInfo loopsRow;
    loopsRow.entry = model.find("Loops");
    ASSERT_TRUE(folder->findRow(loopsRow));
    const UPoint onLoops(20, folder->rowToY(loopsRow.row) + 8);
    EXPECT_TRUE(folder->canAcceptDrop(onLoops, own));
    EXPECT_TRUE(folder->onDrop(onLoops, own));
    own->release();
    EXPECT_EQ(folder->dropResult(), 1);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(model.find("Loops")->countSubEntries(false), 3);
    processor.undo();
    EXPECT_EQ(audio->countSubEntries(false), 3);
    EXPECT_EQ(model.find("Kick")->getParent(), audio);
}

TEST_F(ExplorerTest, DeletingIsOneUndoStepAndSelectsTheRowNowAtThatPlace)
{
    tree->selectEntry(model.find("Audio"), false, false);
    folder->selectAll(true);
    folder->getTreeSelection()->remove(model.find("Kick"));
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Delete"));
    FMessage query(kActionQueryState);
    query.setObject("Action", action.get(), false);
    EXPECT_EQ(folder->handleMessage(query), 1);
    FMessage perform(kActionExecute);
    perform.setObject("Action", action.get(), false);
    EXPECT_EQ(folder->handleMessage(perform), 1);
    EXPECT_EQ(rows(folder), "Kick");
    EXPECT_EQ(text(current(folder)), "Kick");
    processor.undo();
    EXPECT_EQ(rows(folder), "Kick,Snare,Loops");
}

TEST_F(ExplorerTest, FolderColumnsSortAndTabMovesTheEditorFromCellToCell)
{
    tree->selectEntry(model.find("Audio"), false, false);
    UColumnList* columns = folder->getColumnList();
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->getCount(), 2);
    columns->setSortingColumn(1); // by size
    columns->flags |= UColumnList::kSortChanged;
    folder->update(columns, 0);
    columns->flags &= ~UColumnList::kSortChanged;
    EXPECT_EQ(rows(folder), "Loops,Snare,Kick"); // the folder (size 0) first
    columns->flags |= UColumnList::kSortChanged | UColumnList::kSortToggled;
    folder->update(columns, 0);
    columns->flags &= ~(UColumnList::kSortChanged | UColumnList::kSortToggled);
    EXPECT_EQ(rows(folder), "Kick,Snare,Loops");

    // Rename the first row's name, then Tab to its size, then to the next row's name.
    GTreeEntry* kick = model.find("Kick");
    GTreeRowInfo info;
    info.entry = kick;
    ASSERT_TRUE(folder->findRow(info));
    folder->showAndSelectRow(info, false);
    URect cell;
    folder->getRowRect(info, cell);
    ASSERT_TRUE(folder->startRename(kick, cell));
    EXPECT_TRUE(key(folder, UKeys::kTab));
    EXPECT_EQ(folder->getEditColumn(), 1);
    ASSERT_TRUE(folder->getEditControl());
    fCast<UTextEdit>(folder->getEditControl())->getValueObject()->setText("33");
    EXPECT_TRUE(key(folder, UKeys::kTab)); // commits the size through the informer
    EXPECT_EQ(static_cast<Item*>(kick->getDataObject())->size, 33);
    EXPECT_EQ(folder->getEditColumn(), 0);
    EXPECT_EQ(text(current(folder)), "Snare");
    EXPECT_EQ(folder->getEditState(), GTreeViewerBase::kRenameState);
    EXPECT_TRUE(key(folder, UKeys::kTab, 0, UKeyCode::kShift)); // back to Kick's size
    EXPECT_EQ(text(current(folder)), "Kick");
    EXPECT_EQ(folder->getEditColumn(), 1);
}
