// MIDI events: values per class, the next event of a kind and the lengths it gives, the play filter,
// shared SysEx blocks, gluing, conversion to and from port messages, and both stored forms with
// their class versions and damaged records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "../support/archivecopy.h"
#include "devices/pmidievent.h"
#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mpartnode.h"
#include "frame/base/fclass.h"
#include "frame/storage/fattributes.h"
#include "midi/mmidievent.h"
#include "midi/pmidisetup.h"
#include "midisong.h"

namespace {

template <class T>
T* at(T* event, double start)
{
    event->setStart(start);
    return event;
}

template <class T>
FRef<T> made(T* event)
{
    return FRef<T>::adopt(event);
}

// Every class once, with values that differ from their construction values.
void fillEveryClass(MidiSong& song, MMidiPartEvent* part)
{
    MMidiNote* note = song.note(part, 10.0, 240.0, 64);
    note->setData3(0);
    note->setQuantizedStart(12.5);
    note->setChannel(9);
    note->setSelected(true);
    note->setFlag(MEvent::kMuted, true);
    note->getAttributes().setInt64(mFourCC("Farb"), 5);
    auto* chord = at(new MChordEvent, 20.0);
    chord->setExtra(-3);
    song.add(part, chord);
    song.add(part, at(new MMidiPolyPressure(61, 33), 30.0));
    song.add(part, at(new MMidiController(7, 100), 40.0));
    song.add(part, at(new MMidiProgramChange(12), 50.0));
    song.add(part, at(new MMidiAfterTouch(90), 60.0));
    song.add(part, at(new MMidiPitchBend(0x11, 0x52), 70.0));
    const uint8_t dump[] = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    song.add(part, at(new MMidiSysex(dump, int32_t(sizeof dump)), 80.0));
}

FMemoryStream written(CmObject* object)
{
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        EXPECT_TRUE(writer.writeObject(object, true));
    }
    return stream;
}

std::vector<char> bytesOf(FMemoryStream& stream)
{
    return std::vector<char>(stream.getBuffer(), stream.getBuffer() + stream.getSize());
}

// A start no other field of a record holds, to find where the event's own fields begin.
constexpr double kMarkedStart = 12345.678;

std::vector<char> writtenBytes(CmObject* object)
{
    FMemoryStream stream = written(object);
    return bytesOf(stream);
}

size_t fieldsAt(const std::vector<char>& bytes)
{
    char marked[8];
    std::memcpy(marked, &kMarkedStart, 8);
    for (size_t i = 0; i + 8 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, marked, 8) == 0)
            return i;
    ADD_FAILURE() << "no start in the record";
    return 0;
}

FRef<MMidiEvent> readBack(const std::vector<char>& bytes)
{
    FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
    return made(static_cast<MMidiEvent*>(testsupport::archiveReadBack(stream, "MMidiEvent")));
}

std::vector<int> wire(const PEvent* event)
{
    std::vector<uint8_t> bytes(512);
    const int32_t count = pmidi::wireBytes(event, bytes.data(), int32_t(bytes.size()));
    return std::vector<int>(bytes.begin(), bytes.begin() + count);
}

} // namespace

TEST(MMidiEvent, ValuesAndDataBytesPerClass)
{
    MMidiPitchBend bend(0, 64);
    EXPECT_EQ(bend.getValue(), 8192);
    EXPECT_DOUBLE_EQ(bend.getNormalizedValue(), 8192.0 / 16383.0);
    bend.setValue(16383);
    EXPECT_EQ(bend.getData1(), 127);
    EXPECT_EQ(bend.getData2(), 127);

    MMidiProgramChange program(5);
    program.setValue(9);
    EXPECT_EQ(program.getData1(), 9);
    MMidiController controller(7, 10);
    controller.setValue(99);
    EXPECT_EQ(controller.getData2(), 99);

    MMidiNote note(60, 90);
    EXPECT_EQ(note.getStart(), -1.0);
    EXPECT_EQ(note.getData3(), 64);
    note.setChannel(16); // outside 0..15: ignored
    note.setChannel(-1);
    EXPECT_EQ(note.getChannel(), 0);
    note.setChannel(15);
    EXPECT_EQ(note.getChannel(), 15);
    EXPECT_FALSE(note.isPointEvent());
    EXPECT_TRUE(controller.isPointEvent());
    EXPECT_TRUE(MMidiSysex().getChannel() == 240);
    EXPECT_FALSE(MChordEvent().isAudible());
}

TEST(MMidiEvent, ControllersLastUntilTheNextOfTheirNumber)
{
    MidiSong song;
    auto* volume = song.add(song.part, at(new MMidiController(7, 1), 0.0));
    song.add(song.part, at(new MMidiController(10, 1), 5.0));
    song.add(song.part, at(new MMidiPitchBend(0, 64), 6.0));
    auto* later = song.add(song.part, at(new MMidiController(7, 2), 9.0));
    EXPECT_EQ(volume->nextOfKind(), later);
    EXPECT_EQ(later->previousOfKind(), volume);
    EXPECT_EQ(volume->getLength(), 9.0);
    EXPECT_EQ(later->getLength(), MMidiEvent::kOpenLength);
}

namespace {

// The next event of the kind, found the long way.
MMidiEvent* followerOf(MMidiEvent* event)
{
    const bool numbered = event->isKindOf<MMidiController>() || event->isKindOf<MMidiPolyPressure>();
    for (CmIDLink* link = event->getNext(); link; link = link->getNext()) {
        auto* other = static_cast<MMidiEvent*>(static_cast<MEvent*>(link));
        if (&other->getClass() == &event->getClass() && (!numbered || other->getData1() == event->getData1()))
            return other;
    }
    return nullptr;
}

// Every event asked twice, as a lane's repaints ask: enough for the answers to come from one pass
// over the list.
void expectFollowers(MAccessor& events, const char* after)
{
    for (int round = 0; round < 2; ++round) {
        events.toFirst();
        int index = 0;
        while (MEvent* item = events.getNext()) {
            auto* event = static_cast<MMidiEvent*>(item);
            MMidiEvent* follower = followerOf(event);
            ASSERT_EQ(event->nextOfKind(), follower) << after << ", event " << index << ", round " << round;
            EXPECT_EQ(event->getLength(), follower ? follower->getStart() - event->getStart() : MMidiEvent::kOpenLength);
            ++index;
        }
    }
}

} // namespace

TEST(MMidiEvent, NextOfKindFollowsEveryChangeOfALongList)
{
    FRef<MPartNode> node = made(new MPartNode("Lane"));
    FRef<MAccessor> events = made(node->createAccessor(MAccessor::kWrite));
    std::vector<MMidiEvent*> kept;
    for (int i = 0; i < 300; ++i) {
        MMidiEvent* event = i % 7 == 3   ? static_cast<MMidiEvent*>(new MMidiPitchBend(i % 128, 64))
                            : i % 7 == 5 ? static_cast<MMidiEvent*>(new MMidiPolyPressure(60 + i % 2, 10))
                                         : static_cast<MMidiEvent*>(new MMidiController((i * 5) % 6, i % 128));
        event->setStart(double(i) * 10.0);
        ASSERT_TRUE(events->insert(event));
        kept.push_back(event);
    }
    expectFollowers(*events, "built");

    kept[100]->setData1(kept[100]->getData1() + 1);
    expectFollowers(*events, "a controller's number changed");

    ASSERT_TRUE(events->remove(kept[150]));
    kept[150]->release();
    expectFollowers(*events, "one removed");

    auto* inserted = new MMidiController(2, 0);
    inserted->setStart(1205.0);
    ASSERT_TRUE(events->insert(inserted));
    expectFollowers(*events, "one inserted");

    FAttributes attributes;
    ASSERT_TRUE(kept[40]->store(attributes));
    (void)attributes.setInt64("Data1", kept[40]->getData1() + 2);
    ASSERT_TRUE(kept[40]->restore(attributes));
    expectFollowers(*events, "a number restored");
}

TEST(MMidiEvent, PlayFilter)
{
    PMidiSetup::get().reset();
    MMidiController volume(7, 1), modulation(1, 1);
    MMidiProgramChange program(1);
    MMidiNote note(60, 1);
    EXPECT_TRUE(note.acceptsForPlay(MMidiEvent::kPlayAll));
    EXPECT_FALSE(note.acceptsForPlay(MMidiEvent::kPlaySetup));
    EXPECT_TRUE(volume.acceptsForPlay(MMidiEvent::kPlaySetup));
    EXPECT_FALSE(modulation.acceptsForPlay(MMidiEvent::kPlaySetup));
    EXPECT_TRUE(program.acceptsForPlay(MMidiEvent::kPlaySetup));
    EXPECT_TRUE(note.acceptsForPlay(2));
    PMidiSetup::get().setFiltered(0xB0, true);
    EXPECT_FALSE(volume.acceptsForPlay(MMidiEvent::kPlayAll));
    EXPECT_FALSE(volume.acceptsForPlay(MMidiEvent::kPlaySetup));
    PMidiSetup::get().reset();
}

TEST(MMidiEvent, SysexCopiesShareTheirBlock)
{
    const uint8_t bytes[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x55};
    FRef<MMidiSysex> sysex = made(new MMidiSysex(bytes, 0)); // up to the first 0xF7
    PSysexChunk* chunk = sysex->getChunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(sysex->getDataLength(), 6);
    const int32_t before = chunk->getRetainCount();
    FRef<MMidiSysex> copy = made(static_cast<MMidiSysex*>(sysex->clone()));
    EXPECT_EQ(copy->getChunk(), chunk);
    EXPECT_EQ(chunk->getRetainCount(), before + 1);
    sysex = nullptr;
    EXPECT_EQ(copy->getChunk()->getByte(5), 0xF7);
}

TEST(MMidiEvent, GluingNotes)
{
    MidiSong song;
    MMidiNote* first = song.note(song.part, 0.0, 100.0);
    MMidiNote* second = song.note(song.part, 50.0, 200.0);
    auto* chord = song.add(song.part, at(new MChordEvent, 60.0));
    FRef<MContext> context = FRef<MContext>::adopt(new MContext(song.trackContext.get(), song.part));
    EXPECT_EQ(second->glue(context.get(), chord), nullptr);
    FRef<MEvent> joined = FRef<MEvent>::adopt(second->glue(context.get(), first));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->getStart(), 0.0);
    EXPECT_NEAR(joined->getLength(), 250.0, 1e-6);
    EXPECT_EQ(first->getLength(), 100.0);
}

TEST(MMidiEvent, ClassesForStatuses)
{
    const struct {
        uint8_t status;
        const char* className;
    } cases[] = {{0x70, "MChordEvent"},        {0x80, "MMidiNote"},          {0x90, "MMidiNote"},
                 {0xA0, "MMidiPolyPressure"},  {0xB0, "MMidiController"},    {0xC0, "MMidiProgramChange"},
                 {0xD0, "MMidiAfterTouch"},    {0xE0, "MMidiPitchBend"},     {0xF0, "MMidiSysex"},
                 {0x00, nullptr},              {0xF8, nullptr},              {0x60, nullptr}};
    for (const auto& c : cases) {
        FRef<MMidiEvent> event = made(MMidiEvent::createForStatus(c.status));
        if (!c.className) {
            EXPECT_FALSE(event) << int(c.status);
            continue;
        }
        ASSERT_TRUE(event) << int(c.status);
        EXPECT_TRUE(event->isClass(c.className)) << int(c.status);
    }
}

TEST(MMidiEvent, PortMessagesBecomeEventsAndBack)
{
    // A note-off comes back as a note-on of velocity 0; devices' stray high bits are dropped.
    const struct {
        std::vector<int> in;
        std::vector<int> out;
    } cases[] = {
        {{0x83, 60, 40}, {0x93, 60, 0}},  {{0x90, 60, 0}, {0x90, 60, 0}},   {{0x9F, 0xFF, 0x81}, {0x9F, 0x7F, 0x01}},
        {{0xB2, 7, 100}, {0xB2, 7, 100}}, {{0xC5, 17}, {0xC5, 17}},          {{0xE0, 0x00, 0x40}, {0xE0, 0x00, 0x40}},
        {{0xD1, 80}, {0xD1, 80}},         {{0xA4, 60, 12}, {0xA4, 60, 12}},
    };
    for (const auto& c : cases) {
        FRef<PMidiEvent> port = FRef<PMidiEvent>::adopt(
            new PMidiEvent(uint8_t(c.in[0]), uint8_t(c.in[1]), uint8_t(c.in.size() > 2 ? c.in[2] : 0)));
        port->setTime(480.0);
        port->setLength(120.0);
        FRef<MMidiEvent> event = made(MMidiEvent::createFromPortEvent(port.get()));
        ASSERT_TRUE(event);
        EXPECT_EQ(event->getStart(), 480.0);
        FRef<PEvent> back = FRef<PEvent>::adopt(MMidiEvent::createPortEvent(event.get()));
        EXPECT_EQ(wire(back.get()), c.out);
        EXPECT_EQ(back->getTime(), 480.0);
    }
    FRef<PMidiEvent> clock = FRef<PMidiEvent>::adopt(new PMidiEvent(0xF8, 0, 0));
    EXPECT_EQ(MMidiEvent::createFromPortEvent(clock.get()), nullptr);

    FRef<PMidiEvent> on = FRef<PMidiEvent>::adopt(new PMidiEvent(0x90, 60, 100));
    on->setData3(33);
    on->setLength(240.0);
    FRef<MMidiEvent> note = made(MMidiEvent::createFromPortEvent(on.get()));
    EXPECT_EQ(note->getData3(), 33);
    EXPECT_EQ(note->getLength(), 240.0);
    FRef<PEvent> again = FRef<PEvent>::adopt(MMidiEvent::createPortEvent(note.get()));
    EXPECT_EQ(static_cast<PMidiEvent*>(again.get())->getData3(), 33);
    EXPECT_EQ(again->getLength(), 240.0);
}

TEST(MMidiEvent, APartHoldingEveryClassRoundTripsByteEqualInBothForms)
{
    MidiSong song;
    fillEveryClass(song, song.part);
    MDataNode* node = song.part->getNode();

    FMemoryStream first = written(node);
    FRef<CmObject> read = FRef<CmObject>::adopt(testsupport::archiveReadBack(first, "MDataNode"));
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<MDataNode*>(read.get())->countEvents(), node->countEvents());
    FMemoryStream second = written(read.get());
    EXPECT_EQ(bytesOf(first), bytesOf(second));

    // The attribute form of each event, restored into a fresh event of its class.
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
    accessor->toFirst();
    while (MEvent* event = accessor->getNext()) {
        FRef<FAttributes> stored = FRef<FAttributes>::adopt(testsupport::storedAttributes(*event));
        ASSERT_TRUE(stored);
        // Written before restoring, which takes the nested attributes out of the set.
        FMemoryStream a = written(stored.get());
        FRef<MMidiEvent> restored = made(static_cast<MMidiEvent*>(event->getClass().createObject()));
        ASSERT_TRUE(restored->restore(*stored));
        FRef<FAttributes> again = FRef<FAttributes>::adopt(testsupport::storedAttributes(*restored));
        FMemoryStream b = written(again.get());
        EXPECT_EQ(bytesOf(a), bytesOf(b)) << event->getClassName();
    }
}

TEST(MMidiEvent, AttributeFormKeepsAReleaseVelocityOfZeroAndSysexBytes)
{
    MMidiNote note(60, 100);
    note.setData3(0);
    FRef<FAttributes> stored = FRef<FAttributes>::adopt(testsupport::storedAttributes(note));
    MMidiNote restored;
    ASSERT_TRUE(restored.restore(*stored));
    EXPECT_EQ(restored.getData3(), 0);

    // A store without the release velocity (a default one) restores the construction value.
    MMidiNote plain(60, 100);
    FRef<FAttributes> plainStored = FRef<FAttributes>::adopt(testsupport::storedAttributes(plain));
    EXPECT_FALSE(plainStored->contains("Data3"));
    restored.setData3(0);
    MMidiNote fresh;
    ASSERT_TRUE(fresh.restore(*plainStored));
    EXPECT_EQ(fresh.getData3(), 64);

    const uint8_t bytes[] = {0xF0, 0x01, 0x02, 0xF7};
    MMidiSysex sysex(bytes, 4);
    FRef<FAttributes> sysexStored = FRef<FAttributes>::adopt(testsupport::storedAttributes(sysex));
    MMidiSysex back;
    ASSERT_TRUE(back.restore(*sysexStored));
    EXPECT_EQ(back.getDataLength(), 4);
    EXPECT_EQ(back.getChannel(), 240);
}

TEST(MMidiEvent, ChannelsFromFilesKeepFourBits)
{
    FAttributes attributes;
    attributes.setInt64("Channel", 0x93);
    MMidiController controller;
    ASSERT_TRUE(controller.restore(attributes));
    EXPECT_EQ(controller.getChannel(), 3);

    MMidiController stored(7, 1);
    stored.setStart(kMarkedStart);
    std::vector<char> bytes = writtenBytes(&stored);
    bytes[fieldsAt(bytes) + 8] = char(0xF5);
    FRef<MMidiEvent> read = readBack(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getChannel(), 5);
}

TEST(MMidiEvent, OlderClassVersionsReadWhatTheyWrote)
{
    // Version 0 of MMidiEvent wrote neither flags nor attributes, version 1 the flags only: an
    // older writer's record is the newer one without those bytes.
    const struct {
        int16_t version;
        size_t cut;
        bool muted;
    } cases[] = {{0, 2 + 4, false}, {1, 4, true}, {2, 0, true}};
    for (const auto& c : cases) {
        MMidiNote note(60, 100);
        note.setStart(kMarkedStart);
        note.setFlag(MEvent::kMuted, true);
        std::vector<char> bytes = writtenBytes(&note);
        const size_t fields = fieldsAt(bytes);
        bytes.erase(bytes.begin() + long(fields + 11 + (2 + 4 - c.cut)), bytes.begin() + long(fields + 11 + 6));
        // The record's size stands right before its fields.
        int32_t size = 0;
        std::memcpy(&size, bytes.data() + fields - 4, 4);
        size -= int32_t(c.cut);
        std::memcpy(bytes.data() + fields - 4, &size, 4);
        FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
        testsupport::patchVersion(stream, "MMidiEvent", c.version);
        FRef<MMidiEvent> read = readBack(std::vector<char>(stream.getBuffer(), stream.getBuffer() + stream.getSize()));
        ASSERT_TRUE(read) << c.version;
        EXPECT_EQ(read->isMuted(), c.muted) << c.version;
        EXPECT_EQ(read->getData1(), 60);
        EXPECT_EQ(static_cast<MMidiNote*>(read.get())->getData3(), 64);
    }
}

TEST(MMidiEvent, DamagedSysexLengthsFailTheRead)
{
    const uint8_t bytes[] = {0xF0, 0x01, 0x02, 0x03, 0xF7};
    MMidiSysex sysex(bytes, 5);
    const struct {
        int32_t first;
        int32_t second;
    } cases[] = {{5, 4}, {6, 6}, {-1, -1}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (const auto& c : cases) {
        FMemoryStream stream = written(&sysex);
        char* end = stream.getBuffer() + stream.getSize();
        std::memcpy(end - 5 - 8, &c.first, 4);
        std::memcpy(end - 5 - 4, &c.second, 4);
        stream.rewind();
        FObjectArchive reader(&stream, false);
        CmObject* read = reader.readObject("MMidiEvent", true);
        EXPECT_EQ(read, nullptr) << c.first << " " << c.second;
        EXPECT_NE(reader.error, 0);
        if (read)
            read->release();
    }
}

TEST(MMidiEvent, APartKeepsItsWholeEventsWhenOneIsDamaged)
{
    MidiSong song;
    (void)song.note(song.part, 0.0, 120.0);
    const uint8_t bytes[] = {0xF0, 0x01, 0x02, 0x03, 0xF7};
    song.add(song.part, at(new MMidiSysex(bytes, 5), 10.0));
    song.add(song.part, at(new MMidiController(7, 100), 20.0));
    std::vector<char> written = writtenBytes(song.part->getNode());
    // The SysEx block's second length, found as the pair of lengths before its bytes.
    const char pattern[] = {5, 0, 0, 0, 5, 0, 0, 0, char(0xF0), 1, 2, 3};
    const auto place = std::search(written.begin(), written.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(place, written.end());
    place[4] = 4;
    FMemoryStream stream(written.data(), int64_t(written.size()));
    FRef<CmObject> read = FRef<CmObject>::adopt(testsupport::archiveReadBack(stream, "MDataNode"));
    ASSERT_TRUE(read);
    auto* node = static_cast<MDataNode*>(read.get());
    ASSERT_EQ(node->countEvents(), 2);
    EXPECT_TRUE(node->getEventAt(0)->isClass<MMidiNote>());
    EXPECT_TRUE(node->getEventAt(1)->isClass<MMidiController>());
}
