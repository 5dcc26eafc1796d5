// Marker events: flags, names and ids, locators mirroring the transport device only while attached,
// and both stored forms of the three classes.
#include <gtest/gtest.h>

#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "marker/mmarkerevent.h"
#include "transport/tgtransport.h"
#include "support/archivecopy.h"

namespace {

// Installed as the transport device for one test; keeps two locators in seconds.
class LocatorDevice : public TransportDevice {
public:
    LocatorDevice() { TransportDevice::set(this); }
    ~LocatorDevice() override { TransportDevice::set(nullptr); }

    void setMaximumTime(const TTime&) override {}
    void setMarkerDevice(TMarkerDevice*) override {}
    TTime getPositionTime() const override { return TTime(); }
    void locateTo(const TTime&) override {}
    TTime getLeftLocator() const override { return TTime(TTimeDomain::seconds(), left); }
    TTime getRightLocator() const override { return TTime(TTimeDomain::seconds(), right); }
    bool setLocatorAndReport(int32_t tag, const TTime& time) override
    {
        ++reports;
        (tag == kLeftLocatorTag ? left : right) = time.getValueIn(TTimeDomain::seconds());
        return true;
    }

    double left = 2.0;
    double right = 8.0;
    int reports = 0;
};

// Each gives a new event with one reference for the caller; null when reading fails.
template <class T>
T* roundTripArchive(T& event)
{
    return static_cast<T*>(testsupport::archiveCopy(&event, "MMarkerEvent"));
}

template <class T>
T* roundTripAttributes(T& event)
{
    FAttributes attributes;
    EXPECT_TRUE(event.store(attributes));
    T* read = new T;
    EXPECT_TRUE(read->restore(attributes));
    return read;
}

TEST(MMarkerEvent, FlagsNamesIdsAndLengths)
{
    FRef<MMarkerEvent> marker = FRef<MMarkerEvent>::adopt(new MMarkerEvent);
    EXPECT_EQ(marker->getId(), 0);
    EXPECT_STREQ(marker->getName(), "");
    EXPECT_EQ(marker->getFlags(), 0x20 | 0x80 | 0x100 | 0x200 | 0x2000);
    marker->setLength(5.0);
    EXPECT_EQ(marker->getLength(), 0.0);
    EXPECT_FALSE(marker->canEditSize());

    FRef<MRangeMarkerEvent> range = FRef<MRangeMarkerEvent>::adopt(new MRangeMarkerEvent);
    range->setLength(5.0);
    EXPECT_EQ(range->getLength(), 5.0);
    EXPECT_TRUE(range->canEditSize());
    EXPECT_FALSE(range->isPointEvent());

    for (const char* name : {"MMarkerEvent", "MCycleEvent", "MRangeMarkerEvent"}) {
        FRef<CmObject> made = FRef<CmObject>::adopt(FClassRegistry::get()->createObject(name));
        ASSERT_TRUE(made) << name;
        EXPECT_TRUE(made->isKindOf("MMarkerEvent")) << name;
    }
}

TEST(MMarkerEvent, LocatorsKeepNameAndIdAndMirrorTheTransportOnlyWhileAttached)
{
    LocatorDevice device;
    FRef<MCycleEvent> left = FRef<MCycleEvent>::adopt(new MCycleEvent(1, TTimeDomain::seconds()));
    FRef<MCycleEvent> right = FRef<MCycleEvent>::adopt(new MCycleEvent(7, TTimeDomain::seconds())); // any id but 1 is right
    EXPECT_STREQ(left->getName(), "Left Locator");
    EXPECT_STREQ(right->getName(), "Right Locator");
    EXPECT_EQ(left->getStart(), 2.0) << "starts where the transport's locator stands";
    EXPECT_EQ(right->getStart(), 8.0);
    EXPECT_FALSE(left->canEditOthers());
    left->setName("Elsewhere");
    left->setId(5);
    left->setLength(3.0);
    EXPECT_STREQ(left->getName(), "Left Locator");
    EXPECT_EQ(left->getId(), 1);
    EXPECT_EQ(left->getLength(), 0.0);

    // Not attached: neither reads nor writes the transport.
    left->setStart(3.0);
    device.left = 4.0;
    EXPECT_EQ(left->getStart(), 3.0);
    EXPECT_EQ(device.reports, 0);

    left->activate(nullptr);
    EXPECT_TRUE(left->isActive());
    EXPECT_EQ(device.left, 3.0) << "the project's locator goes to the transport";
    EXPECT_EQ(device.reports, 1);
    left->setStart(3.0);
    EXPECT_EQ(device.reports, 1) << "an equal time leaves the parameter alone";
    device.left = 6.0;
    EXPECT_EQ(left->getStart(), 6.0);
    left->deactivate(nullptr);
    device.left = 1.0;
    EXPECT_EQ(left->getStart(), 6.0) << "the last transport position stays with the project";

    FRef<MCycleEvent> copy = FRef<MCycleEvent>::adopt(new MCycleEvent(*left));
    EXPECT_FALSE(copy->isActive());
    EXPECT_EQ(copy->getId(), 1);
}

TEST(MMarkerEvent, AllThreeRoundTripThroughBothForms)
{
    LocatorDevice device;
    FRef<MMarkerEvent> marker = FRef<MMarkerEvent>::adopt(new MMarkerEvent);
    marker->setStart(1.25);
    marker->setName("Verse");
    marker->setId(3);
    FRef<MRangeMarkerEvent> range = FRef<MRangeMarkerEvent>::adopt(new MRangeMarkerEvent);
    range->setStart(4.0);
    range->setLength(2.5);
    range->setName("Chorus");
    range->setId(2);
    FRef<MCycleEvent> locator = FRef<MCycleEvent>::adopt(new MCycleEvent(2, TTimeDomain::seconds()));
    locator->setStart(9.5);

    for (int form = 0; form < 2; ++form) {
        FRef<MMarkerEvent> m = FRef<MMarkerEvent>::adopt(form == 0 ? roundTripArchive(*marker) : roundTripAttributes(*marker));
        ASSERT_TRUE(m) << form;
        EXPECT_EQ(m->getStart(), 1.25);
        EXPECT_STREQ(m->getName(), "Verse");
        EXPECT_EQ(m->getId(), 3);
        EXPECT_EQ(m->getFlags() & 0xA0, 0xA0);

        FRef<MRangeMarkerEvent> r = FRef<MRangeMarkerEvent>::adopt(form == 0 ? roundTripArchive(*range) : roundTripAttributes(*range));
        ASSERT_TRUE(r) << form;
        ASSERT_TRUE(r->isClass("MRangeMarkerEvent"));
        EXPECT_EQ(r->getStart(), 4.0);
        EXPECT_EQ(r->getLength(), 2.5);
        EXPECT_STREQ(r->getName(), "Chorus");
        EXPECT_TRUE(r->canEditSize()) << "a range read from a file keeps an editable length";

        FRef<MCycleEvent> l = FRef<MCycleEvent>::adopt(form == 0 ? roundTripArchive(*locator) : roundTripAttributes(*locator));
        ASSERT_TRUE(l) << form;
        ASSERT_TRUE(l->isClass("MCycleEvent"));
        EXPECT_EQ(l->getStart(), 9.5);
        EXPECT_EQ(l->getId(), 2);
        EXPECT_STREQ(l->getName(), "Right Locator");
        EXPECT_FALSE(l->isActive());
    }

    // A record cut short is refused.
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(marker.get(), true));
    }
    FMemoryStream cut(stream.getBuffer(), stream.getSize() - 10);
    FObjectArchive reader(&cut, false);
    FRef<CmObject> damaged = FRef<CmObject>::adopt(reader.readObject("MMarkerEvent", true));
    EXPECT_FALSE(damaged);
}

} // namespace
