// Start-up initialisers run in their run-after order, stop at the first failure and run once;
// terminators all run in registration order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fdefaultpool.h"
#include "frame/base/finitializer.h"
#include "program/papp.h"

namespace {

std::vector<std::string> gRan;
bool gAnswers[3] = {true, true, true};

template <int N>
bool step()
{
    gRan.push_back(std::string(1, static_cast<char>('A' + N)));
    return gAnswers[N];
}

class Initializers : public ::testing::Test {
protected:
    void SetUp() override
    {
        FInitializer::runAll(); // whatever the library registered runs first, as at start-up
        FTerminator::runAll();
        gRan.clear();
        gAnswers[0] = gAnswers[1] = gAnswers[2] = true;
    }
};

std::string ran()
{
    std::string order;
    for (const auto& name : gRan)
        order += name;
    return order;
}

} // namespace

TEST_F(Initializers, NoneRegisteredRunsNothing)
{
    EXPECT_TRUE(FInitializer::runAll());
    EXPECT_TRUE(gRan.empty());
}

TEST_F(Initializers, RunAfterOrdering)
{
    {
        FInitializer c(step<2>, "C", "B");
        FInitializer b(step<1>, "B");
        FInitializer::runAll();
        EXPECT_EQ(ran(), "BC") << "C (after B), then B";
    }
    gRan.clear();
    {
        FInitializer a(step<0>, "A");
        FInitializer c(step<2>, "C", "A");
        FInitializer b(step<1>, "B", "A");
        FInitializer::runAll();
        EXPECT_EQ(ran(), "ABC") << "the later follower of A runs first";
    }
    gRan.clear();
    {
        FInitializer c(step<2>, "C", "B");
        FInitializer a(step<0>, "A");
        FInitializer b(step<1>, "B", "A");
        FInitializer::runAll();
        EXPECT_EQ(ran(), "CAB") << "B goes after A; C is not moved";
    }
    gRan.clear();
    {
        FInitializer c(step<2>, "C", "B");
        FInitializer a(step<0>, "A");
        FInitializer::runAll();
        EXPECT_EQ(ran(), "CA") << "a missing predecessor leaves C in place";
    }
}

TEST_F(Initializers, FirstFailureStopsTheRunWhichHappensOnce)
{
    gAnswers[1] = false;
    FInitializer a(step<0>, "A");
    FInitializer b(step<1>, "B");
    FInitializer c(step<2>, "C");
    EXPECT_FALSE(FInitializer::runAll());
    EXPECT_EQ(ran(), "AB");
    gRan.clear();
    EXPECT_TRUE(FInitializer::runAll());
    EXPECT_TRUE(gRan.empty());
}

TEST_F(Initializers, TerminatorsAllRunAndTheLastAnswerCounts)
{
    gAnswers[0] = false;
    FTerminator a(step<0>, "A");
    FTerminator b(step<1>, "B");
    EXPECT_TRUE(FTerminator::runAll());
    EXPECT_EQ(ran(), "AB");
    EXPECT_TRUE(FTerminator::runAll());
}

TEST_F(Initializers, CloneEntersNoListAndCompareUsesTheRunAfterName)
{
    FInitializer a(step<0>, "A");
    FInitializer b(step<1>, "B", "A");
    CmObject* copy = b.clone();
    EXPECT_EQ(a.compare(&b), 0);  // the other's run-after name against this name: "A" and "A"
    EXPECT_EQ(b.compare(copy), -1); // the copy runs after "A": "A" against "B"
    FInitializer probe(nullptr, "C");
    EXPECT_EQ(probe.compare(&a), -1); // neither names a predecessor: "A" against "C"
    copy->release();
    FInitializer::runAll();
    EXPECT_EQ(ran(), "AB"); // the clone did not run
}

TEST_F(Initializers, ApplicationRunsInitialisersAndTerminators)
{
    FInitializer a(step<0>, "A");
    FTerminator b(step<1>, "B");
    // The run opens, saves and closes the settings it finds: a pool of its own (global until it goes),
    // so that the program's pool stays open for the other tests of this process.
    FDefaultPool settings;
    FDefaultPool::setGlobal(&settings);
    EXPECT_EQ(PApplication::start(), 0);
    EXPECT_EQ(ran(), "AB");
}
