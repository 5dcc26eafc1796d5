// Dependents and change notification: immediate updates, deferred changes that coalesce per
// object and reach the main thread in the controller's idle step, and removal during updates.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "frame/base/fdependencies.h"
#include "frame/base/fthread.h"
#include "frame/gui/core/uctrler.h"
#include "support/testlabels.h"

namespace {

struct Heard {
    const CmObject* sender;
    int32_t code;
    std::thread::id thread;
};

// An object that records what it hears; it removes its pairs when destroyed, as every
// object with dependents or in the role of a dependent must.
class Recorder : public CmObject {
public:
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    ~Recorder() override
    {
        FDependencies::removeDependent(this, nullptr);
        FDependencies::removeDependent(nullptr, this);
    }

    void update(CmObject* sender, int32_t code) override
    {
        {
            std::lock_guard guard(mutex_);
            heard_.push_back(Heard{sender, code, std::this_thread::get_id()});
            order.push_back(this);
        }
        if (onUpdate)
            onUpdate(sender, code);
    }
    void didChange() override { ++didChanges; }

    std::vector<Heard> heard() const
    {
        std::lock_guard guard(mutex_);
        return heard_;
    }
    std::vector<int32_t> codes() const
    {
        std::vector<int32_t> result;
        for (const Heard& entry : heard())
            result.push_back(entry.code);
        return result;
    }

    std::function<void(CmObject*, int32_t)> onUpdate;
    std::atomic<int> didChanges{0};
    static std::vector<const Recorder*> order; // update order across recorders, main thread only

private:
    mutable std::mutex mutex_;
    std::vector<Heard> heard_;
};
std::vector<const Recorder*> Recorder::order;

using Codes = std::vector<int32_t>;

class FDependenciesTest : public ::testing::Test {
protected:
    void SetUp() override { Recorder::order.clear(); }
    void TearDown() override { FDependencies::flushDeferred(); }
};

} // namespace

TEST_F(FDependenciesTest, DependentsHearChangesInTheOrderTheyWereAdded)
{
    // Neighbours in one block share a bucket (address bits 12 to 19) in practice.
    auto objects = std::make_unique<Recorder[]>(4);
    Recorder& model = objects[0];
    Recorder& first = objects[1];
    Recorder& second = objects[2];
    Recorder& neighbour = objects[3];
    EXPECT_TRUE(FDependencies::addDependent(&model, &first));
    neighbour.addDependent(&first);
    model.addDependent(&second);
    EXPECT_FALSE(FDependencies::addDependent(&model, nullptr));
    EXPECT_FALSE(FDependencies::addDependent(nullptr, &first));

    model.changed(5);
    EXPECT_EQ(Recorder::order, (std::vector<const Recorder*>{&first, &second}));
    EXPECT_EQ(first.heard()[0].sender, &model);
    EXPECT_EQ(model.didChanges, 1);
    EXPECT_EQ(neighbour.didChanges, 0);

    EXPECT_FALSE(FDependencies::notify(&first, 1)) << "no dependents";
    first.changed(1);
    EXPECT_EQ(first.didChanges, 1) << "changed calls didChange even without dependents";
    EXPECT_FALSE(FDependencies::notify(nullptr, 1));
}

TEST_F(FDependenciesTest, PairsAddedTwiceHearTwiceAndGoTogether)
{
    Recorder model, dependent, other;
    model.addDependent(&dependent);
    model.addDependent(&dependent);
    model.addDependent(&other);
    model.changed(3);
    EXPECT_EQ(dependent.codes(), (Codes{3, 3}));
    EXPECT_TRUE(FDependencies::removeDependent(&model, &dependent));
    model.changed(4);
    EXPECT_EQ(dependent.codes(), (Codes{3, 3}));
    EXPECT_EQ(other.codes(), (Codes{3, 4}));
    EXPECT_FALSE(FDependencies::removeDependent(nullptr, nullptr));
}

TEST_F(FDependenciesTest, DeferredChangesCoalesceToTheFirstCode)
{
    Recorder model, dependent;
    model.addDependent(&dependent);
    model.deferChanged(1);
    model.deferChanged(2);
    EXPECT_TRUE(dependent.codes().empty()) << "nothing before the flush";
    FDependencies::flushDeferred();
    EXPECT_EQ(dependent.codes(), (Codes{1}));
    EXPECT_EQ(model.didChanges, 1);
    FDependencies::flushDeferred();
    EXPECT_EQ(dependent.codes(), (Codes{1})) << "delivered once";

    model.deferChanged(6);
    FDependencies::flushDeferred();
    EXPECT_EQ(dependent.codes(), (Codes{1, 6})) << "a new change after delivery is queued again";
}

TEST_F(FDependenciesTest, WithoutDependentsDidChangeRunsAtOnce)
{
    Recorder lonely;
    lonely.deferChanged(9);
    EXPECT_EQ(lonely.didChanges, 1);
    FDependencies::flushDeferred();
    EXPECT_EQ(lonely.didChanges, 1) << "nothing was queued";
}

TEST_F(FDependenciesTest, FlushDeliversWhatIsQueuedDuringTheFlush)
{
    Recorder first, second, dependent;
    first.addDependent(&dependent);
    second.addDependent(&dependent);
    dependent.onUpdate = [&](CmObject* sender, int32_t) {
        if (sender == &first)
            second.deferChanged(2);
    };
    first.deferChanged(1);
    FDependencies::flushDeferred();
    EXPECT_EQ(dependent.codes(), (Codes{1, 2}));
}

TEST_F(FDependenciesTest, RemovalDropsOrKeepsQueuedChanges)
{
    struct Case {
        const char* what;
        std::function<void(Recorder&, Recorder&, Recorder&)> remove;
        Codes keptHears; // what the remaining dependent hears
        int didChanges;
    };
    const Case cases[] = {
        {"one of two dependents", [](Recorder& m, Recorder& a, Recorder&) { m.removeDependent(&a); }, {4}, 1},
        {"the last dependent",
         [](Recorder& m, Recorder& a, Recorder& b) {
             m.removeDependent(&a);
             m.removeDependent(&b);
         },
         {}, 0},
        {"all dependents at once", [](Recorder& m, Recorder&, Recorder&) { m.removeDependent(nullptr); }, {}, 0},
        {"a dependent everywhere", [](Recorder&, Recorder& a, Recorder&) { FDependencies::removeDependent(nullptr, &a); },
         {4}, 1},
        {"cancelled", [](Recorder& m, Recorder&, Recorder&) { FDependencies::cancelDeferred(&m); }, {}, 0},
    };
    for (const Case& c : cases) {
        Recorder model, a, b;
        model.addDependent(&a);
        model.addDependent(&b);
        model.deferChanged(4);
        c.remove(model, a, b);
        FDependencies::flushDeferred();
        EXPECT_EQ(b.codes(), c.keptHears) << c.what;
        EXPECT_TRUE(a.codes().empty()) << c.what;
        EXPECT_EQ(model.didChanges, c.didChanges) << c.what;
    }
}

TEST_F(FDependenciesTest, FlushOfOneObjectLeavesTheOthersQueued)
{
    Recorder first, second, dependent;
    first.addDependent(&dependent);
    second.addDependent(&dependent);
    first.deferChanged(1);
    second.deferChanged(2);
    FDependencies::flushDeferred(&second);
    EXPECT_EQ(dependent.codes(), (Codes{2}));
    FDependencies::flushDeferred(&second);
    EXPECT_EQ(dependent.codes(), (Codes{2}));
    FDependencies::flushDeferred();
    EXPECT_EQ(dependent.codes(), (Codes{2, 1}));
}

TEST_F(FDependenciesTest, UpdatesMayRemoveDependentsWithoutBreakingTheWalk)
{
    Recorder model, quitter, victimKiller, last;
    auto victim = std::make_unique<Recorder>();
    model.addDependent(&quitter);
    model.addDependent(&victimKiller);
    model.addDependent(victim.get());
    model.addDependent(&last);
    quitter.onUpdate = [&](CmObject*, int32_t) { model.removeDependent(&quitter); };
    // Removes and destroys a dependent that the walk has not reached yet.
    victimKiller.onUpdate = [&](CmObject*, int32_t) { victim.reset(); };

    model.changed(1);
    EXPECT_EQ(quitter.codes(), (Codes{1}));
    EXPECT_EQ(victimKiller.codes(), (Codes{1}));
    EXPECT_EQ(last.codes(), (Codes{1})) << "the walk went on after the removals";
    victimKiller.onUpdate = nullptr;

    model.changed(2);
    EXPECT_EQ(quitter.codes(), (Codes{1}));
    EXPECT_EQ(last.codes(), (Codes{1, 2}));
}

TEST_F(FDependenciesTest, EveryOneOfManyDependentsIsUpdated)
{
    constexpr int kDependents = 600;
    Recorder model;
    auto dependents = std::make_unique<Recorder[]>(kDependents);
    for (int i = 0; i < kDependents; ++i)
        model.addDependent(&dependents[i]);
    EXPECT_TRUE(FDependencies::notify(&model, 8));
    ASSERT_EQ(Recorder::order.size(), static_cast<size_t>(kDependents));
    for (int i = 0; i < kDependents; ++i)
        ASSERT_EQ(Recorder::order[i], &dependents[i]) << i;
}

OXBEAM_TEST_LABEL(threaded, "FDependenciesTest.ChangesDeferredByWorkersArriveOnceOnTheMainThreadInTheIdleStep");
TEST_F(FDependenciesTest, ChangesDeferredByWorkersArriveOnceOnTheMainThreadInTheIdleStep)
{
    constexpr int kObjects = 64;
    constexpr int kWorkers = 4;
    constexpr int kRounds = 50;
    UController controller;
    ASSERT_EQ(UController::get(), &controller);
    auto models = std::make_unique<Recorder[]>(kObjects);
    Recorder dependent;
    for (int i = 0; i < kObjects; ++i)
        models[i].addDependent(&dependent);

    class Poster : public FThread {
    public:
        Poster(Recorder* models, int32_t code) : models_(models), code_(code) {}
        int32_t run() override
        {
            for (int round = 0; round < kRounds; ++round)
                for (int i = 0; i < kObjects; ++i)
                    models_[i].deferChanged(code_);
            return 0;
        }

    private:
        Recorder* models_;
        int32_t code_;
    };
    std::vector<std::unique_ptr<Poster>> posters;
    for (int w = 0; w < kWorkers; ++w)
        posters.push_back(std::make_unique<Poster>(models.get(), 100 + w));
    for (auto& poster : posters)
        ASSERT_TRUE(poster->start());
    for (auto& poster : posters)
        ASSERT_TRUE(poster->wait(-1));
    EXPECT_TRUE(dependent.heard().empty()) << "nothing before the idle step";

    EXPECT_FALSE(controller.setIdleSuspended(true));
    controller.idle();
    EXPECT_TRUE(dependent.heard().empty()) << "a suspended idle step delivers nothing";
    EXPECT_TRUE(controller.setIdleSuspended(false));

    controller.idle();
    const std::vector<Heard> heard = dependent.heard();
    ASSERT_EQ(heard.size(), static_cast<size_t>(kObjects)) << "one update per object";
    std::vector<int> perObject(kObjects, 0);
    for (const Heard& entry : heard) {
        EXPECT_EQ(entry.thread, std::this_thread::get_id());
        EXPECT_GE(entry.code, 100);
        EXPECT_LT(entry.code, 100 + kWorkers);
        const auto index = static_cast<const Recorder*>(entry.sender) - models.get();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, kObjects);
        ++perObject[index];
    }
    for (int count : perObject)
        EXPECT_EQ(count, 1);
    controller.idle();
    EXPECT_EQ(dependent.heard().size(), static_cast<size_t>(kObjects));
}

OXBEAM_TEST_LABEL(threaded, "FDependenciesTest.PostingWhileTheMainThreadDeliversLosesNothing");
TEST_F(FDependenciesTest, PostingWhileTheMainThreadDeliversLosesNothing)
{
    constexpr int kObjects = 32;
    UController controller;
    auto models = std::make_unique<Recorder[]>(kObjects);
    Recorder dependent;
    for (int i = 0; i < kObjects; ++i)
        models[i].addDependent(&dependent);
    std::atomic<bool> posting{true};
    std::thread worker([&] {
        for (int round = 0; round < 200; ++round)
            for (int i = 0; i < kObjects; ++i)
                models[i].deferChanged(round);
        posting = false;
    });
    while (posting)
        controller.idle();
    worker.join();
    controller.idle();
    // Each object's changes arrive in the order posted, each delivered at most once.
    std::vector<std::vector<int32_t>> perObject(kObjects);
    for (const Heard& entry : dependent.heard()) {
        EXPECT_EQ(entry.thread, std::this_thread::get_id());
        perObject[static_cast<const Recorder*>(entry.sender) - models.get()].push_back(entry.code);
    }
    for (const auto& codes : perObject) {
        ASSERT_FALSE(codes.empty());
        for (size_t i = 1; i < codes.size(); ++i)
            EXPECT_LT(codes[i - 1], codes[i]);
    }
}
