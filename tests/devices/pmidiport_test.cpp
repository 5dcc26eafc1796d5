// MIDI messages and ports: the bytes on the wire of each kind of message, the fixed pools, the
// SysEx blocks and their record, and MIDI outputs reaching the receivers of their inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/pdevice.h"
#include "devices/pmidiport.h"
#include "devices/precyclingpool.h"
#include "devices/pstudio.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

struct Received : PMidiReceiver {
    void receive(int32_t mode, PEvent* event) override
    {
        modes.push_back(mode);
        times.push_back(event->getTime());
    }
    std::vector<int32_t> modes;
    std::vector<double> times;
};

std::vector<int> wire(const PEvent& event)
{
    uint8_t bytes[16];
    const int32_t count = pmidi::wireBytes(&event, bytes, 16);
    return std::vector<int>(bytes, bytes + count);
}

} // namespace

TEST(PMidiEvent, PutsOnTheWireWhatItsStatusTakes)
{
    struct {
        uint8_t status, data1, data2;
        std::vector<int> bytes;
    } const cases[] = {
        {0x93, 60, 100, {0x93, 60, 100}}, {0xC5, 7, 99, {0xC5, 7}},     {0xD0, 64, 1, {0xD0, 64}},
        {0xE1, 0, 64, {0xE1, 0, 64}},     {0xF8, 1, 2, {0xF8}},         {0xF2, 9, 1, {0xF2, 9, 1}},
        {0xF1, 0x23, 5, {0xF1, 0x23}},    {0xFC, 0, 0, {0xFC}},
    };
    for (const auto& c : cases) {
        FRef<PMidiEvent> event = FRef<PMidiEvent>::adopt(new PMidiEvent(c.status, c.data1, c.data2));
        EXPECT_EQ(wire(*event), c.bytes) << int(c.status);
    }
    FRef<PMidiEvent> note = FRef<PMidiEvent>::adopt(new PMidiEvent(0x93, 60, 100));
    EXPECT_EQ(note->getStatus(), 0x90);
    EXPECT_EQ(note->getChannel(), 3);
    note->setChannel(9);
    EXPECT_EQ(wire(*note)[0], 0x99);
    FRef<PMidiEvent> clock = FRef<PMidiEvent>::adopt(new PMidiEvent(0xF8, 0, 0));
    clock->setChannel(5); // no channel to set on a system message
    EXPECT_EQ(clock->getStatus(), 0xF8);
    EXPECT_EQ(clock->getRawStatus(), 0xF8);
}

TEST(PMidiEvent, AnEmptyPoolRefusesARealTimeThreadAndLendsFromTheHeapElsewhere)
{
    std::vector<PMidiEvent*> taken;
    const int32_t before = PMidiEvent::countInUse();
    for (int32_t i = before; i < PMidiEvent::kPoolSize; ++i)
        taken.push_back(new PMidiEvent(0x90, 1, 1));
    PMidiLoopback loopback;
    {
        prealtime::Guard realTime;
        EXPECT_EQ(new PMidiEvent(0x90, 1, 1), nullptr);
        EXPECT_EQ(new PSysexEvent, nullptr); // one pool for every kind
        EXPECT_FALSE(loopback.getOutput()->sendMessage(0xF8, 0, 0, 0.0));
        taken.back()->release();
        taken.pop_back();
        EXPECT_TRUE(loopback.getOutput()->sendMessage(0xF8, 0, 0, 0.0));
    }
    EXPECT_EQ(loopback.size(), 1);
    // The main thread is lent a block from the heap, which goes back there.
    auto* lent = new PMidiString;
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(PMidiEvent::countInUse(), PMidiEvent::kPoolSize);
    lent->release();
    for (PMidiEvent* event : taken)
        event->release();
    EXPECT_EQ(PMidiEvent::countInUse(), before);
}

TEST(PSysexChunk, ChainsBlocksAndReadsItsRecordWithinTheBytesLeft)
{
    const uint8_t message[] = {0xF0, 0x7E, 0x01, 0xF7, 0x55};
    FRef<PSysexChunk> chunk = FRef<PSysexChunk>::adopt(new PSysexChunk(message, 0)); // up to 0xF7
    EXPECT_EQ(chunk->getLength(), 4);
    const std::vector<uint8_t> longer(40, 0x11); // beyond the block's own room
    chunk->setNext(new PSysexChunk(longer.data(), int32_t(longer.size())));
    EXPECT_EQ(chunk->getTotalLength(), 44);
    EXPECT_EQ(chunk->getByte(3), 0xF7);
    EXPECT_EQ(chunk->getByte(4), 0x11);
    EXPECT_EQ(chunk->getByte(44), 0);

    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(chunk->writeTo(writer));
    }
    const std::string whole(stream.getBuffer(), size_t(stream.getSize()));
    FRef<PSysexChunk> read = FRef<PSysexChunk>::adopt(new PSysexChunk);
    {
        FMemoryStream in(whole.data(), int64_t(whole.size()));
        FObjectArchive reader(&in, false);
        ASSERT_TRUE(read->readFrom(reader));
    }
    EXPECT_EQ(read->getTotalLength(), 44);
    EXPECT_EQ(read->getByte(43), 0x11);
    // A length beyond the record's bytes is refused and changes nothing.
    for (size_t size : {size_t(0), size_t(6), whole.size() - 1}) {
        FMemoryStream in(whole.data(), int64_t(size));
        FObjectArchive reader(&in, false);
        EXPECT_FALSE(read->readFrom(reader)) << size;
        EXPECT_EQ(read->getTotalLength(), 44);
    }
}

TEST(PMidiOutput, ReachesTheReceiverOfEveryInput)
{
    Received first, second;
    FRef<PMidiOutput> output = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "Out"));
    FRef<PMidiInput> a = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "A", &first, 1));
    FRef<PMidiInput> b = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "B", &second, 2));
    FRef<PMidiInput> deaf = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "Deaf"));
    for (PMidiInput* input : {a.get(), b.get(), deaf.get()})
        ASSERT_TRUE(output->connect(input));
    EXPECT_TRUE(output->sendMessage(0x90, 60, 100, 2.5, 0.1));
    EXPECT_EQ(first.modes, std::vector<int32_t>{1});
    EXPECT_EQ(second.modes, std::vector<int32_t>{2});
    EXPECT_EQ(first.times, std::vector<double>{2.5});
    (void)output->disconnectAll();

    PMidiLoopback loopback;
    const uint8_t frame[] = {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20, 12, 3, 0, 0xF7};
    ASSERT_TRUE(loopback.getOutput()->sendSysex(frame, 10, -1.0));
    ASSERT_TRUE(loopback.getOutput()->sendMessage(0x99, 60, 100, 1.0, 0.1));
    ASSERT_EQ(loopback.size(), 2);
    EXPECT_EQ(loopback.at(0).length, 10);
    EXPECT_EQ(loopback.at(0).bytes[9], 0xF7);
    EXPECT_EQ(loopback.at(0).endTime, -1.0);
    EXPECT_DOUBLE_EQ(loopback.at(1).endTime, 1.1);
    EXPECT_FALSE(loopback.getOutput()->sendSysex(frame, 0, 0.0));
}

TEST(PMidiPorts, TheStudioListsItsDevicesMidiPorts)
{
    Received receiver;
    auto* device = new PDevice("Interface");
    auto* in = new PMidiInput(device, "In 1", &receiver);
    auto* out = new PMidiOutput(device, "Out 1");
    ASSERT_TRUE(device->addInput(in, true));
    ASSERT_TRUE(device->addInput(new PInput(device, "Not MIDI"), true));
    ASSERT_TRUE(device->addOutput(out, true));
    PStudio::getInstance().addDevice(device);
    EXPECT_EQ(findStudioMidiInput("Interface", "In 1"), in);
    EXPECT_EQ(findStudioMidiInput("Interface", "Not MIDI"), nullptr);
    EXPECT_EQ(findStudioMidiOutput("Interface", "Out 1"), out);
    EXPECT_EQ(findStudioMidiOutput("Nowhere", "Out 1"), nullptr);
    const std::vector<PMidiInput*> inputs = findStudioMidiInputs();
    EXPECT_NE(std::find(inputs.begin(), inputs.end(), in), inputs.end());
    ASSERT_TRUE(PStudio::getInstance().removeDevice(device));
}

namespace {

// Keeps the status bytes of what arrives.
struct Statuses : PMidiReceiver {
    void receive(int32_t, PEvent* event) override
    {
        auto* midi = static_cast<PMidiEvent*>(event);
        bytes.push_back({midi->getRawStatus(), midi->getData1(), midi->getData2()});
    }
    std::vector<std::vector<int>> bytes;
};

// Answers what reaches it and notes whether "OutputPort" came along.
struct Owner : PDevice {
    Owner() : PDevice("Owner") {}
    int32_t handleMessage(FMessage& message) override
    {
        seenPort = message.getObject("OutputPort");
        return 7;
    }
    CmObject* seenPort = nullptr;
};

} // namespace

TEST(PMidiInput, ResetMidiSendsSevenMessagesPerChosenChannel)
{
    struct {
        int32_t channel; // 0: no attribute
        int32_t count;
        int firstStatus;
    } const cases[] = {{3, 7, 0xB2}, {0, 112, 0xB0}, {16, 7, 0xBF}, {17, 112, 0xB0}};
    for (const auto& c : cases) {
        Statuses received;
        FRef<PMidiInput> input = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "In", &received));
        FMessage reset("Reset MIDI");
        if (c.channel)
            reset.setInt("Channel", c.channel);
        EXPECT_EQ(input->handleMessage(reset), 1);
        ASSERT_EQ(int32_t(received.bytes.size()), c.count) << c.channel;
        EXPECT_EQ(received.bytes[0][0], c.firstStatus);
        const int channel = c.firstStatus & 0x0F;
        const std::vector<std::vector<int>> one = {
            {0xB0 | channel, 1, 0},   {0xB0 | channel, 2, 0},   {0xB0 | channel, 64, 0}, {0xB0 | channel, 121, 0},
            {0xB0 | channel, 123, 0}, {0xD0 | channel, 0, 127}, {0xE0 | channel, 0, 64}};
        EXPECT_EQ(std::vector<std::vector<int>>(received.bytes.begin(), received.bytes.begin() + 7), one);
        if (c.count == 112) {
            EXPECT_EQ(received.bytes[111][0], 0xEF); // every channel in turn
        }
    }
    // Without a receiver every event is taken and dropped.
    FRef<PMidiInput> deaf = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "Deaf"));
    FRef<PMidiEvent> note = FRef<PMidiEvent>::adopt(new PMidiEvent(0x90, 1, 1));
    EXPECT_TRUE(deaf->sendEvent(note.get()));
    EXPECT_FALSE(deaf->supportsType("PSysexEvent"));
    EXPECT_TRUE(deaf->supportsType("PMidiEvent"));
}

TEST(PMidiOutput, TellsItsOwnerOfARenameWithItselfAsOutputPort)
{
    FRef<Owner> owner = FRef<Owner>::adopt(new Owner);
    FRef<PMidiOutput> output = FRef<PMidiOutput>::adopt(new PMidiOutput(owner.get(), "Out"));
    FMessage renamed("PortWasRenamed");
    EXPECT_EQ(output->handleMessage(renamed), 7);
    EXPECT_EQ(owner->seenPort, output.get());
    EXPECT_EQ(renamed.getObject("OutputPort"), nullptr);
    FMessage other("Something");
    EXPECT_EQ(output->handleMessage(other), 7);
    EXPECT_EQ(owner->seenPort, nullptr);

    // "PortConnected" on an input reaches the outputs connected to it.
    FRef<PMidiInput> input = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "In"));
    ASSERT_TRUE(output->connect(input.get()));
    FMessage connected("PortConnected");
    EXPECT_EQ(input->handleMessage(connected), 1);
    EXPECT_EQ(owner->seenPort, nullptr);
    (void)output->disconnectAll();
}
