// A media descriptor's changes reach its pool, except while its root is locked against others'
// edits (being built or closing).
#include <gtest/gtest.h>

#include "cliptestsupport.h"
#include "media/pmediadescriptor.h"

namespace {

struct CountingPool : PPool {
    using PPool::PPool;
    int notices = 0;
    void update(CmObject*, int32_t code) override { notices += code == 1 ? 1 : 0; }
};

class ClipNotices : public cliptest::ClipFolder {};

TEST_F(ClipNotices, TheLockedRootKeepsChangesFromThePool)
{
    CountingPool pool(root_.get());
    auto descriptor = FRef<PMediaDescriptor>::adopt(new PMediaDescriptor(nativePath("a.wav").get()));
    descriptor->setPool(&pool);
    descriptor->didChange();
    EXPECT_EQ(pool.notices, 1) << "without a root";

    descriptor->setRoot(root_.get()); // what was pending belonged to no root: told once more
    pool.notices = 0;
    ASSERT_TRUE(root_->getFlags() & MEvent::kOthersLocked) << "a fresh root is locked";
    descriptor->didChange();
    EXPECT_EQ(pool.notices, 0) << "while the root is locked";
    root_->setFlag(MEvent::kOthersLocked, false);
    descriptor->didChange();
    EXPECT_EQ(pool.notices, 1) << "once it is open";
    descriptor->setPool(nullptr);
    descriptor->setRoot(nullptr);
}

} // namespace
