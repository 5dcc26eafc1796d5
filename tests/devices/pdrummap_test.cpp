// Drum maps: the General MIDI kit, looking instruments up by note and by display position, unique
// input notes, solo, the display order, the output devices the instruments use, and both stored
// forms with damaged data refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devices/pdrummap.h"
#include "devices/pport.h"
#include "devices/pmidiport.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"

// An entry as the first drum maps wrote it (class version 0). Its name has the length of the
// entry's, so a test can rename its declaration in the bytes to read them as an entry.
class PDrumMapEntrz : public CmObject {
    OX_CLASS(PDrumMapEntrz, CmObject)
public:
    PDrumMapEntrz() = default;
    PDrumMapEntrz(const PDrumMapEntrz&) = default;
    bool writeTo(FArchive& archive) override
    {
        FStream& s = *archive.stream;
        return s.writeInt32(38) && s.writeUInt8(38) && s.writeUInt8(40) && s.writeInt16(9) && s.writeInt8(72) &&
               s.writeInt8(0) && s.writeInt8(1) && s.writeInt32(0) && archive.writeString("Snare") &&
               archive.writeObject(nullptr, true);
    }
};
OX_REGISTER_CLASS(PDrumMapEntrz, 0)

namespace {

// A device playing through the map: keeps what the map tells it.
struct RecordingUser : PDrumMapUser {
    void drumMapDeleted(PDrumMap*) override { ++deleted; }
    bool addMapOutput(const PPortAddress& address) override
    {
        added.push_back(address.portName.getText());
        return accept;
    }
    void removeMapOutput(int32_t index, const PPortAddress& address) override
    {
        removed.push_back(std::to_string(index) + " " + address.portName.getText());
    }
    bool accept = true;
    int deleted = 0;
    std::vector<std::string> added;
    std::vector<std::string> removed;
};

std::string archived(CmObject& object)
{
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        EXPECT_TRUE(writer.writeObject(&object, false));
    }
    return std::string(stream.getBuffer(), size_t(stream.getSize()));
}

// The object an archive's bytes hold, owned by the caller; null when it does not read.
template <class T>
FRef<T> fromArchive(const std::string& bytes)
{
    FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
    FObjectArchive reader(&stream, false);
    CmObject* object = reader.readObject(T::kClassName, false);
    if (object && !object->isKindOf<T>()) {
        object->release();
        return FRef<T>();
    }
    return FRef<T>::adopt(static_cast<T*>(object));
}

std::string storedBytes(CmObject& object)
{
    auto attributes = FRef<FAttributes>::adopt(new FAttributes);
    EXPECT_TRUE(object.store(*attributes));
    return archived(*attributes);
}

std::vector<int32_t> orderOf(const PDrumMap& map, int32_t count)
{
    std::vector<int32_t> order;
    for (int32_t i = 0; i < count; ++i)
        order.push_back(map.getOrderAt(i));
    return order;
}

// A map with the default output and two more; the snare alone uses the second.
FRef<PDrumMap> mapWithTwoOutputs(RecordingUser& user)
{
    auto map = FRef<PDrumMap>::adopt(PDrumMap::makeGMMap());
    EXPECT_TRUE(map->addOutput(PPortAddress("Synth", "A")));
    EXPECT_TRUE(map->addOutput(PPortAddress("Synth", "B")));
    EXPECT_TRUE(map->setEntryPortIndex(36, 1));
    EXPECT_TRUE(map->setEntryPortIndex(38, 2));
    EXPECT_TRUE(map->addUser(&user));
    return map;
}

TEST(DrumMap, TheGeneralMidiKit)
{
    auto map = FRef<PDrumMap>::adopt(PDrumMap::makeGMMap());
    EXPECT_STREQ(map->getName().getText(), "GM Map");
    ASSERT_EQ(map->countEntries(), 128);
    ASSERT_EQ(map->countOrder(), 128);
    EXPECT_EQ(map->getEntry(128), nullptr);
    EXPECT_EQ(map->getEntry(-1, PDrumMap::kByPosition), nullptr);
    ASSERT_NE(map->getEntry(5, PDrumMap::kByPosition), nullptr);
    EXPECT_EQ(map->getEntry(5, PDrumMap::kByPosition)->getKey(), 41);
    EXPECT_EQ(orderOf(*map, 1), std::vector<int32_t>{36});
    EXPECT_EQ(map->getOrderAt(48), 29);
    EXPECT_EQ(map->getOrderAt(127), 127);
    EXPECT_EQ(map->getOrderPosition(35), 51);

    const PDrumMapEntry& stick = *map->getEntry(37);
    EXPECT_STREQ(stick.getName().getText(), "Side Stick");
    EXPECT_EQ(stick.getDisplayNote(), 72);
    EXPECT_EQ(stick.getHeadSymbol(), 10);
    EXPECT_EQ(stick.getVoice(), 1);
    EXPECT_EQ(stick.getChannel(), 9);
    EXPECT_EQ(stick.getLength(), 200.0);
    EXPECT_NE(stick.getQuantize(), nullptr);
    EXPECT_STREQ(map->getEntry(10)->getName().getText(), "---");
    EXPECT_STREQ(map->getOutputAddress(0).deviceName.getText(), "Default Device");
}

TEST(DrumMap, InputNotesStayUnique)
{
    auto map = FRef<PDrumMap>::adopt(PDrumMap::makeGMMap());
    EXPECT_TRUE(map->setEntryInputNote(36, 38));
    EXPECT_EQ(map->getEntry(38)->getInputNote(), 36) << "the snare takes the bass drum's note";
    EXPECT_EQ(map->findByInputNote(38), 36);
    EXPECT_EQ(map->findByInputNote(36), 38);
    EXPECT_FALSE(map->setEntryInputNote(36, 200));
    EXPECT_FALSE(map->setEntryName(128, "x"));

    PDrumMap empty;
    EXPECT_EQ(empty.findByInputNote(38), PDrumMap::kNoEntry);
}

TEST(DrumMap, SoloAndUnsoloKeepEarlierMutes)
{
    auto map = FRef<PDrumMap>::adopt(PDrumMap::makeGMMap());
    ASSERT_TRUE(map->setEntryMuted(40, true));
    map->solo(38, 1);
    int muted = 0;
    for (int32_t note = 0; note < 128; ++note)
        muted += map->getEntry(note)->isMuted() ? 1 : 0;
    EXPECT_EQ(muted, 127);
    EXPECT_FALSE(map->getEntry(38)->isMuted());

    map->unsolo();
    for (int32_t note = 0; note < 128; ++note)
        EXPECT_EQ(map->getEntry(note)->isMuted(), note == 40) << note;

    map->solo(1, 0, PDrumMap::kByPosition); // position 1 holds note 37
    EXPECT_FALSE(map->getEntry(37)->isMuted());
    EXPECT_TRUE(map->getEntry(36)->isMuted());
}

TEST(DrumMap, MovingInTheDisplayOrder)
{
    struct Case {
        int32_t from;
        int32_t to;
        std::vector<int32_t> first;
    };
    const Case cases[] = {
        {3, 3, {36, 37, 38, 39}},   {3, 128, {36, 37, 38, 39}}, {-1, 2, {36, 37, 38, 39}},
        {0, 2, {37, 38, 36, 39}},   {2, 0, {38, 36, 37, 39}},
    };
    for (const Case& c : cases) {
        auto map = FRef<PDrumMap>::adopt(PDrumMap::makeGMMap());
        map->moveOrder(c.from, c.to);
        EXPECT_EQ(orderOf(*map, 4), c.first) << c.from << " to " << c.to;
    }
}

TEST(DrumMap, OutputDevicesFollowTheInstruments)
{
    RecordingUser user;
    auto map = mapWithTwoOutputs(user);
    EXPECT_EQ(user.added, std::vector<std::string>{}) << "the user came after";

    // The snare alone used device 2: the new port becomes device 3, device 2 goes, and the snare
    // ends at 2.
    FRef<PMidiOutput> port = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "C"));
    ASSERT_TRUE(map->setEntryOutput(38, port.get()));
    EXPECT_EQ(user.added, std::vector<std::string>{"C"});
    EXPECT_EQ(user.removed, std::vector<std::string>{"1 B"});
    EXPECT_EQ(map->countOutputs(), 3);
    EXPECT_EQ(map->getEntry(38)->getPortIndex(), 2);
    EXPECT_STREQ(map->getOutputAddress(2).portName.getText(), "C");
    EXPECT_EQ(map->getEntry(36)->getPortIndex(), 1);

    // A device that refuses the output: nothing is added and the instrument keeps its port.
    user.accept = false;
    FRef<PMidiOutput> refused = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "D"));
    EXPECT_TRUE(map->setEntryOutput(36, refused.get()));
    EXPECT_EQ(map->countOutputs(), 3);
    EXPECT_EQ(map->getEntry(36)->getPortIndex(), 1);

    // A port that goes away sends its instruments to the track's output until it comes back.
    map->setOutputAvailable(true, map->getOutputAddress(1), 1);
    EXPECT_EQ(map->getEntry(36)->getPortIndex(), 0);
    map->setOutputAvailable(false, PPortAddress("Synth", "A"), 1);
    EXPECT_EQ(map->getEntry(36)->getPortIndex(), 1);

    EXPECT_EQ(map->countUsers(true), 1);
    map.reset();
    EXPECT_EQ(user.deleted, 1) << "a map that goes tells its users";
}

TEST(DrumMap, BothStoredFormsComeBackWhole)
{
    RecordingUser user;
    auto edited = mapWithTwoOutputs(user);
    (void)edited->removeUser(&user);
    ASSERT_TRUE(edited->setEntryName(36, "Kick"));
    ASSERT_TRUE(edited->setEntryMuted(42, true));
    edited->getEntryQuantize(38)->swing = 0.5;
    edited->moveOrder(0, 5);
    auto gm = FRef<PDrumMap>::adopt(PDrumMap::makeGMMap());

    for (PDrumMap* map : {gm.get(), edited.get()}) {
        SCOPED_TRACE(map->getName().getText());
        const std::string bytes = archived(*map);
        FRef<PDrumMap> read = fromArchive<PDrumMap>(bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(archived(*read), bytes) << "a second write is the same";

        const std::string stored = storedBytes(*map);
        FRef<FAttributes> attributes = fromArchive<FAttributes>(stored);
        ASSERT_TRUE(attributes);
        auto restored = FRef<PDrumMap>::adopt(new PDrumMap);
        ASSERT_TRUE(restored->restore(*attributes));
        EXPECT_EQ(storedBytes(*restored), stored);

        for (PDrumMap* copy : {read.get(), restored.get()}) {
            EXPECT_EQ(orderOf(*copy, 128), orderOf(*map, 128));
            EXPECT_EQ(copy->countOutputs(), map->countOutputs());
            EXPECT_EQ(copy->getEntry(38)->getQuantize()->swing, map->getEntry(38)->getQuantize()->swing);
            EXPECT_NE(copy->getEntry(38)->getQuantize(), copy->getEntry(37)->getQuantize()) << "each its own";
        }
    }
    EXPECT_STREQ(fromArchive<PDrumMap>(archived(*edited))->getEntry(36)->getName().getText(), "Kick");
}

TEST(DrumMap, OlderAndIncompleteRecords)
{
    // An entry of class version 0: no flags, length or quantize index.
    PDrumMapEntrz old;
    std::string bytes = archived(old);
    const size_t name = bytes.find("PDrumMapEntrz");
    ASSERT_NE(name, std::string::npos);
    bytes[name + 12] = 'y';
    FRef<PDrumMapEntry> entry = fromArchive<PDrumMapEntry>(bytes);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->getLength(), 120.0);
    EXPECT_EQ(entry->getFlags(), 0);
    EXPECT_EQ(entry->getOutputNote(), 40);
    EXPECT_STREQ(entry->getName().getText(), "Snare");
    EXPECT_NE(entry->getQuantize(), nullptr) << "a default quantize of its own";

    // Restored without a length, or without any quantize in the map.
    auto state = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(state->setInt64("INote", 5));
    PDrumMapEntry restored;
    ASSERT_TRUE(restored.restore(*state));
    EXPECT_EQ(restored.getLength(), 200.0);
    auto mapState = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(mapState->appendObjectState("Map", restored));
    PDrumMap map;
    ASSERT_TRUE(map.restore(*mapState));
    ASSERT_EQ(map.countEntries(), 1);
    EXPECT_EQ(map.getEntry(0)->getQuantize(), nullptr);
    EXPECT_EQ(map.getOrderAt(5), -1) << "past the shorter order";
    EXPECT_EQ(map.getEntry(5, PDrumMap::kByPosition), nullptr);
    EXPECT_EQ(map.getOrderAt(128), 0);
}

// Byte offsets of the first count after the map's name in its archive body, found by writing.
TEST(DrumMap, DamagedRecordsAreRefusedAndChangeNothing)
{
    auto gm = FRef<PDrumMap>::adopt(PDrumMap::makeGMMap());
    const std::string good = archived(*gm);

    // Cut short anywhere, or with the quantize count made huge: refused.
    for (size_t cut : {good.size() / 4, good.size() / 2, good.size() - 3}) {
        auto read = fromArchive<PDrumMap>(good.substr(0, cut));
        EXPECT_FALSE(read) << "cut at " << cut;
    }
    std::string huge = good;
    const size_t count = huge.find("GM Map") + std::strlen("GM Map");
    for (size_t at = count; at < count + 8 && at < huge.size(); ++at)
        huge[at] = char(0x7F);
    EXPECT_FALSE(fromArchive<PDrumMap>(huge));

    // A quantize index outside the list gives no quantize; a note out of range refuses the map.
    auto state = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(gm->store(*state));
    auto quantizeless = FRef<PDrumMap>::adopt(new PDrumMap);
    auto entry = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(entry->setInt64("QuantizeIndex", 7));
    ASSERT_TRUE(entry->setInt64("INote", 3));
    auto withBadIndex = FRef<FAttributes>::adopt(new FAttributes);
    MGridQuantize one;
    ASSERT_TRUE(withBadIndex->appendObjectState("Quantize", one));
    ASSERT_TRUE(withBadIndex->appendAttributes("Map", entry.get()));
    entry->retain();
    ASSERT_TRUE(quantizeless->restore(*withBadIndex));
    EXPECT_EQ(quantizeless->getEntry(0)->getQuantize(), nullptr);

    ASSERT_TRUE(entry->setInt64("INote", 300));
    auto refused = FRef<PDrumMap>::adopt(new PDrumMap("Kept", false));
    withBadIndex->rewindAllLists();
    EXPECT_FALSE(refused->restore(*withBadIndex));
    EXPECT_EQ(refused->countEntries(), 0);
    EXPECT_STREQ(refused->getName().getText(), "Kept");

    auto longOrder = FRef<FAttributes>::adopt(new FAttributes);
    for (int i = 0; i < 129; ++i)
        ASSERT_TRUE(longOrder->appendInt("Order", i % 128));
    EXPECT_FALSE(refused->restore(*longOrder));
    EXPECT_EQ(refused->countOrder(), 0);
}

} // namespace
