// The ALSA MIDI interface over its loopback pair: notes and their note-offs leave at their times,
// in real time and stepped offline, a long SysEx arrives whole, and what arrives is stamped on
// receipt; where the system has a sequencer, its ports are listed (else it is skipped, saying so).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "miditestsupport.h"
#include "support/testlabels.h"
#include "midi/pmididevice.h"
#include "platform/midi/midiloopback.h"

using namespace miditest;

OXBEAM_TEST_LABEL(threaded, "PMmeMidiDevice.*");

namespace {


// The ALSA MIDI device with the loopback pair, a track feeding its output and a sink on its input.
struct LoopbackRig {
    LoopbackRig()
    {
        ::setenv(platform::MidiLoopback::kSwitch, "1", 1);
        device = FRef<PMmeMidiDevice>::adopt(new PMmeMidiDevice);
        out = fCast<PMidiOutSocket>(device->findInput(platform::MidiLoopback::kName));
        in = fCast<PMidiInSocket>(device->findOutput(platform::MidiLoopback::kName));
        if (out && in) {
            (void)track->connect(out);
            (void)in->connect(sink.get());
            (void)device->openPorts();
        }
    }
    ~LoopbackRig()
    {
        (void)device->closePorts();
        (void)track->disconnectAll();
        (void)sink->disconnectAll();
        ::unsetenv(platform::MidiLoopback::kSwitch);
    }
    void note(double time, double length, uint8_t key = 60)
    {
        FRef<PMidiEvent> event = FRef<PMidiEvent>::adopt(makeEvent(0x90, key, 100, time, length));
        track->send(event.get());
    }
    Arrived arrived;
    FRef<PMmeMidiDevice> device;
    FRef<PMidiOutput> track = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "Track"));
    FRef<PMidiInput> sink = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "Sink", &arrived));
    PMidiOutSocket* out = nullptr;
    PMidiInSocket* in = nullptr;
};

bool waitFor(Arrived& arrived, size_t count, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (arrived.count() < count && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return arrived.count() >= count;
}

} // namespace

TEST(PMmeMidiDevice, QueuedNotesLeaveTheLoopbackOnTimeFromTheOutputThread)
{
    LoopbackRig rig;
    ASSERT_NE(rig.out, nullptr);
    ASSERT_NE(rig.in, nullptr);
    EXPECT_STREQ(rig.device->getName().getText(), "ALSA MIDI");
    const double start = pmidi::clockNow() + 0.1;
    rig.note(start, 0.03, 60);
    rig.note(start + 0.01, 0.03, 62);
    ASSERT_TRUE(waitFor(rig.arrived, 4, 5.0));
    const std::vector<std::vector<int>> expected = {{0x90, 60, 100}, {0x90, 62, 100}, {0x80, 60, 0}, {0x80, 62, 0}};
    EXPECT_EQ(rig.arrived.bytes, expected);
    const double due[] = {start, start + 0.01, start + 0.03, start + 0.04};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GE(rig.arrived.times[i], due[i]) << i; // never early
        EXPECT_LT(rig.arrived.times[i], due[i] + 0.05) << i; // and not much late, even on a busy machine
    }

    // A SysEx longer than any buffer of the old drivers, and one without its leading 0xF0.
    std::vector<uint8_t> bytes(3000, 0x22);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    FRef<PSysexEvent> dump = FRef<PSysexEvent>::adopt(new PSysexEvent(bytes.data(), int32_t(bytes.size())));
    rig.track->send(dump.get());
    const uint8_t bare[] = {0x43, 0x10, 0x4C, 0xF7};
    FRef<PSysexEvent> lead = FRef<PSysexEvent>::adopt(new PSysexEvent(bare, 4));
    rig.track->send(lead.get());
    FRef<PSysexEvent> empty = FRef<PSysexEvent>::adopt(new PSysexEvent);
    rig.track->send(empty.get());
    ASSERT_TRUE(waitFor(rig.arrived, 6, 5.0));
    EXPECT_EQ(rig.arrived.bytes[4], std::vector<int>(bytes.begin(), bytes.end()));
    EXPECT_EQ(rig.arrived.bytes[5], (std::vector<int>{0xF0, 0x43, 0x10, 0x4C, 0xF7}));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(rig.arrived.count(), 6u); // the empty one was not sent
}

TEST(PMmeMidiDevice, SteppedOfflineNotesLeaveTheLoopbackWithTheirNoteOffs)
{
    OfflineTransport offline;
    LoopbackRig rig;
    ASSERT_NE(rig.out, nullptr);
    rig.note(0.5, 0.25, 60);
    rig.note(1.0, 0.5, 64);
    for (int32_t block = 1; block <= 200; ++block)
        offline.transport.advanceTo(block * 0.01);
    ASSERT_EQ(rig.arrived.count(), 4u);
    const std::vector<std::vector<int>> expected = {{0x90, 60, 100}, {0x80, 60, 0}, {0x90, 64, 100}, {0x80, 64, 0}};
    EXPECT_EQ(rig.arrived.bytes, expected);
    const double due[] = {0.5, 0.75, 1.0, 1.5};
    for (size_t i = 0; i < 4; ++i) {
        // Stamped on receipt with the stepped clock: in the block in which it fell due.
        EXPECT_GT(rig.arrived.times[i], due[i]) << i;
        EXPECT_LE(rig.arrived.times[i], due[i] + 0.0200001) << i;
    }
}

TEST(PMmeMidiDevice, ListsTheSequencersPortsWhereThereIsOne)
{
    if (::access("/dev/snd/seq", F_OK) != 0)
        GTEST_SKIP() << "no ALSA sequencer here (/dev/snd/seq is missing): the device lists no ports";
    FRef<PMmeMidiDevice> device = FRef<PMmeMidiDevice>::adopt(new PMmeMidiDevice);
    EXPECT_NE(device->findInput("Midi Through: Midi Through Port-0"), nullptr);
}

TEST(PMmeMidiDevice, WithoutASequencerOrLoopbackItHasNoPorts)
{
    if (::access("/dev/snd/seq", F_OK) == 0)
        GTEST_SKIP() << "this system has an ALSA sequencer";
    ::unsetenv(platform::MidiLoopback::kSwitch);
    FRef<PMmeMidiDevice> device = FRef<PMmeMidiDevice>::adopt(new PMmeMidiDevice);
    EXPECT_EQ(device->getInputCount(), 0);
    EXPECT_EQ(device->getOutputCount(), 0);
    EXPECT_TRUE(device->openPorts());
    EXPECT_TRUE(device->closePorts());
}
