// Progress reporting without windows: the reporter's value operations and depth, what the bar shows,
// the remaining-time estimate and its text, the step mapper, and a worker thread's reports.
#include <thread>

#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/gui/skinned/uprogress.h"
#include "frame/gui/skinned/uprogressdialog.h"
#include "frame/gui/skinned/uworkerprogress.h"
#include "frame/values/uvalue.h"
#include "scriptedloop.h"
#include "support/testlabels.h"

TEST(ProgressReporter, DrivesItsValueAndCountsSteps)
{
    UProgressReporter reporter;
    EXPECT_EQ(reporter.getProgress(), 0);
    reporter.setProgress(3); // without a value: nothing, and no crash
    reporter.abort();        // without a flag: nothing

    FRef<UIntValue> value = FRef<UIntValue>::adopt(new UIntValue(0, 100));
    reporter.setValueObject(value.get());
    reporter.setProgress(10);
    reporter.advance(5);
    EXPECT_EQ(reporter.getProgress(), 15);
    reporter.setMax(12);
    EXPECT_EQ(value->getValue(), 12);

    reporter.beginStep();
    reporter.beginStep();
    reporter.endStep();
    EXPECT_EQ(reporter.getDepth(), 1);

    bool stop = false;
    reporter.setAbortFlag(&stop);
    reporter.abort();
    EXPECT_TRUE(stop);
}

TEST(ProgressBar, ShowsTextAndPercentage)
{
    ScriptedLoop loop; // setting the value breathes through the loop, not a window system
    struct Case {
        int32_t value, max, style;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {1, 3, 0, "", "33 %"},
        {1, 3, 0, "Saving", "Saving (33 %)"},
        {1, 3, UProgressBar::kNoPercent, "Saving", "Saving"},
        {999, 1000, 0, "", "99 %"},
        {0, 0, 0, "Saving", ""},
    };
    for (const Case& c : cases) {
        FRef<UProgressBar> bar = FRef<UProgressBar>::adopt(new UProgressBar(URect(0, 0, 100, 20), c.style));
        bar->setMax(c.max);
        bar->setValue(c.value);
        bar->setText(c.text);
        CmCString shown;
        bar->getShownText(shown);
        EXPECT_STREQ(shown.getText() ? shown.getText() : "", c.shown) << c.value << "/" << c.max << " " << c.text;
    }
    FRef<UProgressBar> disabled = FRef<UProgressBar>::adopt(new UProgressBar(URect(0, 0, 100, 20), 0));
    disabled->setMax(3);
    disabled->getValueObject()->setEnabled(false);
    CmCString shown;
    disabled->getShownText(shown);
    EXPECT_STREQ(shown.getText() ? shown.getText() : "", "");

    FRef<UProgressBar> framed = FRef<UProgressBar>::adopt(new UProgressBar(URect(0, 0, 100, 20), UProgressBar::kFramed));
    EXPECT_EQ(framed->getClientRect().getWidth(), 96);
    EXPECT_EQ(framed->getClientRect().getHeight(), 16);
}

TEST(ProgressEstimate, RoundsAndShowsTheRemainingTime)
{
    struct Case {
        float p;
        int32_t elapsed;
        uint32_t expected;
        const char* text;
    };
    const Case cases[] = {
        {0.25f, 10000, 30, "Estimated Time Remaining: 30sec"},
        {0.005f, 2000, 390, "Estimated Time Remaining: 6minutes 30sec"}, // 398 down to a multiple of 10
        {0.02f, 10000, 490, "Estimated Time Remaining: 8minutes 10sec"},
        {0.019f, 10000, 515, "Estimated Time Remaining: 8minutes 35sec"}, // 516 down to a multiple of 5
        {0.5f, 3725000, 3725, "Estimated Time Remaining: 1hour 02minutes"},
    };
    for (const Case& c : cases) {
        uint32_t seconds = 0;
        ASSERT_TRUE(UProgressDialog::estimateRemaining(c.p, c.elapsed, UProgressDialog::kNoEstimate, seconds)) << c.p;
        EXPECT_EQ(seconds, c.expected) << c.p;
        CmCString text;
        UProgressDialog::formatRemaining(seconds, text);
        EXPECT_STREQ(text.getText(), c.text);
    }
    uint32_t seconds = 0;
    EXPECT_FALSE(UProgressDialog::estimateRemaining(0.0f, 10000, UProgressDialog::kNoEstimate, seconds));
    EXPECT_FALSE(UProgressDialog::estimateRemaining(0.5f, 400, UProgressDialog::kNoEstimate, seconds));
    // A slowly rising estimate is not shown again; a larger rise or any drop is.
    EXPECT_FALSE(UProgressDialog::estimateRemaining(0.5f, 104000, 100, seconds));
    EXPECT_TRUE(UProgressDialog::estimateRemaining(0.5f, 106000, 100, seconds));
    EXPECT_TRUE(UProgressDialog::estimateRemaining(0.5f, 99000, 100, seconds));
}

TEST(ProgressStepMapper, MapsTheStepOntoTheWhole)
{
    FRef<UIntValue> step = FRef<UIntValue>::adopt(new UIntValue(0, 100));
    FRef<UIntValue> total = FRef<UIntValue>::adopt(new UIntValue(0, 1));
    step->setImmediateNotify(true);
    FRef<UProgressStepMapper> mapper = FRef<UProgressStepMapper>::adopt(new UProgressStepMapper(step.get(), total.get()));
    mapper->setStepCount(0);
    EXPECT_EQ(total->getMax(), 10000);
    mapper->setStepCount(4);
    EXPECT_EQ(total->getMax(), 40000);
    EXPECT_EQ(mapper->nextStep(), 1);
    step->setValue(50);
    EXPECT_EQ(total->getValue(), 15000);
    for (int i = 0; i < 5; ++i)
        mapper->nextStep();
    EXPECT_EQ(mapper->getCurrentStep(), 3);
}

OXBEAM_TEST_LABEL(threaded, "WorkerProgress.*");
TEST(WorkerProgress, AWorkerReportsAndTheMainThreadDelivers)
{
    ScriptedLoop loop;
    FRef<UIntValue> value = FRef<UIntValue>::adopt(new UIntValue(0, 100));
    UWorkerProgress progress;
    progress.setValueObject(value.get());
    bool stop = false;
    progress.setAbortFlag(&stop);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        progress.setMax(1000);
        progress.setText("Working");
        for (int i = 1; i <= 1000 && !progress.isAbortRequested(); ++i)
            progress.setProgress(i);
        done = true;
    });
    std::string text;
    int32_t seen = 0;
    while (!done) {
        progress.deliver(&text);
        EXPECT_GE(value->getValue(), seen); // the value only ever moves on
        seen = value->getValue();
    }
    worker.join();
    progress.deliver(&text);
    EXPECT_EQ(value->getValue(), 1000);
    EXPECT_EQ(text, "Working");

    // The user's abort reaches the worker through the next delivery.
    std::atomic<bool> stopped{false};
    std::thread second([&] {
        while (!progress.isAbortRequested())
            progress.advance(1);
        stopped = true;
    });
    stop = true;
    while (!stopped)
        progress.deliver();
    second.join();
    EXPECT_TRUE(progress.isAbortRequested());
}
