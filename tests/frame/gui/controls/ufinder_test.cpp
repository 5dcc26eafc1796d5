// The finder: wildcard patterns, the search loop on the main thread, the search on the finder
// thread reporting through posted messages, stopping, and closing a panel or window while the
// search thread runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/cmobjectfilter.h"
#include "frame/gui/controls/cmregularexpression.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/ufinder.h"
#include "frame/gui/controls/ufinderview.h"
#include "frame/gui/controls/ufinderwindow.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/windowtestsupport.h"
#include "frame/values/uvalue.h"
#include "support/testlabels.h"

namespace {

TEST(CmRegularExpression, MatchesWildcardsAndPlainPatterns)
{
    struct Case {
        const char* pattern;
        bool caseSensitive;
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"a?c", true, "ac", true},       {"a?c", true, "abc", true},     {"a?c", true, "abbc", false},
        {"*", true, "", true},           {"*", true, "anything", true},  {"a*", true, "a", true},
        {"a*", true, "abc", true},       {"a*b", true, "ab", true},      {"a*b", true, "axyb", true},
        {"a*b", true, "axy", false},     {"a**b", true, "a**b", true},   {"a**b", true, "axb", false},
        {"\\**", true, "*", true},       {"\\**", true, "*abc", true},   {"\\**", true, "abc", false},
        {"", true, "", true},            {"", true, "a", false},         {"ABC?", false, "abc", true},
        {"ABC?", false, "abcd", true},   {"ABC?", true, "abcd", false},  {"a*?", true, "a", false},
        {"*mix*", false, "Final Mix.wav", true}, {"*mix*", true, "Final Mix.wav", false},
        {"*a?c*", true, "xacy", true},   {"a\\", true, "a\\", true},     {"a\\", true, "a", false},
        {"A**", false, "a**", true},
    };
    for (const Case& c : cases) {
        CmRegularExpression pattern(c.pattern, c.caseSensitive);
        EXPECT_EQ(pattern.matches(c.text), c.expected) << "'" << c.pattern << "' on '" << c.text << "'";
    }
    EXPECT_FALSE(CmRegularExpression::isWildcardPattern("a**"));
    EXPECT_TRUE(CmRegularExpression::isWildcardPattern("a\\**"));
    // Many stars on a long text stay quick: positions already tried are not tried again.
    CmRegularExpression stars("*a*a*a*a*a*a*a*a*a*a*b", true);
    EXPECT_FALSE(stars.matches(std::string(4000, 'a').c_str()));
}

// Candidates from a list of texts; optionally slow, to give a stop or a close time to arrive.
class TextFinder : public UFinder {
public:
    explicit TextFinder(std::vector<std::string> texts, int32_t pauseMs = 0)
        : texts_(std::move(texts)), pauseMs_(pauseMs)
    {
    }
    ~TextFinder() override
    {
        for (CmString* text : made_)
            text->release();
    }
    void beginSearch(CmObjectFilter*) override { next_ = 0; }
    CmObject* nextCandidate() override
    {
        if (pauseMs_ > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
        if (next_ >= texts_.size())
            return nullptr;
        made_.push_back(new CmString(texts_[next_++].c_str()));
        offered.fetch_add(1);
        return made_.back();
    }
    const char* getResultText(CmObject* result) override { return static_cast<CmString*>(result)->getText(); }
    std::atomic<int> offered{0};

private:
    std::vector<std::string> texts_;
    std::vector<CmString*> made_;
    size_t next_ = 0;
    int32_t pauseMs_;
};

// Accepts texts that contain a fragment; may ask its finder to stop at the nth candidate.
class ContainsFilter : public CmObjectFilter {
public:
    ContainsFilter(const char* fragment, UFinder* stopper = nullptr, int stopAt = 0)
        : fragment_(fragment), stopper_(stopper), stopAt_(stopAt)
    {
    }
    bool matches(CmObject* candidate) override
    {
        if (stopper_ && ++seen_ == stopAt_)
            stopper_->requestStop();
        return std::string(static_cast<CmString*>(candidate)->getText()).find(fragment_) != std::string::npos;
    }
    const char* getName() override { return "Contains"; }
    UView* createEditor() override { return nullptr; }
    void applyEditor(UView*, bool finished) override { (finished ? unlocked : locked)++; }
    int locked = 0;
    int unlocked = 0;

private:
    std::string fragment_;
    UFinder* stopper_;
    int stopAt_;
    int seen_ = 0;
};

std::vector<std::string> texts(int count)
{
    std::vector<std::string> made;
    for (int i = 0; i < count; ++i)
        made.push_back((i % 2 ? "mix " : "take ") + std::to_string(i));
    return made;
}

std::vector<std::string> resultTexts(UFinder& finder)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < finder.countResults(); ++i)
        out.push_back(static_cast<CmString*>(finder.getResultAt(i))->getText());
    return out;
}

OXBEAM_TEST_LABEL(threaded, "UFinder.*");
TEST(UFinder, SearchKeepsAcceptedCandidatesAndStopsAfterTheCurrentOne)
{
    auto finder = FRef<TextFinder>::adopt(new TextFinder(texts(10)));
    ContainsFilter mixes("mix");
    finder->search(&mixes, nullptr);
    EXPECT_EQ(resultTexts(*finder), (std::vector<std::string>{"mix 1", "mix 3", "mix 5", "mix 7", "mix 9"}));
    finder->search(nullptr, nullptr); // no filter: nothing happens
    EXPECT_EQ(finder->countResults(), 5);

    ContainsFilter stopping("mix", finder.get(), 4);
    finder->search(&stopping, nullptr);
    EXPECT_EQ(finder->offered.load(), 14) << "the loop ends after the fourth candidate";
    EXPECT_EQ(resultTexts(*finder), (std::vector<std::string>{"mix 1", "mix 3"}));
    FMessenger::dispatchMessages();
}

class FinderPanel : public WindowTest {
protected:
    // Delivers posted messages until the panel's search thread has ended.
    static bool waitForEnd(UFinderView& panel)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (panel.isRunning() && std::chrono::steady_clock::now() < end) {
            FMessenger::dispatchMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !panel.isRunning();
    }
};

OXBEAM_TEST_LABEL(threaded, "FinderPanel.*");
TEST_F(FinderPanel, ThreadedSearchReportsEveryResultAndTheRowCountFollows)
{
    auto finder = FRef<TextFinder>::adopt(new TextFinder(texts(200)));
    auto* filter = new ContainsFilter("mix");
    finder->addFilter(filter);
    finder->setThreaded(true);
    auto panel = FRef<UFinderView>::adopt(new UFinderView(URect(0, 0, 500, 300), finder.get(), UFinderView::kStatusLine));
    ASSERT_NE(panel->getResultList(), nullptr);
    EXPECT_EQ(panel->getFilterMenu(), nullptr) << "one filter: no menu";

    panel->getStartButton()->getValueObject()->setUserValue(1);
    EXPECT_TRUE(panel->isRunning());
    EXPECT_FALSE(panel->getStartButton()->isEnabled());
    EXPECT_TRUE(panel->getStopButton()->isEnabled());
    EXPECT_EQ(filter->locked, 1);
    panel->getStartButton()->getValueObject()->setUserValue(1); // ignored while it runs
    ASSERT_TRUE(waitForEnd(*panel));
    FMessenger::dispatchMessages();

    EXPECT_EQ(finder->countResults(), 100);
    EXPECT_EQ(panel->getResultList()->countRows(), 100);
    EXPECT_TRUE(panel->getStartButton()->isEnabled());
    EXPECT_FALSE(panel->getStopButton()->isEnabled());
    EXPECT_EQ(filter->unlocked, 1);
    EXPECT_STREQ(panel->getStatusLine()->getName(), "100 file(s) found");
    EXPECT_EQ(finder->offered.load(), 200);
}

TEST_F(FinderPanel, StopEndsAThreadedSearchAndClosingThePanelWaitsForTheThread)
{
    auto finder = FRef<TextFinder>::adopt(new TextFinder(texts(100000), 1));
    finder->addFilter(new ContainsFilter("mix"));
    finder->setThreaded(true);
    auto panel = FRef<UFinderView>::adopt(new UFinderView(URect(0, 0, 500, 300), finder.get(), 0));
    panel->getStartButton()->getValueObject()->setUserValue(1);
    while (finder->offered.load() < 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    panel->getStopButton()->getValueObject()->setUserValue(1);
    ASSERT_TRUE(waitForEnd(*panel));
    EXPECT_LT(finder->offered.load(), 1000);

    // Start again and drop the panel while the thread walks: it stops, and the thread is gone
    // before the panel is.
    panel->getStartButton()->getValueObject()->setUserValue(1);
    while (finder->offered.load() < 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    panel.reset();
    const int offered = finder->offered.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(finder->offered.load(), offered) << "no candidate is asked for once the panel is gone";
    EXPECT_EQ(finder->getView(), nullptr);
    FMessenger::dispatchMessages(); // the status texts posted to the finder find it alive
}

TEST_F(FinderPanel, ClosingAWindowMidSearchEndsTheThreadAndKeepsItsPlace)
{
    auto finder = FRef<TextFinder>::adopt(new TextFinder(texts(100000), 1));
    finder->addFilter(new ContainsFilter("mix"));
    EXPECT_EQ(FRef<TextFinder>::adopt(new TextFinder({}))->openWindow("None", 0), nullptr) << "no filter, no window";
    UWindow* window = finder->openWindow("Find", UFinderView::kThreadedSearch | UFinderView::kStatusLine);
    ASSERT_NE(window, nullptr);
    auto* finderWindow = static_cast<UFinderWindow*>(window);
    window->show();
    UFinderView* panel = finderWindow->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(finder->isThreaded());
    panel->getStartButton()->getValueObject()->setUserValue(1);
    while (finder->offered.load() < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    window->setPosition(UPoint(222, 111));
    window->close();
    const int offered = finder->offered.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(finder->offered.load(), offered);
    FMessenger::dispatchMessages();
    FDependencies::flushDeferred();

    auto* where = dynamic_cast<UPoint*>(FDefaultPool::get()->getObject(finder->getClassName(), "Location", "UPoint", 0));
    ASSERT_NE(where, nullptr) << "stored under the finder's class name";
}

// Closes a window when it sees its nth candidate, as a close clicked while the main thread
// searches and serves the window's messages.
class ClosingFilter : public ContainsFilter {
public:
    ClosingFilter(UWindow** window, int closeAt) : ContainsFilter("mix"), window_(window), closeAt_(closeAt) {}
    bool matches(CmObject* candidate) override
    {
        if (++seen == closeAt_ && *window_)
            (*window_)->close();
        return ContainsFilter::matches(candidate);
    }
    int seen = 0;

private:
    UWindow** window_;
    int closeAt_;
};

TEST_F(FinderPanel, AWindowClosedDuringASearchOnTheMainThreadClosesWhenTheSearchHasReturned)
{
    auto finder = FRef<TextFinder>::adopt(new TextFinder(texts(50)));
    UWindow* window = nullptr;
    auto* filter = new ClosingFilter(&window, 5);
    finder->addFilter(filter);
    window = finder->openWindow("Find", 0);
    ASSERT_NE(window, nullptr);
    window->show();
    UFinderView* panel = static_cast<UFinderWindow*>(window)->getPanel();
    panel->getStartButton()->getValueObject()->setUserValue(1);
    EXPECT_EQ(filter->seen, 5) << "the close stopped the search after that candidate";
    EXPECT_EQ(finder->getView(), panel) << "the panel outlived its own search";
    FMessenger::dispatchMessages(); // the close waiting for the search
    FMessenger::dispatchMessages();
    EXPECT_EQ(finder->getView(), nullptr);
}

} // namespace
