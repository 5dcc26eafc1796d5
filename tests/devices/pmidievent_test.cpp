// MIDI messages: status and channel, 14-bit values, the per-note tuning, strings of messages, SysEx
// events over shared chunks and the chunk's record.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devices/pmidievent.h"
#include "devices/precyclingpool.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "support/testlabels.h"

namespace {

FRef<PMidiEvent> message(uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0)
{
    return FRef<PMidiEvent>::adopt(new PMidiEvent(status, data1, data2));
}

std::string archived(PSysexChunk& chunk)
{
    FMemoryStream stream;
    FObjectArchive writer(&stream, true);
    EXPECT_TRUE(chunk.writeTo(writer));
    return std::string(stream.getBuffer(), size_t(stream.getSize()));
}

} // namespace

TEST(PMidiEvent, StatusKindAndChannelShareOneByte)
{
    struct {
        uint8_t status;
        enum { kGet, kSetStatus, kSetChannel } op;
        uint8_t argument;
        uint8_t expected; // kGet: the kind; otherwise the byte after the change
        int channel;      // kGet only
    } const cases[] = {
        {0x93, decltype(cases[0].op)::kGet, 0, 0x90, 3},
        {0xF8, decltype(cases[0].op)::kGet, 0, 0xF8, 8},
        {0x93, decltype(cases[0].op)::kSetStatus, 0x80, 0x83, 0},
        {0x93, decltype(cases[0].op)::kSetStatus, 0xFE, 0xFE, 0},
        {0xF0, decltype(cases[0].op)::kSetChannel, 5, 0xF0, 0},
        {0xB2, decltype(cases[0].op)::kSetChannel, 5, 0xB5, 0},
        {0xB2, decltype(cases[0].op)::kSetChannel, 0x15, 0xB5, 0}, // only the low nibble counts
    };
    for (const auto& c : cases) {
        FRef<PMidiEvent> event = message(c.status);
        switch (c.op) {
        case decltype(c.op)::kGet:
            EXPECT_EQ(event->getStatus(), c.expected) << int(c.status);
            EXPECT_EQ(event->getChannel(), c.channel) << int(c.status);
            break;
        case decltype(c.op)::kSetStatus:
            event->setStatus(c.argument);
            EXPECT_EQ(event->getRawStatus(), c.expected) << int(c.status);
            break;
        case decltype(c.op)::kSetChannel:
            event->setChannel(c.argument);
            EXPECT_EQ(event->getRawStatus(), c.expected) << int(c.status);
            break;
        }
    }
}

TEST(PMidiEvent, FourteenBitValuesTuningAndDump)
{
    FRef<PMidiEvent> bend = message(0xE0);
    bend->set14BitValue(8192);
    EXPECT_EQ(bend->getData1(), 0);
    EXPECT_EQ(bend->getData2(), 64);
    FRef<PMidiEvent> top = message(0xE0, 0x7F, 0x7F);
    EXPECT_EQ(top->get14BitValue(), 16383);

    // A tuning holds only on a sounding note-on, and 0 never sets one.
    struct {
        uint8_t status, velocity;
        int32_t value, expected;
    } const tunings[] = {{0x90, 100, 0x140, 0x40}, {0x80, 100, 5, 0}, {0x90, 0, 5, 0}, {0x90, 100, 0, 0}};
    for (const auto& t : tunings) {
        FRef<PMidiEvent> note = message(t.status, 60, t.velocity);
        note->setTuning(t.value);
        EXPECT_EQ(note->getTuning(), t.expected) << int(t.status) << ' ' << t.value;
    }
    FRef<PMidiEvent> note = message(0x91, 60, 100);
    note->setTuning(7);
    FRef<PMidiEvent> copy = FRef<PMidiEvent>::adopt(static_cast<PMidiEvent*>(note->clone()));
    EXPECT_EQ(copy->getTuning(), 7); // travels with the note
    note->setData2(0);
    EXPECT_EQ(note->getTuning(), 0);

    std::ostringstream out;
    message(0x9A, 0x3C, 0x7F)->dump(out);
    EXPECT_NE(out.str().find("MIDI 90 A 3C 7F \n"), std::string::npos) << out.str();
}

TEST(PMidiString, OwnsItsEntriesAndCopiesThemApart)
{
    FRef<PMidiString> bundle = FRef<PMidiString>::adopt(new PMidiString);
    EXPECT_FALSE(bundle->addEntry(nullptr));
    for (uint8_t program : {uint8_t(1), uint8_t(2), uint8_t(3)})
        ASSERT_TRUE(bundle->addEntry(new PMidiEvent(0xC0, program, 0)));
    bundle->setTime(4.0);
    EXPECT_EQ(bundle->getEntry(3), nullptr);
    EXPECT_EQ(bundle->getEntry(-1), nullptr);

    FRef<PMidiString> copy = FRef<PMidiString>::adopt(static_cast<PMidiString*>(bundle->clone()));
    EXPECT_EQ(copy->getTime(), -1.0);
    ASSERT_EQ(copy->getCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy->getEntry(i), bundle->getEntry(i));
        EXPECT_EQ(copy->getEntry(i)->getData1(), bundle->getEntry(i)->getData1());
    }
    PMidiEvent* first = bundle->takeFirst();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getData1(), 1);
    EXPECT_EQ(first->getRetainCount(), 1); // handed back, not released
    first->release();
    EXPECT_EQ(bundle->takeEntry(5), nullptr);
    EXPECT_EQ(bundle->getCount(), 2);
}

TEST(PSysexEvent, SharesItsChunkAndGrowsByteByByte)
{
    FRef<PSysexEvent> empty = FRef<PSysexEvent>::adopt(new PSysexEvent);
    EXPECT_EQ(empty->getRawStatus(), 0xF0);
    EXPECT_EQ(empty->getDataLength(), 0);
    ASSERT_NE(empty->getData(), nullptr);
    EXPECT_EQ(empty->getData()[0], 0);
    EXPECT_FALSE(empty->isComplete());
    EXPECT_EQ(empty->getByte(0), 0);

    const uint8_t bytes[] = {0xF0, 0x43, 0x10, 0x4C, 0xF7, 0x99};
    FRef<PSysexEvent> event = FRef<PSysexEvent>::adopt(new PSysexEvent(bytes, 0)); // up to 0xF7
    EXPECT_EQ(event->getDataLength(), 5);
    EXPECT_TRUE(event->isComplete());

    FRef<PSysexEvent> copy = FRef<PSysexEvent>::adopt(static_cast<PSysexEvent*>(event->clone()));
    ASSERT_TRUE(copy->appendByte(0x01));
    EXPECT_EQ(event->getDataLength(), 6); // the bytes are shared
    EXPECT_FALSE(event->isComplete());

    // Growing past the block's own room keeps every byte.
    FRef<PSysexEvent> grown = FRef<PSysexEvent>::adopt(new PSysexEvent);
    std::vector<uint8_t> expected;
    for (int32_t i = 0; i < 300; ++i) {
        ASSERT_TRUE(grown->appendByte(uint8_t(i & 0x7F)));
        expected.push_back(uint8_t(i & 0x7F));
    }
    ASSERT_TRUE(grown->appendBytes(bytes, 5));
    expected.insert(expected.end(), bytes, bytes + 5);
    EXPECT_EQ(std::vector<uint8_t>(grown->getData(), grown->getData() + grown->getDataLength()), expected);
    EXPECT_TRUE(grown->isComplete());
    EXPECT_GE(grown->getChunk()->getCapacity(), 305);
}

TEST(PSysexChunk, AnEmptyChunkArchivesAsTwoZerosAndReadsBackEmpty)
{
    FRef<PSysexChunk> empty = FRef<PSysexChunk>::adopt(new PSysexChunk);
    const std::string record = archived(*empty);
    EXPECT_EQ(record, std::string(8, '\0'));
    FRef<PSysexChunk> read = FRef<PSysexChunk>::adopt(new PSysexChunk(reinterpret_cast<const uint8_t*>("\xF0\xF7"), 2));
    FMemoryStream in(record.data(), int64_t(record.size()));
    FObjectArchive reader(&in, false);
    ASSERT_TRUE(read->readFrom(reader));
    EXPECT_EQ(read->getTotalLength(), 0);
    EXPECT_FALSE(read->isComplete());

    // A negative length is refused.
    const std::string negative("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
    FMemoryStream bad(negative.data(), 8);
    FObjectArchive badReader(&bad, false);
    EXPECT_FALSE(read->readFrom(badReader));
}

// Each thread keeps the blocks it drops in a list of its own: a thread whose list is empty must
// still find every block that others gave back, on a real-time thread too.
OXBEAM_TEST_LABEL(threaded, "PMidiEvent.BlocksDroppedOnOneThreadServeAnother");
TEST(PMidiEvent, BlocksDroppedOnOneThreadServeAnother)
{
    const int32_t before = PMidiEvent::countInUse();
    std::vector<PMidiEvent*> taken;
    for (int32_t i = before; i < PMidiEvent::kPoolSize; ++i)
        taken.push_back(new PMidiEvent(0x90, 1, 1));
    EXPECT_EQ(PMidiEvent::countInUse(), PMidiEvent::kPoolSize);
    std::thread([&taken] {
        for (PMidiEvent* event : taken)
            event->release();
    }).join();
    EXPECT_EQ(PMidiEvent::countInUse(), before);
    taken.clear();
    std::thread([&taken, before] {
        prealtime::Guard realTime;
        for (int32_t i = before; i < PMidiEvent::kPoolSize; ++i) {
            PMidiEvent* event = new PMidiEvent(0x80, 2, 0);
            ASSERT_NE(event, nullptr) << "block " << i;
            taken.push_back(event);
        }
        EXPECT_EQ(new PMidiEvent(0x80, 2, 0), nullptr);
    }).join();
    EXPECT_EQ(PMidiEvent::countInUse(), PMidiEvent::kPoolSize);
    for (PMidiEvent* event : taken)
        event->release();
    EXPECT_EQ(PMidiEvent::countInUse(), before);
}

OXBEAM_TEST_LABEL(threaded, "PMidiEvent.ThePoolServesSeveralThreadsAtOnce");
TEST(PMidiEvent, ThePoolServesSeveralThreadsAtOnce)
{
    const int32_t before = PMidiEvent::countInUse();
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            PMidiEvent* window[64] = {};
            for (int32_t round = 0; round < 500; ++round) {
                for (PMidiEvent*& event : window) {
                    event = t % 2 ? new PSysexEvent : new PMidiEvent(0x90, uint8_t(t), 1);
                    ASSERT_NE(event, nullptr);
                }
                for (PMidiEvent* event : window) {
                    EXPECT_EQ(event->getRawStatus(), t % 2 ? 0xF0 : 0x90); // no block handed out twice
                    event->release();
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(PMidiEvent::countInUse(), before);
}
