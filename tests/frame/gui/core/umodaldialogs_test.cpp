// The name dialog runs through the controller's real modal loop on the headless layer:
// typed keys, Enter, Escape and clicks come from the display, clicks on the window behind the dialog
// are eaten, and the dialog draws its caption and moves by it.
#include <deque>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/gui/core/unewlayoutdialog.h"
#include "frame/gui/core/uwindowframe.h"
#include "support/idlesteps.h"
#include "framelayertestsupport.h"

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

// Runs one step of a script on each idle step of the loop: the modal loop is running meanwhile. A
// dialog the script did not end must not hang the test.
struct Script : testsupport::IdleSteps {
    Script() : IdleSteps(500) {}
};

class ModalDialogs : public FrameOnLayerTest {
public: // the cases' tables reach the helpers
    ModalDialogs() : FrameOnLayerTest("ModalApp") {}
    void SetUp() override
    {
        UNewLayoutDialog::clearAnswers();
        FrameOnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        system->setActive(frame.getFrameWindow());
        behind = new CountingWindow;
        behind->show();
        drain();
        controller.addIdleListener(&script);
    }
    void TearDown() override
    {
        controller.removeIdleListener(&script);
        FrameOnLayerTest::TearDown();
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
    // Queues a step that runs once the dialog has had its first paint, which comes through the queue
    // and may follow the first idle step; until then the step waits at the head of the script.
    void whenPainted(std::function<void()> step, bool atHead = false)
    {
        auto waiting = [this, step] {
            auto* dialog = static_cast<UWindow*>(front());
            if (dialog && (dialog->getState() & UWindow::kDrawn))
                step();
            else
                whenPainted(step, true);
        };
        atHead ? script.steps.push_front(waiting) : script.steps.push_back(waiting);
    }
    void clickBehind()
    {
        clickAt([this] { return behind; }, [] { return UPoint(150, 100); });
    }
    static UView* front() { return UDesktop::get()->getFrontModalWindow(); }
    // The frame's pixels as shown now, read at screen points.
    std::function<uint32_t(int32_t, int32_t)> screenShot()
    {
        std::shared_ptr<platform::DrawSurface> shot = system->readPixels(frame.getFrameWindow());
        const platform::PixelRect f = system->getWindowRect(frame.getFrameWindow());
        return [shot, f](int32_t x, int32_t y) { return shot->getPixel(x - f.left, y - f.top) & 0xFFFFFF; };
    }
    static UPoint centre(const URect& r) { return UPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

    static constexpr uint32_t kReturn = 0xff0d, kEscape = 0xff1b, kBackspace = 0xff08;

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
    EXPECT_LT(script.turns, 500);
}

TEST_F(ModalDialogs, DialogsDrawTheirCaptionAndMoveByDraggingIt)
{
    constexpr uint32_t kActiveCaption = 0x1E4C8C, kTitleText = 0xFFFFFF;
    URect borders;
    getFrameBorders(borders);
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"name dialog", [] { std::string name = "Mix"; UNewLayoutDialog::ask("New Window Layout", name); }},
    };
    for (const Case& c : cases) {
        URect shown, moved;
        std::string settingsName;
        uint32_t caption = 0, closePlace = 0;
        int32_t titlePixels = 0, textOnRight = 0;
        whenPainted([&] {
            shown = onScreen(static_cast<UWindow*>(front()));
            const auto pixelAt = screenShot();
            caption = pixelAt(shown.right - 60, shown.top + borders.left + 2);
            // Dialogs have no buttons: the caption goes on where a document window's close button is.
            const UPoint close = centre(UWindowFrame::getButtonRect(UWindowFrame::kCloseButton, shown.getWidth()));
            closePlace = pixelAt(shown.left + close.x, shown.top + close.y);
            // Text on the left of the caption, none on its right: a title, not a blank strip.
            for (int32_t y = shown.top + borders.left; y < shown.top + borders.top; ++y) {
                for (int32_t x = shown.left + borders.left; x < shown.left + 120; ++x)
                    titlePixels += pixelAt(x, y) == kTitleText;
                for (int32_t x = shown.right - 100; x < shown.right - borders.right; ++x)
                    textOnRight += pixelAt(x, y) == kTitleText;
            }
            display().moveMouse(shown.left + 200, shown.top + 10);
            display().pressButton(platform::ButtonLeft);
        });
        script.steps.push_back([this, &shown] { display().moveMouse(shown.left + 215, shown.top + 20); });
        script.steps.push_back([this, &shown] { display().moveMouse(shown.left + 230, shown.top + 30); });
        script.steps.push_back([this] { display().releaseButton(platform::ButtonLeft); });
        script.steps.push_back([&] {
            moved = onScreen(static_cast<UWindow*>(front()));
            settingsName = static_cast<UWindow*>(front())->getBaseViewName();
            key(kEscape);
        });
        c.run();
        EXPECT_EQ(caption, kActiveCaption) << c.what;
        EXPECT_EQ(closePlace, kActiveCaption) << c.what;
        EXPECT_GT(titlePixels, 20) << c.what << ": the title is written in the caption";
        EXPECT_EQ(textOnRight, 0) << c.what;
        EXPECT_TRUE(moved.isEqual(URect(shown.left + 30, shown.top + 20, shown.right + 30, shown.bottom + 20)))
            << c.what << " moved to " << moved.left << "," << moved.top << " from " << shown.left << "," << shown.top;
        EXPECT_EQ(front(), nullptr) << c.what;
        // Dialogs open where their caller puts them: the moved place is not kept in the settings.
        for (const char* key : {"Location", "Size"})
            EXPECT_EQ(pool_.getObject(settingsName.c_str(), key, "UPoint", 0), nullptr) << c.what << ": " << key;
    }
    EXPECT_EQ(behind->presses, 0) << "the drags stayed with the dialogs";
    EXPECT_LT(script.turns, 500);
}

} // namespace
