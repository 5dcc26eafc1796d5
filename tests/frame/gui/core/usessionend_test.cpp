// SIGTERM to the process ends the desktop session through the controller's quit path: the
// application is asked first, and its "don't quit" keeps the program running.
#include <csignal>
#include <functional>
#include <unistd.h>

#include <gtest/gtest.h>

#include "controllertestsupport.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/ulayerqueue.h"
#include "platform/window/sessionwatch.h"
#include "platform/window/windowsystem.h"
#include "support/testlabels.h"

namespace {

struct SessionEndScript : CmObject {
    std::function<void()> step;
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isId(UController::kIdleMessage) && step)
            step();
        return 1;
    }
};

OXBEAM_TEST_LABEL(threaded, "SessionEnd.SigtermAsksTheApplicationAndARefusalKeepsTheProgramRunning");
TEST(SessionEnd, SigtermAsksTheApplicationAndARefusalKeepsTheProgramRunning)
{
    auto system = platform::WindowSystem::createHeadless();
    std::vector<std::string> log;
    TestSite site(&log);
    site.canQuitAnswers = {false, true}; // the user cancels the first time, agrees the second
    UController controller;
    ULayerQueue queue(*system, [&controller] { return controller.now(); });
    controller.setMessageSource(&queue);
    controller.setSite(&site);
    platform::SessionWatch watch(*system);
    ASSERT_TRUE(watch.start(true, false));

    int32_t idleSteps = 0, stepsAfterRefusal = 0;
    SessionEndScript script;
    script.step = [&] {
        ++idleSteps;
        if (idleSteps == 1)
            ::kill(::getpid(), SIGTERM);
        if (site.canQuitCalls == 1 && ++stepsAfterRefusal == 5)
            ::kill(::getpid(), SIGTERM);
        if (idleSteps > 1000) // a broken watch must not hang the test
            controller.quit();
    };
    controller.addIdleListener(&script);
    controller.run(nullptr);
    controller.removeIdleListener(&script);

    EXPECT_EQ(site.canQuitCalls, 2) << "each SIGTERM is one request to the application";
    EXPECT_EQ(site.closeCalls, 1) << "windows are closed only once the application agreed";
    EXPECT_GE(stepsAfterRefusal, 5) << "the refused end left the loop running";
    EXPECT_LT(idleSteps, 1000);
    EXPECT_TRUE(UController::isQuitting());
    watch.stop();
    controller.setMessageSource(nullptr);
}

} // namespace
