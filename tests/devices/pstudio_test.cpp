// The studio's registry of devices: unique names, removal, opening in registration order and closing
// in reverse, the suspend walk, the setup of device classes between runs, messages and tag names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/pdevicetree.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "studiotesting.h"

namespace studiotest {
OX_REGISTER_CLASS(LogDevice, 0)
} // namespace studiotest

namespace {

using studiotest::LogDevice;
using studiotest::log;
using Log = std::vector<std::string>;

class Studio : public ::testing::Test {
protected:
    PStudio& studio = PStudio::getInstance();
    studiotest::RecordingWindows windows;
    studiotest::EmptyStudioAfter empty;

    LogDevice* add(const char* name, uint32_t flags = 0)
    {
        auto* device = new LogDevice(name);
        EXPECT_TRUE(studio.addDevice(device, flags));
        return device;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (int32_t i = 0; i < studio.countDevices(); ++i)
            all.emplace_back(studio.getDeviceAt(i)->getName().getText());
        return all;
    }
};

TEST_F(Studio, NamesAreMadeUniqueAndFreedByRemoval)
{
    studio.activate(); // the device tree lives while the studio is active
    add("Synth");
    LogDevice* second = add("Synth");
    add("Synth");
    EXPECT_EQ(names(), (std::vector<std::string>{"Synth", "Synth 2", "Synth 3"}));
    EXPECT_EQ(studio.getDeviceTree()->getRoot()->countChildren(), 3);
    EXPECT_EQ(second->getParent(), studio.getDeviceTree()->getRoot());

    EXPECT_TRUE(studio.removeDevice(second));
    add("Synth");
    EXPECT_EQ(names(), (std::vector<std::string>{"Synth", "Synth 3", "Synth 2"}));
    EXPECT_EQ(studio.findDevice("Synth 3"), studio.getDeviceAt(1));
    EXPECT_EQ(studio.findDevice(nullptr), nullptr);
}

TEST_F(Studio, RemovalRefusesFixedDevicesAndStrangers)
{
    LogDevice* fixed = add("Clock", PDeviceDescription::kFixed);
    EXPECT_FALSE(studio.removeDevice(fixed));
    ASSERT_EQ(windows.alerts.size(), 1u);
    EXPECT_EQ(windows.alerts[0], "This device \"Clock\" can not be removed.");
    EXPECT_EQ(studio.countDevices(), 1);

    // A device the studio never took keeps the caller's reference.
    FRef<LogDevice> stranger = FRef<LogDevice>::adopt(new LogDevice("Stranger"));
    EXPECT_FALSE(studio.removeDevice(stranger.get()));
    EXPECT_EQ(stranger->getRetainCount(), 1);
}

TEST_F(Studio, OpensInRegistrationOrderAndClosesInReverse)
{
    add("A");
    add("B");
    std::vector<std::string> status;
    studio.activate([&](const char* name) { status.emplace_back(name); });
    studio.activate();
    add("C"); // opened at once while active
    studio.deactivate();
    studio.deactivate();
    EXPECT_EQ(log(), (Log{"+A", "+B", "*A", "*B", "+C", "*C", "-C", "-B", "-A"}));
    EXPECT_EQ(status, (std::vector<std::string>{"A", "B"}));
}

// A device whose suspend hook registers another device.
LogDevice* gAdded = nullptr;
void addDeviceDuringSuspend()
{
    if (!gAdded) {
        gAdded = new LogDevice("Late");
        (void)PStudio::getInstance().addDevice(gAdded, 0);
    }
}

TEST_F(Studio, SuspendWalkReachesEveryDeviceOnceWhenAHookAddsOne)
{
    gAdded = nullptr;
    add("A");
    add("B")->onSuspend = &addDeviceDuringSuspend;
    add("C");
    studio.suspendDevices(true);
    studio.suspendDevices(true);
    studio.resumeDevices(true);
    studio.resumeDevices(false);
    EXPECT_EQ(log(), (Log{"sA!", "sB!", "sC!", "sLate!", "rA!", "rB!", "rC!", "rLate!"}));
}

TEST_F(Studio, ModifiedCountsOnlyProjectDevices)
{
    LogDevice* plain = add("Plain");
    LogDevice* project = add("Project", PDeviceDescription::kProjectDevice);
    plain->setModified();
    EXPECT_FALSE(studio.isModified());
    project->setModified();
    EXPECT_TRUE(studio.isModified());
    studio.clearModified();
    EXPECT_FALSE(project->isModified());
    EXPECT_TRUE(plain->isModified());
}

class StudioSetup : public Studio {
protected:
    void SetUp() override
    {
        registry.addComponent("Device Class", "Logger", 2147483647, [](void*) -> CmObject* { return new LogDevice; });
        registry.addComponent("Device Class", "Other", 2147483647, [](void*) -> CmObject* { return new LogDevice("Other"); });
    }
    FComponentRegistry registry;
};

TEST_F(StudioSetup, SetupKeepsClassesOfDevicesNeitherFixedNorLeftOut)
{
    add("Fixed", PDeviceDescription::kFixed);
    add("One");
    add("Hidden", PDeviceDescription::kHiddenInSetup);
    add("Left out", PDeviceDescription::kNotInSetup);
    studio.renameDevice(studio.findDevice("One"), "Renamed");
    PStudioSetup setup;
    setup.collect();
    EXPECT_EQ(setup.items, (std::vector<std::string>{"One", "Hidden"})) << "the names they were made with";

    // Through an archive, read with the narrowest class.
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(&setup, true));
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    FRef<PStudioSetup> read = FRef<PStudioSetup>::adopt(dynamic_cast<PStudioSetup*>(reader.readObject("PStudioSetup", true)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->items, setup.items);
    EXPECT_FALSE(read->earlierForm);
}

TEST_F(StudioSetup, ApplyingASetupReplacesTheDevicesNotFixedAndDropsAbsentClasses)
{
    add("Clock", PDeviceDescription::kFixed);
    add("Gone");
    add("Owned", PDeviceDescription::kNotInSetup);
    studio.activate();
    PStudioSetup setup;
    setup.items = {"Other", "Missing", "Logger"};
    log().clear();
    EXPECT_TRUE(studio.applySetup(setup));
    EXPECT_EQ(names(), (std::vector<std::string>{"Clock", "Owned", "Other", "Logger"}));
    EXPECT_EQ(setup.items, (std::vector<std::string>{"Other", "Logger"})) << "no component offers Missing";
    EXPECT_TRUE(studio.isActive());
    EXPECT_EQ(log(), (Log{"-Owned", "-Gone", "-Clock", "+Clock", "+Owned", "+Other", "+Logger", "*Clock", "*Owned", "*Other",
                          "*Logger"}));
}

TEST_F(StudioSetup, StartUpAppliesTheStoredSetupUnlessShiftAloneIsHeld)
{
    add("Clock", PDeviceDescription::kFixed);
    add("Logger");
    ASSERT_TRUE(studio.storeSetup());
    studio.removeDevice(studio.findDevice("Logger"));

    EXPECT_FALSE(studio.restoreSetup(1)) << "Shift alone";
    EXPECT_EQ(names(), (std::vector<std::string>{"Clock"}));
    EXPECT_TRUE(studio.restoreSetup(1 | 4));
    EXPECT_EQ(names(), (std::vector<std::string>{"Clock", "Logger"})) << "a new device of the stored class";

}

// The earlier setup object (states by name) carried class version 0: it is read as no setup.
TEST_F(StudioSetup, TheEarlierSetupObjectIsRecognisedByItsVersion)
{
    FMemoryStream stream;
    {
        PStudioSetup setup;
        setup.items = {"Logger"};
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(&setup, true));
    }
    std::string bytes(stream.getBuffer(), size_t(stream.getSize()));
    const size_t name = bytes.find("PStudioSetup");
    ASSERT_NE(name, std::string::npos);
    const size_t version = bytes.find(std::string("\x01\x00", 2), name + 12);
    ASSERT_LE(version, name + 14) << "the version follows the class name";
    bytes[version] = 0;
    FMemoryStream earlier(bytes.data(), int64_t(bytes.size()));
    FObjectArchive reader(&earlier, false);
    FRef<PStudioSetup> read = FRef<PStudioSetup>::adopt(dynamic_cast<PStudioSetup*>(reader.readObject("PStudioSetup", true)));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->earlierForm);
    EXPECT_TRUE(read->items.empty());
}

TEST_F(Studio, MessagesShowPanelsAndPassBroadcastsOn)
{
    struct Case {
        int32_t tag;
        int32_t answer;
    };
    for (const Case& c : {Case{0x12003, 1}, Case{0x13003, 0}, Case{0x12000, 1}}) {
        FMessage message(FMessageId::kMenuItem);
        message.setInt("Tag", c.tag);
        EXPECT_EQ(studio.handleMessage(message), c.answer) << std::hex << c.tag;
    }
    EXPECT_EQ(windows.shown, (std::vector<int32_t>{3, 0}));

    const auto action = [&](const char* category, const char* name) {
        FRef<GAction> act = fAdopt(new GAction(category, name));
        FMessage message(FMessageId::kActionExecute);
        message.setObject("Action", act.get(), false);
        return studio.handleMessage(message);
    };
    EXPECT_EQ(action("Devices", "Show Panels"), 1);
    EXPECT_EQ(windows.strips, 1);
    EXPECT_EQ(action("Devices", "Setup"), 0) << "the application runs Device Setup";
    EXPECT_EQ(action("Edit", "Show Panels"), 0);
    // A panel's command is the studio's, also when it closes the panel (no window comes back):
    // passed on to the application it would open the panel again.
    windows.panels = {"Mixer", "Performance"};
    windows.shown.clear();
    EXPECT_EQ(action("Devices", "Performance"), 1);
    EXPECT_EQ(action("Devices", "Unknown"), 0);
    EXPECT_EQ(windows.shown, (std::vector<int32_t>{1}));
}

TEST(StandardTags, NamesOfTheTable)
{
    struct Case {
        int32_t tag;
        const char* name;
    };
    for (const Case& c : {Case{1024, "name"}, Case{1026, "pan"}, Case{1031, "insert"}, Case{1032, ""}, Case{4000, "selected"},
                          Case{4015, "write"}, Case{4039, "usePrePost"}, Case{4040, ""}, Case{0, ""}})
        EXPECT_STREQ(getStandardTagName(c.tag), c.name) << c.tag;
}

} // namespace
