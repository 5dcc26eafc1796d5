// Thread loads: the kernel's statistics lines read whatever the command name holds, and the thread
// list measures a busy thread of this process near one processor and an idle one near none.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "frame/base/fthread.h"
#include "frame/base/fthreadlist.h"
#include "frame/base/fthreadtimes.h"
#include "support/testlabels.h"

TEST(FThreadTimes, StatisticsLinesAreReadAfterTheCommandName)
{
    struct Case {
        const char* line;
        bool read;
        uint64_t user, kernel;
    };
    const Case cases[] = {
        {"42 (worker) S 1 42 42 0 -1 4194368 100 0 0 0 17 5 0 0 20 0 1 0 9 0 0", true, 17, 5},
        {"42 (a) b (c) R 1 42 42 0 -1 4194368 100 0 0 0 3 4 0 0 20 0", true, 3, 4},
        {"42 (short) S 1 42 42 0 -1 4194368 100 0 0 0 17", false, 0, 0},
        {"42 (x) S 1 42 42 0 -1 4194368 100 0 0 0 1x 5 0", false, 0, 0},
        {"no name at all", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        uint64_t user = 99, kernel = 99;
        EXPECT_EQ(parseThreadStat(c.line, std::strlen(c.line), user, kernel), c.read) << c.line;
        if (c.read) {
            EXPECT_EQ(user, c.user) << c.line;
            EXPECT_EQ(kernel, c.kernel) << c.line;
        }
    }
}

namespace {
class Spinner : public FThread {
public:
    explicit Spinner(bool busy) : busy_(busy) {}
    ~Spinner() override { kill(); }
    const char* getName() const override { return busy_ ? "Busy" : nullptr; }
    int32_t run() override
    {
        volatile uint64_t sink = 0;
        while (!isCancelRequested()) {
            if (busy_)
                sink = sink + 1;
            else
                sleepMilliseconds(5);
        }
        return 0;
    }

private:
    bool busy_;
};
} // namespace

OXBEAM_TEST_LABEL(threaded, "FThreadTimes.TheListMeasuresEachThreadOfThisProcessFromProc");
TEST(FThreadTimes, TheListMeasuresEachThreadOfThisProcessFromProc)
{
    FThreadList list("GUI");
    Spinner busy(true);
    Spinner idle(false);
    ASSERT_TRUE(busy.start());
    ASSERT_TRUE(idle.start());
    while (busy.getHandle() == 0 || idle.getHandle() == 0)
        sleepMilliseconds(1);
    list.update(); // the first measurement counts from the threads' start
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    list.update();
    const std::vector<FThreadList::Load> loads = list.getLoads();
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].name, "GUI");
    EXPECT_EQ(loads[0].handle, getCurrentThreadHandle());
    EXPECT_EQ(loads[1].name, "Busy");
    EXPECT_EQ(loads[1].handle, busy.getHandle());
    // A loaded machine (the tests run in parallel) can give the spinner much less than a whole core,
    // but it always measures clearly above the sleeping threads.
    EXPECT_GT(loads[1].load, 0.05f);
    EXPECT_GT(loads[1].load, loads[2].load + 0.04f);
    EXPECT_LT(loads[1].load, 1.3f);
    EXPECT_TRUE(loads[2].name.empty());
    EXPECT_LT(loads[2].load, 0.2f);
    EXPECT_LT(loads[0].load, 0.2f); // this thread slept

    // A thread that has ended stays listed while its object lives, with nothing measured.
    busy.kill();
    list.update();
    ASSERT_EQ(list.getLoads().size(), 3u);
    EXPECT_EQ(list.getLoads()[1].load, 0.0f);
}
