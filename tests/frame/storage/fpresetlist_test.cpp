// Memory preset lists: positions, flags, sub-lists, merging and both stored forms.
#include <gtest/gtest.h>

#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fpresetlist.h"

namespace {

class ListSetting : public FShared {
    OX_CLASS(ListSetting, FShared)
public:
    ListSetting() = default;
    explicit ListSetting(int32_t value) : value(value) {}
    ListSetting(const ListSetting& other) : FShared(other), value(other.value) {}
    bool writeTo(FArchive& archive) override { return archive.stream->writeLong(value); }
    bool readFrom(FArchive& archive) override { return archive.stream->readLong(&value); }
    bool store(FAttributes& attributes) override { return attributes.setInt64("Value", value); }
    bool restore(FAttributes& attributes) override { return attributes.getLong("Value", &value); }
    int32_t value = 0;
};

int32_t presetListValueOf(CmObject* object) { return object ? static_cast<ListSetting*>(object)->value : -1; }

} // namespace

OX_REGISTER_CLASS(ListSetting, 0)

TEST(PresetList, PositionsNamesAndFlags)
{
    FPresetList list("Quantize");
    EXPECT_EQ(list.addPreset(new ListSetting(1), "One", true, -1), 0);
    EXPECT_EQ(list.addPreset(new ListSetting(2), nullptr, false, -1), 1);
    EXPECT_EQ(list.addPreset(new ListSetting(3), "Three", true, 0), 0);
    EXPECT_STREQ(list.getPresetName(0), "Three");
    EXPECT_STREQ(list.getPresetName(2), "");
    EXPECT_EQ(list.getPresetName(3), nullptr);
    EXPECT_EQ(presetListValueOf(list.getPresetObject(1)), 1);
    EXPECT_EQ(list.getPresetObject(-1), nullptr);

    EXPECT_FALSE(list.isPresetUserNamed(0));
    EXPECT_TRUE(list.renamePreset(0, "Drei"));
    EXPECT_TRUE(list.isPresetUserNamed(0));
    list.clearPresetUserNamed(0);
    EXPECT_FALSE(list.isPresetUserNamed(0));
    // The preset that is not modifiable keeps its name, its settings and its place.
    EXPECT_FALSE(list.renamePreset(2, "Other"));
    {
        FRef<ListSetting> refused = FRef<ListSetting>::adopt(new ListSetting(9));
        EXPECT_FALSE(list.overwritePreset(2, refused.get()));
    }
    EXPECT_FALSE(list.removePreset(2));
    EXPECT_FALSE(list.removePreset(7));
    EXPECT_EQ(presetListValueOf(list.getPresetObject(2)), 2);

    auto* replacement = new ListSetting(30);
    EXPECT_TRUE(list.overwritePreset(0, replacement));
    EXPECT_EQ(list.getPresetObject(0), replacement);
    EXPECT_STREQ(list.getPresetName(0), "Drei");

    CmLinkedList objects;
    objects.ownership = CmOwnership::kShared;
    EXPECT_TRUE(list.collectPresetObjects(objects));
    EXPECT_EQ(objects.getCount(), 3);
    EXPECT_TRUE(list.removePreset(0));
    EXPECT_EQ(list.getPresetCount(), 2);
}

TEST(PresetList, StoreWritesOnlyWhatTheUserCanChange)
{
    FPresetList list("Fades");
    list.addPreset(new ListSetting(1), "Mine", true, -1);
    list.addPreset(new ListSetting(2), "Factory", false, -1);
    FPresetList* fixed = list.newSubList("Fixed");
    fixed->addPreset(new ListSetting(3), "Only factory", false, -1);
    list.newSubList("More")->addPreset(new ListSetting(4), "Deep", true, -1);

    FAttributes empty;
    EXPECT_FALSE(fixed->store(empty));

    FAttributes attributes;
    ASSERT_TRUE(list.store(attributes));
    EXPECT_EQ(attributes.getInt64Value("PresetCount"), 1);
    EXPECT_EQ(attributes.getInt64Value("SubListCount"), 2); // counted, though one is not written

    FPresetList back;
    ASSERT_TRUE(back.restore(attributes));
    EXPECT_STREQ(back.getName().getText(), "Fades");
    ASSERT_EQ(back.getPresetCount(), 1);
    EXPECT_EQ(presetListValueOf(back.getPresetObject(0)), 1);
    ASSERT_EQ(back.getSubListCount(), 1);
    EXPECT_STREQ(back.getSubList(0)->getName().getText(), "More");
    EXPECT_EQ(presetListValueOf(back.getSubList(0)->getPresetObject(0)), 4);

    FAttributes noId;
    EXPECT_FALSE(FPresetList().restore(noId));
}

TEST(PresetList, RestoreStopsWhereTheEntriesEnd)
{
    FAttributes attributes;
    attributes.setString("ID", CmCString("Short"));
    attributes.setInt64("PresetCount", 3);
    // The stored states lend their objects: the presets stay while the set is read.
    FPreset first(new ListSetting(1), "p1");
    FPreset second(new ListSetting(2), "p2");
    attributes.appendObjectState("Presets", first);
    attributes.appendObjectState("Presets", second);
    FPresetList list;
    EXPECT_TRUE(list.restore(attributes));
    EXPECT_EQ(list.getPresetCount(), 2);
}

TEST(PresetList, MergeMovesPresetsAndJoinsSubLists)
{
    FPresetList target("T");
    target.addPreset(new ListSetting(1), "A", true, -1);
    target.newSubList("Shared")->addPreset(new ListSetting(2), "S1", true, -1);

    auto* source = new FPresetList("T");
    auto* moved = new ListSetting(3);
    source->addPreset(moved, "A", true, -1); // equal names are kept both
    source->newSubList("Shared")->addPreset(new ListSetting(4), "S2", true, -1);
    source->newSubList("New")->addPreset(new ListSetting(5), "N", true, -1);
    target.mergeFrom(*source);
    source->release();

    ASSERT_EQ(target.getPresetCount(), 2);
    EXPECT_EQ(target.getPresetObject(1), moved);
    ASSERT_EQ(target.getSubListCount(), 2);
    EXPECT_EQ(target.findSubList("Shared")->getPresetCount(), 2);
    EXPECT_EQ(presetListValueOf(target.findSubList("New")->getPresetObject(0)), 5);
}

TEST(PresetList, BinaryFormHoldsTheModifiablePresets)
{
    FPresetList list("Bin");
    list.addPreset(new ListSetting(1), "Kept", true, -1);
    list.addPreset(new ListSetting(2), "Factory", false, -1);
    FMemoryStream stream;
    {
        FObjectArchive archive(&stream, true);
        ASSERT_TRUE(archive.writeObject(&list, true));
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    FRef<CmObject> read = FRef<CmObject>::adopt(reader.readObject("FPresetList", true));
    ASSERT_TRUE(read);
    auto* back = static_cast<FPresetList*>(read.get());
    EXPECT_STREQ(back->getName().getText(), "Bin");
    ASSERT_EQ(back->getPresetCount(), 1);
    EXPECT_STREQ(back->getPresetName(0), "Kept");
    EXPECT_EQ(presetListValueOf(back->getPresetObject(0)), 1);

    // A clone shares the data objects.
    FRef<CmObject> copy = FRef<CmObject>::adopt(list.clone());
    EXPECT_EQ(static_cast<FPresetList*>(copy.get())->getPresetObject(0), list.getPresetObject(0));
}

TEST(PresetList, APresetWhoseSettingsAreItsOwnListIsRefused)
{
    // Damaged data can make a list the settings of one of its own presets: the two would keep each
    // other alive forever.
    FRef<FPresetList> list = FRef<FPresetList>::adopt(new FPresetList("Loop"));
    list->retain(); // the preset's reference
    list->addPreset(list.get(), "Itself", true, -1);
    FMemoryStream stream;
    {
        FObjectArchive archive(&stream, true);
        ASSERT_TRUE(archive.writeObject(list.get(), true));
    }
    list->removePreset(0); // the cycle made on purpose is broken again

    stream.rewind();
    FObjectArchive reader(&stream, false);
    CmObject* read = reader.readObject("FPresetList", true);
    EXPECT_EQ(read, nullptr);
    if (read)
        read->release();
}

TEST(PresetList, APresetStandsInOneListOnly)
{
    // A preset has one owner; damaged data that names the same preset twice must not hand it to two.
    FPreset preset(new ListSetting(5), "Once");
    FMemoryStream stream;
    {
        FObjectArchive archive(&stream, true);
        ASSERT_TRUE(archive.writeObject(&preset, true));
        ASSERT_TRUE(archive.writeObject(&preset, true)); // a reference to the first
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    CmObject* first = reader.readObject("FPreset", true);
    ASSERT_NE(first, nullptr);
    CmObject* second = reader.readObject("FPreset", true);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(reader.error, FArchive::kBadData);
    if (second && second != first)
        second->release();
    first->release();
}

TEST(PresetList, SettingsThatHoldTheirOwnListAreRefused)
{
    // In memory the settings only lend the list; read back, the attribute set would hold the list
    // that holds it.
    FRef<FPresetList> list = FRef<FPresetList>::adopt(new FPresetList("Loop"));
    auto* settings = new FAttributes;
    settings->setInt64("Value", 3);
    settings->setObject("Back", list.get());
    list->addPreset(settings, "Preset", true, -1);
    FMemoryStream stream;
    {
        FObjectArchive archive(&stream, true);
        ASSERT_TRUE(archive.writeObject(list.get(), true));
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    FRef<CmObject> read = FRef<CmObject>::adopt(reader.readObject("FPresetList", true));
    if (!read)
        return; // refused as a whole: nothing is left to hold anything
    auto* back = static_cast<FPresetList*>(read.get());
    ASSERT_EQ(back->getPresetCount(), 1);
    auto* kept = static_cast<FAttributes*>(back->getPresetObject(0));
    EXPECT_EQ(kept->getObject("Back"), nullptr);
    EXPECT_EQ(kept->getInt64Value("Value"), 3);
}
