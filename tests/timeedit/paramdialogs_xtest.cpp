// On a real X server (Xvfb): the "Repeat Events" and "Lock Event Attributes" dialogs run in their
// modal loops, photographed while open, then answered as a user would.
#include <deque>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/udesktop.h"
#include "frame/values/uvalue.h"
#include "platform/draw/drawsurface.h"
#include "support/idlesteps.h"
#include "support/x11frametest.h"
#include "timeedit/editors/pparamdialog.h"

namespace {

using testsupport::IdleSteps;

class ParamDialogsOnX11 : public xtest::X11ShownFrameTest {
protected:
    ParamDialogsOnX11() : X11ShownFrameTest("Param Dialog X Tests", "OxbeamXParamDialogs") {}
    void SetUp() override
    {
        X11ShownFrameTest::SetUp();
        controller.addIdleListener(&idle);
    }
    void TearDown() override
    {
        controller.removeIdleListener(&idle);
        X11ShownFrameTest::TearDown();
    }

    // Waits some turns for the dialog to show, photographs the screen, then acts on the dialog.
    void whenShown(const char* png, std::function<void(PParamDialog&)> act)
    {
        for (int i = 0; i < 30; ++i)
            idle.steps.push_back([this] { system->presentAll(); });
        idle.steps.push_back([this, png, act] {
            system->presentAll();
            auto shot = system->readPixels(frame.getFrameWindow());
            const auto path = xtest::outputFolder() / png;
            EXPECT_TRUE(shot && shot->writePng(path.c_str()));
            EXPECT_GT(std::filesystem::file_size(path), 1000u);
            auto* dialog = fCast<PParamDialog>(UDesktop::get()->getFrontModalWindow());
            ASSERT_NE(dialog, nullptr) << "the dialog runs modally";
            EXPECT_TRUE(controlsDrawn(*dialog)) << png;
            act(*dialog);
        });
    }

    static void press(PParamDialog& dialog, int32_t tag)
    {
        FRef<UValue> button = fAdopt(new UValue);
        button->setTag(tag);
        button->setValue(1);
        dialog.update(button.get(), 1);
    }

    IdleSteps idle;
};

TEST_F(ParamDialogsOnX11, RepeatDialogTakesCountAndSharedCopies)
{
    whenShown("param-repeat-dialog.png", [](PParamDialog& dialog) {
        UValue* count = dialog.getRowValue(0);
        count->setUserValue(0);
        EXPECT_EQ(count->getValue(), 1) << "no zero copies";
        count->setUserValue(20000);
        EXPECT_EQ(count->getValue(), PParamDialog::kMaxRepeatCount);
        count->setUserValue(4);
        dialog.getRowValue(1)->setUserValue(1);
        press(dialog, PParamDialog::kOk);
    });
    int32_t count = -1;
    bool shared = false;
    EXPECT_TRUE(PParamDialog::runRepeatDialog(count, shared));
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(shared);

    whenShown("param-repeat-dialog-cancel.png", [](PParamDialog& dialog) { press(dialog, PParamDialog::kCancel); });
    EXPECT_FALSE(PParamDialog::runRepeatDialog(count, shared));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(shared);
}

TEST_F(ParamDialogsOnX11, LockDialogOpensWithTheMaskAndAnswersTheTickedLocks)
{
    whenShown("param-lock-dialog.png", [](PParamDialog& dialog) {
        EXPECT_EQ(dialog.getLockMask(), 5) << "position and others ticked";
        dialog.getRowValue(0)->setUserValue(0);
        dialog.getRowValue(1)->setUserValue(1);
        dialog.getRowValue(2)->setUserValue(0);
        press(dialog, PParamDialog::kOk);
    });
    int32_t mask = 5;
    EXPECT_TRUE(PParamDialog::runLockDialog(mask));
    EXPECT_EQ(mask, 2);

    whenShown("param-lock-dialog-cancel.png", [](PParamDialog& dialog) { press(dialog, PParamDialog::kCancel); });
    mask = 3;
    EXPECT_FALSE(PParamDialog::runLockDialog(mask));
    EXPECT_EQ(mask, 3) << "a cancelled dialog leaves the mask";
}

} // namespace
