// The synchronisation and metronome set-up dialogs, run modally and driven by a script: what OK
// stores and sets going, what Cancel leaves alone, and the choices that act at once.
#include <gtest/gtest.h>

#include <string>

#include "devices/pmidiport.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/controls/ucontrol.h"
#include "frame/gui/controls/umodaldialog.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uvalue.h"
#include "frame/gui/skinned/dialogtestsupport.h"
#include "frame/gui/skinned/udialogcontroller.h"
#include "platform/registry/registry.h"
#include "transport/tdevice.h"
#include "transport/tgtransport.h"
#include "transport/tsyncdevices.h"
#include "transport/tsyncsettings.h"
#include "transport/ui/tmetronomedialog.h"
#include "transport/ui/tsyncdialog.h"
#include "transport/ui/ttransporthost.h"

namespace {

class SyncDialogsTest : public SkinnedDialogTest {
protected:
    void SetUp() override
    {
        SkinnedDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        platform::Registry::get().reset();
        pool.open("Defaults", "Sync Dialog Tests", 1);
        FDefaultPool::setGlobal(&pool);
        device = new TTransportDevice;
        device->setTransportControl(&transport);
        interface = new PMidiPortDevice("Test Interface");
        (void)interface->addInput("In 1", &wire);
        (void)interface->addInput("In 2", &wire);
        PStudio::getInstance().addDevice(interface);
        ASSERT_TRUE(installSyncDevices());
    }
    void TearDown() override
    {
        removeSyncDevices();
        PStudio::getInstance().removeDevice(interface);
        device->release();
        FDefaultPool::setGlobal(nullptr);
        SkinnedDialogTest::TearDown();
    }
    FDefaults& section(const char* name) { return *pool.getSection(name, 0, true); }

    // One step with the running dialog and its controller; then OK (1) or Cancel (-1) is pressed.
    template <typename Controller>
    void whileRunning(std::function<void(Controller&, UModalDialog&)> action, int32_t button)
    {
        step([action, button] {
            auto* modal = fCast<UModalDialog>(UDesktop::get()->getFrontModalWindow());
            ASSERT_NE(modal, nullptr);
            auto* controller = fCast<Controller>(modal->getController()->getOwner());
            ASSERT_NE(controller, nullptr);
            action(*controller, *modal);
            UControl* press = UDialogController::findControl(modal, button);
            ASSERT_NE(press, nullptr);
            press->getValueObject()->setUserValue(1);
        });
    }
    // The control showing a value, in the running dialog.
    static UControl* controlOf(UModalDialog& modal, UValue* value)
    {
        return static_cast<UControl*>(modal.findView(
            [](UView* view, void* data) {
                auto* control = fCast<UControl>(view);
                return control && control->getValueObject() == data;
            },
            value));
    }

    FDefaultPool pool;
    TGTransport transport;
    TTransportDevice* device = nullptr;
    PMidiLoopback wire;
    PMidiPortDevice* interface = nullptr;
};

TEST_F(SyncDialogsTest, SyncSetupStoresTheSourceAndClockPortsOnOkOnly)
{
    // A fresh section got its defaults at start-up.
    EXPECT_STREQ(section("Transport").getString("TimecodeSource"), "None");
    EXPECT_EQ(section("Transport").getInt("DropOutFrames"), 10);

    std::string title;
    int32_t portBoxes = 0;
    whileRunning<TSyncDialog>(
        [&](TSyncDialog& dialog, UModalDialog& modal) {
            title = modal.getName() ? modal.getName() : "";
            portBoxes = dialog.countPorts();
            // The user picks MIDI timecode; the other buttons go off.
            UControl* mtc = controlOf(modal, dialog.onButton("sourceMtc", 0));
            ASSERT_NE(mtc, nullptr);
            mtc->getValueObject()->setUserValue(1);
            EXPECT_EQ(dialog.onButton("sourceNone", 0)->getValue(), 0);
            dialog.onButton("clockPort0", 0)->setUserValue(1);
            dialog.onButton("clockPort1", 0)->setUserValue(1);
        },
        -1);
    TSyncDialog::run();
    EXPECT_EQ(title, "Synchronization Setup");
    EXPECT_EQ(portBoxes, 3); // the timecode reader's input too
    EXPECT_STREQ(section("Transport").getString("TimecodeSource"), "None"); // cancelled

    whileRunning<TSyncDialog>(
        [](TSyncDialog& dialog, UModalDialog&) {
            dialog.onButton("sourceMtc", 0)->setUserValue(1);
            dialog.onButton("clockPort0", 0)->setUserValue(1);
            dialog.onButton("clockPort1", 0)->setUserValue(1);
        },
        1);
    TSyncDialog::run();
    EXPECT_STREQ(section("Transport").getString("TimecodeSource"), "MTC Reader");
    EXPECT_STREQ(section("Transport").getString("MachineControl"), "None");
    const std::vector<TPortName> stored = syncsettings::readPorts(section("Transport"), "MCLSendPorts");
    const std::vector<TPortName> both = {{"Test Interface", "In 1"}, {"Test Interface", "In 2"}};
    EXPECT_EQ(stored, both);
    // The clock generator took its new ports; the sync switch now drives the reader.
    auto* clock = fCast<TMCLGeneratorDevice>(PStudio::getInstance().findDevice("MIDI Clock Generator"));
    EXPECT_TRUE(clock->isAttached());
    device->syncValue().setUserValue(1);
    auto* reader = fCast<TMtcReaderDevice>(PStudio::getInstance().findDevice("MTC Reader"));
    EXPECT_TRUE(reader->getReader()->isActive());
    device->syncValue().setUserValue(0);
}

TEST_F(SyncDialogsTest, SyncSetupKeepsASourceItHasNoButtonFor)
{
    section("Transport").setString("TimecodeSource", "ZRT Multitrack");
    int32_t on = -1;
    whileRunning<TSyncDialog>(
        [&](TSyncDialog& dialog, UModalDialog&) {
            on = 0;
            for (const char* name : {"sourceNone", "sourceMtc", "sourceLink"})
                on += dialog.onButton(name, 0)->getValue();
        },
        1);
    TSyncDialog::run();
    EXPECT_EQ(on, 0);
    EXPECT_STREQ(section("Transport").getString("TimecodeSource"), "ZRT Multitrack");
}

TEST_F(SyncDialogsTest, MetronomeSetupShowsStoresAndActsAtOnce)
{
    FDefaults& metronome = section("Metronome");
    metronome.setInt("Channel", 9);
    metronome.setString("OutputDevice", "Test Interface");
    metronome.setString("OutputPort", "In 1");
    auto* device = fCast<TMetronomeDevice>(PStudio::getInstance().findDevice("Metronome"));
    ASSERT_TRUE(device->reopenPorts());
    int32_t shownChannel = 0;
    int32_t notesBefore = 0;
    whileRunning<TMetronomeDialog>(
        [&](TMetronomeDialog& dialog, UModalDialog&) {
            shownChannel = dialog.onButton("channel", 0)->getValue();
            // Another port is chosen; moving the high note plays it at once on the metronome's port.
            EXPECT_EQ(dialog.onButton("midiOutput", 0)->getValue(), 1);
            dialog.onButton("midiOutput", 0)->setUserValue(2);
            notesBefore = wire.size();
            dialog.onButton("highNote", 0)->setUserValue(76);
            dialog.onButton("useSignature", 0)->setUserValue(1);
            EXPECT_EQ(dialog.onButton("useMaster", 0)->getValue(), 0);
            dialog.onButton("useMaster", 0)->setUserValue(1);
            EXPECT_EQ(dialog.onButton("useSignature", 0)->getValue(), 0);
            dialog.onButton("useMaster", 0)->setUserValue(0); // off: the other stays off
            EXPECT_EQ(dialog.onButton("useSignature", 0)->getValue(), 0);
            dialog.onButton("precountBars", 0)->setUserValue(4);
        },
        1);
    TMetronomeDialog::run();
    EXPECT_EQ(shownChannel, 10);
    EXPECT_EQ(notesBefore, 0);
    ASSERT_EQ(wire.size(), 1);
    EXPECT_EQ(wire.at(0).bytes[0], 0x99);
    EXPECT_EQ(wire.at(0).bytes[1], 76);

    EXPECT_EQ(metronome.getInt("Channel"), 9);
    EXPECT_EQ(metronome.getInt("HighNote"), 76);
    EXPECT_EQ(metronome.getInt("PrecountBars"), 4);
    EXPECT_EQ(metronome.getInt("UseSignature"), 1); // from useMaster, which is off
    EXPECT_STREQ(metronome.getString("OutputDevice"), "Test Interface");
    EXPECT_STREQ(metronome.getString("OutputPort"), "In 2");
    // Reopened: the metronome clicks on the chosen port now.
    EXPECT_EQ(device->getMidiOutput()->countTargets(), 1);
    EXPECT_EQ(device->getMetronome()->getSettings().precountBars, 4);

    // Cancel stores nothing; a port no longer there shows as none.
    whileRunning<TMetronomeDialog>(
        [](TMetronomeDialog& dialog, UModalDialog&) {
            dialog.onButton("highNote", 0)->setUserValue(40);
            dialog.onButton("midiOutput", 0)->setUserValue(0);
        },
        -1);
    TMetronomeDialog::run();
    EXPECT_EQ(metronome.getInt("HighNote"), 76);
    EXPECT_STREQ(metronome.getString("OutputPort"), "In 2");
}

TEST_F(SyncDialogsTest, TransportSetupCommandsOpenTheirDialogs)
{
    TTransportDevice::setHost(&TTransportHost::get());
    for (const char* name : {"Sync Setup", "Metronome Setup"}) {
        SCOPED_TRACE(name);
        std::string title;
        step([&title] {
            UWindow* modal = UDesktop::get()->getFrontModalWindow();
            title = modal && modal->getName() ? modal->getName() : "";
            if (modal)
                modal->close();
        });
        auto* action = new GAction("Transport", name);
        FMessage message(FMessageId::kActionExecute);
        message.setObject("Action", action, false);
        (void)device->handleMessage(message);
        action->release();
        EXPECT_EQ(title, name == std::string("Sync Setup") ? "Synchronization Setup" : "Metronome Setup");
    }
    TTransportDevice::setHost(nullptr);
}

} // namespace
