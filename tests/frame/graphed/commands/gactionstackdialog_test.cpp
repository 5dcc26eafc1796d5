// The edit history window: rows over the redo and undo stacks, the dividing line moved by keys with
// undo and redo on the way, clamping, and clicks in an empty list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/graphed/actions/actiontesting.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/commands/gactionstackdialog.h"
#include "frame/gui/core/framelayertestsupport.h"

using ActionStackDialogTexts = std::vector<std::string>;

namespace {
constexpr uint8_t kEnd = 9, kHome = 10, kUp = 12, kDown = 14;

class EditHistory : public FrameOnLayerTest {
protected:
    EditHistory() : FrameOnLayerTest("EditHistoryTests") {}
    void SetUp() override
    {
        FrameOnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        processor = new GActionProcessor;
        GActionProcessor::maxUndo = -1;
    }
    void TearDown() override
    {
        if (dialog)
            dialog->release();
        processor->release();
        FrameOnLayerTest::TearDown();
    }
    // Performs A..E (each far enough apart not to be united), then undoes the last two: undo stack
    // C, B, A and redo stack D, E from the top.
    void fill()
    {
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            GAction* action = actiontesting::newAction(&target, name);
            action->setTitle(name);
            processor->perform(action);
            action->release();
        }
        processor->undo();
        processor->undo();
    }
    void open()
    {
        dialog = new GActionStackDialog(processor, &processor->getUndoStack(), &processor->getRedoStack());
        dialog->show();
        def = dialog->getStackView()->getDef();
        list = dialog->getStackView()->getList();
    }
    ActionStackDialogTexts rows() const
    {
        ActionStackDialogTexts texts;
        for (int32_t i = 0; i < def->countRows(); ++i)
            texts.emplace_back(def->getRowText(i));
        return texts;
    }
    void key(uint8_t code) { list->onKeyDown(UKeyCode{0, code, 0}); }

    std::vector<std::string> log;
    actiontesting::LoggingTarget target{"doc", log};
    GActionProcessor* processor = nullptr;
    GActionStackDialog* dialog = nullptr;
    GActionStackDef* def = nullptr;
    UStackView* list = nullptr;
};
} // namespace

TEST_F(EditHistory, RowsShowRedoBottomFirstThenUndoTopFirst)
{
    fill();
    open();
    EXPECT_EQ(rows(), (ActionStackDialogTexts{"E", "D", "C", "B", "A"}));
    EXPECT_EQ(def->getPosition(), 1);
    EXPECT_EQ(list->countRows(), 5);
}

TEST_F(EditHistory, KeysMoveTheLineUndoingAndRedoingOnTheWay)
{
    fill();
    open();
    log.clear();
    key(kDown);
    EXPECT_EQ(def->getPosition(), 2);
    EXPECT_EQ(processor->getUndoAction()->getTitle().compare("B"), 0);
    EXPECT_EQ(rows(), (ActionStackDialogTexts{"E", "D", "C", "B", "A"})); // the rows keep their actions
    key(kHome);
    EXPECT_EQ(def->getPosition(), -1);
    EXPECT_EQ(processor->getRedoAction(), nullptr);
    EXPECT_EQ(processor->getUndoAction()->getTitle().compare("E"), 0);
    key(kEnd);
    EXPECT_EQ(def->getPosition(), 4);
    EXPECT_EQ(processor->getUndoAction(), nullptr);
    key(kUp);
    EXPECT_EQ(def->getPosition(), 3);
    EXPECT_EQ(processor->getUndoAction()->getTitle().compare("A"), 0);
    // Page keys stop at the ends.
    key(UKeyCode::kPageUp);
    EXPECT_EQ(def->getPosition(), -1);
    key(UKeyCode::kPageDown);
    EXPECT_EQ(def->getPosition(), 4);
    EXPECT_EQ(processor->getUndoStack().getCount(), 0);
    EXPECT_EQ(processor->getRedoStack().getCount(), 5);
    EXPECT_FALSE(list->onKeyDown(UKeyCode{'x', 0, 0}));
}

TEST_F(EditHistory, EmptyStacksOpenNothingAndAnEmptyListTakesClicksQuietly)
{
    processor->showHistory(); // returns at once: no window
    EXPECT_EQ(UDesktop::get()->getFrontModalWindow(), nullptr);
    open();
    EXPECT_EQ(def->countRows(), 0);
    EXPECT_EQ(def->getPosition(), -1);
    URect clip = list->getClipView()->getSize();
    EXPECT_TRUE(list->onMouseDown(UPoint(clip.left + 5, clip.top + 5)));
    key(kEnd);
    EXPECT_EQ(def->getPosition(), -1);
}

TEST_F(EditHistory, APressMovesTheLineToTheNearestRowBoundary)
{
    fill();
    open();
    list->setRowHeight(16);
    UView* client = list->getClient();
    struct Case {
        int32_t y;        // in the list's client
        int32_t position; // the line after the press
        const char* nextUndo;
    };
    const Case cases[] = {
        {4 * 16 + 3, 3, "A"},  // near the top of row 4: the line goes above it, C and B undone
        {4 * 16 + 13, 4, ""},  // near its bottom: everything undone
        {0 * 16 + 2, -1, "E"}, // the top: everything redone
    };
    for (const Case& c : cases) {
        UPoint screen(10, c.y);
        client->localToScreen(screen);
        controller.setMouseState(screen, 0); // released at once: one step of the drag
        list->onMouseDown(client->localToOther(UPoint(10, c.y), list));
        EXPECT_EQ(def->getPosition(), c.position) << c.y;
        GAction* next = processor->getUndoAction();
        EXPECT_EQ(std::string(next ? next->getTitle().getText() : ""), c.nextUndo) << c.y;
    }
}
