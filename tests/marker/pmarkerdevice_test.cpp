// The marker device: numbering, inserting and storing markers at the song position with undo,
// locating, the locators each project keeps, and both stored forms.
#include <gtest/gtest.h>

#include <vector>

#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "marker/pmarkerdevice.h"
#include "transport/tgtransport.h"

namespace {

// A locator parameter of the transport device: it only announces moves to its dependents.
class LocatorValue : public CmObject {};

// Hears what the marker device passes on to its dependents.
class DeviceListener : public CmObject {
public:
    explicit DeviceListener(CmObject* device) : device_(device) { device_->addDependent(this); }
    ~DeviceListener() override { device_->removeDependent(this); }
    void update(CmObject*, int32_t) override { ++count; }
    int32_t count = 0;

private:
    CmObject* device_;
};

// The transport device for one test: a song position, two locators in seconds, the last locate.
class SongTransport : public TransportDevice {
public:
    SongTransport() { TransportDevice::set(this); }
    ~SongTransport() override { TransportDevice::set(nullptr); }

    void setMaximumTime(const TTime&) override {}
    void setMarkerDevice(TMarkerDevice*) override {}
    TTime getPositionTime() const override { return TTime(TTimeDomain::seconds(), position); }
    void locateTo(const TTime& time) override { position = time.getValueIn(TTimeDomain::seconds()); }
    TTime getLeftLocator() const override { return TTime(TTimeDomain::seconds(), left); }
    TTime getRightLocator() const override { return TTime(TTimeDomain::seconds(), right); }
    void setLocators(const TTime& l, const TTime& r, int32_t) override
    {
        left = l.getValueIn(TTimeDomain::seconds());
        right = r.getValueIn(TTimeDomain::seconds());
    }
    bool setLocatorAndReport(int32_t tag, const TTime& time) override
    {
        (tag == kLeftLocatorTag ? left : right) = time.getValueIn(TTimeDomain::seconds());
        return true;
    }

    CmObject* getParameter(int32_t tag) override
    {
        return tag == kLeftLocatorTag ? &leftValue : tag == kRightLocatorTag ? &rightValue : nullptr;
    }
    // Moves a locator as the user does in the transport, announcing it.
    void moveLocator(bool isLeft, double seconds)
    {
        (isLeft ? left : right) = seconds;
        (isLeft ? leftValue : rightValue).changed(1);
    }

    double position = 0.0;
    double left = 1.0;
    double right = 4.0;
    LocatorValue leftValue;
    LocatorValue rightValue;
};

class MarkerDeviceTest : public ::testing::Test {
protected:
    MarkerDeviceTest() : root(fAdopt(new MRoot(nullptr, "Song")))
    {
        root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
        device = PMarkerDevice::of(root.get());
    }

    double seconds(const MEvent* event) const
    {
        return TTime(device->getTrack()->getNode()->getDomainRef(), event->getStart())
            .getValueIn(TTimeDomain::seconds());
    }

    SongTransport transport;
    FRef<MRoot> root;
    PMarkerDevice* device; // the root's
};

TEST_F(MarkerDeviceTest, NumbersMarkersFromThreeAndStoresWithUndo)
{
    ASSERT_NE(device->getTrack(), nullptr);
    EXPECT_EQ(device->getTrack()->getDevice(), device);
    EXPECT_EQ(device->getTrack()->getNode()->countEvents(), 2) << "the two locators";
    for (int32_t id : {-1, 0, 1, 2})
        EXPECT_FALSE(device->isMarkerIdFree(id)) << id;
    EXPECT_EQ(device->nextRangeId(), 1);

    transport.position = 2.0;
    device->insertMarker();
    transport.position = 3.0;
    device->insertMarker();
    ASSERT_NE(device->findMarker(3), nullptr);
    ASSERT_NE(device->findMarker(4), nullptr);
    EXPECT_NEAR(seconds(device->findMarker(3)), 2.0, 1e-9);
    EXPECT_EQ(device->nextRangeId(), 1) << "ranges number apart";

    GActionProcessor& history = *root->getActionProcessor();
    history.undo();
    history.undo();
    EXPECT_EQ(device->findMarker(3), nullptr);
    EXPECT_EQ(device->nextMarkerId(), 3);

    // Storing a used number moves its marker instead of adding another.
    transport.position = 5.0;
    device->storeMarker(5);
    transport.position = 6.0;
    device->storeMarker(5);
    EXPECT_EQ(device->getTrack()->getNode()->countEvents(), 3);
    EXPECT_NEAR(seconds(device->findMarker(5)), 6.0, 1e-9);
    history.undo();
    EXPECT_NEAR(seconds(device->findMarker(5)), 5.0, 1e-9);
}

TEST_F(MarkerDeviceTest, LocatesToMarkersAndNeighbours)
{
    transport.position = 2.5;
    device->insertMarker(); // 3 at 2.5 s; locators at 1 s and 4 s
    EXPECT_FALSE(device->locateToMarker(9));
    EXPECT_DOUBLE_EQ(transport.position, 2.5);
    transport.position = 0.0;
    EXPECT_TRUE(device->locateToMarker(3));
    EXPECT_NEAR(transport.position, 2.5, 1e-9);

    struct Case {
        double from;
        bool next;
        double expected;
    };
    const Case cases[] = {{0.5, true, 1.0}, {2.5, true, 4.0}, {4.0, true, 4.0}, {2.5, false, 1.0}, {1.0, false, 0.0}};
    for (const Case& c : cases) {
        transport.position = c.from;
        const TTime from(TTimeDomain::seconds(), c.from);
        c.next ? device->locateNext(from) : device->locatePrevious(from);
        EXPECT_NEAR(transport.position, c.expected, 1e-9) << c.from << (c.next ? " next" : " previous");
    }
    EXPECT_NEAR(device->nextMarkerTime(TTime(TTimeDomain::seconds(), 1.5)), 2.5, 1e-9);
    EXPECT_NEAR(device->nextMarkerTime(TTime(TTimeDomain::seconds(), 2.49999999)), 4.0, 1e-9)
        << "a marker less than 0.0001 after the time does not count";

    // Recalling a range marker sets both locators; an unknown number leaves them.
    auto* range = new MRangeMarkerEvent;
    range->setStart(1920.0); // 2 s at 120 BPM
    range->setLength(960.0);
    range->setId(device->nextRangeId());
    ASSERT_TRUE(device->getTrack()->getNode()->insertEvent(range));
    device->recallRangeMarker(2);
    EXPECT_DOUBLE_EQ(transport.left, 1.0);
    device->recallRangeMarker(1);
    EXPECT_NEAR(transport.left, 2.0, 1e-9);
    EXPECT_NEAR(transport.right, 3.0, 1e-9);
    EXPECT_EQ(device->nextMarkerTime(TTime(TTimeDomain::seconds(), 4.5)), 0.0);
}

TEST_F(MarkerDeviceTest, EachProjectKeepsItsLocators)
{
    FRef<MRoot> other = FRef<MRoot>::adopt(new MRoot(nullptr, "Other"));
    PMarkerDevice* second = PMarkerDevice::of(other.get());
    // The other project's locators, set while it is not the transport's.
    transport.left = 7.0;
    transport.right = 9.0;
    device->activate();
    EXPECT_NEAR(transport.left, 1.0, 1e-9) << "the project's own locators go to the transport";
    transport.left = 1.5; // the user moves the left locator
    device->deactivate();
    EXPECT_NEAR(seconds(device->findMarker(1)), 1.5, 1e-9);

    transport.left = 20.0;
    EXPECT_NEAR(seconds(device->findMarker(1)), 1.5, 1e-9) << "detached: the transport no longer leads";
    second->activate();
    EXPECT_NEAR(transport.left, 1.0, 1e-9) << "the other project starts from where it was made";
    second->deactivate();
    device->activate();
    EXPECT_NEAR(transport.left, 1.5, 1e-9);
    device->deactivate();
}

TEST_F(MarkerDeviceTest, MovedLocatorsKeepTheMarkersInStartOrderWhileActive)
{
    transport.position = 2.5;
    device->insertMarker(); // 3 at 2.5 s, between the locators at 1 s and 4 s
    MDataNode* node = device->getTrack()->getNode();
    auto order = [node] {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < node->countEvents(); ++i)
            ids.push_back(static_cast<MMarkerEvent*>(node->getEventAt(i))->getId());
        return ids;
    };
    DeviceListener listener(device);
    device->activate();
    transport.moveLocator(true, 3.0);
    EXPECT_EQ(order(), (std::vector<int32_t>{3, 1, 2}));
    transport.moveLocator(false, 0.5); // the right locator before both
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 3, 1}));
    FDependencies::flushDeferred();
    EXPECT_GE(listener.count, 1) << "the marker window hears of it";

    // Inactive, the device no longer follows the transport.
    device->deactivate();
    FDependencies::flushDeferred();
    const int32_t heard = listener.count;
    transport.moveLocator(true, 0.1);
    FDependencies::flushDeferred();
    EXPECT_EQ(listener.count, heard);
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(MarkerDeviceTest, MarkersAndLocatorsRoundTripThroughBothForms)
{
    transport.position = 2.0;
    device->insertMarker();
    auto* range = new MRangeMarkerEvent;
    range->setStart(3840.0);
    range->setLength(960.0);
    range->setId(device->nextRangeId());
    ASSERT_TRUE(device->getTrack()->getNode()->insertEvent(range));

    for (int form = 0; form < 2; ++form) {
        FRef<PMarkerDevice> read = FRef<PMarkerDevice>::adopt(new PMarkerDevice);
        if (form == 0) {
            FMemoryStream stream;
            {
                FObjectArchive writer(&stream, true);
                ASSERT_TRUE(writer.writeObject(device, true));
            }
            stream.rewind();
            FObjectArchive reader(&stream, false);
            read = fAdopt(static_cast<PMarkerDevice*>(reader.readObject("PMarkerDevice", true)));
        } else {
            FAttributes attributes;
            ASSERT_TRUE(device->store(attributes));
            ASSERT_TRUE(read->restore(attributes));
        }
        ASSERT_TRUE(read) << form;
        ASSERT_NE(read->getTrack(), nullptr);
        EXPECT_EQ(read->getTrack()->getDevice(), read.get());
        EXPECT_EQ(read->getTrack()->getNode()->countEvents(), 4) << form;
        ASSERT_NE(read->findMarker(1), nullptr);
        EXPECT_STREQ(read->findMarker(2)->getName(), "Right Locator");
        EXPECT_DOUBLE_EQ(read->findMarker(3)->getStart(), device->findMarker(3)->getStart());
        ASSERT_NE(read->findRangeMarker(1), nullptr);
        EXPECT_DOUBLE_EQ(read->findRangeMarker(1)->getLength(), 960.0);
        EXPECT_DOUBLE_EQ(read->findMarker(1)->getStart(), device->findMarker(1)->getStart()) << form;
    }
}

} // namespace
