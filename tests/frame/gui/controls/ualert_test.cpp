// Alerts: notifications to the controller, queued answers, the layout the message and labels give,
// and the real modal run answering each button, closing with 0 and keeping the check box's state.
#include <string>

#include <gtest/gtest.h>

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/utextview.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"

namespace {

class Alerts : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        UAlert::clearShownTexts();
        UAlert::clearAnswers();
    }
};

TEST_F(Alerts, NotificationsShowTheirTextAndOtherMessagesAreNotTaken)
{
    UController controller;
    FMessage withText("Notification");
    withText.setObject("Text", new CmString("Disk full"), true);
    EXPECT_EQ(controller.handleMessage(withText), 1);
    FMessage notText("Notification");
    notText.setObject("Text", new FMessage(3), true); // holds no text: an empty one is shown
    EXPECT_EQ(controller.handleMessage(notText), 1);
    FMessage without("Notification");
    EXPECT_EQ(controller.handleMessage(without), 1);
    FMessage other("Something");
    EXPECT_EQ(controller.handleMessage(other), 0);
    EXPECT_EQ(UAlert::getShownTexts(), (std::vector<std::string>{"Disk full", ""}));
}

TEST_F(Alerts, QueuedAnswersNameButtonsThatExist)
{
    UAlert::queueAnswer(3);
    EXPECT_EQ(UAlert::show("Save changes?", "Save", "Don't Save", "Cancel"), 3);
    UAlert::queueAnswer(2);
    EXPECT_EQ(UAlert::show("Only OK"), 1) << "a single OK has one button";
    UAlert::queueAnswer(2);
    EXPECT_EQ(UAlert::show("One and three", "Yes", nullptr, "No"), 3) << "there is no button 2";
    UAlert::queueAnswer(0);
    EXPECT_EQ(UAlert::show("Closed"), 0);
    bool flag = true;
    EXPECT_EQ(UAlert::showWithOption("Nobody to ask", "A", "B", nullptr, &flag), 1)
        << "no loop and no answer: the first button";
    EXPECT_FALSE(flag) << "the box starts unticked";
}

TEST_F(Alerts, TheLayoutFollowsTheMessageAndTheLabels)
{
    UController controller;
    UScheme* scheme = UScheme::getDialogScheme();
    const int32_t m = scheme->getMetric(0), minimum = scheme->getMetric(2);
    const UFont& labelFont = scheme->getFont(1);
    auto expectedWidth = [&](const char* label) {
        URect bounds;
        UOffscreen::getTextBoundsForFont(labelFont, label, bounds);
        return std::max((bounds.getWidth() + 20 + m - 1) / m * m, minimum);
    };

    int32_t result = 0;
    const char* veryLongLabel = "A label much longer than the least width of a button";
    auto* alert = new UAlert(&result, "Hi", "OK", nullptr, veryLongLabel, nullptr);
    EXPECT_EQ(alert->getButtonWidth(1), minimum) << "a short label gets the least width";
    EXPECT_EQ(alert->getButtonWidth(2), 0);
    EXPECT_EQ(alert->getButtonWidth(3), expectedWidth(veryLongLabel));
    EXPECT_EQ(alert->getButtonWidth(3) % m, 0);
    ASSERT_NE(alert->getButton(3), nullptr);
    EXPECT_EQ(alert->getButton(2), nullptr);
    EXPECT_EQ(alert->getButton(3)->getSize().right, alert->getWidth() - m) << "right-aligned, button 3 last";
    EXPECT_EQ(alert->getButton(3)->getTag(), 3);
    EXPECT_EQ(alert->getButton(1)->getSize().right + m, alert->getButton(3)->getSize().left);
    const int32_t textWidth = alert->getWidth() - 3 * m - 48;
    EXPECT_EQ(textWidth, alert->getButtonWidth(1) + alert->getButtonWidth(3)) << "a short message: as wide as the buttons";
    EXPECT_EQ(alert->getDefaultButton(), alert->getButton(1));
    EXPECT_EQ(alert->getCheckBox(), nullptr);
    alert->release();

    bool someFlag = false;
    std::string longLine(300, 'w');
    std::string huge = longLine + "\n\n" + std::string(1200, 'x') + " end";
    auto* wide = new UAlert(&result, huge.c_str(), nullptr, nullptr, nullptr, &someFlag);
    EXPECT_EQ(wide->getWidth() - 3 * m - 48, 450) << "a long line wraps inside 450 pixels";
    EXPECT_EQ(std::string(wide->getTextView()->getName()), huge) << "the whole message is shown";
    EXPECT_NE(wide->getCheckBox(), nullptr);
    EXPECT_GT(wide->getHeight(), 200) << "the alert grows in height";
    wide->release();
}

// The real modal run on the headless layer. Idle steps stop while an alert runs, so the keys are
// queued before it opens; they reach it through the focus it gives its first button.
class AlertRun : public FrameOnLayerTest {
protected:
    AlertRun() : FrameOnLayerTest("AlertApp") {}
    void SetUp() override
    {
        UAlert::clearAnswers();
        FrameOnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        system->setActive(frame.getFrameWindow());
        drain();
    }
    void keys(std::initializer_list<uint32_t> syms)
    {
        for (uint32_t sym : syms) {
            system->headless()->pressKey(sym);
            system->headless()->releaseKey(sym);
        }
    }
    static constexpr uint32_t kReturn = 0xff0d, kEscape = 0xff1b, kTab = 0xff09, kSpace = 0x20;
};

TEST_F(AlertRun, EachButtonAnswersItsNumberAndEscapeAnswersZero)
{
    struct Case {
        std::initializer_list<uint32_t> input;
        int32_t answer;
    };
    const Case cases[] = {
        {{kReturn}, 1},
        {{kTab, kReturn}, 2},
        {{kTab, kTab, kReturn}, 3},
        {{kEscape}, 0},
    };
    for (const Case& c : cases) {
        keys(c.input);
        EXPECT_EQ(UAlert::show("Save changes?", "Save", "Don't Save", "Cancel"), c.answer);
        EXPECT_EQ(UDesktop::get()->getFrontModalWindow(), nullptr);
    }
}

TEST_F(AlertRun, TheCheckBoxStateIsLeftForTheCaller)
{
    bool doNotShow = true;
    keys({kReturn});
    EXPECT_EQ(UAlert::showWithOption("Really?", nullptr, nullptr, nullptr, &doNotShow), 1);
    EXPECT_FALSE(doNotShow);
    keys({kTab, kSpace, kReturn});
    EXPECT_EQ(UAlert::showWithOption("Really?", nullptr, nullptr, nullptr, &doNotShow), 1)
        << "the answer does not depend on the box";
    EXPECT_TRUE(doNotShow);
}

} // namespace
