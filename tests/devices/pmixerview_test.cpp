// Mixer views: the row of strips follows the device (a new channel inserted at the front goes to
// the front), a going channel loses its strip at once, and a set view shows the set's shown
// channels in folder order and is built anew when the set or the device changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/pmixerset.h"
#include "devices/ui/pchannelview.h"
#include "devices/ui/pmixerview.h"
#include "frame/base/fref.h"
#include "frame/gui/skinned/urowcolumn.h"
#include "mixertesting.h"

namespace {

using mixertest::TestChannel;

// A channel whose strip is a bare channel strip; it counts the strips it made.
class StripChannel : public TestChannel {
public:
    explicit StripChannel(int32_t id) : TestChannel(id) {}
    CmObject* createEditor(int32_t kind) override
    {
        if (kind != PChannelStrip::kStripKind)
            return nullptr;
        ++made;
        return new PChannelStrip(URect(0, 0, 40, 100), "Strip", this);
    }
    int32_t made = 0;
};

class MixerViews : public ::testing::Test {
protected:
    StripChannel* add(int32_t id, const char* name, int32_t index = -1)
    {
        auto* channel = new StripChannel(id);
        channel->setName(name);
        if (index < 0)
            (void)device->addChannel(channel);
        else
            (void)device->insertChannel(channel, index);
        return channel;
    }
    static std::string names(const PMixerView& view)
    {
        std::string shown;
        for (PChannel* channel : view.channelsOfStrips())
            shown += channel->getName().getText();
        return shown;
    }

    FRef<PMixerDevice> device = fAdopt(new PMixerDevice("Mixer"));
};

TEST_F(MixerViews, TheRowFollowsTheDeviceAndAGoingChannelLosesItsStrip)
{
    StripChannel* a = add(1, "A");
    add(2, "B");
    add(3, "C");
    FRef<PMixerView> view = fAdopt(new PMixerView(URect(0, 0, 400, 200), device.get()));
    EXPECT_EQ(names(*view), "");
    view->update(device.get(), 1);
    EXPECT_EQ(names(*view), "ABC");
    add(4, "D");
    view->update(device.get(), 1);
    EXPECT_EQ(names(*view), "ABCD");
    // Inserted at the device's front: the strip goes to the front too.
    add(0, "Z", 0);
    view->update(device.get(), 1);
    EXPECT_EQ(names(*view), "ZABCD");
    view->update(device.get(), 1);
    EXPECT_EQ(a->made, 1) << "a channel with a strip gets no second one";
    (void)device->removeChannel(a); // the channel goes and tells its dependents
    EXPECT_EQ(names(*view), "ZBCD");
}

TEST_F(MixerViews, ASetViewShowsTheShownChannelsInFolderOrderAndRebuildsOnTheSet)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        add(int32_t(name[0]), name);
    FRef<PMixerSet> set = fAdopt(new PMixerSet("Live"));
    (void)set->addFolder(2, "First");
    (void)set->addFolder(3, "Second");
    set->setChannelShown(0, 1, false);
    FRef<PMixerSetView> view = fAdopt(new PMixerSetView(URect(0, 0, 400, 200), set.get(), device.get()));
    EXPECT_EQ(names(*view), "ACDE");
    // The set tells the view of its changes.
    set->setChannelShown(0, 1, true);
    EXPECT_EQ(names(*view), "ABCDE");
    set->setChannelShown(1, 0, false);
    EXPECT_EQ(names(*view), "ABDE");
    // A channel's own notice builds nothing.
    const int32_t madeBefore = static_cast<StripChannel*>(device->getChannel(0))->made;
    view->update(device->getChannel(0), 1);
    EXPECT_EQ(static_cast<StripChannel*>(device->getChannel(0))->made, madeBefore);
    // A folder covering more channels than the device has: only existing ones get strips.
    set->setChannelShown(1, 0, true);
    set->setFolderNumChannels(1, 10);
    EXPECT_EQ(names(*view), "ABCDE");
    EXPECT_EQ(view->getRow()->getViewCount(), 5);
}

} // namespace
