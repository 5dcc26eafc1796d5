// A project's "Devices" data: the project devices' states written and read back by name, the
// earlier layout still read, and damaged data answered with false without changing a device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/pdevicestates.h"
#include "devices/psolomutestate.h"
#include "devices/pstudiosetup.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "studiotesting.h"

namespace {

using studiotest::LogDevice;

class ProjectDevices : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = new LogDevice("A");
        b = new LogDevice("B");
        other = new LogDevice("Other");
        studio.addDevice(a, PDeviceDescription::kProjectDevice);
        studio.addDevice(other, 0);
        studio.addDevice(b, PDeviceDescription::kProjectDevice | PDeviceDescription::kFixed);
        a->number = 1;
        b->number = 2;
        other->number = 3;
    }
    std::string write()
    {
        FMemoryStream stream;
        stream.swapBytes = 1;
        FObjectArchive archive(&stream, true);
        EXPECT_TRUE(studio.writeProjectDevices(archive));
        return std::string(stream.getBuffer(), size_t(stream.getSize()));
    }
    bool read(const std::string& bytes)
    {
        FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
        stream.swapBytes = 1;
        FObjectArchive archive(&stream, false);
        return studio.readProjectDevices(archive);
    }
    static std::string int32(int32_t value)
    {
        const auto u = uint32_t(value);
        return {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
    }
    static std::string entry(const std::string& name, const std::string& state) // the current layout
    {
        return int32(int32_t(name.size() + 1)) + name + std::string(1, '\0') + int32(int32_t(state.size())) + state;
    }

    PStudio& studio = PStudio::getInstance();
    studiotest::RecordingWindows windows;
    studiotest::EmptyStudioAfter empty;
    LogDevice* a = nullptr;
    LogDevice* b = nullptr;
    LogDevice* other = nullptr;
};

TEST_F(ProjectDevices, StatesComeBackAndASecondSaveIsByteEqual)
{
    const std::string saved = write();
    EXPECT_EQ(saved, int32(2) + entry("A", int32(1)) + entry("B", int32(2))) << "big-endian, project devices only";
    a->number = 10;
    b->number = 20;
    other->number = 30;
    ASSERT_TRUE(read(saved));
    EXPECT_EQ(a->number, 1);
    EXPECT_EQ(b->number, 2);
    EXPECT_EQ(other->number, 30);
    EXPECT_EQ(write(), saved);
}

TEST_F(ProjectDevices, OtherDevicesEmptyBlocksAndTheEarlierLayoutAreRead)
{
    struct Case {
        const char* what;
        std::string data;
        int32_t a, b;
    };
    const auto earlier = [](const std::string& name, const std::string& state) {
        return int32(int32_t(name.size())) + name + int32(int32_t(state.size())) + state;
    };
    const Case cases[] = {
        {"absent device passed over", int32(2) + entry("Gone", int32(7)) + entry("B", int32(8)), 10, 8},
        {"not a project device", int32(1) + entry("Other", int32(7)), 10, 20},
        {"empty block", int32(1) + entry("A", ""), 10, 20},
        {"earlier layout", int32(2) + earlier("A", int32(5)) + earlier("Other", int32(6)), 5, 20},
    };
    for (const Case& c : cases) {
        a->number = 10;
        b->number = 20;
        EXPECT_TRUE(read(c.data)) << c.what;
        EXPECT_EQ(a->number, c.a) << c.what;
        EXPECT_EQ(b->number, c.b) << c.what;
        EXPECT_EQ(other->number, 3) << c.what;
    }
}

TEST_F(ProjectDevices, DamagedDataIsRefusedAndLeavesTheDeviceAsItWas)
{
    const std::string whole = write();
    std::vector<std::string> damaged;
    // Cut anywhere up to the end of A's entry (a device read before a damage keeps its new state).
    for (size_t size = 0; size < 4 + entry("A", int32(1)).size(); ++size)
        damaged.push_back(whole.substr(0, size));
    damaged.push_back(int32(-1));
    damaged.push_back(int32(devicestates::kMaxEntries + 1));
    damaged.push_back(int32(1000) + entry("A", int32(1)));                  // more entries than bytes
    damaged.push_back(int32(1) + int32(2000000000) + "A");                    // name longer than the data
    damaged.push_back(int32(1) + int32(2) + std::string("A\0", 2) + int32(-5)); // negative block
    damaged.push_back(int32(1) + entry("A", int32(-4)));                    // a state the device refuses
    for (const std::string& data : damaged) {
        a->number = 10;
        EXPECT_FALSE(read(data)) << data.size();
        EXPECT_EQ(a->number, 10) << data.size();
        EXPECT_FALSE(studio.isLoadingProjectDevices()) << "a failed read ends the load";
    }
}

// A client whose mute the test can see.
struct ProjectSoloClient : PSoloMuteState {
    bool applyMute(bool mute) override { return mute; }
};

TEST_F(ProjectDevices, SoloIsAppliedAgainWhenTheLoadFinishes)
{
    ProjectSoloClient soloed;
    ProjectSoloClient added;
    studio.addSoloMuteClient(&soloed);
    studio.setSolo(&soloed, true);
    ASSERT_TRUE(read(write()));
    EXPECT_TRUE(studio.isLoadingProjectDevices());
    studio.addSoloMuteClient(&added);
    EXPECT_FALSE(added.isMute()) << "not adjusted while loading";
    studiotest::log().clear();
    studio.refreshProjectDevices();
    studio.finishProjectLoad();
    EXPECT_TRUE(added.isMute());
    EXPECT_FALSE(studio.isLoadingProjectDevices());
    EXPECT_EQ(studiotest::log(), (std::vector<std::string>{"*A", "*B", "pA", "pOther", "pB"}));
    studio.removeSoloMuteClient(&added);
    studio.removeSoloMuteClient(&soloed);
}

} // namespace
