// The messenger: posting and dispatch order, cancelling, the two flags, names, groups, posting from
// several threads; receiver ids and the report of the last system error.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "frame/base/flog.h"
#include "frame/base/fmessenger.h"
#include "frame/base/freceiver.h"
#include "frame/base/fref.h"
#include "frame/base/freporterror.h"
#include "messagetestsupport.h"
#include "support/testlabels.h"

namespace {

// Every test leaves the messenger empty and running.
class Messenger : public ::testing::Test {
protected:
    void TearDown() override
    {
        FMessenger::setSuspended(false);
        FMessenger::dispatchMessages();
    }
};

OXBEAM_TEST_LABEL(threaded, "Messenger.*");
TEST_F(Messenger, DeliversInPostingOrderAndLaterPostsInTheNextDispatch)
{
    RecordingReceiver receiver;
    bool postedFromHandler = false;
    receiver.hook = [&](FMessage&) {
        if (!postedFromHandler) {
            postedFromHandler = true;
            FMessenger::postMessage(&receiver, makeMessage(4));
        }
    };
    for (int32_t id : {1, 2, 3})
        FMessenger::postMessage(&receiver, makeMessage(id));
    EXPECT_TRUE(FMessenger::hasPending(&receiver));
    EXPECT_TRUE(receiver.ids.empty()); // nothing before the dispatch

    FMessenger::dispatchMessages();
    EXPECT_EQ(receiver.ids, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(FMessenger::hasPending(&receiver)); // the fourth waits
    FMessenger::dispatchMessages();
    EXPECT_EQ(receiver.ids, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(FMessenger::hasPending(&receiver));
}

TEST_F(Messenger, SendingAnswersAtOnceAndLeavesTheMessageWithTheCaller)
{
    RecordingReceiver receiver;
    receiver.answer = 42;
    FRef<FMessage> message = FRef<FMessage>::adopt(makeMessage(7));
    EXPECT_EQ(FMessenger::deliverMessage(&receiver, message.get()), 42);
    EXPECT_EQ(FMessenger::deliverMessage(nullptr, message.get()), 0);
    EXPECT_EQ(FMessenger::deliverMessage(&receiver, nullptr), 0);
    EXPECT_EQ(message->getRetainCount(), 1);
    EXPECT_EQ(receiver.ids, (std::vector<int32_t>{7}));
}

TEST_F(Messenger, PostedMessagesAreReleasedAfterDeliveryOrWhenDropped)
{
    MessageProbe::destroyed = 0;
    RecordingReceiver receiver;
    auto* message = makeMessage(1);
    message->setObject("Probe", new MessageProbe, true);
    FMessenger::postMessage(&receiver, message);
    auto* orphan = makeMessage(2);
    orphan->setObject("Probe", new MessageProbe, true);
    FMessenger::postMessage(nullptr, orphan); // no receiver: dropped at delivery
    FMessenger::dispatchMessages();
    EXPECT_EQ(receiver.ids, (std::vector<int32_t>{1}));
    EXPECT_EQ(MessageProbe::destroyed, 2);
    FMessenger::postMessage(&receiver, nullptr); // ignored
    EXPECT_FALSE(FMessenger::hasPending(&receiver));
}

TEST_F(Messenger, CancellingRemovesQueuedAndTakenMessages)
{
    RecordingReceiver first, second;
    // From inside a handler: the receiver's remaining messages of the running dispatch go too.
    first.hook = [&](FMessage& message) {
        if (message.getId() == 1)
            FMessenger::cancelMessages(&first);
    };
    for (int32_t id : {1, 2, 3})
        FMessenger::postMessage(&first, makeMessage(id));
    FMessenger::postMessage(&second, makeMessage(10));
    FMessenger::dispatchMessages();
    EXPECT_EQ(first.ids, (std::vector<int32_t>{1}));
    EXPECT_EQ(second.ids, (std::vector<int32_t>{10}));

    // With a message: only those of its id, in order for the rest.
    first.hook = nullptr;
    for (int32_t id : {5, 6, 5, 7})
        FMessenger::postMessage(&first, makeMessage(id));
    FRef<FMessage> pattern = FRef<FMessage>::adopt(new FMessage(5));
    FMessenger::cancelMessages(&first, pattern.get());
    FMessenger::cancelMessages(&second); // nothing queued for it
    FMessenger::dispatchMessages();
    EXPECT_EQ(first.ids, (std::vector<int32_t>{1, 6, 7}));
}

TEST_F(Messenger, SkipAndSuspend)
{
    RecordingReceiver receiver;
    FMessenger::postMessage(&receiver, makeMessage(1));
    FMessenger::skipNextDispatch();
    FMessenger::dispatchMessages();
    EXPECT_TRUE(receiver.ids.empty());
    FMessenger::dispatchMessages();
    EXPECT_EQ(receiver.ids.size(), 1u);

    EXPECT_FALSE(FMessenger::setSuspended(true));
    EXPECT_TRUE(FMessenger::setSuspended(true));
    FMessenger::postMessage(&receiver, makeMessage(2));
    FMessenger::dispatchMessages();
    EXPECT_EQ(receiver.ids.size(), 1u);
    EXPECT_TRUE(FMessenger::setSuspended(false));
    FMessenger::dispatchMessages();
    EXPECT_EQ(receiver.ids, (std::vector<int32_t>{1, 2}));
}

TEST_F(Messenger, NamedReceivers)
{
    RecordingReceiver receiver, other;
    receiver.answer = 5;
    EXPECT_TRUE(FMessenger::registerName("Test Receiver", &receiver));
    EXPECT_FALSE(FMessenger::registerName("Test Receiver", &other)); // taken
    EXPECT_FALSE(FMessenger::registerName(nullptr, &other));
    EXPECT_FALSE(FMessenger::registerName("Test Other", nullptr));

    FRef<FMessage> sent = FRef<FMessage>::adopt(makeMessage(1));
    EXPECT_EQ(FMessenger::sendTo("Test Receiver", sent.get()), 5);
    EXPECT_EQ(FMessenger::sendTo("Nobody", sent.get()), 0);
    EXPECT_EQ(sent->getRetainCount(), 1); // sending never takes the caller's reference

    MessageProbe::destroyed = 0;
    auto* lost = makeMessage(2);
    lost->setObject("Probe", new MessageProbe, true);
    FMessenger::postTo("Nobody", lost); // released at once
    EXPECT_EQ(MessageProbe::destroyed, 1);
    FMessenger::postTo("Test Receiver", makeMessage(3));
    FMessenger::dispatchMessages();
    EXPECT_EQ(receiver.ids, (std::vector<int32_t>{1, 3}));

    // Unregistering cancels what is still queued for the receiver.
    FMessenger::postTo("Test Receiver", makeMessage(4));
    EXPECT_TRUE(FMessenger::unregisterName("Test Receiver"));
    EXPECT_FALSE(FMessenger::hasPending(&receiver));
    EXPECT_FALSE(FMessenger::unregisterName("Test Receiver"));
    EXPECT_FALSE(FMessenger::unregisterName("Never Registered"));
    EXPECT_EQ(FMessenger::sendTo("Test Receiver", sent.get()), 0);
    // The name is free again.
    EXPECT_TRUE(FMessenger::registerName("Test Receiver", &other));
    EXPECT_TRUE(FMessenger::unregisterName("Test Receiver"));
}

TEST_F(Messenger, ForwardingGoesToTheNetworkHookOnlyWhenAsked)
{
    static std::vector<int32_t> forwarded;
    forwarded.clear();
    FMessenger::setNetworkForward([](const char* name, FMessage& message) {
        EXPECT_STREQ(name, "Test Forward");
        forwarded.push_back(message.getId());
    });
    RecordingReceiver receiver;
    ASSERT_TRUE(FMessenger::registerName("Test Forward", &receiver));
    FRef<FMessage> message = FRef<FMessage>::adopt(makeMessage(1));
    FMessenger::sendTo("Test Forward", message.get(), true);
    FMessenger::sendTo("Test Forward", message.get(), false);
    FMessenger::postTo("Test Forward", makeMessage(2), true);
    FMessenger::dispatchMessages();
    EXPECT_EQ(forwarded, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(receiver.ids, (std::vector<int32_t>{1, 1, 2}));
    FMessenger::setNetworkForward(nullptr);
    FMessenger::sendTo("Test Forward", message.get(), true); // no network messenger: nothing
    EXPECT_EQ(forwarded.size(), 2u);
    FMessenger::unregisterName("Test Forward");
}

TEST_F(Messenger, GroupsAreNumberedByPosition)
{
    RecordingReceiver a, b, c;
    const int32_t first = FMessenger::createGroup();
    const int32_t second = FMessenger::createGroup();
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(FMessenger::addToGroup(first, &a));
    EXPECT_TRUE(FMessenger::addToGroup(second, &b));
    EXPECT_TRUE(FMessenger::addToGroup(second, &c));
    EXPECT_FALSE(FMessenger::addToGroup(second + 1, &a));
    EXPECT_FALSE(FMessenger::addToGroup(0, &a));
    EXPECT_FALSE(FMessenger::addToGroup(second, nullptr));

    // Deleting the first moves the second down into its number.
    EXPECT_TRUE(FMessenger::deleteGroup(first));
    const int32_t moved = first;
    auto* sent = makeMessage(7);
    const FMessage* original = sent;
    MessageProbe::destroyed = 0;
    sent->setObject("Probe", new MessageProbe, true);
    b.hook = [](FMessage& message) { message.setInt("Seq", 99); };
    EXPECT_TRUE(FMessenger::sendToGroup(moved, sent)); // each gets a clone; then all are released
    EXPECT_TRUE(a.ids.empty());
    EXPECT_EQ(b.ids, (std::vector<int32_t>{7}));
    EXPECT_EQ(c.ids, (std::vector<int32_t>{7}));
    EXPECT_NE(b.messages[0], original);
    EXPECT_EQ(c.sequence, (std::vector<int32_t>{0})); // b's change to its copy did not reach c's
    EXPECT_EQ(MessageProbe::destroyed, 3);

    b.hook = nullptr;
    EXPECT_TRUE(FMessenger::removeFromGroup(moved, &b));
    EXPECT_FALSE(FMessenger::removeFromGroup(moved, &b));
    EXPECT_TRUE(FMessenger::postToGroup(moved, makeMessage(8)));
    FMessenger::dispatchMessages();
    EXPECT_EQ(b.ids.size(), 1u);
    EXPECT_EQ(c.ids, (std::vector<int32_t>{7, 8}));

    // No such group: nothing delivered, the message stays with the caller.
    FRef<FMessage> kept = FRef<FMessage>::adopt(makeMessage(9));
    EXPECT_FALSE(FMessenger::sendToGroup(moved + 1, kept.get()));
    EXPECT_FALSE(FMessenger::postToGroup(moved + 1, kept.get()));
    EXPECT_EQ(kept->getRetainCount(), 1);
    EXPECT_TRUE(FMessenger::deleteGroup(moved));
    EXPECT_FALSE(FMessenger::deleteGroup(moved));
}

TEST_F(Messenger, PostsFromManyThreadsArriveOnTheMainThreadInOrder)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 300;
    RecordingReceiver receiver;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                FMessenger::postMessage(&receiver, makeMessage(t, i));
            running.fetch_sub(1);
        });
    // Dispatch while they post, as the idle step would, and once more when all are done.
    while (running.load() > 0)
        FMessenger::dispatchMessages();
    for (std::thread& thread : threads)
        thread.join();
    FMessenger::dispatchMessages();

    ASSERT_EQ(receiver.ids.size(), static_cast<size_t>(kThreads * kEach));
    std::map<int32_t, int32_t> nextOf;
    for (size_t i = 0; i < receiver.ids.size(); ++i) {
        EXPECT_EQ(receiver.sequence[i], nextOf[receiver.ids[i]]++) << "thread " << receiver.ids[i];
        EXPECT_EQ(receiver.threads[i], std::this_thread::get_id());
    }
}

OXBEAM_TEST_LABEL(threaded, "Receiver.*");
TEST(Receiver, IdsAndOrder)
{
    RecordingReceiver target;
    FReceiver first(&target);
    FReceiver second(&target);
    EXPECT_GT(first.getId(), 1000);
    EXPECT_EQ(second.getId(), first.getId() + 1);
    EXPECT_EQ(first.getTarget(), &target);

    FReceiver key(first.getId());
    EXPECT_EQ(key.getTarget(), nullptr);
    EXPECT_EQ(key.compare(&first), 0);
    EXPECT_EQ(second.compare(&first), 1);
    EXPECT_EQ(first.compare(&second), -1);
    EXPECT_EQ(first.compare(&target), -1);
    FReceiver keyCopy(key);
    EXPECT_EQ(keyCopy.getId(), key.getId()); // a search key draws nothing
    FReceiver copy(first);
    EXPECT_GT(copy.getId(), second.getId());
    EXPECT_EQ(copy.getTarget(), &target);
}

TEST(ReportLastError, ShowsTheSystemTextAndAnswersFalse)
{
    errno = ENOENT;
    FLogCapture log;
    EXPECT_FALSE(reportLastError());
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string shown = log.lines()[0];
    EXPECT_EQ(shown.rfind("System: Error: ", 0), 0u) << shown;
    EXPECT_NE(shown.find("No such file or directory"), std::string::npos) << shown;
}

} // namespace
