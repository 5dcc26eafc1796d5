// MIDI edit commands: each exchange does, undoes and redoes to the same bytes; changes of one event
// unite where they may; quantize and freeze keep the bookkeeping; SysEx blocks live exactly as long
// as something refers to them; meta events change kind and bytes.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "devices/pmidievent.h"
#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "frame/base/fcast.h"
#include "midi/mmidicommands.h"
#include "midi/mmidisysexcommand.h"
#include "midi/mnotequantizecommand.h"
#include "midi/msmfcommands.h"
#include "midi/msmfevent.h"
#include "midisong.h"

namespace {

// Everything a command may change in the part, as text.
std::string picture(MMidiPartEvent* part)
{
    std::ostringstream out;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(part->getNode()->createAccessor(MAccessor::kRead));
    accessor->toFirst();
    while (MEvent* event = accessor->getNext()) {
        auto* midi = static_cast<MMidiEvent*>(event);
        out << midi->getClassName() << ' ' << midi->getStart() << ' ' << int(midi->getChannel()) << ' '
            << int(midi->getData1()) << ' ' << int(midi->getData2()) << ' ' << int(midi->getData3());
        if (auto* note = fCast<MMidiNote>(event))
            out << ' ' << note->getLength() << ' ' << note->getInitialStartOffset() << ' '
                << note->getInitialLengthOffset();
        if (auto* sysex = fCast<MMidiSysex>(event))
            out << " sysex " << sysex->getDataLength();
        out << '\n';
    }
    out << "transpose " << part->getTranspose();
    return out.str();
}

void run(MidiSong& song, MCommand* command)
{
    command->execute("Edit", song.root.get());
    command->release();
}

} // namespace

TEST(MidiCommands, EachDoesUndoesAndRedoesToTheSameBytes)
{
    const struct {
        const char* name;
        std::function<MCommand*(MidiSong&, MMidiNote*, MMidiPitchBend*)> make;
    } cases[] = {
        {"pitch", [](MidiSong& s, MMidiNote* n, MMidiPitchBend*) { return new MMidiPitchCommand(n, s.part->getNode(), 72); }},
        {"channel", [](MidiSong& s, MMidiNote* n, MMidiPitchBend*) { return new MMidiChannelCommand(n, s.part->getNode(), 9); }},
        {"bad channel", [](MidiSong& s, MMidiNote* n, MMidiPitchBend*) { return new MMidiChannelCommand(n, s.part->getNode(), 16); }},
        {"data 1", [](MidiSong& s, MMidiNote* n, MMidiPitchBend*) { return new MMidiData1Command(n, s.part->getNode(), 1); }},
        {"data 2", [](MidiSong& s, MMidiNote* n, MMidiPitchBend*) { return new MMidiData2Command(n, s.part->getNode(), 2); }},
        {"data 3", [](MidiSong& s, MMidiNote* n, MMidiPitchBend*) { return new MMidiData3Command(n, s.part->getNode(), 0); }},
        {"bend value", [](MidiSong& s, MMidiNote*, MMidiPitchBend* b) { return new MMidiCVerticalCommand(b, s.part->getNode(), 16000); }},
        {"transpose", [](MidiSong& s, MMidiNote*, MMidiPitchBend*) { return new MMidiPartTransposeCommand(s.part, s.track->getNode(), -12); }},
        {"quantize start", [](MidiSong& s, MMidiNote* n, MMidiPitchBend*) { return new MNoteQuantizeCommand(n, s.part->getNode(), 500.0, MNoteQuantizeCommand::kStart); }},
        {"quantize length", [](MidiSong& s, MMidiNote* n, MMidiPitchBend*) { return new MNoteQuantizeCommand(n, s.part->getNode(), 90.0, MNoteQuantizeCommand::kLength); }},
        {"freeze", [](MidiSong& s, MMidiNote* n, MMidiPitchBend*) { return new MNoteFreezeCommand(n, s.part->getNode()); }},
    };
    for (const auto& c : cases) {
        MidiSong song;
        MMidiNote* note = song.note(song.part, 100.0, 120.0);
        note->setQuantizedStart(110.0);
        (void)song.note(song.part, 240.0, 120.0, 64);
        auto* bend = song.add(song.part, new MMidiPitchBend(0, 64));
        const std::string before = picture(song.part);
        run(song, c.make(song, note, bend));
        const std::string done = picture(song.part);
        if (std::string(c.name) != "bad channel") {
            EXPECT_NE(done, before) << c.name;
        }
        song.undo();
        EXPECT_EQ(picture(song.part), before) << c.name;
        song.redo();
        EXPECT_EQ(picture(song.part), done) << c.name;
    }
}

TEST(MidiCommands, ChangesOfOneValueUniteButSysexChangesDoNot)
{
    MidiSong song;
    MMidiNote* note = song.note(song.part, 0.0, 120.0);
    run(song, new MMidiData2Command(note, song.part->getNode(), 50));
    run(song, new MMidiData2Command(note, song.part->getNode(), 60));
    EXPECT_EQ(song.undoCount(), 1);
    song.undo();
    EXPECT_EQ(note->getData2(), 100);

    const uint8_t a[] = {0xF0, 0x01, 0xF7};
    auto* sysex = song.add(song.part, new MMidiSysex(a, 3));
    run(song, new MMidiSysexCommand(sysex, song.part->getNode(), new PSysexChunk(a, 3)));
    run(song, new MMidiSysexCommand(sysex, song.part->getNode(), new PSysexChunk(a, 2)));
    EXPECT_EQ(song.undoCount(), 2);
}

TEST(MidiCommands, QuantizeKeepsTheListOrderedAndFreezeThenUndoRestoresTheBookkeeping)
{
    MidiSong song;
    MMidiNote* moved = song.note(song.part, 100.0, 120.0);
    MMidiNote* neighbour = song.note(song.part, 120.0, 120.0, 64);
    run(song, new MNoteQuantizeCommand(moved, song.part->getNode(), 130.0));
    EXPECT_EQ(moved->getInitialStartOffset(), -30.0);
    EXPECT_EQ(neighbour->getNext(), moved);

    run(song, new MNoteFreezeCommand(moved, song.part->getNode()));
    EXPECT_EQ(moved->getInitialStartOffset(), 0.0);
    EXPECT_EQ(moved->getStart(), 130.0);
    song.undo(); // the freeze
    EXPECT_EQ(moved->getInitialStartOffset(), -30.0);
    song.undo(); // the quantize
    EXPECT_EQ(moved->getStart(), 100.0);
    EXPECT_EQ(moved->getInitialStartOffset(), 0.0);
}

TEST(MidiCommands, SysexBlocksLiveAsLongAsSomethingRefersToThem)
{
    MidiSong song;
    auto* sysex = song.add(song.part, new MMidiSysex);
    ASSERT_EQ(sysex->getChunk(), nullptr);
    const uint8_t bytes[] = {0xF0, 0x02, 0xF7};
    auto* block = new PSysexChunk(bytes, 3);
    block->retain(); // the test's own look at it
    run(song, new MMidiSysexCommand(sysex, song.part->getNode(), block));
    EXPECT_EQ(sysex->getChunk(), block);
    EXPECT_EQ(block->getRetainCount(), 2); // the event and the test
    song.undo();
    EXPECT_EQ(sysex->getChunk(), nullptr); // no block again
    EXPECT_EQ(block->getRetainCount(), 2); // the command and the test
    song.redo();
    EXPECT_EQ(sysex->getChunk(), block);
    block->release();
}

TEST(MidiCommands, MetaEventsChangeKindAndBytes)
{
    MidiSong song;
    auto* meta = song.add(song.part, new MSmfEvent);
    const uint8_t text[] = {'I', 'n', 't', 'r', 'o'};
    meta->setKind(1);
    meta->setData(text, 5);
    run(song, new MSmfTypeCommand(meta, song.part->getNode(), nullptr, 0, 6));
    EXPECT_EQ(meta->getKind(), 6);
    EXPECT_EQ(meta->getDataLength(), 5); // an empty buffer keeps the bytes
    const uint8_t other[] = {'V', 'e'};
    run(song, new MSmfBufferCommand(meta, song.part->getNode(), other, 2));
    EXPECT_EQ(meta->getDataLength(), 2);
    song.undo();
    song.undo();
    EXPECT_EQ(meta->getKind(), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(meta->getData()), 5), "Intro");
    song.redo();
    EXPECT_EQ(meta->getKind(), 6);
    EXPECT_EQ(meta->getDataLength(), 5);
}
