// The marker track's edit methods: markers move, grow, shrink and go with inserted and deleted
// time (the locators never), new and placed markers get the device's numbers, and the track
// component builds marker tracks for roots only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "frame/base/fcomponent.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "marker/pmarkerdevice.h"

namespace {

// 120 beats per minute: 960 ticks to the second.
constexpr double kTicks = 960.0;

class MarkerEditTest : public ::testing::Test {
protected:
    MarkerEditTest()
        : root(fAdopt(new MRoot(nullptr, "Song"))), track(PMarkerDevice::of(root.get())->getTrack()),
          rootContext(fAdopt(new MContext(root.get()))), context(fAdopt(new MContext(rootContext.get(), track)))
    {
        root->setLength(300.0);
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track->getNode()->createAccessor(MAccessor::kWrite));
        accessor->insert(marker(3, 1.0));
        accessor->insert(marker(4, 4.0));
        accessor->insert(range(1, 2.0, 3.0));
        accessor->insert(range(2, 6.0, 1.0));
    }
    ~MarkerEditTest() override
    {
        context.reset();
        rootContext.reset();
    }

    static MMarkerEvent* marker(int32_t id, double seconds)
    {
        auto* event = new MMarkerEvent;
        event->setId(id);
        event->setStart(seconds * kTicks);
        return event;
    }
    static MRangeMarkerEvent* range(int32_t id, double seconds, double length)
    {
        auto* event = new MRangeMarkerEvent;
        event->setId(id);
        event->setStart(seconds * kTicks);
        event->setLength(length * kTicks);
        return event;
    }

    // Every marker as "kind id:start+length" in seconds (L for a locator, R for a range).
    std::string picture() const
    {
        std::string out;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track->getNode()->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor->getNext()) {
            auto* m = static_cast<MMarkerEvent*>(event);
            const char* kind = m->isKindOf("MCycleEvent") ? "L" : m->isKindOf("MRangeMarkerEvent") ? "R" : "M";
            char text[64];
            std::snprintf(text, sizeof text, "%s%d:%g+%g ", kind, m->getId(), m->getStart() / kTicks,
                          m->getLength() / kTicks);
            out += text;
        }
        return out;
    }

    MEventEditMethods& methods() { return *track->getEditMethods(); }

    FRef<MRoot> root;
    MMarkerTrackEvent* track; // the device's
    FRef<MContext> rootContext;
    FRef<MContext> context;
};

TEST_F(MarkerEditTest, InsertedAndDeletedTimeMovesResizesAndRemovesMarkers)
{
    using Edit = bool (*)(MEventEditMethods&, MCommandBuilder&, MContext*, bool);
    struct Case {
        const char* name;
        Edit edit;
        const char* after;
    };
    const Case cases[] = {
        // The range over the point grows by the inserted time; its start stays.
        {"insert inside a range", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.insertSilence(b, c, 3.0, 1.0, test, false, nullptr);
         }, "L1:0+0 L2:0+0 M3:1+0 R1:2+4 M4:5+0 R2:7+1 "},
        {"insert keeping musical time", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.insertSilence(b, c, 3.0, 1.0, test, true, nullptr);
         }, "L1:0+0 L2:0+0 M3:1+0 R1:2+4 M4:5+0 R2:7+1 "},
        // The marker inside goes; the range loses the span's length.
        {"delete the middle of a range", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.deleteTime(b, c, 3.5, 1.0, test, false, nullptr);
         }, "L1:0+0 L2:0+0 M3:1+0 R1:2+2 R2:5+1 "},
        // Over its start: the range starts at the position and keeps what followed the span.
        {"delete over a range's start", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.deleteTime(b, c, 1.5, 1.0, test, true, nullptr);
         }, "L1:0+0 L2:0+0 M3:1+0 R1:1.5+2.5 M4:3+0 R2:5+1 "},
        {"delete a whole range", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.deleteTime(b, c, 5.5, 2.0, test, false, nullptr);
         }, "L1:0+0 L2:0+0 M3:1+0 R1:2+3 M4:4+0 "},
    };
    const std::string before = picture();
    for (const Case& c : cases) {
        {
            MCommandBuilder builder(root.get(), nullptr, false);
            EXPECT_TRUE(c.edit(methods(), builder, context.get(), true)) << c.name;
            EXPECT_TRUE(builder.isEmpty()) << c.name;
        }
        {
            MCommandBuilder builder(root.get(), nullptr, false);
            EXPECT_TRUE(c.edit(methods(), builder, context.get(), false)) << c.name;
            EXPECT_TRUE(builder.commit(c.name)) << c.name;
        }
        EXPECT_EQ(picture(), c.after) << c.name;
        root->getActionProcessor()->undo();
        EXPECT_EQ(picture(), before) << c.name;
    }
}

TEST_F(MarkerEditTest, RefusalsAndTestAnswers)
{
    MCommandBuilder builder(root.get(), nullptr, false);
    EXPECT_FALSE(methods().insertSilence(builder, context.get(), 3.0, 0.0, false, false, nullptr));
    EXPECT_FALSE(methods().deleteTime(builder, context.get(), 3.0, -1.0, false, false, nullptr));
    // Nothing at or after the point, and no range across it: nothing would change.
    EXPECT_FALSE(methods().insertSilence(builder, context.get(), 8.0, 1.0, true, false, nullptr));
    EXPECT_FALSE(methods().deleteTime(builder, context.get(), 8.0, 1.0, true, false, nullptr));
    // A position-locked marker after the point refuses the whole insertion.
    track->getNode()->getEventAt(track->getNode()->countEvents() - 1)->setFlag(MEvent::kPositionLocked, true);
    EXPECT_FALSE(methods().insertSilence(builder, context.get(), 5.5, 1.0, false, false, nullptr));
    EXPECT_TRUE(builder.isEmpty());
    EXPECT_FALSE(methods().deleteOverlaps());
}

TEST_F(MarkerEditTest, NewAndPlacedMarkersAreNumberedByTheDevice)
{
    PMarkerDevice* device = PMarkerDevice::of(root.get());
    FRef<MMarkerEvent> point = FRef<MMarkerEvent>::adopt(new MMarkerEvent);
    FRef<MRangeMarkerEvent> span = FRef<MRangeMarkerEvent>::adopt(new MRangeMarkerEvent);
    FRef<MEvent> other = FRef<MEvent>::adopt(new MRangeMarkerEvent);
    EXPECT_TRUE(context->acceptsObject(point.get()));
    EXPECT_FALSE(context->acceptsObject(root.get()));

    EXPECT_EQ(context->moveTo(point.get(), 2.5), point.get());
    EXPECT_DOUBLE_EQ(point->getStart(), 2.5 * kTicks);
    EXPECT_EQ(point->getId(), device->nextMarkerId());
    EXPECT_EQ(context->moveTo(span.get(), 1.0), span.get());
    EXPECT_EQ(span->getId(), device->nextRangeId());
    EXPECT_EQ(context->moveTo(root.get(), 1.0), nullptr) << "not a marker";

    FRef<MEvent> created = FRef<MEvent>::adopt(context->createEvent(1));
    ASSERT_TRUE(created && created->isKindOf("MRangeMarkerEvent"));
    EXPECT_EQ(static_cast<MMarkerEvent*>(created.get())->getId(), 3);
    FRef<MEvent> createdPoint = FRef<MEvent>::adopt(context->createEvent(0));
    ASSERT_TRUE(createdPoint && !createdPoint->isKindOf("MRangeMarkerEvent"));
    EXPECT_EQ(static_cast<MMarkerEvent*>(createdPoint.get())->getId(), 5);
    EXPECT_EQ(track->getNode()->countEvents(), 6) << "created markers are not inserted";
}

TEST(MMarkerTrackComponent, BuildsADevicelessTrackForARootOnly)
{
    ASSERT_TRUE(MMarkerTrackEvent::registerComponent());
    ASSERT_TRUE(MMarkerTrackEvent::registerComponent()) << "once is enough";
    FComponentRegistry* registry = FComponentRegistry::get();
    FComponent* component = registry->findComponent("Track Class", "Marker");
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getCardinality(), 0x7FFFFFFF);
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot(nullptr, "Song"));
    FRef<CmObject> made = FRef<CmObject>::adopt(registry->createInstance(root.get(), "Track Class", "Marker"));
    ASSERT_TRUE(made && made->isKindOf("MMarkerTrackEvent"));
    auto* track = static_cast<MMarkerTrackEvent*>(made.get());
    EXPECT_EQ(track->getDevice(), nullptr);
    EXPECT_STREQ(track->getName(), "Marker");
    EXPECT_EQ(track->getNode()->countEvents(), 0);
    FRef<MEvent> notARoot = FRef<MEvent>::adopt(new MRangeMarkerEvent);
    EXPECT_EQ(registry->createInstance(notARoot.get(), "Track Class", "Marker"), nullptr);
}

} // namespace
