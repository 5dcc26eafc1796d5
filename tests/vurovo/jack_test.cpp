// The JACK driver on a real JACK server with its dummy backend: a feeder's file played out and
// recorded back through a connection between the engine's own ports.
#include "enginefixture.h"
#include "support/eventually.h"
#include "support/jackserver.h"
#include "support/missingtool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using vurovotest::EngineFixture;
using testsupport::eventually;
using vurovotest::runProgram;

namespace {


class JackEngine : public EngineFixture {
protected:
    void SetUp() override
    {
        std::string why;
        if (!server_.start(why, "vurovotest"))
            SKIP_FOR_MISSING_TOOL() << "JACK cannot start here (" << why << "): the JACK driver is not tested.";
        const char* home = std::getenv("OXBEAM_HOME");
        dir_ = std::string(home ? home : "/tmp") + "/jack";
        std::string out;
        runProgram({"mkdir", "-p", dir_}, out);
        ASSERT_EQ(SM_setZORBDriver("JACK", 0), 1);
        SM_OpenRecord record{};
        record.channels = kChannels;
        ASSERT_EQ(SM_open(&record), 1) << "the JACK server runs, yet the engine did not open on it";
        SM_install_feeder(&EngineFixture::tableFeeder);
    }
    void TearDown() override
    {
        if (!IsSkipped())
            EngineFixture::TearDown();
        SM_setZORBDriver("Dummy", 0);
    }

    testsupport::JackServer server_;
};

TEST_F(JackEngine, playsAFeedersFileAndRecordsItBack)
{
    char name[32] = {};
    SM_getCurrentZORBDriverName(name);
    EXPECT_STREQ(name, "JACK");
    int32_t rate = 0;
    SM_getSampleRates(&rate, 1);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(SM_getBlockSize(), 256);

    // Our first output feeds our third input.
    std::string out;
    ASSERT_EQ(runProgram({"jack_connect", "Oxbeam ZQ:out_1", "Oxbeam ZQ:in_3"}, out), 0) << out;

    std::vector<int> samples;
    for (int k = 0; k < 44100 / 4; ++k) {
        const int v = (k * 7919) % 60000 - 30000;
        samples.push_back(v ? v : 1); // no zero, so the take's first sound is the file's first sample
    }
    writeBytes(path("play.raw"), pcm16(samples));
    vurovotest::FeedEntry e;
    e.path = path("play.raw");
    e.length = static_cast<int>(samples.size());
    addFeed(e);
    SM_setParam(0, SM_PARAM_GAINS, 16384, 0, 0);
    for (int c = 1; c < kChannels; ++c)
        SM_setParam(c, SM_PARAM_GAINS, 0, 0, 0);
    ASSERT_EQ(SM_setChannelInput(1, 2), 1);
    writeBytes(path("take.raw"), {});
    ASSERT_EQ(SM_set_recfile(path("take.raw").c_str(), 0, 1), 1);
    ASSERT_EQ(SM_record_enable(1, 1), 1);
    ASSERT_EQ(SM_posit(0), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    ASSERT_EQ(SM_record(1, 0b10), 0b10);
    ASSERT_EQ(SM_startNow(), 1);
    // Twice the file's length played: the file and the connection's latency are in the take.
    EXPECT_TRUE(eventually([&] { return SM_get_samplepos() >= int(2 * samples.size()); }));
    EXPECT_EQ(SM_record(0, 0b10), 0b10);
    SM_stop();

    std::ifstream in(path("take.raw"), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int> recorded;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        recorded.push_back(int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
    // After the connection's latency the take holds the file's samples, exactly and in order.
    size_t lead = 0;
    while (lead < recorded.size() && recorded[lead] == 0)
        ++lead;
    ASSERT_LT(lead, recorded.size()) << "nothing came back";
    ASSERT_GE(recorded.size() - lead, samples.size()) << "the take is shorter than the file";
    for (size_t k = 0; k < samples.size(); ++k)
        ASSERT_EQ(recorded[lead + k], samples[k]) << "sample " << k << " of the file";
}

// Gives the server's transport one command ("locate 5000", "play", "stop") through JACK's own tool.
void transportCommand(const std::string& command)
{
    std::string out;
    // The commands are fixed texts of this test: no outside input reaches the shell.
    EXPECT_EQ(runProgram({"sh", "-c", "printf '%s\\nquit\\n' '" + command + "' | jack_transport"}, out), 0) << out;
}

bool flagWithin(int flag)
{
    return eventually([flag] { return (SM_error(nullptr) & flag) != 0; });
}

TEST_F(JackEngine, theServersTransportIsReadAsTimeCode)
{
    // The dummy backend's ports have no input monitoring: direct monitoring is refused, not faked.
    EXPECT_EQ(SM_canZORBMonitor(), 0);
    EXPECT_EQ(SM_setZORBMonitor(1), 0);
    ASSERT_EQ(SM_setZORBTimeCodeRead(0, 1), 1);
    transportCommand("locate 5000");
    // The first state seen raises the locate flag too: wait for the located time code itself.
    int flags = 0;
    ASSERT_TRUE(eventually([&flags] {
        flags |= SM_error(nullptr);
        return SM_getZORBTimeCode() == 5000 && (flags & SM_FLAG_LOCATE_TIMECODE);
    })) << SM_getZORBTimeCode();
    transportCommand("play");
    EXPECT_TRUE(flagWithin(SM_FLAG_START));
    // Rolling: the time code moves on before the transport is stopped.
    EXPECT_TRUE(eventually([] { return SM_getZORBTimeCode() > 5000; }));
    transportCommand("stop");
    EXPECT_TRUE(flagWithin(SM_FLAG_STOP));
    EXPECT_GT(SM_getZORBTimeCode(), 5000);
    SM_setZORBTimeCodeRead(0, 0);
}

TEST_F(JackEngine, linkPacketsCrossACableBetweenTwoOfTheEnginesPorts)
{
    std::string out;
    ASSERT_EQ(runProgram({"jack_connect", "Oxbeam ZQ:out_7", "Oxbeam ZQ:in_5"}, out), 0) << out;
    static std::atomic<int> received{0};
    static std::vector<uint8_t> payload;
    received = 0;
    SM_ZrtLinkSetReceiverCallback([](const void* packet, void*) {
        uint32_t length;
        std::memcpy(&length, static_cast<const uint8_t*>(packet) + 8, 4);
        const auto* p = static_cast<const uint8_t*>(packet) + 32;
        payload.assign(p, p + length);
        received.store(1);
    }, nullptr);
    ASSERT_EQ(SM_ZrtLinkSetOutput(6), 1);
    ASSERT_EQ(SM_ZrtLinkSetInput(4), 1);
    ASSERT_EQ(SM_ZrtLinkSetBitwidth(24), 1);
    ASSERT_EQ(SM_ZrtLinkSetActive(1), 1);
    std::vector<uint8_t> sent(128);
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = uint8_t(i * 31);
    ASSERT_EQ(SM_ZrtLinkWritePacket(sent.data(), 128, 284, 9, -1), 1);
    (void)eventually([] { return received.load() != 0; }); // checked below, after the link is off
    SM_ZrtLinkSetActive(0);
    SM_ZrtLinkSetBitwidth(1);
    SM_ZrtLinkSetReceiverCallback(nullptr, nullptr);
    ASSERT_EQ(received.load(), 1);
    EXPECT_EQ(payload, sent);
}

// The clients of a server as its semaphores in /dev/shm name them ("jack_sem.<user>_<server>_<client>").
std::vector<std::string> clientsOf(const std::string& server)
{
    std::vector<std::string> clients;
    const std::string infix = "_" + server + "_";
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm")) {
        const std::string name = entry.path().filename().string();
        const size_t at = name.find(infix);
        if (name.rfind("jack_sem.", 0) == 0 && at != std::string::npos)
            clients.push_back(name.substr(at + infix.size()));
    }
    return clients;
}

TEST_F(JackEngine, oneClientOfOursAndNothingLeftInSharedMemory)
{
    // Listing the drivers probes the ALSA devices through PortAudio, which opens a JACK client of its
    // own while it runs: it must be ended again, and no semaphore of it left behind.
    char names[32][32] = {};
    ASSERT_GT(SM_getZORBDriverNames(names, 32), 1);
    int32_t rate = 0;
    SM_getSampleRates(&rate, 0);
    const auto clients = clientsOf(server_.name());
    std::string seen;
    for (const std::string& client : clients)
        seen += client + "; ";
    EXPECT_EQ(std::count(clients.begin(), clients.end(), "Oxbeam ZQ"), 1) << seen;
    EXPECT_EQ(std::count(clients.begin(), clients.end(), "PortAudio"), 0) << seen;

    SM_close();
    SM_getZORBDriverNames(names, 32);
    for (const std::string& client : clientsOf(server_.name()))
        EXPECT_TRUE(client != "Oxbeam ZQ" && client != "PortAudio") << client << " left in /dev/shm";
    SM_OpenRecord record{};
    record.channels = kChannels;
    ASSERT_EQ(SM_open(&record), 1);
}

std::mutex logLock;
std::vector<std::string> logged;

void keepLine(const char* line)
{
    std::lock_guard lock(logLock);
    logged.emplace_back(line);
}

size_t jackLines()
{
    std::lock_guard lock(logLock);
    return static_cast<size_t>(std::count_if(logged.begin(), logged.end(),
                                             [](const std::string& line) { return line.rfind("JACK", 0) == 0; }));
}

TEST(JackMessages, goToTheProgramsLogNotSilencedByAnAlsaListing)
{
    // No server of that name runs: PortAudio's probe fails quietly, our driver's attempt is logged.
    ::setenv("JACK_DEFAULT_SERVER", ("vurovotest-none-" + std::to_string(::getpid())).c_str(), 1);
    SM_setLogCallback(&keepLine);
    char names[32][32] = {};
    SM_getZORBDriverNames(names, 32);
    EXPECT_EQ(jackLines(), 0u) << "PortAudio's own probe is not the program's concern";
    ASSERT_EQ(SM_setZORBDriver("JACK", 0), 1);
    SM_OpenRecord record{};
    record.channels = 2;
    EXPECT_EQ(SM_open(&record), 0);
    EXPECT_GT(jackLines(), 0u) << "libjack's messages about the failed connection reach the log";
    SM_setLogCallback(nullptr);
    ::unsetenv("JACK_DEFAULT_SERVER");
    SM_setZORBDriver("Dummy", 0);
}

} // namespace
