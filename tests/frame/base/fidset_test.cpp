// Id sets, index and pointer objects.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "frame/base/fclassregistry.h"
#include "frame/base/fidset.h"
#include "frame/base/findex.h"
#include "support/testlabels.h"

namespace {

TEST(IDSet, CyclesThroughItsRange)
{
    struct Case {
        int32_t first, limit;
        std::vector<int32_t> ids;
    };
    for (const Case& c : {Case{0, 3, {1, 2, 0, 1, 2, 0}}, Case{10000, 0xFFFF, {10001, 10002}},
                          Case{0x7FFFFFFD, 0x7FFFFFFF, {0x7FFFFFFE, 0x7FFFFFFD, 0x7FFFFFFE}},
                          Case{0x7FFFFFFF, 0x7FFFFFFF, {0x7FFFFFFF, 0x7FFFFFFF}}, Case{5, 5, {5, 5}}}) {
        FIDSet set(c.first, c.limit);
        std::vector<int32_t> ids;
        for (size_t i = 0; i < c.ids.size(); ++i)
            ids.push_back(set.next());
        EXPECT_EQ(ids, c.ids) << c.first << ".." << c.limit;
    }
    FIDSet menu(10000, 0xFFFF);
    int32_t id = 0;
    while ((id = menu.next()) != 65534) {
    }
    EXPECT_EQ(menu.next(), 10000);
    menu.remove(10000); // no effect
    EXPECT_EQ(menu.next(), 10001);

    FIDSet copy(menu);
    EXPECT_EQ(copy.next(), 10002);
    auto* made = static_cast<FIDSet*>(FClassRegistry::get()->find("FIDSet")->createObject());
    EXPECT_EQ(made->getFirst(), 0);
    EXPECT_EQ(made->getLimit(), 0x7FFFFFFF);
    EXPECT_EQ(made->next(), 1);
    delete made;
}

OXBEAM_TEST_LABEL(threaded, "IDSet.ThreadsDrawingAtOnceGetDistinctIds");
TEST(IDSet, ThreadsDrawingAtOnceGetDistinctIds)
{
    FIDSet set(1000, 0x7FFFFFFF);
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::vector<int32_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                drawn[static_cast<size_t>(t)].push_back(set.next());
        });
    for (auto& thread : threads)
        thread.join();
    std::set<int32_t> all;
    for (auto& ids : drawn)
        all.insert(ids.begin(), ids.end());
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
}

TEST(IndexAndPointer, ValuesClonesAndAddressOrder)
{
    FIndex index(42);
    CmObject* indexClone = index.clone();
    EXPECT_EQ(static_cast<FIndex*>(indexClone)->getValue(), 42);
    EXPECT_FALSE(index.isEqual(indexClone)); // identity, as the root
    delete indexClone;

    // Unsigned order over the full address width.
    FPointer high(reinterpret_cast<void*>(uintptr_t{0x80000000})), low(reinterpret_cast<void*>(uintptr_t{1}));
    FPointer far(reinterpret_cast<void*>(uintptr_t{0x100000001})), same(reinterpret_cast<void*>(uintptr_t{1}));
    EXPECT_EQ(high.compare(&low), 1);
    EXPECT_EQ(low.compare(&high), -1);
    EXPECT_EQ(far.compare(&high), 1);
    EXPECT_EQ(low.compare(&same), 0);
    EXPECT_FALSE(low.isEqual(&same));
    CmObject* pointerClone = far.clone();
    EXPECT_EQ(far.compare(pointerClone), 0);
    delete pointerClone;
    EXPECT_NE(FClassRegistry::get()->find("FIndex"), nullptr);
    EXPECT_NE(FClassRegistry::get()->find("FPointer"), nullptr);
}

} // namespace
