// The project list: switching the active project hands tempo, signatures and markers to the
// transport and back, removing roots, pools and the focus pair.
#include <gtest/gtest.h>

#include "engine/mproject.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/testroot.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "marker/pmarkerdevice.h"
#include "media/ppool.h"

namespace {

// Writes its root's name into a log when the root becomes or stops being the active project.
class LoggingListener : public MRootListener {
public:
    explicit LoggingListener(std::vector<std::string>* log) : log_(log) {}
    void rootActivated(MRoot* root) override { log_->push_back(std::string("on ") + root->getNode()->getName().getText()); }
    void rootDeactivated(MRoot* root) override { log_->push_back(std::string("off ") + root->getNode()->getName().getText()); }

private:
    std::vector<std::string>* log_;
};

class MProjectTest : public ::testing::Test {
protected:
    MProjectTest() : a(fAdopt(new MRoot(nullptr, "A"))), b(fAdopt(new MRoot(nullptr, "B")))
    {
        a->addListener(new LoggingListener(&log));
        b->addListener(new LoggingListener(&log));
        list.project->addRoot(a.get());
        list.project->addRoot(b.get());
    }
    ~MProjectTest() override
    {
        list.project->removeRoot(a.get());
        list.project->removeRoot(b.get());
    }

    TestTransport transport;
    ProjectList list;
    FRef<MRoot> a;
    FRef<MRoot> b;
    std::vector<std::string> log;
};

TEST_F(MProjectTest, SwitchingHandsTheActiveProjectToTheTransportAndBack)
{
    EXPECT_EQ(list.project->getRootAt(0), b.get()) << "the newest root stands in front";
    EXPECT_FALSE(list.project->setActiveRoot(nullptr));
    ASSERT_TRUE(list.project->setActiveRoot(a.get()));
    EXPECT_EQ(transport.tempo, &a->getTempoTrack()->getInterface());
    EXPECT_EQ(transport.signature, &a->getSignatureTrack()->getInterface());
    EXPECT_EQ(transport.marker, a->getMarkerDevice());

    ASSERT_TRUE(list.project->setActiveRoot(b.get()));
    EXPECT_EQ(transport.tempo, &b->getTempoTrack()->getInterface());
    EXPECT_EQ(transport.marker, b->getMarkerDevice());
    EXPECT_FALSE(PMarkerDevice::of(a.get())->isActive());
    EXPECT_EQ(list.project->getRootAt(0), b.get());
    EXPECT_EQ(list.project->getActiveRoot(), b.get());

    ASSERT_TRUE(list.project->setActiveRoot(a.get()));
    EXPECT_EQ(transport.tempo, &a->getTempoTrack()->getInterface());
    EXPECT_EQ(transport.signature, &a->getSignatureTrack()->getInterface());
    EXPECT_EQ(transport.marker, a->getMarkerDevice());
    EXPECT_EQ(list.project->getRootAt(0), a.get());
    // The old project goes before the new one comes, each switch under the transport's lock.
    const std::vector<std::string> expected = {"on A", "off A", "on B", "off B", "on A"};
    EXPECT_EQ(log, expected);
    const std::vector<std::string> transportLog = {"tempo set", "tempo cleared", "tempo set", "tempo cleared",
                                                   "tempo set"};
    EXPECT_EQ(transport.log, transportLog);
    EXPECT_EQ(transport.locks, 3);
    EXPECT_EQ(transport.unlocks, 3);

    // Making the active root active again changes nothing.
    EXPECT_TRUE(list.project->setActiveRoot(a.get()));
    EXPECT_EQ(log.size(), expected.size());
    EXPECT_EQ(transport.locks, 3);
}

TEST_F(MProjectTest, RemovingTheActiveRootLeavesNoneActive)
{
    list.project->setActiveRoot(a.get());
    EXPECT_TRUE(list.project->removeRoot(b.get()));
    EXPECT_EQ(list.project->getActiveRoot(), a.get()) << "removing another root changes nothing";
    EXPECT_FALSE(b->isClosing());
    EXPECT_TRUE(list.project->removeRoot(a.get()));
    EXPECT_EQ(list.project->getActiveRoot(), nullptr);
    EXPECT_TRUE(a->isClosing());
    EXPECT_EQ(transport.tempo, nullptr);
    EXPECT_EQ(transport.marker, nullptr);
    EXPECT_EQ(list.project->countRoots(), 0);
    EXPECT_EQ(list.project->getRootAt(0), nullptr);
}

TEST_F(MProjectTest, ARootDestroyedWhileListedLeavesTheList)
{
    list.project->setActiveRoot(b.get());
    b.reset();
    EXPECT_EQ(list.project->getActiveRoot(), nullptr);
    EXPECT_EQ(list.project->countRoots(), 1);
    EXPECT_EQ(transport.marker, nullptr);
}

TEST_F(MProjectTest, PoolsOfTheListAndOfTheRoots)
{
    FRef<PPool> apart = FRef<PPool>::adopt(new PPool);
    list.project->addPool(apart.get());
    std::vector<MRootPool*> pools;
    list.project->collectPools(pools);
    const std::vector<MRootPool*> expected = {apart.get(), b->getPool(), a->getPool()};
    EXPECT_EQ(pools, expected);
    EXPECT_EQ(list.project->findPoolById(a->getPool()->getId()), a->getPool());
    EXPECT_EQ(list.project->findPoolById(-5), nullptr);
    EXPECT_FALSE(list.project->isClipInAnyPool(nullptr));
    EXPECT_TRUE(list.project->removePool(apart.get()));
    EXPECT_FALSE(list.project->removePool(apart.get()));
    EXPECT_EQ(list.project->countPools(), 0);
}

TEST_F(MProjectTest, TheFocusPairAnswersWhetherItChanged)
{
    CmObject owner;
    EXPECT_FALSE(list.project->getFocus(nullptr, nullptr));
    EXPECT_TRUE(list.project->setFocus(&owner, a.get()));
    EXPECT_FALSE(list.project->setFocus(&owner, a.get()));
    EXPECT_TRUE(list.project->setFocus(&owner, b.get()));
    CmObject* focusOwner = nullptr;
    MEvent* target = nullptr;
    EXPECT_TRUE(list.project->getFocus(&focusOwner, &target));
    EXPECT_EQ(focusOwner, &owner);
    EXPECT_EQ(target, b.get());
    EXPECT_EQ(list.project->getFocusTarget(), b.get());
}

} // namespace
