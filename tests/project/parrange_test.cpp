// The project document in the engine: its setup reaching the transport and the mixer, the studio's
// changes belonging to the active project only, activation handing the devices over, and the
// automation requests it passes on.
#include <gtest/gtest.h>

#include "devices/pdrummappool.h"
#include "devices/pstudio.h"
#include "engine/mevent.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "project/parrange.h"
#include "transport/tgtransport.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

class Arrangement : public ::testing::Test {
protected:
    void SetUp() override
    {
        MProject::setInstance(projects_);
        PStudio::getInstance().clearModified();
    }
    void TearDown() override
    {
        a_ = FRef<PArrangement>();
        b_ = FRef<PArrangement>();
        MProject::setInstance(nullptr);
        projects_->release();
        mixer_->release();
        delete transport_;
        PStudio::getInstance().clearModified();
        PStudio::getInstance().resumeDevices();
    }

    TGTransport* transport_ = new TGTransport;
    ZRTMixerDevice* mixer_ = new ZRTMixerDevice;
    MProject* projects_ = new MProject;
    FRef<PArrangement> a_ = FRef<PArrangement>::adopt(new PArrangement(nullptr));
    FRef<PArrangement> b_ = FRef<PArrangement>::adopt(new PArrangement(nullptr));
};

TEST_F(Arrangement, ANewProjectNeedsSavingAndHoldsADefaultDrumMap)
{
    EXPECT_TRUE(a_->needsSaving());
    FIntIDAttribute* maps = a_->getRoot()->getAttributes().find(mFourCC("DMAP"));
    ASSERT_NE(maps, nullptr);
    auto* pool = dynamic_cast<PDrumMapPool*>(maps->getObject());
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->countMaps(), 1);
    EXPECT_EQ(pool->getMap(0)->entries[36].outputNote, 36);
}

TEST_F(Arrangement, SetupReachesTheTransportAndTheMixer)
{
    PArrangeSetup& setup = *a_->getSetup();
    setup.start = TTime(TTimeDomain::seconds(), 5.0);
    setup.displayOffset = TTime(TTimeDomain::seconds(), 2.0);
    setup.frameType = 3;
    setup.timeFormat = 1;
    setup.length = TTime(TTimeDomain::seconds(), 90.0);
    setup.sampleSize = 24;
    // Pan law: the mixer's mode and its alternative centre; pan law 0 leaves the mode alone.
    struct Case {
        int32_t panLaw, mode;
        bool alternativeCentre;
    };
    const Case cases[] = {{1, 0, false}, {2, 1, false}, {3, 1, true}, {4, 2, false}, {0, 2, true}};
    for (const Case& c : cases) {
        setup.panLaw = c.panLaw;
        ASSERT_TRUE(a_->applySetup(false));
        EXPECT_EQ(mixer_->getPanLaw(), c.mode) << c.panLaw;
        EXPECT_EQ(mixer_->isAlternativeCentre(), c.alternativeCentre) << c.panLaw;
    }
    EXPECT_EQ(transport_->getStartTime().getSeconds(), 5.0);
    EXPECT_EQ(transport_->getDisplayOffset().getSeconds(), 2.0);
    EXPECT_EQ(transport_->getFrameRateKind(), 3);
    EXPECT_EQ(transport_->getDisplayDomain().getKind(), 1);
    EXPECT_EQ(a_->getRoot()->getSampleSize(), 24.0f);
    // Only the dialog's full application sets the project's length.
    EXPECT_NE(a_->getRoot()->getLength(), 90.0);
    ASSERT_TRUE(a_->applySetup(true));
    EXPECT_EQ(a_->getRoot()->getLength(), 90.0);
}

TEST_F(Arrangement, TheStudiosChangesBelongToTheActiveProject)
{
    PStudio& studio = PStudio::getInstance();
    ASSERT_TRUE(projects_->setActiveRoot(a_->getRoot()));
    EXPECT_FALSE(studio.areDevicesSuspended());
    a_->clearModified();
    b_->clearModified();
    studio.setModified();
    EXPECT_TRUE(a_->needsSaving());
    EXPECT_FALSE(b_->needsSaving());
    // Saving or reading another project leaves the active project's device changes alone.
    b_->clearModified();
    EXPECT_TRUE(studio.isModified());
    a_->clearModified();
    EXPECT_FALSE(studio.isModified());
    studio.setModified();

    // Switching projects: the old one keeps the changes, the new one starts clean.
    ASSERT_TRUE(projects_->setActiveRoot(b_->getRoot()));
    EXPECT_FALSE(studio.isModified());
    EXPECT_TRUE(a_->needsSaving());
    EXPECT_FALSE(b_->needsSaving());
    EXPECT_FALSE(studio.areDevicesSuspended());
}

int32_t automationAnswer(PArrangement& document, CmObject* node)
{
    return node == document.getSetup() ? 1 : -1;
}

TEST_F(Arrangement, AutomationRequestsGoToTheInstalledCreator)
{
    FMessage request("CreateAutomation");
    EXPECT_EQ(a_->handleMessage(request), 0) << "nothing to create for: no device node";
    (void)request.setObject("DeviceNode", a_->getSetup(), false);
    EXPECT_EQ(a_->handleMessage(request), 0) << "no creator installed";
    PArrangement::setAutomationCreator(automationAnswer);
    EXPECT_EQ(a_->handleMessage(request), 1);
    FMessage other("Something Else");
    EXPECT_EQ(a_->handleMessage(other), 0);
    PArrangement::setAutomationCreator(nullptr);
}

} // namespace
