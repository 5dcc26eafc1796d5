// The allocators: the heap behind the plain and shared ones, the empty locked one, their classes.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/base/fallocator.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"

namespace {

// The same operations through each allocator that has a heap.
template <class Allocator>
void checkHeapAllocator(Allocator& allocator)
{
    auto* block = static_cast<char*>(allocator.allocate(16));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "0123456789abcdef", 16);

    auto* grown = static_cast<char*>(allocator.reallocate(block, 4096));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, "0123456789abcdef", 16), 0); // contents kept

    auto* shrunk = static_cast<char*>(allocator.reallocate(grown, 4));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(std::memcmp(shrunk, "0123", 4), 0);

    // A negative size fails and leaves the old block to the caller.
    EXPECT_EQ(allocator.reallocate(shrunk, -1), nullptr);
    EXPECT_EQ(shrunk[0], '0');
    // Size 0 keeps a block that must still be freed once (the sanitizer sees a double free).
    void* empty = allocator.reallocate(shrunk, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(allocator.free(empty));

    EXPECT_EQ(allocator.allocate(-5), nullptr);
    EXPECT_TRUE(allocator.free(nullptr));
}

TEST(Allocator, PlainAndSharedHandRequestsToTheHeap)
{
    checkHeapAllocator(gAllocator);
    checkHeapAllocator(gSharedAllocator);
}

TEST(Allocator, LockedAllocatorHasNoHeap)
{
    char block[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(gLockedAllocator.allocate(8), nullptr);
    EXPECT_EQ(gLockedAllocator.reallocate(block, 8), nullptr);
    EXPECT_FALSE(gLockedAllocator.free(block));
    EXPECT_EQ(block[0], 'a');
    // Through the base type the heap operations are chosen instead.
    FAllocator& asBase = gLockedAllocator;
    void* fromBase = asBase.allocate(8);
    EXPECT_NE(fromBase, nullptr);
    EXPECT_TRUE(asBase.free(fromBase));
}

TEST(Allocator, ClassesAreRegisteredAndCreatableByName)
{
    for (const char* name : {"FAllocator", "FSharedAllocator", "FLockedAllocator"}) {
        const FClass* klass = FClassRegistry::get()->find(name);
        ASSERT_NE(klass, nullptr) << name;
        CmObject* made = klass->createObject();
        ASSERT_NE(made, nullptr) << name;
        EXPECT_TRUE(made->isClass(name));
        EXPECT_TRUE(made->isKindOf("FAllocator"));
        EXPECT_TRUE(made->isKindOf("CmObject"));
        made->release();
    }
    EXPECT_STREQ(FSharedAllocator::classObject().getParent()->getName(), "FAllocator");
    EXPECT_STREQ(FLockedAllocator::classObject().getParent()->getName(), "FAllocator");
    EXPECT_FALSE(gSharedAllocator.isKindOf("FLockedAllocator"));
}

} // namespace
