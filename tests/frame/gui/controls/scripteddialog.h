// A modal dialog on the headless layer driven by a script: one step per idle step of the
// controller, with keys, clicks and mouse gestures injected through the layer.
#pragma once

#include <deque>
#include <functional>

#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "frame/gui/core/umodaldialog.h"
#include "support/idlesteps.h"

// Runs one step on each idle turn of the controller (as an idle listener), and ends a modal loop that
// nobody ends once its limit of turns has passed.
using IdleScript = testsupport::IdleSteps;

class ScriptedDialogTest : public FrameOnLayerTest {
protected:
    explicit ScriptedDialogTest(const char* name) : FrameOnLayerTest(name) {}

    struct Script : IdleScript {
        Script() : IdleScript(2000) {}
    };

    void SetUp() override
    {
        FrameOnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        system->setActive(frame.getFrameWindow());
        drain();
        controller.addIdleListener(&script);
        dialog = new UModalDialog(URect(100, 100, 400, 260), 0, "Edit");
    }
    void TearDown() override
    {
        if (dialog)
            dialog->release();
        controller.removeIdleListener(&script);
        FrameOnLayerTest::TearDown();
    }
    void step(std::function<void()> f) { script.steps.push_back(std::move(f)); }
    // Modifiers are read when a key is handled: a modifier is held over steps of its own.
    void key(uint32_t keySym, uint32_t modifier = 0)
    {
        if (modifier)
            step([this, modifier] { system->headless()->pressKey(modifier); });
        step([this, keySym] {
            system->headless()->pressKey(keySym);
            system->headless()->releaseKey(keySym);
        });
        step([] {}); // the key is handled before the next step
        if (modifier)
            step([this, modifier] { system->headless()->releaseKey(modifier); });
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            key(static_cast<uint32_t>(*c));
    }
    // A point of a view of the dialog (in the view's frame) on the screen.
    UPoint screenPoint(UView* view, int32_t x, int32_t y)
    {
        UPoint p(view->getSize().left + x, view->getSize().top + y);
        dialog->localToScreen(p);
        return p;
    }
    void clickOn(UView* view, int32_t x = 20, int32_t y = 8)
    {
        step([this, view, x, y] {
            const UPoint p = screenPoint(view, x, y);
            system->headless()->click(p.x, p.y);
        });
        step([] {});
    }
    void finish()
    {
        step([this] { dialog->onCloseRequest(); });
        dialog->runModal();
    }

    static constexpr uint32_t kReturn = 0xff0d, kEscape = 0xff1b, kUp = 0xff52, kControl = 0xffe3;
    Script script;
    UModalDialog* dialog = nullptr;
};
