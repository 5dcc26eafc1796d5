// The name dialog and the alert run through the controller's real modal loop on the headless layer:
// typed keys, Enter, Escape and clicks come from the display, and clicks on the window behind the
// dialog are eaten.
#include <deque>
#include <functional>

#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/gui/ualert.h"
#include "frame/gui/uctrler.h"
#include "frame/gui/uframewindow.h"
#include "frame/gui/ulayerqueue.h"
#include "frame/gui/unewlayoutdialog.h"
#include "platform/window/headlessdisplay.h"
#include "platform/window/windowsystem.h"
#include "windowtestsupport.h"

namespace {

// A document window that counts the presses that reach it.
struct CountingWindow : UDocWindow {
    int32_t presses = 0;
    CountingWindow() : UDocWindow(URect(20, 20, 320, 220), 0x1, "behind") {}
    bool onMouseDown(const UPoint& where) override
    {
        ++presses;
        return UDocWindow::onMouseDown(where);
    }
};

// Runs one step of a script on each idle step of the loop: the modal loop is running meanwhile.
struct Script : CmObject {
    std::deque<std::function<void()>> steps;
    int32_t idleSteps = 0;
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(UController::kIdleMessage))
            return 0;
        if (!steps.empty()) {
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        }
        // A dialog the script did not end must not hang the test.
        if (++idleSteps > 500)
            if (UWindow* modal = UDesktop::get()->getFrontModalWindow())
                UController::get()->endModal(modal);
        return 1;
    }
};

class ModalDialogs : public WindowTest {
public: // the cases' tables reach the helpers
    void SetUp() override
    {
        WindowTest::SetUp();
        UNewLayoutDialog::clearAnswers();
        UAlert::clearAnswers();
        UDesktop::readMonitors(*system);
        controller.setMessageSource(&queue);
        system->setHandler([this](const platform::Event& e) {
            frame.onEvent(e);
            return intptr_t(0);
        });
        ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
        frame.show();
        system->setActive(frame.getFrameWindow());
        behind = new CountingWindow;
        behind->show();
        drain();
        controller.addIdleListener(&script);
    }
    void TearDown() override
    {
        controller.removeIdleListener(&script);
        WindowTest::TearDown();
        frame.saveAndDestroy();
        controller.setMessageSource(nullptr);
    }
    void drain()
    {
        for (int i = 0; i < 100 && queue.hasMessage(); ++i)
            controller.processMessage();
    }
    platform::HeadlessDisplay& display() { return *system->headless(); }
    void key(uint32_t keySym)
    {
        display().pressKey(keySym);
        display().releaseKey(keySym);
    }
    void type(const char* text)
    {
        for (; *text; ++text)
            script.steps.push_back([this, c = *text] { key(static_cast<unsigned char>(c)); });
    }
    // Queues a click at a point of a window, in its local coordinates; both are found when the click
    // is made (the dialog exists only once the loop runs).
    void clickAt(std::function<UView*()> window, std::function<UPoint()> local)
    {
        script.steps.push_back([this, window, local] {
            UPoint p = local();
            window()->localToScreen(p);
            display().click(p.x, p.y);
        });
    }
    void clickBehind()
    {
        clickAt([this] { return behind; }, [] { return UPoint(150, 100); });
    }
    static UView* front() { return UDesktop::get()->getFrontModalWindow(); }
    static UPoint centre(const URect& r) { return UPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

    static constexpr uint32_t kReturn = 0xff0d, kEscape = 0xff1b, kBackspace = 0xff08;

    std::unique_ptr<platform::WindowSystem> system = platform::WindowSystem::createHeadless();
    UController controller;
    ULayerQueue queue{*system, [this] { return controller.now(); }};
    UFrameWindow frame{"ModalApp"};
    CountingWindow* behind = nullptr;
    Script script;
};

TEST_F(ModalDialogs, NameDialogTakesTypedKeysAndEndsWithEnterOrEscape)
{
    // Without a dialog the click reaches the window: the eaten clicks below are the dialog's doing.
    clickBehind();
    controller.flushPaintAndTimers();
    drain();
    ASSERT_EQ(behind->presses, 1);

    std::string name = "Mixe";
    script.steps.push_back([this] { key(kBackspace); });
    type("ing2");
    clickBehind();
    script.steps.push_back([this] { key(kReturn); });
    EXPECT_TRUE(UNewLayoutDialog::ask("New Window Layout", name));
    EXPECT_EQ(name, "Mixing2");
    EXPECT_EQ(behind->presses, 1) << "the click on the window behind was eaten";
    EXPECT_EQ(front(), nullptr) << "the dialog left the modal plane";

    type("zz");
    script.steps.push_back([this] { key(kEscape); });
    EXPECT_FALSE(UNewLayoutDialog::ask("New Window Layout", name));
    EXPECT_EQ(name, "Mixing2") << "a cancelled dialog keeps the name";

    // The OK button accepts with a click.
    type("x");
    clickAt(front, [] { return centre(UNewLayoutDialog::okButton()); });
    EXPECT_TRUE(UNewLayoutDialog::ask("New Window Layout", name));
    EXPECT_EQ(name, "Mixing2x");
    EXPECT_LT(script.idleSteps, 500);
}

TEST_F(ModalDialogs, AlertAnswersEnterEscapeAndClicks)
{
    const char* const buttons[] = {"Save", "Don't Save", "Cancel"};
    struct Case {
        const char* what;
        std::function<void(ModalDialogs&)> input;
        int32_t answer;
    };
    const Case cases[] = {
        {"Enter", [](ModalDialogs& t) { t.script.steps.push_back([&t] { t.key(kReturn); }); }, 1},
        {"Escape", [](ModalDialogs& t) { t.script.steps.push_back([&t] { t.key(kEscape); }); }, 3},
        {"click", [](ModalDialogs& t) {
             t.clickBehind();
             t.clickAt(front, [] { return UPoint(5, 5); }); // outside every button: nothing
             t.clickAt(front, [] { return centre(static_cast<UAlertWindow*>(front())->getButtonRect(2)); });
         }, 2},
    };
    for (const Case& c : cases) {
        c.input(*this);
        EXPECT_EQ(UAlert::show("Save changes?", buttons, 3), c.answer) << c.what;
        EXPECT_EQ(front(), nullptr) << c.what;
    }
    EXPECT_EQ(behind->presses, 0) << "the click on the window behind was eaten";
    EXPECT_LT(script.idleSteps, 500);
}

} // namespace
