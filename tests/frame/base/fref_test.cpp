// FRef: adopting and retaining, copies and moves, handing back and letting go.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

namespace {

struct RefCounted : FShared {
    bool* deleted;
    explicit RefCounted(bool* flag) : deleted(flag) {}
    ~RefCounted() override { *deleted = true; }
};

struct Derived : RefCounted {
    using RefCounted::RefCounted;
};

TEST(FRef, AdoptTakesTheCallersReferenceAndRetainAddsOne)
{
    bool deleted = false;
    auto* object = new RefCounted(&deleted);
    {
        FRef<RefCounted> adopted = FRef<RefCounted>::adopt(object);
        EXPECT_EQ(object->getRetainCount(), 1);
        FRef<RefCounted> retained = FRef<RefCounted>::retain(object);
        EXPECT_EQ(object->getRetainCount(), 2);
        FRef<RefCounted> copy = retained;
        EXPECT_EQ(object->getRetainCount(), 3);
        FRef<RefCounted> moved = std::move(copy);
        EXPECT_EQ(object->getRetainCount(), 3);
        EXPECT_FALSE(copy);
        EXPECT_EQ(moved.get(), object);
        EXPECT_EQ(&*moved, object);
        EXPECT_EQ(moved->getRetainCount(), 3);
        moved = adopted; // assigning the same object keeps it
        EXPECT_EQ(object->getRetainCount(), 3);
        moved = moved;
        EXPECT_EQ(object->getRetainCount(), 3);
    }
    EXPECT_TRUE(deleted);
}

TEST(FRef, ReleaseHandsTheReferenceBackAndResetLetsGo)
{
    bool deleted = false;
    FRef<RefCounted> ref = fAdopt(new RefCounted(&deleted));
    RefCounted* mine = ref.release();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(mine->getRetainCount(), 1);

    ref = fAdopt(mine);
    ref.reset();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(ref);
    ref.reset(); // nothing held: nothing happens
    EXPECT_FALSE(FRef<RefCounted>::retain(nullptr));
}

TEST(FRef, ADerivedReferenceBecomesABaseReferenceAndContainersHoldThem)
{
    bool first = false, second = false;
    FRef<Derived> derived = fAdopt(new Derived(&first));
    FRef<RefCounted> base = derived; // copy: both hold it
    EXPECT_EQ(derived->getRetainCount(), 2);
    FRef<CmObject> root = std::move(derived); // move: the count stays
    EXPECT_EQ(base->getRetainCount(), 2);
    EXPECT_TRUE(root == base);

    std::vector<FRef<RefCounted>> held;
    held.push_back(base);
    held.push_back(fAdopt(new RefCounted(&second)));
    held.push_back(held.back());
    EXPECT_EQ(base->getRetainCount(), 3);
    held.clear();
    EXPECT_TRUE(second); // both copies in the vector went with it
    EXPECT_EQ(base->getRetainCount(), 2);
    base = nullptr;
    EXPECT_FALSE(first);
    root.reset();
    EXPECT_TRUE(first);
}

} // namespace
