// The marker track: locators from construction with a device or at the first activation of an
// empty track, no copies, locators taking the node's domain after reading, and a change of the
// time base that keeps every marker in place and undoes in one step.
#include <gtest/gtest.h>

#include "engine/commands/maccessor.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/storage/fattributes.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "marker/pmarkerdevice.h"
#include "transport/tgtransport.h"

namespace {

TEST(MMarkerTrackEvent, LocatorsComeWithADeviceOrAtTheFirstActivation)
{
    FRef<MMarkerTrackEvent> bare = FRef<MMarkerTrackEvent>::adopt(new MMarkerTrackEvent(nullptr, "Marker", nullptr));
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
    FRef<MMarkerTrackEvent> track = FRef<MMarkerTrackEvent>::adopt(new MMarkerTrackEvent(nullptr, "Marker", nullptr));
    track->activate(nullptr);
    track->deactivateBase(nullptr);
    const TTimeDomain frames(TTimeDomain::kSamples, 1.0 / 48000.0);
    track->getNode()->setDomainValue(frames);
    FAttributes attributes;
    ASSERT_TRUE(track->store(attributes));
    FRef<MMarkerTrackEvent> read = FRef<MMarkerTrackEvent>::adopt(new MMarkerTrackEvent);
    ASSERT_TRUE(read->restore(attributes));
    ASSERT_EQ(read->getNode()->countEvents(), 2);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(read->getNode()->getEventAt(i)->getDomain() == read->getNode()->getDomainRef());
}

// 120 BPM up to tick 1920 (2 s), then 90 BPM (720 ticks a second): a position marker at 1 s, a
// range from 1.5 s to 3.5 s across the tempo change, and the right locator at 4 s. The tempo map
// keeps seconds per beat in single precision, hence the tolerances.
constexpr double kFrame = 0.01;
constexpr double kTick = 1e-3;

TEST(MMarkerTrackEvent, ChangingTheTimeBaseKeepsEveryMarkerInPlaceAndUndoesInOneStep)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot(nullptr, "Song"));
    root->setLength(300.0);
    FRef<MAccessor>::adopt(root->getTempoTrack()->getNode()->createAccessor(MAccessor::kWrite))
        ->insert(new MTempoEvent(1920.0, 90.0f, mtempo::kJump));
    MMarkerTrackEvent* track = PMarkerDevice::of(root.get())->getTrack();
    MDataNode* node = track->getNode();
    auto* marker = new MMarkerEvent;
    marker->setStart(960.0);
    auto* range = new MRangeMarkerEvent;
    range->setStart(1440.0);
    range->setLength(3000.0 - 1440.0);
    MEvent* right = nullptr;
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
        right = accessor->getAt(1);
        ASSERT_TRUE(right && right->isKindOf("MCycleEvent"));
        accessor->remove(right);
        right->setStart(1920.0 + 2.0 * 720.0);
        accessor->insert(right);
        accessor->insert(marker);
        accessor->insert(range);
    }
    const TTimeDomain musical = node->getDomainRef();
    ASSERT_TRUE(musical.isMusical());
    FRef<MContext> rootContext = FRef<MContext>::adopt(new MContext(root.get()));

    // Nothing to do for the domain the node already has.
    {
        FRef<MMacroCommand> same = FRef<MMacroCommand>::adopt(new MMacroCommand);
        track->convertDomain(rootContext.get(), same.get(), musical);
        EXPECT_TRUE(same->isEmpty());
    }

    const TTimeDomain frames(TTimeDomain::kSamples, 1.0 / 48000.0);
    auto* macro = new MMacroCommand;
    track->convertDomain(rootContext.get(), macro, frames);
    EXPECT_EQ(marker->getStart(), 960.0) << "nothing changes before the commands run";
    macro->execute("Time Base", root.get());
    macro->release();

    EXPECT_TRUE(node->getDomainRef() == frames);
    EXPECT_TRUE(right->getDomain() == frames) << "the locators take the new domain";
    EXPECT_NEAR(marker->getStart(), 48000.0, kFrame);
    EXPECT_NEAR(range->getStart(), 72000.0, kFrame);
    EXPECT_NEAR(range->getLength(), 96000.0, kFrame);
    EXPECT_NEAR(right->getStart(), 192000.0, kFrame);
    FRef<MContext> trackContext = FRef<MContext>::adopt(new MContext(rootContext.get(), track));
    EXPECT_NEAR(trackContext->getEndSeconds(range), 3.5, 1e-6);

    // One undo step puts back the starts, lengths and domains; redo converts again.
    GActionProcessor* history = root->getActionProcessor();
    history->undo();
    EXPECT_TRUE(node->getDomainRef() == musical);
    EXPECT_TRUE(right->getDomain() == musical);
    EXPECT_EQ(marker->getStart(), 960.0);
    EXPECT_EQ(range->getStart(), 1440.0);
    EXPECT_EQ(range->getLength(), 1560.0);
    EXPECT_EQ(right->getStart(), 3360.0);
    EXPECT_EQ(node->getEventAt(node->countEvents() - 1), right) << "the list stays in start order";
    history->redo();
    EXPECT_TRUE(node->getDomainRef() == frames);
    EXPECT_NEAR(range->getLength(), 96000.0, kFrame);

    // And back to musical time from frames.
    FRef<MMacroCommand> back = FRef<MMacroCommand>::adopt(new MMacroCommand);
    track->convertDomain(rootContext.get(), back.get(), musical);
    back->doIt();
    EXPECT_TRUE(node->getDomainRef() == musical);
    EXPECT_NEAR(marker->getStart(), 960.0, kTick);
    EXPECT_NEAR(range->getStart(), 1440.0, kTick);
    EXPECT_NEAR(range->getLength(), 1560.0, kTick);
    EXPECT_NEAR(right->getStart(), 3360.0, kTick);
}

} // namespace
