// The finder dialog run modally: "Accept" answers the selected result once one exists, and "Close"
// during a threaded search stops it, waits for it and answers nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/cmobjectfilter.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/ufinder.h"
#include "frame/gui/controls/ufinderview.h"
#include "frame/gui/controls/ufinderwindow.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/udesktop.h"
#include "frame/values/uvalue.h"
#include "scripteddialog.h"
#include "support/testlabels.h"

namespace {

// Candidates "take 0" to "take n-1", each after a pause.
class TakeFinder : public UFinder {
public:
    TakeFinder(int count, int pauseMs) : count_(count), pauseMs_(pauseMs) {}
    ~TakeFinder() override
    {
        for (CmString* text : made_)
            text->release();
    }
    void beginSearch(CmObjectFilter*) override { next_ = 0; }
    CmObject* nextCandidate() override
    {
        if (pauseMs_)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
        if (next_ >= count_)
            return nullptr;
        made_.push_back(new CmString(("take " + std::to_string(next_++)).c_str()));
        return made_.back();
    }
    const char* getResultText(CmObject* result) override { return static_cast<CmString*>(result)->getText(); }

private:
    int count_;
    int pauseMs_;
    int next_ = 0;
    std::vector<CmString*> made_;
};

class AllFilter : public CmObjectFilter {
public:
    bool matches(CmObject*) override { return true; }
    const char* getName() override { return "All"; }
    UView* createEditor() override { return nullptr; }
};

class FinderDialogTest : public ScriptedDialogTest {
protected:
    FinderDialogTest() : ScriptedDialogTest("Finder Dialog Tests") {}
    static UFinderDialog* front()
    {
        UWindow* modal = UDesktop::get()->getFrontModalWindow();
        return modal && modal->isKindOf("UFinderDialog") ? static_cast<UFinderDialog*>(modal) : nullptr;
    }
    static void press(UTextButton* button) { button->getValueObject()->setUserValue(1); }
};

OXBEAM_TEST_LABEL(threaded, "FinderDialogTest.*");
TEST_F(FinderDialogTest, AcceptAnswersTheSelectedResult)
{
    auto finder = FRef<TakeFinder>::adopt(new TakeFinder(5, 0));
    finder->addFilter(new AllFilter);
    bool acceptWasDisabled = false;
    step([&] {
        ASSERT_NE(front(), nullptr);
        acceptWasDisabled = !front()->getAcceptButton()->isEnabled();
        press(front()->getPanel()->getStartButton()); // searches here, on the main thread
    });
    step([&] { front()->getPanel()->getResultList()->selectRow(2); });
    step([&] { press(front()->getAcceptButton()); });
    CmObject* result = finder->runDialog("Find", UFinderView::kDoubleClickAccepts | UFinderView::kStatusLine);
    EXPECT_TRUE(acceptWasDisabled) << "nothing to accept before the first result";
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(static_cast<CmString*>(result)->getText(), "take 2");
}

TEST_F(FinderDialogTest, CloseDuringAThreadedSearchStopsItAndAnswersNothing)
{
    auto finder = FRef<TakeFinder>::adopt(new TakeFinder(100000, 1));
    finder->addFilter(new AllFilter);
    bool runningWhenClosed = false;
    step([&] { press(front()->getPanel()->getStartButton()); });
    step([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    step([&] {
        runningWhenClosed = front()->getPanel()->isRunning();
        press(front()->getCloseButton());
    });
    CmObject* result = finder->runDialog("Find", 26);
    EXPECT_TRUE(finder->isThreaded());
    EXPECT_TRUE(runningWhenClosed);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(finder->getView(), nullptr) << "the dialog and its panel are gone, the thread with them";
}

} // namespace
