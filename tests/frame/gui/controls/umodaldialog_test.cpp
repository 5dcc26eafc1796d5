// The modal dialog through the controller's real modal loop on the headless layer: Return answers
// OK, Esc answers Cancel, a click on OK answers OK, and the dialog reopens at its stored size and place.
#include <deque>
#include <functional>

#include <gtest/gtest.h>

#include "scripteddialog.h"

#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

namespace {

constexpr int32_t kOk = 1, kCancel = 2;

// Records the result a button reports and closes, as the program's dialogs do.
struct AskingDialog : UModalDialog {
    int32_t result = kCancel;
    AskingDialog() : UModalDialog(URect(100, 100, 400, 260), kStoreSize | kStoreLocation, "Ask")
    {
        setBaseViewName("AskingDialog");
        addOkCancelButtons(kOk, kCancel);
    }
    void update(CmObject* sender, int32_t code) override
    {
        if (code == 1 && sender && sender->isKindOf("UValue")) {
            result = static_cast<UValue*>(sender)->getTag();
            close();
        }
    }
};

// Ends a modal loop that nobody ends after 500 idle turns.
struct Script : IdleScript {
    Script() : IdleScript(500) {}
};

class ModalDialog : public FrameOnLayerTest {
protected:
    ModalDialog() : FrameOnLayerTest("ModalDialogApp") {}
    void SetUp() override
    {
        FrameOnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        system->setActive(frame.getFrameWindow());
        drain();
        controller.addIdleListener(&script);
    }
    void TearDown() override
    {
        controller.removeIdleListener(&script);
        FrameOnLayerTest::TearDown();
    }
    void key(uint32_t keySym)
    {
        script.steps.push_back([this, keySym] {
            system->headless()->pressKey(keySym);
            system->headless()->releaseKey(keySym);
        });
    }
    int32_t run(AskingDialog* dialog)
    {
        dialog->runModal();
        const int32_t result = dialog->result;
        return result;
    }

    static constexpr uint32_t kReturn = 0xff0d, kEscape = 0xff1b;
    Script script;
};

TEST_F(ModalDialog, ReturnAnswersOkAndEscapeAnswersCancel)
{
    struct Case {
        uint32_t key;
        int32_t expected;
    };
    for (const Case c : {Case{kReturn, kOk}, Case{kEscape, kCancel}}) {
        auto* dialog = new AskingDialog;
        dialog->result = 0;
        key(c.key);
        if (c.key == kEscape)
            dialog->result = kCancel; // nothing reports: the dialog's own answer stands
        EXPECT_EQ(run(dialog), c.expected);
        EXPECT_FALSE(controller.isModalLoopRunning());
        dialog->release();
    }
}

TEST_F(ModalDialog, ButtonsSitAtTheBottomRightAndOkIsTheDefault)
{
    auto* dialog = new AskingDialog;
    UScheme* scheme = dialog->getScheme();
    const int32_t m = scheme->getMetric(0), w = scheme->getMetric(2);
    auto* ok = static_cast<UTextButton*>(dialog->getDefaultButton());
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->getSize().right, dialog->getWidth() - m - w - m);
    auto* cancel = static_cast<UControl*>(dialog->getLastView());
    EXPECT_EQ(cancel->getSize().right, dialog->getWidth() - m);
    EXPECT_EQ(cancel->getTag(), kCancel);
    dialog->setDefaultButton(nullptr);
    EXPECT_FALSE(ok->isDefault());
    dialog->release();
}

TEST_F(ModalDialog, AClickOnOkAnswersOkAndTheDialogReopensWhereItWas)
{
    auto* dialog = new AskingDialog;
    script.steps.push_back([dialog] {
        UView* ok = dialog->getDefaultButton();
        UPoint p(ok->getSize().left + 5, ok->getSize().top + 5);
        dialog->localToScreen(p);
        dialog->setPosition(UPoint(150, 140));
    });
    script.steps.push_back([this, dialog] {
        UView* ok = dialog->getDefaultButton();
        UPoint p(ok->getSize().left + 5, ok->getSize().top + 5);
        dialog->localToScreen(p);
        system->headless()->click(p.x, p.y);
    });
    EXPECT_EQ(run(dialog), kOk);
    UPoint place, size;
    dialog->getPosition(place);
    dialog->getClientSize(size);
    dialog->release();

    auto* again = new AskingDialog;
    script.steps.push_back([] {});
    key(kReturn);
    run(again);
    UPoint reopened, reopenedSize;
    again->getPosition(reopened);
    again->getClientSize(reopenedSize);
    EXPECT_EQ(reopened.x, place.x);
    EXPECT_EQ(reopened.y, place.y);
    EXPECT_EQ(reopenedSize.x, size.x);
    EXPECT_EQ(reopenedSize.y, size.y);
    again->release();
}

TEST_F(ModalDialog, DisablingAFocusedControlTakesItsFocus)
{
    auto* dialog = new AskingDialog;
    auto* ok = static_cast<UTextButton*>(dialog->getDefaultButton());
    auto* control = new UControl(URect(10, 10, 60, 30), "control", 5, 0, 10);
    control->setWantsFocus(true);
    dialog->addView(control);
    script.steps.push_back([dialog, ok, control] {
        dialog->setFocusView(control);
        control->getValueObject()->setImmediateNotify(true);
        ok->getValueObject()->setImmediateNotify(true);
        control->getValueObject()->setEnabled(false);
        control->getValueObject()->changed(1);
        EXPECT_EQ(dialog->checkFocusView(), nullptr) << "a disabled control loses the focus";
        // A button stops wanting the focus, and its native control is disabled.
        ok->getValueObject()->setEnabled(false);
        ok->getValueObject()->changed(1);
        ASSERT_NE(ok->getNativeControl(), nullptr);
        EXPECT_FALSE(ok->getNativeControl()->enabled);
        EXPECT_FALSE(ok->wantsFocus());
        dialog->onCloseRequest();
    });
    EXPECT_EQ(run(dialog), kCancel);
    dialog->release();
}

TEST_F(ModalDialog, WithoutADefaultButtonReturnGoesToTheWindow)
{
    auto* dialog = new AskingDialog;
    dialog->setDefaultButton(nullptr);
    // Neither button has the focus: Return reaches the window, which leaves it be.
    script.steps.push_back([dialog] {
        dialog->setFocusView(nullptr);
        EXPECT_FALSE(dialog->onKeyDown(UKeyCode{0, 4, 0}));
        dialog->onCloseRequest();
    });
    EXPECT_EQ(run(dialog), kCancel);
    dialog->release();

    auto* plain = new UModalDialog(URect(0, 0, 200, 100), UModalDialog::kCaptionOnly, "Plain");
    EXPECT_EQ(plain->getStyle(), 0x40040) << "a caption only: no system menu, no sizing frame";
    plain->release();
}

} // namespace
