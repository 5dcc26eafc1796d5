// On a real X server (Xvfb), driven by xdotool: the mixer window of a test mixer with 8 channels
// built from the program's skin, three of them grouped; dragging one fader moves the other two in
// proportion. The window is photographed for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/pinputmodifiers.h"
#include "devices/pmixerdevice.h"
#include "devices/pmixergroup.h"
#include "devices/ui/pchannelview.h"
#include "devices/ui/pmixerwindow.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/skinned/uslider.h"
#include "frame/gui/skins/uiwizard.h"
#include "mixertesting.h"
#include "support/x11skintest.h"
#include "support/xdotool.h"

namespace {

using mixertest::TestChannel;

// A channel whose strip is the skin's channel strip.
class StripChannel : public TestChannel {
public:
    explicit StripChannel(int32_t id) : TestChannel(id) {}
    CmObject* createEditor(int32_t kind) override
    {
        if (kind != PChannelStrip::kStripKind)
            return TestChannel::createEditor(kind);
        auto* strip = new PChannelStrip(URect(0, 0, 64, 250), "Strip", this);
        strip->setChannel(this);
        if (UView* content = UIWizard::getInstance()->createView("MixerChannelStrip", strip, nullptr)) {
            strip->setSize(URect(0, 0, content->getSize().getWidth(), content->getSize().getHeight()), false);
            strip->addView(content);
        }
        return strip;
    }
};

class MixerWindowOnX11 : public xtest::X11SkinTest {
protected:
    MixerWindowOnX11() : X11SkinTest("Mixer X Tests", "OxbeamXMixer") {}
    void SetUp() override
    {
        XTEST_REQUIRE_DISPLAY();
        XTEST_REQUIRE_XDOTOOL();
        X11SkinTest::SetUp();
    }
    void TearDown() override
    {
        PMixerDevice::removeAllGroups();
        X11SkinTest::TearDown();
    }
    void xdotool(const std::string& arguments)
    {
        EXPECT_EQ(xtest::runXdotool(controller, arguments), 0) << arguments;
        run(150);
    }
    static std::string at(UView* view, int32_t x, int32_t y) { return xtest::screenPoint(view, x, y); }
    static USlider* faderOf(UView* view)
    {
        if (auto* slider = fCast<USlider>(view))
            return slider;
        for (UView* child = view ? view->getFirstView() : nullptr; child; child = view->getNextView(child))
            if (USlider* found = faderOf(child))
                return found;
        return nullptr;
    }
};

TEST_F(MixerWindowOnX11, EightStripsThreeLinkedAndAFaderDragMovesTheOthers)
{
    FRef<PMixerDevice> device = fAdopt(new PMixerDevice("Test Mixer"));
    std::vector<StripChannel*> channels;
    const char* names[] = {"Kick", "Snare", "Hats", "Bass", "Keys", "Pad", "Lead", "Vocal"};
    const int32_t levels[] = {90, 100, 80, 60, 70, 50, 40, 110};
    for (int32_t i = 7; i >= 0; --i) { // added in reverse: the window orders them by number
        auto* channel = new StripChannel(i);
        channel->setName(names[i]);
        channel->volume.setValue(levels[i]);
        device->insertChannelSorted(channel);
    }
    for (int32_t i = 0; i < 8; ++i)
        channels.push_back(static_cast<StripChannel*>(device->getMixerChannel(i)));
    // Snare, Hats and Bass form a group.
    for (int32_t i : {1, 2, 3})
        channels[size_t(i)]->getSelectedValue()->setValue(1);
    device->groupSelectedChannels();
    ASSERT_NE(channels[1]->getGroup(), nullptr);
    EXPECT_EQ(channels[1]->getGroup()->countMembers(), 3);

    auto* window = new PMixerWindow(URect(20, 20, 620, 330), 0x1 | 0x4 | 0x8, device.get());
    device->setWindow(window);
    window->show();
    device->changed(1);
    FDependencies::flushDeferred();
    run(300);
    ASSERT_EQ(window->countStrips(), 8);
    for (int32_t i = 0; i < 8; ++i) {
        auto* strip = fCast<PChannelStrip>(window->getStripAt(i));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->getChannel(), channels[size_t(i)]) << "ordered by number";
        ASSERT_NE(strip->getNumberLabel(), nullptr);
        EXPECT_STREQ(strip->getNumberLabel()->getName(), std::to_string(i + 1).c_str()) << "labelled from 1";
    }

    // Snare's fader is dragged up by 50 pixels.
    USlider* fader = faderOf(window->getStripAt(1));
    ASSERT_NE(fader, nullptr);
    ASSERT_EQ(fader->getValueObject(), &channels[1]->volume);
    URect handle;
    fader->getHandleRect(handle, fader->getValueObject()->getNormalized(), nullptr);
    const int32_t grabY = (handle.top + handle.bottom) / 2;
    const int32_t grabX = (handle.left + handle.right) / 2;
    const double hatsRatio = channels[2]->volume.getRatio();
    const double bassRatio = channels[3]->volume.getRatio();
    const double snareRatio = channels[1]->volume.getRatio();
    xdotool("mousemove " + at(fader, grabX, grabY) + " mousedown 1 mousemove " + at(fader, grabX, grabY - 25) +
            " mousemove " + at(fader, grabX, grabY - 50) + " sleep 0.2 mouseup 1");
    FDependencies::flushDeferred();
    run(200);

    const int32_t snare = channels[1]->volume.getValue();
    EXPECT_GT(snare, 100) << "the dragged fader went up";
    const double k = channels[1]->volume.getScale() / snareRatio;
    EXPECT_EQ(channels[2]->volume.getValue(), channels[2]->volume.valueOfScale(hatsRatio * k));
    EXPECT_EQ(channels[3]->volume.getValue(), channels[3]->volume.valueOfScale(bassRatio * k));
    EXPECT_GT(channels[2]->volume.getValue(), 80) << "Hats followed";
    EXPECT_GT(channels[3]->volume.getValue(), 60) << "Bass followed";
    for (size_t i : {0u, 4u, 5u, 6u, 7u})
        EXPECT_EQ(channels[i]->volume.getValue(), levels[i]) << names[i] << " is in no group";

    // The followers' faders show their new places.
    for (size_t i : {2u, 3u}) {
        USlider* follower = faderOf(window->getStripAt(int32_t(i)));
        ASSERT_NE(follower, nullptr);
        EXPECT_EQ(follower->getValueObject()->getValue(), channels[i]->volume.getValue());
    }

    EXPECT_TRUE(shoot("mixer-window.png"));
    EXPECT_TRUE(showsDrawing(*window, 4));
    EXPECT_TRUE(childrenDrawn(*window->getStripAt(1)));
    device->setWindow(nullptr);
    window->close();
    run(50);
}

} // namespace
