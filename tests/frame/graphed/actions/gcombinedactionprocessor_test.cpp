// Tests of the combined processor: the turn order of its members through undo and redo, where new
// actions go, and what is passed to every member.
#include <gtest/gtest.h>

#include "actiontesting.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gcombinedactionprocessor.h"
#include "frame/graphed/actions/gfilteredactionprocessor.h"
#include "frame/gui/core/uctrler.h"

using namespace actiontesting;

namespace {

class GCombinedActionProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller_.setClock([this] { return now_; });
        combined_->addProcessor(p_.get());
        combined_->addProcessor(q_.get());
        combined_->addProcessor(q_.get()); // joined once only
    }

    // Performs a new action through the processor, a second after the previous one.
    void add(GActionProcessorBase* processor, const char* name)
    {
        now_ += 1000;
        GAction* action = newAction(&target_, name);
        processor->perform(action);
        action->release();
    }
    const char* undoName() { return combined_->getUndoAction() ? combined_->getUndoAction()->getName().getText() : ""; }

    int64_t now_ = 0;
    UController controller_;
    std::vector<std::string> log_;
    LoggingTarget target_{"T", log_};
    FRef<GActionProcessor> p_ = FRef<GActionProcessor>::adopt(new GActionProcessor);
    FRef<GActionProcessor> q_ = FRef<GActionProcessor>::adopt(new GActionProcessor);
    FRef<GCombinedActionProcessor> combined_ = FRef<GCombinedActionProcessor>::adopt(new GCombinedActionProcessor);
};

} // namespace

TEST_F(GCombinedActionProcessorTest, UndoTakesBackTheMostRecentActionOfAnyMember)
{
    EXPECT_EQ(combined_->getMembers().getCount(), 2);
    add(p_.get(), "1");
    add(q_.get(), "2");
    add(p_.get(), "3");

    std::string undone;
    for (int i = 0; i < 4; ++i) { // the fourth finds nothing
        undone += undoName();
        combined_->undo();
    }
    EXPECT_EQ(undone, "321");
    EXPECT_EQ(stackNames(p_->getRedoStack()), "13");
    EXPECT_EQ(stackNames(q_->getRedoStack()), "2");

    combined_->redo();
    combined_->redo();
    EXPECT_EQ(stackNames(p_->getUndoStack()), "1");
    EXPECT_EQ(stackNames(q_->getUndoStack()), "2");
    EXPECT_STREQ(combined_->getRedoAction()->getName().getText(), "3");

    // A new action empties the redo order: the member's own redo stack went too.
    add(q_.get(), "4");
    EXPECT_EQ(combined_->getRedoAction(), nullptr);
    combined_->redo();
    EXPECT_EQ(stackNames(p_->getRedoStack()), "3"); // left alone in its member
    EXPECT_STREQ(undoName(), "4");
}

TEST_F(GCombinedActionProcessorTest, NewActionsGoToThePrimaryOrTheApplicationProcessor)
{
    FRef<GActionProcessor> application = FRef<GActionProcessor>::adopt(new GActionProcessor);
    GActionProcessorBase::applicationProcessor = application.get();
    add(combined_.get(), "1");
    EXPECT_EQ(stackNames(application->getUndoStack()), "1");
    EXPECT_EQ(combined_->getUndoAction(), nullptr); // not a member: the order never heard of it

    FRef<GActionProcessor> stranger = FRef<GActionProcessor>::adopt(new GActionProcessor);
    combined_->setPrimary(stranger.get()); // not a member: refused
    EXPECT_EQ(combined_->getPrimary(), nullptr);
    combined_->setPrimary(q_.get());
    add(combined_.get(), "2");
    EXPECT_EQ(stackNames(q_->getUndoStack()), "2");
    EXPECT_STREQ(undoName(), "2");
    GActionProcessorBase::applicationProcessor = nullptr;
}

TEST_F(GCombinedActionProcessorTest, HistoryFromBeforeJoiningIsNotReached)
{
    FRef<GActionProcessor> late = FRef<GActionProcessor>::adopt(new GActionProcessor);
    add(late.get(), "0");
    combined_->addProcessor(late.get());
    combined_->undo();
    EXPECT_EQ(stackNames(late->getUndoStack()), "0");
}

TEST_F(GCombinedActionProcessorTest, EverythingElseGoesToEveryMember)
{
    add(p_.get(), "1");
    add(q_.get(), "2");

    combined_->setLocked(true);
    EXPECT_TRUE(p_->isLocked());
    EXPECT_TRUE(q_->isLocked());
    q_->setLocked(false);
    EXPECT_TRUE(combined_->isLocked()); // any member
    p_->setLocked(false);
    EXPECT_FALSE(combined_->isLocked());

    NameFilter findOne{"1"}, findTwo{"2"};
    EXPECT_STREQ(combined_->findAction(findTwo)->getName().getText(), "2");
    EXPECT_STREQ(combined_->findTopLevelAction(findOne)->getName().getText(), "1");
    EXPECT_TRUE(combined_->removeAction(combined_->findAction(findOne)));
    EXPECT_EQ(stackNames(p_->getUndoStack()), "");

    combined_->setEnabled(false, false);
    EXPECT_FALSE(p_->isEnabled());
    EXPECT_FALSE(combined_->isEnabled());
    combined_->setEnabled(true, false);

    // Removal by target reaches every member, not only the first that had something to remove.
    add(p_.get(), "4");
    EXPECT_TRUE(combined_->removeActionsOf(&target_));
    EXPECT_EQ(stackNames(p_->getUndoStack()), "");
    EXPECT_EQ(stackNames(q_->getUndoStack()), "");
    add(p_.get(), "3");
    combined_->clear();
    EXPECT_EQ(combined_->getUndoAction(), nullptr);
    EXPECT_EQ(stackNames(p_->getUndoStack()), "");
}

TEST_F(GCombinedActionProcessorTest, AFilteredViewAsSecondMember)
{
    // An editor's own processor as primary, and the part of a project's history that it cares for.
    FRef<GActionProcessor> project = FRef<GActionProcessor>::adopt(new GActionProcessor);
    FRef<GActionProcessor> own = FRef<GActionProcessor>::adopt(new GActionProcessor);
    FRef<GFilteredActionProcessor> view = FRef<GFilteredActionProcessor>::adopt(new GFilteredActionProcessor(project.get(), new NameFilter{"P1", "P2"}));
    FRef<GCombinedActionProcessor> editor = FRef<GCombinedActionProcessor>::adopt(new GCombinedActionProcessor);
    editor->addProcessor(own.get());
    editor->addProcessor(view.get());
    editor->setPrimary(own.get());

    add(project.get(), "P1");
    add(editor.get(), "E1");
    add(project.get(), "X");
    add(project.get(), "P2");

    std::string undone;
    for (int i = 0; i < 3; ++i) {
        undone += editor->getUndoAction()->getName().getText();
        undone += ' ';
        editor->undo();
    }
    // The view took a turn for every change of the project, X included; on its turns it undoes
    // within what it accepts.
    EXPECT_EQ(undone, "P2 P1 E1 ");
    EXPECT_EQ(stackNames(project->getUndoStack()), "X");
    EXPECT_EQ(stackNames(own->getRedoStack()), "E1");
}

TEST_F(GCombinedActionProcessorTest, ACopySharesTheMembersWithoutListening)
{
    add(p_.get(), "1");
    FRef<GCombinedActionProcessor> copy = FRef<GCombinedActionProcessor>::adopt(static_cast<GCombinedActionProcessor*>(combined_->clone()));
    EXPECT_EQ(p_->getRetainCount(), 3);
    EXPECT_STREQ(copy->getUndoAction()->getName().getText(), "1");
    add(q_.get(), "2");
    EXPECT_STREQ(copy->getUndoAction()->getName().getText(), "1"); // it did not hear the change
    copy.reset();
    combined_.reset();
    EXPECT_EQ(p_->getRetainCount(), 1);
}
