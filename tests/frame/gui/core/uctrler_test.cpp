// The controller's idle step: posted messages from any thread, then deferred changes, on the main
// thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "frame/base/fdependencies.h"
#include "frame/base/fmessenger.h"
#include "frame/base/messagetestsupport.h"
#include "frame/gui/core/uctrler.h"
#include "support/testlabels.h"

namespace {

// Records, in one list, the messages and the change notifications it hears.
struct Journal : CmObject {
    std::vector<std::string>* entries;
    explicit Journal(std::vector<std::string>* into) : entries(into) {}
    int32_t handleMessage(FMessage& message) override
    {
        entries->push_back("message " + std::to_string(message.getId()));
        return 1;
    }
    void update(CmObject*, int32_t code) override { entries->push_back("change " + std::to_string(code)); }
};

OXBEAM_TEST_LABEL(threaded, "ControllerIdle.*");
TEST(ControllerIdle, DeliversPostedMessagesBeforeDeferredChanges)
{
    UController controller;
    std::vector<std::string> entries;
    Journal journal(&entries);
    CmObject model;
    model.addDependent(&journal);

    model.deferChanged(7);
    FMessenger::postMessage(&journal, makeMessage(1));
    EXPECT_TRUE(entries.empty());
    controller.idle();
    EXPECT_EQ(entries, (std::vector<std::string>{"message 1", "change 7"}));

    // Suspended, the step delivers nothing; resumed, it catches up.
    FMessenger::postMessage(&journal, makeMessage(2));
    EXPECT_FALSE(controller.setIdleSuspended(true));
    controller.idle();
    EXPECT_EQ(entries.size(), 2u);
    controller.setIdleSuspended(false);
    controller.idle();
    EXPECT_EQ(entries.back(), "message 2");
    model.removeDependent(nullptr);
}

TEST(ControllerIdle, MessagesPostedByWorkersArriveOnTheMainThreadInTheirOrder)
{
    UController controller;
    RecordingReceiver receiver;
    std::vector<std::thread> workers;
    for (int32_t t = 0; t < 3; ++t)
        workers.emplace_back([&receiver, t] {
            for (int32_t i = 0; i < 100; ++i)
                FMessenger::postMessage(&receiver, makeMessage(t, i));
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_TRUE(receiver.ids.empty());
    controller.idle();
    ASSERT_EQ(receiver.ids.size(), 300u);
    std::vector<int32_t> next(3, 0);
    for (size_t i = 0; i < receiver.ids.size(); ++i) {
        EXPECT_EQ(receiver.sequence[i], next[receiver.ids[i]]++);
        EXPECT_EQ(receiver.threads[i], std::this_thread::get_id());
    }
}

} // namespace
