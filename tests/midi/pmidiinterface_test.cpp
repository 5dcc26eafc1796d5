// The MIDI interface and its sockets: the output queue and its pump, generated note-offs, stop and
// flush, SysEx assembly from input bytes, the hardware following the connections, the port
// settings, the port nodes, thru requests, and a stepped transport sending notes at their times.
#include <gtest/gtest.h>

#include <vector>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "miditestsupport.h"
#include "midi/pmidiportnode.h"

using namespace miditest;

namespace {

using Bytes = std::vector<std::vector<int>>;

struct Queue : ::testing::Test {
    OfflineTransport offline;
    FRef<WireInterface> device = FRef<WireInterface>::adopt(new WireInterface);
    WireSocket& out = device->out();

    void send(uint8_t status, uint8_t data1, uint8_t data2, double time, double length = 0.0, CmObject* source = nullptr,
              uint8_t data3 = 0)
    {
        FRef<PMidiEvent> event = FRef<PMidiEvent>::adopt(makeEvent(status, data1, data2, time, length));
        event->source = source;
        event->setData3(data3);
        EXPECT_TRUE(out.sendEvent(event.get()));
        EXPECT_EQ(event->getRetainCount(), 1); // the caller keeps its reference alone
    }
};


} // namespace

TEST_F(Queue, PumpSendsWhatIsDueStrictlyBeforeNowInArrivalOrder)
{
    send(0x90, 60, 100, 10.0);
    EXPECT_EQ(out.pump(10.0), 10.0);
    EXPECT_TRUE(out.written.empty());
    EXPECT_EQ(out.pump(10.001), PMidiOutSocket::kNothingQueued);
    ASSERT_EQ(out.written.size(), 1u);
    EXPECT_EQ(out.getLastSentTime(), 10.0);

    // Equal times keep the order they were taken in; later ones wait.
    send(0xB0, 7, 1, 12.0);
    send(0xB0, 7, 2, 12.0);
    send(0xB0, 7, 3, 11.0);
    send(0xB0, 7, 4, 13.0);
    EXPECT_EQ(out.pump(12.5), 13.0);
    EXPECT_EQ(out.bytes(), (Bytes{{0x90, 60, 100}, {0xB0, 7, 3}, {0xB0, 7, 1}, {0xB0, 7, 2}}));
    EXPECT_EQ(out.countQueued(), 1);

    // Due now or marked never to go out.
    send(0xC0, 5, 0, -1.0);
    EXPECT_EQ(out.written.back().bytes, (std::vector<int>{0xC0, 5}));
    for (uint16_t flag : {PMidiEvent::kNotForOutput, PMidiEvent::kNotForOutput2}) {
        FRef<PMidiEvent> refused = FRef<PMidiEvent>::adopt(makeEvent(0x90, 1, 1, -1.0));
        refused->flags |= flag;
        EXPECT_FALSE(out.sendEvent(refused.get()));
    }
    EXPECT_EQ(out.written.size(), 5u);
}

TEST_F(Queue, ANoteOnWithATimeAndALengthGetsItsNoteOff)
{
    struct {
        double time, length;
        std::vector<int> noteOff; // empty: none generated
        double offTime;
    } const cases[] = {
        {5.0, 1.0, {0x82, 64, 40}, 6.0},
        {-1.0, 1.0, {}, 0.0}, // due at once: the sender ends it
        {0.0, 1.0, {}, 0.0},
        {5.0, 0.0, {}, 0.0},
    };
    for (const auto& c : cases) {
        out.stopAll();
        out.written.clear();
        send(0x92, 64, 100, c.time, c.length, nullptr, 40);
        (void)out.pump(100.0);
        const size_t expected = c.noteOff.empty() ? 1u : 2u;
        ASSERT_EQ(out.written.size(), expected) << c.time;
        if (!c.noteOff.empty()) {
            EXPECT_EQ(out.written[1].bytes, c.noteOff);
            EXPECT_EQ(out.written[1].stamp, c.offTime);
        }
    }
    // Even when its end has passed, the note-off waits for the pump, after its note-on.
    out.written.clear();
    offline.transport.advanceTo(7.0);
    send(0x90, 60, 100, 6.9, 0.05);
    EXPECT_EQ(out.bytes(), (Bytes{{0x90, 60, 100}}));
    (void)out.pump(7.0);
    EXPECT_EQ(out.bytes(), (Bytes{{0x90, 60, 100}, {0x80, 60, 0}}));
}

TEST_F(Queue, StopSendsTheNoteOffsOfSoundingNotesAndDropsTheRest)
{
    send(0x90, 60, 100, 1.0, 2.0); // sounds before the stop
    send(0x90, 62, 100, 5.0, 1.0); // has not started: neither half goes
    send(0xB0, 10, 3, 4.0);
    (void)out.pump(2.0);
    out.written.clear();
    FRef<FMessage> stop;
    device->stop();
    EXPECT_EQ(out.bytes(), (Bytes{{0x80, 60, 0}}));
    EXPECT_DOUBLE_EQ(out.written[0].stamp, 1.0 + 0.1);
    EXPECT_EQ(out.countQueued(), 0);

    // An all-notes-off due now sends the pending note-offs first.
    send(0x90, 64, 90, 3.0, 1.0);
    (void)out.pump(3.5);
    out.written.clear();
    send(0xB0, 123, 0, -1.0);
    EXPECT_EQ(out.bytes(), (Bytes{{0x80, 64, 0}, {0xB0, 123, 0}}));
}

TEST_F(Queue, FlushTrackDropsOneSourceAndSendsItsNoteOffs)
{
    FRef<CmObject> trackA = FRef<CmObject>::adopt(new CmObject);
    FRef<CmObject> trackB = FRef<CmObject>::adopt(new CmObject);
    send(0x90, 60, 100, 1.0, 5.0, trackA.get());
    send(0x90, 70, 100, 1.0, 5.0, trackB.get());
    send(0xB0, 1, 1, 3.0, 0.0, trackA.get());
    (void)out.pump(2.0);
    out.written.clear();
    FMessage flush("Flush Track");
    flush.setObject("Track", trackA.get(), false);
    EXPECT_EQ(out.handleMessage(flush), 1);
    EXPECT_EQ(out.bytes(), (Bytes{{0x80, 60, 0}}));
    EXPECT_EQ(out.countQueued(), 1);
    FMessage none("Flush Track");
    EXPECT_EQ(out.handleMessage(none), 1); // without a track nothing is dropped
    EXPECT_EQ(out.countQueued(), 1);
    (void)out.pump(10.0);
    EXPECT_EQ(out.written.back().bytes, (std::vector<int>{0x80, 70, 0}));

    // Reset MIDI reaches the socket as any other sender.
    out.written.clear();
    FMessage reset("Reset MIDI");
    reset.setInt("Channel", 2);
    EXPECT_EQ(out.handleMessage(reset), 1);
    EXPECT_EQ(out.written.size(), 7u);
    EXPECT_EQ(out.written[0].bytes, (std::vector<int>{0xB1, 1, 0}));
}

TEST(PMidiInSocket, AssemblesSysExFromInputBytes)
{
    struct {
        std::vector<std::vector<uint8_t>> calls;
        Bytes expected;
    } const cases[] = {
        {{{0xF0, 0x01, 0x02, 0xF8, 0x03, 0xF7}}, {{0xF0, 0x01, 0x02, 0x03, 0xF7}}},
        {{{0xF0, 0x01, 0xF0, 0x02, 0xF7}}, {{0xF0, 0x02, 0xF7}}},
        {{{0x10, 0x20, 0xF7}}, {}},                      // stray data and an end alone
        {{{0xF0, 0x43}, {0x10}, {0x4C, 0xF7}}, {{0xF0, 0x43, 0x10, 0x4C, 0xF7}}}, // over three reads
        {{{0xF0, 0x01, 0x90, 0x02, 0xF7, 0x05}}, {{0xF0, 0x01, 0x02, 0xF7}}},
    };
    for (const auto& c : cases) {
        FRef<WireInterface> device = FRef<WireInterface>::adopt(new WireInterface);
        Arrived collected;
        FRef<PMidiInput> sink = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "Sink", &collected));
        ASSERT_TRUE(device->in().connect(sink.get()));
        double time = 1.0;
        for (const auto& call : c.calls) {
            device->in().parseSysexBytes(time, call.data(), int32_t(call.size()));
            time += 1.0;
        }
        EXPECT_EQ(collected.bytes, c.expected);
        if (!collected.times.empty()) {
            EXPECT_EQ(collected.times[0], 1.0); // the time of the read that held 0xF0
        }
        (void)device->in().disconnectAll();
    }
}

TEST(PMidiInSocket, ASysExThatNeverEndsIsDroppedPastItsLimit)
{
    FRef<WireInterface> device = FRef<WireInterface>::adopt(new WireInterface);
    Arrived collected;
    FRef<PMidiInput> sink = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "Sink", &collected));
    ASSERT_TRUE(device->in().connect(sink.get()));
    std::vector<uint8_t> endless(PMidiInSocket::kMaxSysexBytes + 10, 0x11);
    endless[0] = 0xF0;
    device->in().parseSysexBytes(0.0, endless.data(), int32_t(endless.size()));
    const uint8_t end = 0xF7;
    device->in().parseSysexBytes(0.0, &end, 1);
    EXPECT_TRUE(collected.bytes.empty());
    (void)device->in().disconnectAll();
}

TEST(PMidiInterface, TheHardwareFollowsTheConnectionsOfAnOpenPort)
{
    FRef<WireInterface> device = FRef<WireInterface>::adopt(new WireInterface);
    FRef<PMidiInput> first = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "A"));
    FRef<PMidiInput> second = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "B"));
    PMidiInSocket& in = device->in();
    ASSERT_TRUE(in.open());
    EXPECT_FALSE(in.isSocketOpen()); // nothing listens yet
    ASSERT_TRUE(in.connect(first.get()));
    EXPECT_TRUE(in.isSocketOpen());
    ASSERT_TRUE(in.connect(second.get()));
    ASSERT_TRUE(in.disconnect(first.get()));
    EXPECT_TRUE(in.isSocketOpen());
    ASSERT_TRUE(in.disconnect(second.get()));
    EXPECT_FALSE(in.isSocketOpen());

    FRef<PMidiOutput> track = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "Track"));
    WireSocket& out = device->out();
    ASSERT_TRUE(track->connect(&out)); // connected from the other side
    EXPECT_FALSE(out.isSocketOpen());
    ASSERT_TRUE(out.open());
    EXPECT_TRUE(out.isSocketOpen());
    ASSERT_TRUE(out.close());
    EXPECT_FALSE(out.isSocketOpen());
    (void)track->disconnectAll();
}

TEST(PMidiInterface, KeepsTheUsersPortNamesAndVisibilityInTheSettings)
{
    FDefaultPool pool;
    FDefaultPool::setGlobal(&pool);
    {
        FDefaults* section = pool.getSection("Wire MIDI", 0, true);
        section->setString("In Out 1", "Synth");
        section->setInt("In Flags Out 1", 1);
        section->setString("Out Flags In 1", "1"); // of the wrong type: ignored
        section->setInt("Out In 1", 5);            // likewise
        FRef<WireInterface> device = FRef<WireInterface>::adopt(new WireInterface);
        ASSERT_TRUE(device->openPorts());
        EXPECT_STREQ(device->out().getPortName().getText(), "Synth");
        EXPECT_TRUE(device->out().getFlags() & PPort::kHidden);
        EXPECT_STREQ(device->in().getPortName().getText(), "In 1");
        EXPECT_FALSE(device->in().getFlags() & PPort::kHidden);
        ASSERT_TRUE(device->closePorts());

        pool.removeSection("Wire MIDI", pool.getSection("Wire MIDI", 0, false));
        device->in().setPortName("Keys");
        device->storeSettings();
        section = pool.getSection("Wire MIDI", 0, false);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->getInt("In Flags Out 1"), 1);
        EXPECT_STREQ(section->getString("Out In 1"), "Keys");
        EXPECT_EQ(section->getInt("Out Flags In 1"), 0);
    }
    FDefaultPool::setGlobal(nullptr);
}

TEST(PMidiInterface, FindsPortNodesAndRefusesThruOfTheWrongKind)
{
    FRef<WireInterface> device = FRef<WireInterface>::adopt(new WireInterface(2, 1));
    FNode* node = device->findPortNode(&device->out(1), -1);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->getName().getText(), "Out 2");
    auto* channel = dynamic_cast<PMidiChannelNode*>(device->findPortNode(&device->out(1), 9));
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->getChannel(), 9);
    EXPECT_EQ(device->findPortNode(nullptr, 1), nullptr);
    EXPECT_TRUE(device->removeInput(&device->out(1)));
    EXPECT_EQ(device->countChildren(), 2);

    FMessage thru("ConnectMidiThru");
    thru.setObject("Input", &device->in(), false); // an input socket where an output one belongs
    thru.setObject("Output", &device->in(), false);
    EXPECT_EQ(device->handleMessage(thru), 0);
    FMessage right("ConnectMidiThru");
    right.setObject("Input", &device->out(), false);
    right.setObject("Output", &device->in(), false);
    EXPECT_EQ(device->handleMessage(right), 0); // the base has no thru of its own
}

TEST(PMidiInterface, SteppedOfflineNotesLeaveAtTheirTimesWithTheirNoteOffs)
{
    OfflineTransport offline;
    FRef<WireInterface> device = FRef<WireInterface>::adopt(new WireInterface);
    FRef<PMidiOutput> track = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "Track"));
    ASSERT_TRUE(track->connect(&device->out()));
    ASSERT_TRUE(device->openPorts());
    const double starts[] = {0.5, 0.505, 1.25};
    for (double start : starts) {
        FRef<PMidiEvent> note = FRef<PMidiEvent>::adopt(makeEvent(0x90, 60, 100, start, 0.25));
        track->send(note.get());
    }
    // As a renderer steps the transport, block by block.
    for (int32_t block = 1; block <= 200; ++block)
        offline.transport.advanceTo(block * 0.01);
    const std::vector<Written>& written = device->out().written;
    ASSERT_EQ(written.size(), 6u);
    const double stamps[] = {0.5, 0.505, 0.75, 0.755, 1.25, 1.5};
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].stamp, stamps[i]) << i;
        EXPECT_EQ(written[i].bytes[0], i == 2 || i == 3 || i == 5 ? 0x80 : 0x90) << i;
        // Sent within the block in which it fell due (the transport's steps add up to slightly less
        // than the renderer asks, so a block may end one step later), never before.
        EXPECT_GT(written[i].clock, stamps[i]) << i;
        EXPECT_LE(written[i].clock, stamps[i] + 0.0200001) << i;
    }
    ASSERT_TRUE(device->closePorts());
    (void)track->disconnectAll();
}
