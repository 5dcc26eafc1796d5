// The marker track: locators from construction with a device or at the first activation of an
// empty track, no copies, and locators taking the node's domain after reading.
#include <gtest/gtest.h>

#include "engine/mdatanode.h"
#include "frame/storage/fattributes.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "transport/tgtransport.h"

namespace {

TEST(MMarkerTrackEvent, LocatorsComeWithADeviceOrAtTheFirstActivation)
{
    FSharedPtr<MMarkerTrackEvent> bare(new MMarkerTrackEvent(nullptr, "Marker", nullptr));
    EXPECT_EQ(bare->getNode()->countEvents(), 0);
    EXPECT_EQ(bare->getTrackFlags() & 0x2, 0x2u);
    bare->activate(nullptr);
    ASSERT_EQ(bare->getNode()->countEvents(), 2);
    EXPECT_TRUE(bare->getNode()->getEventAt(0)->isActive()) << "activation attaches the locators";
    EXPECT_EQ(bare->deactivate(nullptr), 0);
    EXPECT_TRUE(bare->getNode()->getEventAt(0)->isActive()) << "only the device detaches them";
    bare->deactivateBase(nullptr);
    EXPECT_FALSE(bare->getNode()->getEventAt(0)->isActive());
    bare->activate(nullptr);
    EXPECT_EQ(bare->getNode()->countEvents(), 2) << "a track holding events gets no more";
    bare->deactivateBase(nullptr);

    EXPECT_EQ(bare->copyEvent(0), nullptr);
    MEvent* first = bare.get();
    MEvent* second = bare.get();
    EXPECT_FALSE(bare->makeCopy(&first, &second));
    EXPECT_EQ(first, nullptr);
}

TEST(MMarkerTrackEvent, LocatorsTakeTheNodeDomainAfterRestoring)
{
    FSharedPtr<MMarkerTrackEvent> track(new MMarkerTrackEvent(nullptr, "Marker", nullptr));
    track->activate(nullptr);
    track->deactivateBase(nullptr);
    const TTimeDomain frames(TTimeDomain::kSamples, 1.0 / 48000.0);
    track->getNode()->setDomainValue(frames);
    FAttributes attributes;
    ASSERT_TRUE(track->store(attributes));
    FSharedPtr<MMarkerTrackEvent> read(new MMarkerTrackEvent);
    ASSERT_TRUE(read->restore(attributes));
    ASSERT_EQ(read->getNode()->countEvents(), 2);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(read->getNode()->getEventAt(i)->getDomain() == read->getNode()->getDomainRef());
}

} // namespace
