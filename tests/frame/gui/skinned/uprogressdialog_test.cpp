// Progress dialogs on the headless layer: their layout, a long job on the main thread stopped by
// Escape or the Abort button, and the remaining time following an injected clock.
#include <gtest/gtest.h>

#include "dialogtestsupport.h"
#include "frame/gui/controls/utextview.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/skins/udialogcontroller.h"
#include "frame/gui/skinned/uprogress.h"
#include "frame/gui/skinned/uprogressdialog.h"
#include "scriptedloop.h"

namespace {
constexpr uint32_t kEscapeSym = 0xff1b;

class ProgressDialogTest : public SkinnedDialogTest {
protected:
    // The job: `units` steps of 100 ms each on the injected clock, stopping when the flag is set;
    // `poke` runs before each step. Answers the steps done.
    int32_t runJob(UProgressDialog* dialog, bool& stop, int32_t units, const std::function<void(int32_t)>& poke)
    {
        dialog->setMax(units);
        int32_t done = 0;
        for (; done < units && !stop; ++done) {
            poke(done);
            loop.ticks += 100;
            dialog->setProgress(done);
        }
        return done;
    }
    std::string remaining(UProgressDialog* dialog) const
    {
        const char* text = dialog->getRemainingTimeLine()->getName();
        return text ? text : "";
    }

    ScriptedLoop loop;
    void SetUp() override
    {
        SkinnedDialogTest::SetUp();
        loop.passMessages = true; // messages come from the layer; only the clock is ours
        loop.tickStep = 0;
    }
};
} // namespace

TEST_F(ProgressDialogTest, LayoutFollowsTheFlags)
{
    bool stop = true;
    auto* plain = new UProgressDialog(nullptr, nullptr, 0);
    EXPECT_EQ(plain->getClientRect().getWidth(), 400);
    EXPECT_EQ(plain->getClientRect().getHeight(), 140);
    EXPECT_EQ(plain->getRemainingTimeLine(), nullptr);
    EXPECT_EQ(UControl::findByTag(plain, UProgressDialog::kAbortTag), nullptr);
    URect bar = plain->getBar()->getSize();
    EXPECT_EQ(bar.left, 8);
    EXPECT_EQ(bar.top, 50);
    EXPECT_EQ(bar.right, 392);
    EXPECT_EQ(bar.bottom, 75);
    plain->close();

    auto* full = new UProgressDialog("Copying", &stop, UProgressDialog::kShowRemainingTime | UProgressDialog::kNoPercent);
    EXPECT_FALSE(stop); // the caller's flag starts cleared
    ASSERT_NE(full->getRemainingTimeLine(), nullptr);
    EXPECT_EQ(full->getRemainingTimeLine()->getSize().top, 85);
    UControl* abort = UControl::findByTag(full, UProgressDialog::kAbortTag);
    ASSERT_NE(abort, nullptr);
    EXPECT_EQ(abort->getSize().right, 392);
    EXPECT_EQ(abort->getSize().bottom, 132);
    EXPECT_EQ(full->getBar()->getStyle(), UProgressBar::kFramed | UProgressBar::kNoPercent);
    full->close();

    auto* twoLevels = new UMultiStepProgressDialog(nullptr, &stop, 0);
    EXPECT_EQ(twoLevels->getClientRect().getHeight(), 210);
    EXPECT_EQ(twoLevels->getStepBar()->getSize().top, 130);
    EXPECT_NE(UControl::findByTag(twoLevels, UProgressDialog::kAbortTag), nullptr);
    twoLevels->setStepMax(4);
    twoLevels->setStepProgress(3);
    EXPECT_EQ(twoLevels->getStepProgress(), 3);
    twoLevels->close();
}

TEST_F(ProgressDialogTest, EscapeStopsALongJobOnTheMainThread)
{
    bool stop = false;
    auto* dialog = new UProgressDialog("Copying", &stop, UProgressDialog::kShowRemainingTime);
    dialog->show();
    EXPECT_EQ(UDesktop::get()->getFrontModalWindow(), dialog);
    std::string at250;
    const int32_t done = runJob(dialog, stop, 1000, [&](int32_t unit) {
        if (unit == 251)
            at250 = remaining(dialog);
        if (unit == 300)
            pressKey(kEscapeSym);
    });
    // Messages are taken every 250 ms of the job's clock: the key arrives within a few units.
    EXPECT_GT(done, 300);
    EXPECT_LT(done, 310);
    EXPECT_TRUE(stop);
    EXPECT_TRUE(dialog->isAborted());
    // A quarter done after 25 s of the injected clock: 75 s to go.
    EXPECT_EQ(at250, "Estimated Time Remaining: 1minutes 15sec");
    dialog->close();
    EXPECT_EQ(UDesktop::get()->getFrontModalWindow(), nullptr);
}

TEST_F(ProgressDialogTest, AbortButtonStopsTheJob)
{
    bool stop = false;
    auto* dialog = new UProgressDialog("Copying", &stop, 0);
    dialog->show();
    UControl* abort = UControl::findByTag(dialog, UProgressDialog::kAbortTag);
    ASSERT_NE(abort, nullptr);
    UPoint centre(abort->getWidth() / 2, abort->getHeight() / 2);
    abort->localToScreen(centre);
    const int32_t done = runJob(dialog, stop, 1000, [&](int32_t unit) {
        if (unit == 100)
            system->headless()->click(centre.x, centre.y);
    });
    EXPECT_LT(done, 120);
    EXPECT_TRUE(stop);
    dialog->close();
}

TEST_F(ProgressDialogTest, WithoutAFlagEscapeChangesNothingButIsConsumed)
{
    auto* dialog = new UProgressDialog("Copying", nullptr, 0);
    UKeyCode escape;
    escape.code = 6;
    EXPECT_TRUE(dialog->onKeyDown(escape));
    EXPECT_FALSE(dialog->isAborted());
    EXPECT_FALSE(dialog->canClose());
    // A flag given later brings the Abort button.
    bool stop = true;
    dialog->setAbortFlag(&stop);
    EXPECT_NE(UControl::findByTag(dialog, UProgressDialog::kAbortTag), nullptr);
    EXPECT_TRUE(dialog->onKeyDown(escape));
    EXPECT_TRUE(dialog->isAborted());
    dialog->close();
}

TEST_F(ProgressDialogTest, AReporterShowsADialogForTheOutermostStep)
{
    bool stop = false;
    UAutoProgressReporter reporter("Saving", UProgressDialog::kShowRemainingTime);
    // Nothing is open yet: these are dropped.
    reporter.setText("lost");
    reporter.setProgress(3);
    EXPECT_EQ(reporter.getDialog(), nullptr);
    reporter.setAbortFlag(&stop);
    reporter.beginStep();
    UProgressDialog* dialog = reporter.getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(UDesktop::get()->getFrontModalWindow(), dialog);
    reporter.beginStep(); // nested: the same dialog
    EXPECT_EQ(reporter.getDialog(), dialog);
    reporter.setMax(10);
    reporter.setProgress(4);
    reporter.advance(2);
    EXPECT_EQ(dialog->getProgress(), 6);
    UKeyCode escape;
    escape.code = 6;
    dialog->onKeyDown(escape);
    EXPECT_TRUE(stop);
    reporter.endStep();
    EXPECT_EQ(reporter.getDialog(), dialog);
    reporter.endStep();
    EXPECT_EQ(reporter.getDialog(), nullptr);
    EXPECT_TRUE(reporter.wasAborted());
    EXPECT_EQ(UDesktop::get()->getFrontModalWindow(), nullptr);
}

TEST_F(ProgressDialogTest, AnAutoReporterShowsAnAttachedDialogAndSurvivesAnExtraEnd)
{
    UAutoProgressReporter reporter("Exporting", UProgressDialog::kShowRemainingTime);
    reporter.endStep(); // unbalanced: nothing to close, depth below 0
    EXPECT_EQ(reporter.getDepth(), -1);
    reporter.beginStep();
    EXPECT_EQ(reporter.getDialog(), nullptr); // depth 0 again, not a first step
    reporter.endStep();

    auto* own = new UProgressDialog("Exporting", nullptr, UProgressDialog::kShowRemainingTime);
    own->setText("");
    UAutoProgressReporter attached("Exporting", 0);
    attached.attachDialog(own);
    attached.setMax(4);
    attached.beginStep();
    EXPECT_EQ(UDesktop::get()->getFrontModalWindow(), own);
    attached.setProgress(3);
    EXPECT_EQ(own->getProgress(), 3);
    attached.endStep();
    EXPECT_EQ(attached.getDialog(), nullptr);
    EXPECT_FALSE(attached.wasAborted());
    EXPECT_EQ(UDesktop::get()->getFrontModalWindow(), nullptr);
}

TEST_F(ProgressDialogTest, ADialogReporterPassesTheCancelOfItsCreatorsDialogToTheFlag)
{
    auto* dialog = new UMultiStepProgressDialog("Save Project to New Folder", nullptr, UProgressDialog::kShowRemainingTime);
    bool cancel = false;
    dialog->setAbortFlag(&cancel);
    ASSERT_TRUE(dialog->show());
    bool stop = false;
    UDialogProgressReporter reporter(dialog);
    reporter.setValueObject(dialog->getStepBar()->getValueObject());
    reporter.setAbortFlag(&stop);
    reporter.setText("kick.wav");
    reporter.setMax(10);
    reporter.setProgress(5);
    EXPECT_EQ(dialog->getStepProgress(), 5);
    EXPECT_FALSE(stop);
    UKeyCode escape;
    escape.code = 6;
    dialog->onKeyDown(escape);
    reporter.advance(1);
    EXPECT_TRUE(stop);
    dialog->close();
}
