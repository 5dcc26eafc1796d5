// IdleSteps: steps a test runs one per idle turn of the controller, for dialogs that run their own
// modal loop; a loop nobody ends is ended after a limit.
#pragma once

#include <deque>
#include <functional>

#include "frame/base/cmobject.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"

namespace testsupport {

// Added to the controller's idle listeners by the test, removed before it goes.
struct IdleSteps : CmObject {
    explicit IdleSteps(int32_t limit = 3000) : limit(limit) {}
    std::deque<std::function<void()>> steps;
    int32_t limit;
    int32_t turns = 0;
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(UController::kIdleMessage))
            return 0;
        if (!steps.empty()) {
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        }
        if (++turns > limit)
            if (UWindow* modal = UDesktop::get()->getFrontModalWindow())
                UController::get()->endModal(modal);
        return 1;
    }
};

} // namespace testsupport
