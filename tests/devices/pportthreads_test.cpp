// Ports between threads: sending allocates nothing on the sending thread, and connections that
// change on the main thread while another thread sends never let a send see a half-changed list or
// a port that is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "devices/pmidiport.h"
#include "devices/psendguard.h"
#include "frame/base/fref.h"
#include "support/countedallocation.h"
#include "support/testlabels.h"

namespace {

// Heap allocations made by the thread that set the flag.
thread_local bool tCounting = false;
std::atomic<long> gAllocations{0};

struct Counter : PMidiReceiver {
    void receive(int32_t, PEvent*) override { received.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<long> received{0};
};

} // namespace

OXBEAM_TEST_LABEL(threaded, "PortThreads.*");

void noteAllocation()
{
    if (tCounting)
        gAllocations.fetch_add(1);
}

TEST(PortThreads, SendingAllocatesNothingOnTheSendingThread)
{
    PMidiLoopback loopback;
    Counter counter;
    FRef<PMidiInput> second = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "Second", &counter));
    ASSERT_TRUE(loopback.getOutput()->connect(second.get()));
    const uint8_t frame[] = {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20, 12, 3, 0, 0xF7};
    long allocations = -1;
    std::thread sender([&] {
        tCounting = true;
        for (int i = 0; i < 1000; ++i) {
            (void)loopback.getOutput()->sendMessage(0xF8, 0, 0, i * 0.01);
            (void)loopback.getOutput()->sendSysex(frame, 10, i * 0.01);
            loopback.getOutput()->flush(nullptr);
        }
        tCounting = false;
        allocations = gAllocations.load();
    });
    sender.join();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(counter.received.load(), 2000);
    EXPECT_EQ(loopback.size() + loopback.dropped(), 2000);
    (void)second->disconnectAll();
}

TEST(PortThreads, ConnectionsChangeWhileAnotherThreadSends)
{
    Counter steadyCounter;
    Counter counter;
    FRef<PMidiOutput> output = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "Out"));
    FRef<PMidiInput> steady = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "Steady", &steadyCounter));
    ASSERT_TRUE(output->connect(steady.get()));
    std::atomic<bool> stop{false};
    std::atomic<long> sends{0};
    std::thread sender([&] {
        while (!stop.load(std::memory_order_acquire)) {
            (void)output->sendMessage(0x90, 60, 100, -1.0);
            sends.fetch_add(1, std::memory_order_relaxed);
        }
    });
    // Inputs come and go, each let go at once after it is disconnected: the lists the sender may
    // still walk keep them alive until it is done with them.
    for (int round = 0; round < 2000; ++round) {
        auto* input = new PMidiInput(nullptr, "Passing", &counter);
        ASSERT_TRUE(output->connect(input));
        if (round % 3 == 0)
            (void)input->disconnectAll();
        else
            ASSERT_TRUE(output->disconnect(input));
        input->release();
        psend::reclaim();
    }
    while (sends.load() < 1000)
        std::this_thread::yield();
    stop.store(true, std::memory_order_release);
    sender.join();
    psend::synchronize();
    EXPECT_EQ(psend::countRetired(), 0);
    EXPECT_EQ(steadyCounter.received.load(), sends.load()); // whatever the list, the steady input heard every send
    (void)output->disconnectAll();
    psend::synchronize();
}
