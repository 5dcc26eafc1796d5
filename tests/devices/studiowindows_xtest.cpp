// On a real X server (Xvfb): the panel strip with the studio's panels, its buttons opening and
// closing them, and Device Setup run modally: photographed, a device shown, a class added, OK.
#include <deque>
#include <functional>

#include <gtest/gtest.h>

#include "devices/pdevice.h"
#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "devices/ui/pdevicepanels.h"
#include "devices/ui/ppanelmaker.h"
#include "devices/ui/pstudiosetupdialog.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fmessage.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/upanel.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/skinned/umultipane.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/values/uvalue.h"
#include "support/idlesteps.h"
#include "support/x11frametest.h"
#include "support/xscreen.h"

namespace {

// A device with a setup view of its own.
class XSynth : public PDevice {
    OX_CLASS(XSynth, PDevice)
public:
    XSynth() : PDevice("Synth") {}
    XSynth(const XSynth& other) : PDevice(other) {}
    CmObject* createEditor(int32_t kind) override
    {
        return kind == 101 ? new UFrame(URect(0, 0, 240, 120), 2, "Synth Setup") : nullptr;
    }
};
OX_REGISTER_CLASS(XSynth, 0)

using testsupport::IdleSteps;

void press(CmObject& target, int32_t tag)
{
    FRef<UValue> button = fAdopt(new UValue);
    button->setTag(tag);
    button->setValue(1);
    target.update(button.get(), 1);
}

CmObject* makePanel(void* name) { return new UPanel(URect(0, 0, 200, 80), 0x30FF, static_cast<const char*>(name)); }

class StudioWindowsOnX11 : public xtest::X11ShownFrameTest {
protected:
    StudioWindowsOnX11() : X11ShownFrameTest("Studio X Tests", "OxbeamXStudio") {}
    void SetUp() override
    {
        X11ShownFrameTest::SetUp();
        controller.addIdleListener(&idle);
    }
    void TearDown() override
    {
        controller.removeIdleListener(&idle);
        (void)PStudio::getInstance().removeAll();
        X11ShownFrameTest::TearDown();
    }
    // Waits some turns for the windows to show, then runs the step.
    void whenShown(std::function<void()> step)
    {
        for (int i = 0; i < 30; ++i)
            idle.steps.push_back([this] { system->presentAll(); });
        idle.steps.push_back([this, step] {
            system->presentAll();
            step();
        });
    }

    IdleSteps idle;
    PStudio& studio = PStudio::getInstance();
};

TEST_F(StudioWindowsOnX11, PanelStripListsThePanelsAndItsButtonsOpenAndCloseThem)
{
    PDevicePanels& panels = PDevicePanels::get();
    for (const char* name : {"Video", "Mixer", "Transport"})
        ASSERT_TRUE(studio.registerPanel(name, &makePanel, const_cast<char*>(name)));
    studio.showPanelStrip();
    UWindow* strip = panels.getPanelStrip();
    ASSERT_NE(strip, nullptr);
    run(400);
    const URect screen = UDesktop::getScreenBounds();
    auto shot = xtest::photographScreen("panel-strip.png", 0, 0, screen.getWidth(), screen.getHeight());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(controlsDrawn(*strip));

    // Three equal buttons, stacked in the panel order, at the right edge 100 pixels below the top.
    UPoint place;
    strip->getPosition(place);
    EXPECT_EQ(place.y, screen.top + 100);
    EXPECT_EQ(place.x + strip->getWidth(), screen.right);
    std::vector<UView*> buttons;
    UView* column = strip->getLastView();
    ASSERT_NE(column, nullptr);
    for (UView* b = column->getFirstView(); b; b = column->getNextView(b))
        buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_STREQ(buttons[0]->getName(), "Mixer");
    EXPECT_STREQ(buttons[2]->getName(), "Video");
    EXPECT_EQ(buttons[0]->getWidth(), buttons[2]->getWidth());
    EXPECT_LT(buttons[0]->getSize().bottom, buttons[1]->getSize().top + 1);

    // The second button opens the studio's panel 1; pressed again it closes it (a floating panel).
    press(*strip, 1001);
    run(200);
    ASSERT_NE(panels.getMaker(1)->getWindow(), nullptr);
    EXPECT_STREQ(panels.getMaker(1)->getWindow()->getName(), "Transport");
    press(*strip, 1001);
    run(200);
    EXPECT_EQ(panels.getMaker(1)->getWindow(), nullptr);

    // A panel leaving while the strip is open: a new strip with the two that are left.
    EXPECT_FALSE(studio.unregisterPanel("Video", nullptr)) << "another create function";
    EXPECT_TRUE(studio.unregisterPanel("Video", &makePanel));
    run(200);
    ASSERT_NE(panels.getPanelStrip(), nullptr);
    EXPECT_EQ(panels.getPanelStrip()->getLastView()->getViewCount(), 2);
    EXPECT_EQ(panels.countPanels(), 2);
}

TEST_F(StudioWindowsOnX11, DeviceSetupShowsADeviceAndAddsOneOfAClass)
{
    FComponentRegistry registry;
    registry.addComponent("Device Class", "Synth", 2147483647, [](void*) -> CmObject* { return new XSynth; });
    studio.addDevice(new PDevice("Clock"), PDeviceDescription::kFixed);
    studio.addDevice(new PDevice("Hidden"), PDeviceDescription::kHiddenInSetup);
    studio.addDevice(new XSynth, 0);

    auto* dialog = fCast<PStudioSetupDialog>(studio.createEditor(PStudio::kSetupEditor));
    ASSERT_NE(dialog, nullptr);
    whenShown([&] {
        CmObject* second = studio.createEditor(PStudio::kSetupEditor);
        EXPECT_EQ(second, nullptr) << "one at a time";
        if (second)
            second->release();
        UStringList* devices = dialog->getDeviceList();
        ASSERT_EQ(devices->countStrings(), 2) << "hidden devices are not listed";
        devices->selectRow(1);
        EXPECT_EQ(dialog->getShownDevice(), studio.findDevice("Synth"));
        EXPECT_FALSE(dialog->getApplyButton()->isEnabled());
    });
    whenShown([&] {
        const URect screen = UDesktop::getScreenBounds();
        EXPECT_TRUE(xtest::photographScreen("device-setup.png", 0, 0, screen.getWidth(), screen.getHeight()));
        EXPECT_TRUE(controlsDrawn(*dialog));
        dialog->getPane()->showPane(1);
    });
    whenShown([&] {
        const URect screen = UDesktop::getScreenBounds();
        EXPECT_TRUE(xtest::photographScreen("device-setup-add-remove.png", 0, 0, screen.getWidth(), screen.getHeight()));
        EXPECT_EQ(dialog->getClassList()->countStrings(), 1);
        press(*dialog, PStudioSetupDialog::kAdd);
        EXPECT_EQ(dialog->getDeviceList()->countStrings(), 3);
        EXPECT_STREQ(dialog->getDeviceList()->getString(2), "Synth 2");
        press(*dialog, PStudioSetupDialog::kOk);
    });
    EXPECT_TRUE(dialog->runModal());
    dialog->release();

    // Closing stored the setup: the classes of the devices neither fixed nor left out.
    auto* setup = fCast<PStudioSetup>(PStudio::getSettingObject("Studio", "DeviceList", "PStudioSetup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->items, (std::vector<std::string>{"Hidden", "Synth", "Synth"}));
    EXPECT_EQ(PStudioSetupDialog::getRememberedRow(), 1);
}

} // namespace
