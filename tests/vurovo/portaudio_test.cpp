// The PortAudio driver on an ALSA device: a "null" device of a private ALSA configuration, which
// takes what is played and records silence, so the driver's blocks run without sound hardware.
#include "enginefixture.h"
#include "support/missingtool.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using vurovotest::EngineFixture;

namespace {

// Before anything starts PortAudio (which reads the ALSA configuration once): the system's
// configuration plus the test device, in a file of this process's that goes with it.
struct AlsaConfiguration {
    std::filesystem::path file;
    bool ours = false;

    AlsaConfiguration()
    {
        if (std::getenv("ALSA_CONFIG_PATH"))
            return;
        file = std::filesystem::temp_directory_path() / ("vurovo-test-alsa-" + std::to_string(::getpid()) + ".conf");
        std::ofstream(file) << "pcm.vurovotest {\n  type null\n  hint { show on description \"Engine test device\" }\n}\n";
        const std::string path = "/usr/share/alsa/alsa.conf:" + file.string();
        ::setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
        ours = true;
    }
    ~AlsaConfiguration()
    {
        std::error_code ignored;
        if (ours)
            std::filesystem::remove(file, ignored);
    }
};
const AlsaConfiguration alsaConfiguration;

using PortAudioEngine = EngineFixture;

TEST_F(PortAudioEngine, runsTheEngineOnAnAlsaDevice)
{
    char names[32][32] = {};
    const int count = SM_getZORBDriverNames(names, 32);
    bool listed = false;
    for (int i = 0; i < count; ++i)
        listed = listed || std::string(names[i]) == "ALSA: vurovotest";
    if (!listed)
        SKIP_FOR_MISSING_TOOL() << "PortAudio offers no ALSA test device here (ALSA_CONFIG_PATH was "
                     << (alsaConfiguration.ours ? "set by this test" : "set before") << "): the ALSA driver is not tested.";
    EXPECT_EQ(std::string(names[count - 1]), "Dummy");

    ASSERT_EQ(SM_setZORBDriver("ALSA: vurovotest", 0), 1);
    char current[32] = {};
    SM_getCurrentZORBDriverName(current);
    EXPECT_STREQ(current, "ALSA: vurovotest");
    int32_t inputs = 0, outputs = 0;
    ASSERT_EQ(SM_getNumPorts(&inputs, &outputs), 1);
    EXPECT_EQ(outputs, 8);
    char port[70] = {};
    int16_t active = 0;
    EXPECT_EQ(SM_getPortInfo(1, 0, port, &active), 1);
    EXPECT_STREQ(port, "vurovotest Out 1");
    EXPECT_EQ(active, 1);

    ASSERT_EQ(SM_startNow(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SM_stop();
    EXPECT_GT(SM_get_samplepos(), 0) << "the device's stream ran no engine block";

    // A device that is not there: refused with a text; the driver in use stays.
    EXPECT_EQ(SM_setZORBDriver("ALSA: no such device", 0), 0);
    char error[135] = {};
    EXPECT_EQ(SM_getZORBError(error, sizeof error), 1);
    EXPECT_NE(std::string(error).find("no such device"), std::string::npos);
    SM_getCurrentZORBDriverName(current);
    EXPECT_STREQ(current, "ALSA: vurovotest");
}

} // namespace
