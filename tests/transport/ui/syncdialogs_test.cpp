// The synchronisation and metronome set-up dialogs, run modally and driven by a script: what OK
// stores and sets going, what Cancel leaves alone, and the choices that act at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "devices/pmidiport.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/skinned/dialogtestsupport.h"
#include "frame/gui/skinned/ufileselector.h"
#include "frame/gui/skins/udialogcontroller.h"
#include "frame/storage/fnpath.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "platform/registry/registry.h"
#include "platform/window/headlessdisplay.h"
#include "remote/pmmcmaster.h"
#include "transport/tgtransport.h"
#include "transport/tsyncdevices.h"
#include "transport/tsyncsettings.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"
#include "transport/ui/tmetronomedialog.h"
#include "transport/ui/tmidisetupview.h"
#include "transport/ui/tsyncdialog.h"
#include "transport/ui/ttransporthost.h"
#include "transport/ui/ttransportviews.h"
#include "transport/ui/ttransportwindow.h"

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
        interface = new PDevice("Test Interface");
        (void)interface->addInput(new PMidiInput(interface, "In 1", &wire), true);
        (void)interface->addInput(new PMidiInput(interface, "In 2", &wire), true);
        out = new PMidiOutput(interface, "Out 1");
        (void)interface->addOutput(out, true);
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
            UControl* press = UControl::findByTag(modal, button);
            ASSERT_NE(press, nullptr);
            press->getValueObject()->setUserValue(1);
        });
    }
    // A step that waits, idle turn by idle turn, until `ready` holds, then acts.
    void stepWhen(std::function<bool()> ready, std::function<void()> action, bool first = false)
    {
        auto once = [this, ready, action] {
            if (ready())
                action();
            else
                stepWhen(ready, action, true);
        };
        if (first)
            script.steps.push_front(once);
        else
            step(once);
    }
    // A click of the view's middle on the layer (handled as the user's, outside the idle step).
    void clickOn(UView* view)
    {
        UPoint at(view->getWidth() / 2, view->getHeight() / 2);
        view->localToScreen(at);
        system->headless()->click(at.x, at.y);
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
    PDevice* interface = nullptr;
    PMidiOutput* out = nullptr; // the interface's: a timecode source for the reader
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

TEST_F(SyncDialogsTest, SyncSetupWiresTheReadersInputAndChoosesMachineControlOnOkOnly)
{
    auto* reader = fCast<TMtcReaderDevice>(PStudio::getInstance().findDevice("MTC Reader"));
    auto* master = fCast<PMmcMaster>(PStudio::getInstance().findDevice("MMC Master"));
    ASSERT_NE(master, nullptr);
    auto choose = [](TSyncDialog& dialog, UModalDialog& modal) {
        TMidiSetupView* settings = dialog.getSettingsView();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(modal.findView([](UView* v, void* data) { return v == data; }, settings), settings);
        // The interface's output is the first source after "Not Connected"; the reader's own is not offered.
        settings->getSourceValue(0)->setUserValue(1);
        dialog.onButton("mmcMaster", 0)->setUserValue(1);
        EXPECT_EQ(dialog.onButton("mmcNone", 0)->getValue(), 0);
    };
    for (int32_t button : {-1, 1}) {
        SCOPED_TRACE(button);
        whileRunning<TSyncDialog>(choose, button);
        TSyncDialog::run();
        const bool ok = button == 1;
        EXPECT_EQ(reader->getInputSource(0), ok ? out : nullptr);
        EXPECT_EQ(out->countConnections(), ok ? 1 : 0);
        EXPECT_STREQ(section("Transport").getString("MachineControl"), ok ? "MMC Master" : "None");
    }
    EXPECT_STREQ(section("MTC Reader").getString("InputDevice"), "Test Interface");
    EXPECT_STREQ(section("MTC Reader").getString("InputPort"), "Out 1");
    // Reopened, the reader connects its stored source again (once).
    ASSERT_TRUE(reader->reopenPorts());
    EXPECT_EQ(reader->getInputSource(0), out);
    EXPECT_EQ(out->countConnections(), 1);

    // The master follows the sync switch; a start clears the locate it sent while stopped.
    device->syncValue().setUserValue(1);
    EXPECT_TRUE(master->isActive());
    PMmcMaster::noteLocateSent(true);
    EXPECT_FALSE(PMmcMaster::isLocatePending());
    PMmcMaster::noteLocateSent(false);
    EXPECT_TRUE(PMmcMaster::isLocatePending());
    transport.start();
    transport.runCommands();
    EXPECT_FALSE(PMmcMaster::isLocatePending());
    device->syncValue().setUserValue(0);
    EXPECT_FALSE(master->isActive());

    // Choosing "Not Connected" again disconnects it.
    whileRunning<TSyncDialog>([](TSyncDialog& dialog, UModalDialog&) { dialog.getSettingsView()->getSourceValue(0)->setUserValue(0); },
                              1);
    TSyncDialog::run();
    EXPECT_EQ(reader->getInputSource(0), nullptr);
    EXPECT_EQ(out->countConnections(), 0);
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
    EXPECT_EQ(device->getMidiOutput()->countConnections(), 1);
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

TEST_F(SyncDialogsTest, MetronomeSetupBrowsesForOneSoundAndShowsTheTransportsRolls)
{
    namespace fs = std::filesystem;
    const fs::path sounds = fs::path(std::getenv("OXBEAM_HOME")) / "Clicks";
    fs::create_directories(sounds);
    std::ofstream(sounds / "tick.wav") << "RIFF";
    FDefaults& metronome = section("Metronome");
    metronome.setInt("Beep", 0);
    metronome.setString("LowSound", "/old/low.wav");

    int32_t beep = -1, highVolume = -1;
    bool soundEditable = true;
    std::string high, low;
    TTimeValue* preRoll = nullptr;
    TMetronomeDialog* dialog = nullptr;
    auto front = [] { return UDesktop::get()->getFrontModalWindow(); };
    stepWhen([&] { return front() != nullptr; },
             [&] {
                 auto* modal = fCast<UModalDialog>(front());
                 dialog = fCast<TMetronomeDialog>(modal->getController()->getOwner());
                 beep = dialog->onButton("beep", 0)->getValue();
                 highVolume = dialog->onButton("highSoundVol", 0)->getValue();
                 soundEditable = dialog->onButton("highSound", 0)->isEnabled();
                 preRoll = dialog->getRollValue("preroll");
                 dialog->onButton("custom", 0)->setUserValue(1);
                 dialog->onButton("lowSoundVol", 0)->setUserValue(1000);
                 UControl* browse = controlOf(*modal, dialog->onButton("highBrowse", 0));
                 ASSERT_NE(browse, nullptr);
                 clickOn(browse);
             });
    // The selector the button opened: the user picks the file.
    stepWhen([] { return UFileSelector::getRunningDialog() != nullptr; },
             [&sounds] {
                 UFileSelectorDialog* selector = UFileSelector::getRunningDialog();
                 // The audio formats the program reads are offered.
                 const std::vector<std::string> labels = selector->getFilterLabels();
                 EXPECT_NE(std::find_if(labels.begin(), labels.end(),
                                        [](const std::string& label) { return label.find("Wave File") != std::string::npos; }),
                           labels.end());
                 EXPECT_EQ(std::find_if(labels.begin(), labels.end(),
                                        [](const std::string& label) { return label.find("AIFF") != std::string::npos; }),
                           labels.end());
                 ASSERT_TRUE(selector->showFolder(FNPath(sounds.c_str(), FPath::kFolder)));
                 selector->setFileName("tick.wav");
                 EXPECT_TRUE(selector->accept());
             });
    stepWhen([&] { return UFileSelector::getRunningDialog() == nullptr; },
             [&] {
                 high = fCast<UStringValue>(dialog->onButton("highSound", 0))->getString().getText();
                 low = fCast<UStringValue>(dialog->onButton("lowSound", 0))->getString().getText();
                 UControl::findByTag(dialog->getDialog(), 1)->getValueObject()->setUserValue(1);
             });
    TMetronomeDialog::run();
    EXPECT_EQ(beep, 0);
    EXPECT_EQ(highVolume, 0x3FFF);
    EXPECT_FALSE(soundEditable);
    EXPECT_EQ(high, (sounds / "tick.wav").string());
    EXPECT_EQ(low, "/old/low.wav");
    // The pre-roll is the transport's own, now in bars and beats.
    EXPECT_EQ(preRoll, &device->preRollValue());
    EXPECT_TRUE(device->preRollValue().getDomain().isMusical());

    EXPECT_EQ(metronome.getInt("Beep"), 0);
    EXPECT_EQ(metronome.getInt("CustomClick"), 1);
    EXPECT_EQ(metronome.getInt("LowSoundVolume"), 1000);
    EXPECT_STREQ(metronome.getString("HighSound"), (sounds / "tick.wav").c_str());
    EXPECT_STREQ(metronome.getString("LowSound"), "/old/low.wav");
    FNPath remembered(FPath::kFolder);
    ASSERT_TRUE(remembered.loadDefault("Media Path"));
    CmCString folder;
    ASSERT_TRUE(remembered.getFullPath(folder));
    EXPECT_EQ(fs::path(folder.getText()), sounds);
}

TEST_F(SyncDialogsTest, CtrlClickOnThePanelsSyncAndClickSwitchesOpensTheirSetups)
{
    TTransportDevice::setHost(&TTransportHost::get());
    auto* panel = new TTransportWindow(device);
    panel->show();
    drain();
    struct Case {
        TValue* value;
        const char* title;
    };
    for (const Case& c : {Case{&device->syncValue(), "Synchronization Setup"}, Case{&device->metronomeValue(), "Metronome Setup"}}) {
        SCOPED_TRACE(c.title);
        auto* button = static_cast<TTransportButton*>(panel->findView(
            [](UView* v, void* data) {
                auto* b = fCast<TTransportButton>(v);
                return b && b->getValue() == data;
            },
            c.value));
        ASSERT_NE(button, nullptr);
        UPoint at(button->getWidth() / 2, button->getHeight() / 2);
        button->localToScreen(at);
        // Waits for the dialog, notes its title and closes it.
        std::string title;
        stepWhen([] { return UDesktop::get()->getFrontModalWindow() != nullptr; },
                 [&title] {
                     UWindow* modal = UDesktop::get()->getFrontModalWindow();
                     title = modal->getName() ? modal->getName() : "";
                     modal->close();
                 });
        const int32_t before = c.value->getValue();
        system->headless()->pressKey(0xffe3); // Control, held through the click
        system->headless()->click(at.x, at.y);
        drain();
        system->headless()->releaseKey(0xffe3);
        drain();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(c.value->getValue(), before); // the switch itself stays as it was

        // Without Control the click only switches.
        script.steps.clear();
        system->headless()->click(at.x, at.y);
        drain();
        EXPECT_NE(c.value->getValue(), before);
        EXPECT_EQ(UDesktop::get()->getFrontModalWindow(), nullptr);
        c.value->setUserValue(before);
    }
    panel->close();
    drain();
    TTransportDevice::setHost(nullptr);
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
