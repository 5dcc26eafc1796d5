// Alerts: notifications to the controller, queued answers, the alert window's keys and buttons.
#include <gtest/gtest.h>

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/ualert.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "windowtestsupport.h"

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

TEST_F(Alerts, AnswersAreButtonNumbers)
{
    const char* const three[] = {"Save", "Don't Save", "Cancel"};
    const char* const four[] = {"A", "B", "C", "D"};
    UAlert::queueAnswer(3);
    EXPECT_EQ(UAlert::show("Save changes?", three, 3), 3);
    UAlert::queueAnswer(5);
    EXPECT_EQ(UAlert::show("Clamped", three, 3), 3);
    UAlert::queueAnswer(2);
    EXPECT_EQ(UAlert::show("Only OK"), 1) << "a single OK has one button";
    UAlert::queueAnswer(4);
    EXPECT_EQ(UAlert::show("Three at most", four, 4), 3);
    EXPECT_EQ(UAlert::show("Nobody to ask", three, 3), 1) << "no loop and no answer: the first button";

    // The window: return presses the first button, escape the last, a click the one under it.
    auto* window = new UAlertWindow("Text", {"Yes", "No"});
    UKeyCode key;
    key.set(0, 6, 0);
    EXPECT_TRUE(window->onKeyDown(key));
    EXPECT_EQ(window->getAnswer(), 2);
    key.set(0, 4, 0);
    EXPECT_TRUE(window->onKeyDown(key));
    EXPECT_EQ(window->getAnswer(), 1);
    const URect no = window->getButtonRect(2);
    window->onMouseDown(UPoint(no.left + 2, no.top + 2));
    EXPECT_EQ(window->getAnswer(), 2);
    EXPECT_FALSE(window->getButtonRect(1).overlaps(no));
    window->press(0); // not a button: ignored
    EXPECT_EQ(window->getAnswer(), 2);
    window->release();
}

} // namespace
