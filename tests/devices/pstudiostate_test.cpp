// The studio's device states: a project's stream and the stored setup give each device back its
// own state by name, damaged data changes nothing, and the devices are activated in order at
// start-up and deactivated in reverse at shut-down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/pdevice.h"
#include "devices/pdevicestates.h"
#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fstream.h"

namespace {

std::vector<std::string> gLog;

// A device whose state is one number; it logs its ports opening and closing, what it hears of the
// program's focus and its ports' change, and can refuse to let the program quit.
class NumberDevice : public PDevice {
public:
    explicit NumberDevice(const char* name) : PDevice(name) {}
    bool openPorts() override { gLog.push_back(std::string("+") + getName().getText()); return true; }
    bool closePorts() override { gLog.push_back(std::string("-") + getName().getText()); return true; }
    void portsChanged() override { gLog.push_back(std::string("*") + getName().getText()); }
    bool suspend(bool focus) override { gLog.push_back(focus ? "app off" : "project off"); return true; }
    bool resume(bool focus) override { gLog.push_back(focus ? "app on" : "project on"); return true; }
    bool writeTo(FArchive& archive) override { return archive.stream->writeInt32(number); }
    bool readFrom(FArchive& archive) override { return archive.stream->readInt32(&number); }
    bool canQuit() override { return quits; }

    int32_t number = 0;
    bool quits = true;
};

class StudioStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLog.clear();
        for (NumberDevice* device : {a_, b_}) {
            device->retain(); // the studio's reference; the test keeps its own
            studio_.addDevice(device);
        }
        a_->number = 1;
        b_->number = 2;
    }
    void TearDown() override
    {
        (void)studio_.removeDevice(a_);
        (void)studio_.removeDevice(b_);
        a_->release();
        b_->release();
    }

    PStudio& studio_ = PStudio::getInstance();
    NumberDevice* a_ = new NumberDevice("A");
    NumberDevice* b_ = new NumberDevice("B");
};

TEST_F(StudioStates, EachDeviceGetsBackItsOwnState)
{
    FMemoryStream* states = studio_.createDeviceStates();
    a_->number = 10;
    b_->number = 20;
    ASSERT_TRUE(studio_.readDeviceStates(*states));
    EXPECT_EQ(a_->number, 1);
    EXPECT_EQ(b_->number, 2);
    delete states;

    // A state for a device the studio does not have is passed over; one that is missing leaves
    // that device as it is.
    FMemoryStream stream;
    std::vector<devicestates::Entry> entries{{"Gone", {1, 2, 3}}, {"B", {}}};
    FMemoryStream seven;
    seven.swapBytes = 1; // as the studio reads each state
    ASSERT_TRUE(seven.writeInt32(7));
    entries[1].bytes.assign(seven.getBuffer(), seven.getBuffer() + seven.getSize());
    ASSERT_TRUE(devicestates::write(stream, entries));
    stream.rewind();
    ASSERT_TRUE(studio_.readDeviceStates(stream));
    EXPECT_EQ(a_->number, 1);
    EXPECT_EQ(b_->number, 7);
}

TEST_F(StudioStates, DamagedStatesChangeNothing)
{
    FMemoryStream whole;
    ASSERT_TRUE(studio_.writeDeviceStates(whole));
    const std::string bytes(whole.getBuffer(), size_t(whole.getSize()));
    a_->number = 10;
    // Every cut-short form, and counts and sizes beyond what is there or allowed.
    std::vector<std::string> damaged;
    for (size_t size = 0; size < bytes.size(); ++size)
        damaged.push_back(bytes.substr(0, size));
    const auto int32 = [](int32_t value) {
        FMemoryStream s;
        (void)s.writeInt32(value);
        return std::string(s.getBuffer(), size_t(s.getSize()));
    };
    damaged.push_back(int32(-1));
    damaged.push_back(int32(devicestates::kMaxEntries + 1));
    damaged.push_back(int32(1) + int32(1) + "A" + int32(devicestates::kMaxStateBytes + 1));
    damaged.push_back(int32(1) + int32(-5));
    for (const std::string& data : damaged) {
        FMemoryStream stream(data.data(), int64_t(data.size()));
        EXPECT_FALSE(studio_.readDeviceStates(stream)) << data.size();
        EXPECT_EQ(a_->number, 10);
    }
}

TEST_F(StudioStates, TheSetupIsKeptInTheSettingsBetweenRuns)
{
    studio_.storeSetup();
    FDefaults* section = FDefaultPool::get()->getSection(PStudioSetup::kSection, 0, false);
    ASSERT_NE(section, nullptr);
    auto* stored = dynamic_cast<PStudioSetup*>(section->getObject(PStudioSetup::kKey));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->entries.size(), 2u);
    EXPECT_EQ(stored->entries[0].name, "A");

    a_->number = 10;
    b_->number = 20;
    EXPECT_TRUE(studio_.restoreSetup());
    EXPECT_EQ(a_->number, 1);
    EXPECT_EQ(b_->number, 2);
    (void)section->setObject(PStudioSetup::kKey, nullptr);
    EXPECT_FALSE(studio_.restoreSetup()) << "nothing stored";
}

TEST_F(StudioStates, DevicesStartInOrderAndStopInReverse)
{
    std::vector<std::string> shown;
    studio_.activateDevices([&](const char* name) { shown.emplace_back(name); });
    EXPECT_TRUE(studio_.areDevicesActive());
    studio_.deactivateDevices();
    studio_.deactivateDevices(); // once only
    // All ports open before any device hears that its ports changed.
    const std::vector<std::string> expected{"+A", "+B", "*A", "*B", "-B", "-A"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B"}));
}

TEST_F(StudioStates, ActivationNoticesQuittingAndModifiedState)
{
    studio_.setApplicationActive(true); // already active: nothing to tell
    studio_.setApplicationActive(false);
    studio_.setApplicationActive(false);
    studio_.setApplicationActive(true);
    studio_.suspendDevices();
    studio_.resumeDevices();
    EXPECT_EQ(gLog, (std::vector<std::string>{"app off", "app off", "app on", "app on", "project off", "project off",
                                              "project on", "project on"}));

    EXPECT_TRUE(studio_.canQuit());
    b_->quits = false;
    EXPECT_FALSE(studio_.canQuit());

    studio_.clearModified();
    b_->setModified();
    EXPECT_TRUE(studio_.isModified());
    studio_.clearModified();
    EXPECT_FALSE(b_->isModified());
    EXPECT_FALSE(studio_.isModified());
}

} // namespace
