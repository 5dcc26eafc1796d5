// The JACK MIDI interface on a private JACK server with its dummy backend and a peer client: the
// peer's ports are listed, notes reach it at their frames, a long SysEx arrives whole before what
// was queued after it, and the peer's notes reach our input in order. Without a server there is
// no device.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "miditestsupport.h"
#include "support/testlabels.h"
#include "midi/pdmusic.h"
#include "support/jackserver.h"
#include "support/missingtool.h"

using namespace miditest;

OXBEAM_TEST_LABEL(threaded, "PDirectMusicDevice.*");

namespace {


// One message as the peer received it.
struct AtFrame {
    long frame;
    std::string hex;
};

std::string hexOf(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace

TEST(PDirectMusicDevice, WithoutAServerThereIsNoDevice)
{
    ::setenv("JACK_DEFAULT_SERVER", ("oxbeamtest-none-" + std::to_string(::getpid())).c_str(), 1);
    FRef<PDirectMusicDevice> device = FRef<PDirectMusicDevice>::adopt(new PDirectMusicDevice);
    EXPECT_FALSE(device->hasServer());
    EXPECT_EQ(device->getInputCount(), 0);
    EXPECT_FALSE(device->openPorts());
    ::unsetenv("JACK_DEFAULT_SERVER");
}

TEST(PDirectMusicDevice, SendsAndReceivesThroughAJackPeer)
{
#if defined(__SANITIZE_THREAD__)
    // Slowed down this much, our process callback overruns the dummy server's cycle, and the peer
    // reads our buffers before they are written: frames and bytes say nothing then. The races this
    // test could show are in the port tests that run here too.
    GTEST_SKIP() << "frame-exact JACK timing is not measured under ThreadSanitizer";
#endif
    testsupport::JackServer server;
    std::string why;
    if (!server.start(why, "oxbeammidi"))
        SKIP_FOR_MISSING_TOOL() << "JACK cannot start here (" << why << "): JACK MIDI is not tested.";
    const std::string command = "/usr/bin/python3 " OXBEAM_SOURCE_TESTS "/midi/jackpeer.py 1.0 5 30";
    FILE* peer = ::popen(command.c_str(), "r");
    ASSERT_NE(peer, nullptr);
    char line[4096] = {};
    ASSERT_NE(std::fgets(line, sizeof line, peer), nullptr) << "the JACK peer did not start";
    ASSERT_STREQ(line, "ready\n");

    FRef<PDirectMusicDevice> device = FRef<PDirectMusicDevice>::adopt(new PDirectMusicDevice);
    ASSERT_TRUE(device->hasServer());
    EXPECT_STREQ(device->getName().getText(), "JACK MIDI");
    auto* out = fCast<PMidiOutSocket>(device->findInput("peer:in"));
    auto* in = fCast<PMidiInSocket>(device->findOutput("peer:out"));
    ASSERT_NE(out, nullptr);
    ASSERT_NE(in, nullptr);
    for (int32_t i = 0; i < device->getInputCount(); ++i)
        EXPECT_EQ(std::string(device->getInput(i)->getName().getText()).rfind("Oxbeam ZQ:", 0), std::string::npos);

    FRef<PMidiOutput> track = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "Track"));
    Arrived arrived;
    FRef<PMidiInput> sink = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "Sink", &arrived));
    ASSERT_TRUE(track->connect(out));
    ASSERT_TRUE(in->connect(sink.get()));
    ASSERT_TRUE(device->openPorts());
    ASSERT_TRUE(out->isSocketOpen());
    ASSERT_TRUE(in->isSocketOpen());

    // Three notes 10 ms apart, then a long SysEx and a note queued after it.
    const double start = pmidi::clockNow() + 0.5;
    for (int32_t i = 0; i < 3; ++i) {
        FRef<PMidiEvent> note = FRef<PMidiEvent>::adopt(makeEvent(0x90, uint8_t(48 + i), 90, start + 0.01 * i));
        track->send(note.get());
    }
    std::vector<uint8_t> dump(600, 0x33);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    FRef<PSysexEvent> sysex = FRef<PSysexEvent>::adopt(new PSysexEvent(dump.data(), int32_t(dump.size())));
    sysex->setTime(start + 0.1);
    track->send(sysex.get());
    FRef<PMidiEvent> after = FRef<PMidiEvent>::adopt(makeEvent(0x90, 70, 90, start + 0.1));
    track->send(after.get());

    // The transport's periodic call stands in for the running transport: it pumps ahead.
    std::vector<AtFrame> received;
    std::atomic<bool> ticking{true};
    std::thread ticks([&] {
        while (ticking.load()) {
            device->onTransportTime(PMidiInterface::kTickId, pmidi::clockNow());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    while (std::fgets(line, sizeof line, peer)) {
        std::istringstream fields(line);
        AtFrame at{};
        fields >> at.frame >> at.hex;
        received.push_back(at);
    }
    ::pclose(peer);
    ticking.store(false);
    ticks.join();

    ASSERT_TRUE(device->closePorts());
    (void)track->disconnectAll();
    (void)in->disconnectAll();
    std::string all;
    for (const AtFrame& at : received)
        all += std::to_string(at.frame) + " " + at.hex.substr(0, 16) + "\n";
    ASSERT_EQ(received.size(), 5u) << all;
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(received[size_t(i)].hex, hexOf({uint8_t(0x90), uint8_t(48 + i), uint8_t(90)}));
    // 10 ms at 44100 frames a second. The dummy backend's clock wobbles on a loaded machine, so give
    // or take half a millisecond: notes placed only at period starts would be 256 or 512 apart.
    EXPECT_NEAR(double(received[1].frame - received[0].frame), 441.0, 22.0);
    EXPECT_NEAR(double(received[2].frame - received[1].frame), 441.0, 22.0);
    EXPECT_EQ(received[3].hex, hexOf(dump)); // whole, and before the note queued after it
    EXPECT_EQ(received[4].hex, "90465a");

    const std::vector<std::vector<int>> peerNotes = {{0x90, 60, 100}, {0x90, 62, 100}, {0x90, 64, 100}};
    EXPECT_EQ(arrived.snapshot(), peerNotes);
}
