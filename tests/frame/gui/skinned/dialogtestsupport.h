// The fixture of the skinned dialog tests: a frame on the headless layer, the controller's loop on
// its queue, and a script of steps run one per idle turn (the dialogs' own modal loops run them).
#pragma once

#include "frame/gui/controls/scripteddialog.h"
#include "frame/gui/core/framelayertestsupport.h"

class SkinnedDialogTest : public FrameOnLayerTest {
protected:
    SkinnedDialogTest() : FrameOnLayerTest("SkinnedDialogs") {}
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
    void step(std::function<void()> f) { script.steps.push_back(std::move(f)); }
    // A key pressed and released on the layer.
    void pressKey(uint32_t keySym)
    {
        system->headless()->pressKey(keySym);
        system->headless()->releaseKey(keySym);
    }

    IdleScript script{2000};
};
