// Every accessor of a data node holds its root's lock for its whole life: a reader keeps writers
// out, a writer keeps readers out, the unlocked modes take nothing, and a copy holds a lock of its
// own. The same table runs over the array, the list and the track-list accessor.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/commands/marraynode.h"
#include "engine/commands/maccessor.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtracklist.h"
#include "frame/base/fref.h"
#include "support/testlabels.h"

namespace {

// Asks for the lock on another thread while `held` lives, then lets `held` go; answers whether the
// lock came before that.
bool comesWhileHeld(FRwLock& lock, bool write, FRef<MAccessor>& held)
{
    std::atomic<bool> got{false};
    std::thread asker([&] {
        write ? lock.lockWrite() : lock.lockRead();
        got = true;
        write ? lock.unlockWrite() : lock.unlockRead();
    });
    for (int i = 0; i < 100 && !got; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const bool during = got;
    held.reset();
    asker.join();
    return during;
}

OXBEAM_TEST_LABEL(threaded, "MLockedAccessor.*");
TEST(MLockedAccessor, EveryNodeAccessorHoldsTheRootsLockForItsLife)
{
    struct Kind {
        const char* name;
        std::function<MDataNode*()> make;
    };
    const Kind kinds[] = {
        {"array", [] { return new MArrayNode("Array"); }},
        {"list", [] { return new MListNode("List"); }},
        {"track list", [] { return new MTrackList("Tracks"); }},
    };
    struct Case {
        int32_t mode;
        bool copied; // the original let go before asking: only the copy holds
        bool otherWrites;
        bool comes;
    };
    const Case cases[] = {
        {MAccessor::kRead, false, false, true},          {MAccessor::kRead, false, true, false},
        {MAccessor::kWrite, false, false, false},        {MAccessor::kReadUnlocked, false, true, true},
        {MAccessor::kWriteUnlocked, false, true, true},  {MAccessor::kRead, true, true, false},
    };
    for (const Kind& kind : kinds) {
        FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
        MDataNode* node = kind.make();
        root->setNode(node);
        node->release();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind.name << " mode " << c.mode << (c.copied ? " copied" : ""));
            FRef<MAccessor> held = FRef<MAccessor>::adopt(node->createAccessor(c.mode));
            ASSERT_NE(held.get(), nullptr);
            if (c.copied)
                held = FRef<MAccessor>::adopt(static_cast<MAccessor*>(held->clone()));
            EXPECT_EQ(comesWhileHeld(root->getDataLock(), c.otherWrites, held), c.comes);
        }
    }
}

} // namespace
