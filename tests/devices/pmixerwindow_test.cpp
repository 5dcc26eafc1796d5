// The mixer window's row following its device: a new channel's strip in its place by number, strips
// leaving with their channel or the strip filter and coming back, numbered from 1 in row order.
#include <gtest/gtest.h>

#include <vector>

#include "devices/pmixerdevice.h"
#include "devices/ui/pchannelview.h"
#include "devices/ui/pmixerwindow.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "mixertesting.h"

namespace {

class RowStripChannel : public mixertest::TestChannel {
public:
    explicit RowStripChannel(int32_t id) : TestChannel(id) {}
    CmObject* createEditor(int32_t kind) override
    {
        if (kind != PChannelStrip::kStripKind)
            return TestChannel::createEditor(kind);
        return new PChannelStrip(URect(0, 0, 64, 250), "Strip", this);
    }
};

class RefuseOne : public PMixerStripFilter {
public:
    bool accept(PChannel* channel) override { return channel->getChannelId() != refused; }
    int32_t refused = -1;
};

// The channel numbers of the strips in row order; each strip numbered after its place.
std::vector<int32_t> shown(PMixerWindow& window)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < window.countStrips(); ++i) {
        auto* strip = fCast<PChannelStrip>(window.getStripAt(i));
        EXPECT_TRUE(strip && strip->getChannelNumber() == i) << "strip " << i;
        ids.push_back(strip && strip->getChannel() ? strip->getChannel()->getChannelId() : -1);
    }
    return ids;
}

} // namespace

TEST(MixerWindow, RowFollowsTheDevice)
{
    FRef<PMixerDevice> device = fAdopt(new PMixerDevice("Test Mixer"));
    for (int32_t id : {2, 4, 6})
        device->addChannel(new RowStripChannel(id));
    FDependencies::flushDeferred();
    RefuseOne filter;
    auto* window = new PMixerWindow(URect(0, 0, 800, 300), 0, device.get());
    window->setStripFilter(&filter);
    window->update(device.get(), 1);
    EXPECT_EQ(shown(*window), (std::vector<int32_t>{2, 4, 6}));

    auto* five = new RowStripChannel(5);
    device->insertChannelSorted(five);
    window->update(device.get(), 1);
    EXPECT_EQ(shown(*window), (std::vector<int32_t>{2, 4, 5, 6}));

    struct Step {
        int32_t refused;
        std::vector<int32_t> expected;
    };
    const Step steps[] = {{4, {2, 5, 6}}, {2, {4, 5, 6}}, {-1, {2, 4, 5, 6}}};
    for (const Step& step : steps) {
        filter.refused = step.refused;
        window->update(device.get(), 1);
        EXPECT_EQ(shown(*window), step.expected) << "refusing " << step.refused;
    }

    ASSERT_TRUE(device->removeChannel(five));
    FDependencies::flushDeferred();
    EXPECT_EQ(shown(*window), (std::vector<int32_t>{2, 4, 6}));
    window->update(device.get(), 1);
    EXPECT_EQ(shown(*window), (std::vector<int32_t>{2, 4, 6}));
    window->close();
}
