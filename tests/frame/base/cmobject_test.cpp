// The root object: type tests, reference counting, ordering, dump and the default persistence answers.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "support/testlabels.h"

namespace {

int gDestroyed = 0;

class TestShared : public FShared {
    OX_CLASS(TestShared, FShared)
public:
    TestShared() = default;
    ~TestShared() override { ++gDestroyed; }
};
OX_REGISTER_CLASS(TestShared, 0)

class Counting : public CmObject {
    OX_CLASS(Counting, CmObject)
public:
    void didChange() override { ++didChangeCalls; }
    int didChangeCalls = 0;
};
OX_REGISTER_CLASS(Counting, 0)

class ThreadCounted : public FThreadShared {
    OX_CLASS(ThreadCounted, FThreadShared)
public:
    ThreadCounted() = default;
    ~ThreadCounted() override { ++gDestroyed; }
};
OX_REGISTER_CLASS(ThreadCounted, 0)

} // namespace

TEST(CmObject, TypeTestsFollowTheChainAndAreCaseSensitive)
{
    TestShared object;
    EXPECT_TRUE(object.isKindOf("CmObject"));
    EXPECT_TRUE(object.isKindOf("FShared"));
    EXPECT_TRUE(object.isKindOf("TestShared"));
    EXPECT_FALSE(object.isKindOf("cmobject"));
    EXPECT_FALSE(object.isKindOf(nullptr));
    EXPECT_TRUE(object.isClass("TestShared"));
    EXPECT_FALSE(object.isClass("FShared"));
    EXPECT_STREQ(object.getClassName(), "TestShared");
    EXPECT_EQ(&object.getClass(), FClassRegistry::get()->find("TestShared"));
}

TEST(CmObject, SharedCountsAndDestroysOnLastRelease)
{
    gDestroyed = 0;
    auto* object = new TestShared;
    EXPECT_EQ(object->getRetainCount(), 1);
    object->retain();
    object->release();
    EXPECT_EQ(gDestroyed, 0);
    object->release();
    EXPECT_EQ(gDestroyed, 1);
}

TEST(CmObject, CloneAndAssignmentLeaveCountsAlone)
{
    TestShared a;
    for (int i = 0; i < 4; ++i)
        a.retain();
    ASSERT_EQ(a.getRetainCount(), 5);
    CmObject* copy = a.clone();
    EXPECT_EQ(copy->getRetainCount(), 1);
    EXPECT_TRUE(copy->isClass("TestShared"));
    copy->release();
    TestShared b;
    b = a;
    EXPECT_EQ(a.getRetainCount(), 5);
    EXPECT_EQ(b.getRetainCount(), 1);
}

OXBEAM_TEST_LABEL(threaded, "CmObject.ThreadSharedFromManyThreads");
TEST(CmObject, ThreadSharedFromManyThreads)
{
    gDestroyed = 0;
    auto* object = new ThreadCounted;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([object] {
            for (int i = 0; i < 10000; ++i)
                object->retain();
            for (int i = 0; i < 10000; ++i)
                object->release();
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(object->getRetainCount(), 1);
    EXPECT_EQ(gDestroyed, 0);
    object->release();
    EXPECT_EQ(gDestroyed, 1);
}

TEST(CmObject, CompareIsAnOrderByAddress)
{
    CmObject a, b;
    EXPECT_EQ(a.compare(&a), 0);
    EXPECT_EQ(a.compare(&b), -b.compare(&a));
    EXPECT_NE(a.compare(&b), 0);
    EXPECT_TRUE(a.isEqual(&a));
    EXPECT_FALSE(a.isEqual(&b));
    const int32_t bucket = a.hash(7);
    EXPECT_GE(bucket, 0);
    EXPECT_LT(bucket, 7);
}

TEST(CmObject, DumpWritesTheClassName)
{
    CmObject object;
    std::ostringstream out;
    object.dump(out);
    EXPECT_EQ(out.str(), "Object - CmObject\n");
}

TEST(CmObject, DefaultsOfPersistenceAndChange)
{
    Counting object;
    EXPECT_TRUE(object.initialize());
    EXPECT_TRUE(object.isValid());
    object.changed(1);
    EXPECT_EQ(object.didChangeCalls, 1);
}

TEST(CmObject, EmptyHoldersDoNothing)
{
    FRef<CmObject> shared;
    CmAutoPtr<CmObject> owned;
    EXPECT_FALSE(shared);
    EXPECT_FALSE(owned);
}
