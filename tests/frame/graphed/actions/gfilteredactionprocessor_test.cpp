// Tests of the filtered view: undo and redo within the accepted actions, the change codes on both
// processors, what is passed to the inner processor, and a view made without one.
#include <gtest/gtest.h>

#include "actiontesting.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gfilteredactionprocessor.h"
#include "frame/gui/core/uctrler.h"

using namespace actiontesting;

namespace {

class GFilteredActionProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller_.setClock([this] { return now_; });
        controller_.setApplication(&application_);
        for (const char* name : {"A", "B", "C"}) {
            GAction* action = newAction(&target_, name);
            inner_->perform(action);
            action->release();
            now_ += 1000;
        }
        innerCodes_.codes.clear();
        filteredCodes_.codes.clear();
    }
    void TearDown() override
    {
        FMessenger::cancelMessages(&application_);
        controller_.setApplication(nullptr);
    }
    int32_t menuRefreshes()
    {
        FMessenger::dispatchMessages();
        const int32_t count = application_.count(static_cast<int32_t>(FMessage::hashName("UpdateEditMenus")));
        application_.seen.clear();
        return count;
    }

    int64_t now_ = 5000;
    UController controller_;
    AnsweringReceiver application_;
    std::vector<std::string> log_;
    LoggingTarget target_{"T", log_};
    FRef<GActionProcessor> inner_ = FRef<GActionProcessor>::adopt(new GActionProcessor);
    FRef<GFilteredActionProcessor> filtered_ = FRef<GFilteredActionProcessor>::adopt(new GFilteredActionProcessor(inner_.get(), new NameFilter{"A"}));
    CodeRecorder innerCodes_{inner_.get()};
    CodeRecorder filteredCodes_{filtered_.get()};
};

} // namespace

TEST_F(GFilteredActionProcessorTest, UndoAndRedoReachPastActionsTheFilterRejects)
{
    ASSERT_EQ(stackNames(inner_->getUndoStack()), "CBA");
    GAction* a = filtered_->getUndoAction();
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->getName().getText(), "A");
    menuRefreshes();

    filtered_->undo();
    EXPECT_EQ(stackNames(inner_->getUndoStack()), "CB");
    EXPECT_EQ(stackNames(inner_->getRedoStack()), "A");
    EXPECT_EQ(target_.lastAction, a);
    EXPECT_EQ(a->getRetainCount(), 1); // still one reference, now the redo stack's
    EXPECT_EQ(innerCodes_.codes, std::vector<int32_t>{1001});
    EXPECT_EQ(filteredCodes_.codes, std::vector<int32_t>{1001});
    EXPECT_EQ(menuRefreshes(), 1);

    filtered_->undo(); // nothing else passes
    EXPECT_EQ(filtered_->getUndoAction(), nullptr);
    EXPECT_EQ(filtered_->getRedoAction(), a);

    filtered_->redo();
    EXPECT_EQ(stackNames(inner_->getUndoStack()), "ACB"); // the inner order has changed
    EXPECT_EQ(innerCodes_.codes, (std::vector<int32_t>{1001, 1002}));
    EXPECT_EQ(filteredCodes_.codes, (std::vector<int32_t>{1001, 1002}));
}

TEST_F(GFilteredActionProcessorTest, ChangesOfTheInnerProcessorArePassedOnWhileEnabled)
{
    inner_->undo();
    EXPECT_EQ(filteredCodes_.codes, std::vector<int32_t>{1001});

    filtered_->setEnabled(false, true);
    EXPECT_FALSE(inner_->isEnabled()); // passed to the inner processor as well
    inner_->redo();
    EXPECT_EQ(filteredCodes_.codes, std::vector<int32_t>{1001});
    filtered_->setEnabled(true, true);
    EXPECT_EQ(filteredCodes_.codes, (std::vector<int32_t>{1001, 1}));
}

TEST_F(GFilteredActionProcessorTest, EverythingElseIsTheInnerProcessors)
{
    filtered_->setLocked(true);
    EXPECT_TRUE(inner_->isLocked());
    EXPECT_TRUE(filtered_->isLocked());
    filtered_->undo();
    EXPECT_EQ(stackNames(inner_->getUndoStack()), "CBA");
    filtered_->setLocked(false);

    // Added through the view, kept by the inner processor.
    GAction* d = newAction(&target_, "D");
    filtered_->perform(d);
    d->release();
    EXPECT_EQ(stackNames(inner_->getUndoStack()), "DCBA");
    EXPECT_EQ(filteredCodes_.codes, std::vector<int32_t>{1000});

    NameFilter findB{"B"};
    EXPECT_STREQ(filtered_->findAction(findB)->getName().getText(), "B"); // finding is not filtered
    EXPECT_EQ(filtered_->findTopLevelAction(findB), filtered_->findAction(findB));
    EXPECT_TRUE(filtered_->removeAction(filtered_->findAction(findB)));
    EXPECT_EQ(stackNames(inner_->getUndoStack()), "DCA");
    filtered_->clear();
    EXPECT_EQ(stackNames(inner_->getUndoStack()), "");

    // A macro that collects through the view remembers the view.
    FRef<GAction> macro = FRef<GAction>::adopt(new GAction("Macro", "M"));
    GActionProcessorBase::macroAction = macro.get();
    GAction* e = newAction(&target_, "E");
    filtered_->perform(e);
    e->release();
    GActionProcessorBase::macroAction = nullptr;
    EXPECT_EQ(GActionProcessorBase::macroProcessor, filtered_.get());
    GActionProcessorBase::macroProcessor = nullptr;
    EXPECT_EQ(macro->countSubActions(false), 1);
}

TEST_F(GFilteredActionProcessorTest, AViewWithoutInnerProcessorDoesNothing)
{
    FRef<CmObject> made = FRef<CmObject>::adopt(FClassRegistry::get()->createObject("GFilteredActionProcessor"));
    ASSERT_NE(made.get(), nullptr);
    auto* empty = static_cast<GFilteredActionProcessor*>(made.get());
    GAction* action = newAction(&target_, "X");
    empty->perform(action);
    empty->undo();
    empty->redo();
    empty->setLocked(true);
    NameFilter any{"X"};
    EXPECT_EQ(empty->getUndoAction(), nullptr);
    EXPECT_EQ(empty->findAction(any), nullptr);
    EXPECT_FALSE(empty->isLocked());
    EXPECT_EQ(action->getRetainCount(), 1);
    action->release();

    // A copy shares nothing; the original still holds its inner processor.
    FRef<GFilteredActionProcessor> copy = FRef<GFilteredActionProcessor>::adopt(static_cast<GFilteredActionProcessor*>(filtered_->clone()));
    EXPECT_EQ(copy->getInner(), nullptr);
    EXPECT_EQ(inner_->getRetainCount(), 2);
    filtered_.reset();
    EXPECT_EQ(inner_->getRetainCount(), 1);
    inner_->undo(); // no longer heard by the dead view
}
