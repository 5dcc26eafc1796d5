// An explorer over a small model, driven headless: expanding and collapsing by mouse and keys,
// type-ahead, renaming in place, "New Folder" with undo, moving entries by drag and taking a
// foreign drop (each one undo step), deleting, and the folder columns sorted and edited with Tab.
#include <gtest/gtest.h>

#include "../../gui/core/windowtestsupport.h"
#include "../../gui/skinned/scriptedloop.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/gtreecommand.h"
#include "frame/graphed/edit/gtreeselection.h"
#include "frame/graphed/edit/gtreeview.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/uoffscreen.h"
#include "treeexplorer.h"

// Inside the model's namespace rather than using it: in a unity batch a using-directive would
// reach the other files.
namespace treeexplorer {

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

namespace {

// What the pack's drag image was asked to do.
struct FeedbackLog : UDragFeedback {
    std::string* log;
    explicit FeedbackLog(std::string* out) : log(out) {}
    void show(UDragPack&, UView*) override { *log += "show,"; }
    void hide(UDragPack&, UView*) override { *log += "hide,"; }
    void move(UDragPack&, UView*, const UPoint&) override {}
};

std::string selected(GTreeViewerBase* viewer)
{
    std::string out;
    GTreeSelection* selection = viewer->getTreeSelection();
    for (int32_t i = 0; i < selection->countEntries(); ++i)
        out += (out.empty() ? "" : ",") + std::string(viewer->getTree()->getEntryText(selection->entryAt(i)));
    return out;
}

} // namespace

// Pressing in the folder (Kick, Snare, Loops) and moving over rows while the button is held: the
// selection follows the span from the anchor, shrinks when the pointer comes back, stays on the
// pressed row after one pass with the single-pass flag, and with Shift starts from the first
// selected row.
TEST_F(ExplorerTest, HeldMouseExtendsTheSelectionOverRows)
{
    tree->selectEntry(model.find("Audio"), false, false);
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t modifiers;
        int32_t press;
        std::vector<int32_t> moves;
        const char* expected;
        bool moved;
    };
    const Case cases[] = {
        {"down", 0, 0, 0, {1, 2}, "Kick,Snare,Loops", true},
        {"down and back", 0, 0, 0, {1, 2, 1}, "Kick,Snare", true},
        {"rubber band", GTreeViewerBase::kRubberBand, 0, 0, {1, 2}, "Kick,Snare,Loops", true},
        {"single pass", GTreeViewerBase::kSinglePass, 0, 0, {1, 2}, "Kick", false},
        {"shift from Snare", 0, UKeyCode::kShift, 2, {2, 0}, "Snare,Kick", true},
        {"no move", 0, 0, 1, {1}, "Snare", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder->selectEntry(model.find("Snare"), false, false);
        const uint32_t before = folder->getTreeFlags();
        folder->setTreeFlag(c.flags, true);
        auto at = [&](int32_t row) {
            UPoint p(20, folder->rowToY(row) + 8);
            return folder->localToScreen(p);
        };
        bool moved = false;
        {
            ScriptedLoop loop;
            loop.hold(at(c.press).x, at(c.press).y, c.modifiers);
            for (int32_t row : c.moves)
                loop.hold(at(row).x, at(row).y, c.modifiers);
            loop.release(at(c.moves.back()).x, at(c.moves.back()).y);
            moved = folder->trackClick(UPoint(20, folder->rowToY(c.press) + 8));
        }
        folder->setTreeFlag(c.flags, (before & c.flags) != 0);
        EXPECT_EQ(selected(folder), c.expected);
        EXPECT_EQ(moved, c.moved);
    }
}

// A row below jumps to the top of the folder view, a row above to its bottom, on whole steps.
TEST_F(ExplorerTest, ScrollingARowIntoViewJumpsByWholeSteps)
{
    GTreeEntry* audio = model.find("Audio");
    for (int32_t i = 0; i < 40; ++i)
        model.add(audio, ("Take " + std::to_string(i)).c_str(), i);
    tree->selectEntry(audio, false, false);
    FDependencies::flushDeferred();
    ASSERT_EQ(folder->getRowCount(), 43);
    URect visible;
    ASSERT_TRUE(folder->getVisibleRect(visible));
    ASSERT_LT(visible.getHeight(), 43 * 16);
    EXPECT_FALSE(folder->scrollRowIntoView(1)); // shown already
    EXPECT_TRUE(folder->scrollRowIntoView(20));
    FDependencies::flushDeferred();
    folder->getVisibleRect(visible);
    EXPECT_EQ(visible.top, folder->rowToY(20));
    EXPECT_TRUE(folder->scrollRowIntoView(18));
    FDependencies::flushDeferred();
    folder->getVisibleRect(visible);
    EXPECT_GE(visible.bottom, folder->rowToY(18) + 16); // shown whole, as the last row
    EXPECT_LT(visible.bottom, folder->rowToY(19) + 16);
}

// The viewer's own drag hides the pack's image while the drop target's row changes under it; a
// drag from elsewhere keeps it.
TEST_F(ExplorerTest, OwnDragHidesItsImageWhileTheTargetRowChanges)
{
    tree->selectEntry(model.find("Audio"), false, false);
    folder->selectEntry(model.find("Kick"), false, false);
    GTreeRowInfo loopsRow;
    loopsRow.entry = model.find("Loops");
    ASSERT_TRUE(folder->findRow(loopsRow));
    const UPoint onLoops(20, folder->rowToY(loopsRow.row) + 8);
    for (GTreeViewerBase* source : {static_cast<GTreeViewerBase*>(folder), static_cast<GTreeViewerBase*>(tree)}) {
        std::string log;
        folder->getTreeSelection()->retain();
        FRef<UDragPack> pack = FRef<UDragPack>::adopt(new UDragPack(folder->getTreeSelection(), source, 0));
        pack->setFeedback(new FeedbackLog(&log));
        pack->showFeedback();
        EXPECT_TRUE(folder->canAcceptDrop(onLoops, pack.get()));
        folder->clearDropFeedback(pack.get());
        model.informer->setHighlightEntry(nullptr);
        EXPECT_EQ(log, source == folder ? "show,hide,show,hide,show," : "show,");
        EXPECT_TRUE(pack->isFeedbackShown());
        pack->hideFeedback();
    }
}

} // namespace treeexplorer
