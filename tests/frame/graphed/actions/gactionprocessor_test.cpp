// Tests of the undo machine: keeping, trimming, uniting against an injected clock, undo and redo
// through the targets, locking, enabling, removal, searches, macro collection, the change codes and
// the edit-menu refresh requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>

#include "actiontesting.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/core/uctrler.h"

using namespace actiontesting;

namespace {

class GActionProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller_.setClock([this] { return now_; });
        controller_.setApplication(&application_);
    }
    void TearDown() override
    {
        GActionProcessor::maxUndo = -1;
        FMessenger::cancelMessages(&application_);
        controller_.setApplication(nullptr);
    }

    // A new action for the target (one reference for the caller), named as given.
    static GAction* makeAction(CmObject* target, const char* name)
    {
        auto* action = new GAction("Edit", name);
        action->setTarget(target);
        return action;
    }
    // Performs a new action through the processor and hands the processor the only reference.
    GAction* performNew(const char* name, CmObject* target = nullptr)
    {
        GAction* action = makeAction(target ? target : &target_, name);
        processor_->perform(action);
        action->release();
        return action;
    }
    static std::string names(CmStack& stack) { return stackNames(stack); }
    // How many refresh requests reached the application since the last call.
    int32_t menuRefreshes()
    {
        FMessenger::dispatchMessages();
        const int32_t count = application_.count(static_cast<int32_t>(FMessage::hashName("UpdateEditMenus")));
        application_.seen.clear();
        return count;
    }

    int64_t now_ = 10000;
    UController controller_;
    AnsweringReceiver application_;
    std::vector<std::string> log_;
    LoggingTarget target_{"T", log_};
    FRef<GActionProcessor> processor_ = FRef<GActionProcessor>::adopt(new GActionProcessor);
    CodeRecorder codes_{processor_.get()};
};

} // namespace

TEST_F(GActionProcessorTest, UndoAndRedoGoThroughTheTargetAndBetweenTheStacks)
{
    GAction* first = performNew("A");
    GAction* second = performNew("B");
    EXPECT_EQ(processor_->getUndoAction(), second);
    EXPECT_EQ(processor_->getRedoAction(), nullptr);

    processor_->undo();
    EXPECT_EQ(target_.lastAction, second);
    processor_->undo();
    processor_->undo(); // empty: nothing, nothing announced
    EXPECT_EQ(processor_->getRedoAction(), first);
    processor_->redo();
    EXPECT_EQ(target_.lastAction, first);

    const std::vector<std::string> expected{"T do", "T do", "T undo", "T undo", "T redo"};
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(names(processor_->getUndoStack()), "A");
    EXPECT_EQ(names(processor_->getRedoStack()), "B");
    const std::vector<int32_t> changes{1000, 1000, 1001, 1001, 1002};
    EXPECT_EQ(codes_.codes, changes);
    EXPECT_EQ(menuRefreshes(), 1); // five requests collapse into one
}

TEST_F(GActionProcessorTest, ActionsThatCannotBeUndoneAreNotKept)
{
    LoggingTarget refusing("R", log_, false);
    FRef<GAction> action = FRef<GAction>::adopt(makeAction(&refusing, "A"));
    processor_->perform(action.get());
    processor_->perform(nullptr);
    processor_->addAction(nullptr);
    EXPECT_EQ(processor_->getUndoAction(), nullptr);
    EXPECT_EQ(action->getRetainCount(), 1);
    EXPECT_TRUE(codes_.codes.empty());
}

TEST_F(GActionProcessorTest, ANewActionClearsTheRedoStack)
{
    performNew("A");
    performNew("B");
    processor_->undo();
    processor_->redo(); // undo then redo keeps the history
    processor_->undo();
    EXPECT_EQ(names(processor_->getRedoStack()), "B");
    now_ += 1000;
    performNew("C");
    EXPECT_EQ(names(processor_->getUndoStack()), "CA");
    EXPECT_EQ(names(processor_->getRedoStack()), "");
}

TEST_F(GActionProcessorTest, TheUndoStackIsTrimmedToTheLimit)
{
    struct Case {
        int32_t maxUndo;
        const char* kept;
    };
    for (const Case& test : {Case{3, "EDC"}, Case{-1, "EDCBA"}, Case{0, ""}, Case{1, "E"}}) {
        SCOPED_TRACE(test.maxUndo);
        processor_->clear();
        codes_.codes.clear();
        GActionProcessor::maxUndo = test.maxUndo;
        std::deque<FRef<GAction>> held;
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            GAction* action = makeAction(&target_, name);
            held.push_back(FRef<GAction>::retain(action)); // one reference stays here to watch the processor's
            processor_->perform(action);
            action->release();
        }
        EXPECT_EQ(names(processor_->getUndoStack()), test.kept);
        for (const auto& action : held) {
            const bool kept = std::string(test.kept).find(action->getName().getText()) != std::string::npos;
            EXPECT_EQ(action->getRetainCount(), kept ? 2 : 1) << action->getName().getText();
        }
        EXPECT_EQ(codes_.codes, std::vector<int32_t>(5, 1000)); // announced even when nothing is kept
    }
}

TEST_F(GActionProcessorTest, RedoRestoresBeyondTheLimit)
{
    GActionProcessor::maxUndo = 2;
    performNew("A");
    performNew("B");
    processor_->undo();
    now_ += 1000;
    performNew("C");
    processor_->undo();
    processor_->undo();
    processor_->redo();
    processor_->redo();
    EXPECT_EQ(names(processor_->getUndoStack()), "CA");
}

TEST_F(GActionProcessorTest, ActionsCloseInTimeAreUnitedWhenTheTargetAgrees)
{
    struct Case {
        int64_t start;
        int64_t gap;
        int32_t answer;
        const char* undoStack;
    };
    const Case cases[] = {
        {10000, 500, 1, "A"},
        {10000, 799, 1, "A"},
        {10000, 800, 1, "BA"},
        {10000, 5000, 1, "BA"},
        {10000, 500, 0, "BA"},  // the target declines
        {10000, 500, 2, "BA"},  // only exactly 1 counts
        {0xffffff00, 0x200, 1, "A"}, // the tick count wraps in between
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.start << "+" << test.gap << " answer " << test.answer);
        FRef<GActionProcessor> processor = FRef<GActionProcessor>::adopt(new GActionProcessor);
        CodeRecorder codes(processor.get());
        LoggingTarget target("T", log_);
        target.uniteAnswer = test.answer;
        now_ = test.start;
        GAction* first = makeAction(&target, "A");
        processor->perform(first);
        first->release();
        processor->undo();
        processor->redo();
        processor->undo();
        GAction* redone = processor->getRedoAction();
        processor->redo(); // the redo stack is empty again; add one to watch it stay
        GAction* extra = makeAction(&target, "X");
        extra->setReversible(true);
        processor->getRedoStack().push(extra);
        codes.codes.clear();

        now_ = test.start + test.gap;
        GAction* second = makeAction(&target, "B");
        processor->perform(second);
        second->release();
        const bool united = std::string(test.undoStack) == "A";
        EXPECT_EQ(names(processor->getUndoStack()), test.undoStack);
        EXPECT_EQ(target.lastPrevious, united || test.answer != 1 ? redone : nullptr);
        EXPECT_EQ(codes.codes, united ? std::vector<int32_t>{} : std::vector<int32_t>{1000});
        EXPECT_EQ(names(processor->getRedoStack()), united ? "X" : "");
    }
}

TEST_F(GActionProcessorTest, TheUniteWindowRunsFromTheLastUnion)
{
    target_.uniteAnswer = 1;
    for (int i = 0; i < 5; ++i) {
        performNew("A");
        now_ += 600; // each 600 ms after the previous, 2400 ms after the first
    }
    EXPECT_EQ(names(processor_->getUndoStack()), "A");
    EXPECT_EQ(target_.uniteRequests, 4);
    EXPECT_EQ(processor_->getLastAddTime(), 10000 + 4 * 600);
}

TEST_F(GActionProcessorTest, OnlyPlainTargetedActionsAreOfferedForUniting)
{
    target_.uniteAnswer = 1;
    performNew("A");

    // Without a target: reversible through a sub-action.
    GAction* withoutTarget = makeAction(nullptr, "B");
    withoutTarget->addSubAction(makeAction(&target_, "B1"));
    processor_->perform(withoutTarget);
    withoutTarget->release();

    // With a target and a sub-action.
    GAction* withSubs = makeAction(&target_, "C");
    withSubs->addSubAction(makeAction(&target_, "C1"));
    processor_->perform(withSubs);
    withSubs->release();

    EXPECT_EQ(target_.uniteRequests, 0);
    EXPECT_EQ(names(processor_->getUndoStack()), "CBA");
}

TEST_F(GActionProcessorTest, LocksNestAndStopUndoAndRedo)
{
    performNew("A");
    performNew("B");
    processor_->undo();
    menuRefreshes();
    codes_.codes.clear();

    processor_->setLocked(true);
    EXPECT_EQ(menuRefreshes(), 1);
    processor_->setLocked(true);
    processor_->setLocked(false);
    EXPECT_EQ(menuRefreshes(), 0);
    EXPECT_TRUE(processor_->isLocked());
    processor_->undo();
    processor_->redo();
    EXPECT_EQ(names(processor_->getUndoStack()), "A");
    EXPECT_EQ(names(processor_->getRedoStack()), "B");
    EXPECT_TRUE(codes_.codes.empty());

    now_ += 1000;
    performNew("C"); // adding works while locked
    EXPECT_EQ(names(processor_->getUndoStack()), "CA");
    menuRefreshes();

    processor_->setLocked(false);
    EXPECT_FALSE(processor_->isLocked());
    EXPECT_EQ(menuRefreshes(), 1);
    processor_->undo();
    EXPECT_EQ(names(processor_->getUndoStack()), "A");
}

TEST_F(GActionProcessorTest, ADisabledProcessorStillAnnouncesButDoesNotRefresh)
{
    processor_->setEnabled(false, true);
    performNew("A");
    processor_->undo();
    processor_->redo();
    EXPECT_EQ(menuRefreshes(), 0);
    EXPECT_EQ(codes_.codes, (std::vector<int32_t>{1000, 1001, 1002}));

    codes_.codes.clear();
    processor_->setEnabled(true, false);
    EXPECT_EQ(menuRefreshes(), 0);
    processor_->setEnabled(false, true);
    processor_->setEnabled(true, true);
    processor_->setEnabled(true, true); // unchanged: nothing
    EXPECT_EQ(menuRefreshes(), 1);
    EXPECT_EQ(codes_.codes, (std::vector<int32_t>{1, 1}));
}

TEST_F(GActionProcessorTest, ClearEmptiesBothStacksAndSays1003)
{
    FRef<GAction> kept = FRef<GAction>::adopt(makeAction(&target_, "A"));
    processor_->perform(kept.get());
    performNew("B");
    processor_->undo();
    menuRefreshes();
    codes_.codes.clear();
    processor_->clear();
    EXPECT_EQ(processor_->getUndoAction(), nullptr);
    EXPECT_EQ(processor_->getRedoAction(), nullptr);
    EXPECT_EQ(kept->getRetainCount(), 1);
    EXPECT_EQ(codes_.codes, std::vector<int32_t>{1003});
    EXPECT_EQ(menuRefreshes(), 0);
}

TEST_F(GActionProcessorTest, RemovingByTargetAndByAction)
{
    std::vector<std::string> log;
    LoggingTarget other("O", log);
    performNew("A");
    GAction* parent = makeAction(nullptr, "P"); // no target of its own
    auto* child = makeAction(&other, "Child");
    parent->addSubAction(child);
    processor_->perform(parent);
    parent->release();
    now_ += 1000;
    performNew("B", &other);
    processor_->undo();
    codes_.codes.clear();

    // Searches: a matching sub-action, and its top-level action.
    NameFilter findChild{"Child"};
    EXPECT_EQ(processor_->findAction(findChild), child);
    EXPECT_EQ(processor_->findTopLevelAction(findChild), parent);
    NameFilter findB{"B"};
    EXPECT_STREQ(processor_->findAction(findB)->getName().getText(), "B"); // found on the redo stack
    NameFilter findNothing{"Z"};
    EXPECT_EQ(processor_->findAction(findNothing), nullptr);

    // The child goes, and its parent with it, left without any target.
    EXPECT_TRUE(processor_->removeAction(child));
    EXPECT_EQ(names(processor_->getUndoStack()), "A");
    FRef<GAction> stranger = FRef<GAction>::adopt(makeAction(&other, "S"));
    EXPECT_FALSE(processor_->removeAction(stranger.get()));
    EXPECT_EQ(codes_.codes, std::vector<int32_t>{1});

    EXPECT_TRUE(processor_->removeActionsOf(&other));
    EXPECT_EQ(names(processor_->getRedoStack()), "");
    EXPECT_EQ(names(processor_->getUndoStack()), "A");
    EXPECT_EQ(codes_.codes, (std::vector<int32_t>{1, 1}));
    EXPECT_TRUE(processor_->removeActionsOf(&other)); // nothing left: true, nothing announced
    EXPECT_EQ(codes_.codes.size(), 2u);
}

TEST_F(GActionProcessorTest, AMacroCollectsEveryKeptActionAsOneStep)
{
    FRef<GActionProcessor> other = FRef<GActionProcessor>::adopt(new GActionProcessor);
    FRef<GAction> macro = FRef<GAction>::adopt(new GAction("Macro", "Steps"));
    GActionProcessorBase::macroAction = macro.get();
    performNew("A");
    GAction* second = makeAction(&target_, "B");
    other->perform(second);
    second->release();
    GActionProcessorBase::macroAction = nullptr;

    EXPECT_EQ(GActionProcessorBase::macroProcessor, processor_.get()); // the first to receive one
    EXPECT_EQ(macro->countSubActions(false), 2);
    EXPECT_EQ(processor_->getUndoAction(), nullptr);
    EXPECT_EQ(other->getUndoAction(), nullptr);
    EXPECT_TRUE(codes_.codes.empty());

    // At the end the macro's action becomes one undo step; undoing it undoes both, last first.
    macro->setReversible(true);
    GActionProcessorBase::macroProcessor->addAction(macro.get());
    GActionProcessorBase::macroProcessor = nullptr;
    log_.clear();
    processor_->undo();
    EXPECT_EQ(log_, (std::vector<std::string>{"T undo", "T undo"}));
    EXPECT_EQ(static_cast<GAction*>(macro->getSubActions().at(0))->getName().compare("A"), 0);
}

TEST_F(GActionProcessorTest, CopiesHoldTheirOwnHistory)
{
    performNew("A");
    performNew("B");
    processor_->undo();
    processor_->setLocked(true);
    FRef<GActionProcessor> copy = FRef<GActionProcessor>::adopt(static_cast<GActionProcessor*>(processor_->clone()));
    processor_->setLocked(false);
    EXPECT_EQ(copy->getRetainCount(), 1);
    EXPECT_TRUE(copy->isLocked());
    EXPECT_EQ(names(copy->getUndoStack()), "A");
    EXPECT_EQ(names(copy->getRedoStack()), "B");
    EXPECT_NE(copy->getUndoAction(), processor_->getUndoAction());
    EXPECT_EQ(copy->getLastAddTime(), processor_->getLastAddTime());
    processor_->clear();
    EXPECT_EQ(copy->getUndoAction()->getTarget(), &target_);
}

TEST_F(GActionProcessorTest, ADyingProcessorLeavesNoPointerBehind)
{
    auto* processor = new GActionProcessor;
    GActionProcessorBase::applicationProcessor = processor;
    GActionProcessorBase::macroProcessor = processor;
    processor->setLocked(true); // queues a refresh request for the application
    auto* message = new FMessage("Pending");
    FMessenger::postMessage(processor, message);
    EXPECT_TRUE(FMessenger::hasPending(processor));
    processor->release();
    EXPECT_EQ(GActionProcessorBase::applicationProcessor, nullptr);
    EXPECT_EQ(GActionProcessorBase::macroProcessor, nullptr);
    EXPECT_FALSE(FMessenger::hasPending(processor));
}

TEST_F(GActionProcessorTest, TheTargetHearsTheMessageNumbers)
{
    AnsweringReceiver target;
    GAction* action = makeAction(&target, "A");
    action->setReversible(true); // done elsewhere already, as recorded edits are
    processor_->perform(action);
    action->release();
    processor_->undo();
    processor_->redo();
    EXPECT_EQ(target.seen, (std::vector<int32_t>{2002, 2003, 2004}));
}
